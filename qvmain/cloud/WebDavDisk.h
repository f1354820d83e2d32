#pragma once
#include "ICloudDisk.h"
#include "WebDavExchange.h"
#include "WebDavOptions.h"

#include <QHash>
#include <QUrl>

#include <mutex>

// The cloud disk on any WebDAV server (RFC 4918) over libcurl. Each call
// makes its own requests, so workers may call at the same time; the ticket
// table is the only shared state.
class WebDavDisk : public ICloudDisk {
public:
    explicit WebDavDisk(WebDavOptions options = {});
    ~WebDavDisk() override;
    WebDavDisk(const WebDavDisk&) = delete;
    WebDavDisk& operator=(const WebDavDisk&) = delete;

    std::uint32_t Login(const QString& server, const QString& account, const QString& password,
                        QString& ticket, QString* refusedHost = nullptr) override;
    void Logout(const QString& ticket) override;
    std::uint32_t NewFolder(const QString& ticket, const QString& parentId, const QString& name,
                            QString& folderId) override;
    std::uint32_t EnumFiles(const QString& ticket, const QString& folderId, QList<CloudFileEntry>& entries) override;
    std::uint32_t Upload(const QString& ticket, const QString& folderId, const QString& remoteName,
                         const QString& localFile, QString& fileId, CloudProgress& progress) override;
    std::uint32_t Download(const QString& ticket, const QString& fileId, const QString& localFile,
                           CloudProgress& progress) override;

private:
    [[nodiscard]] bool session(const QString& ticket, WebDavCredentials& out) const;
    [[nodiscard]] WebDavReply perform(const WebDavCall& call, const WebDavCredentials& who) const;
    [[nodiscard]] WebDavReply propfind(const QByteArray& url, const char* depth, const WebDavCredentials& who) const;
    void remove(const QByteArray& url, const WebDavCredentials& who) const;

    WebDavOptions m_options;
    mutable std::mutex m_mutex;
    QHash<QString, WebDavCredentials> m_sessions;
};
