#pragma once
#include "DavTestServer.h"

#include <QString>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// A WebDAV store over a folder, as a handler of DavTestServer: PROPFIND
// (depth 0 and 1), MKCOL, PUT (written as it arrives), GET, MOVE, DELETE,
// behind basic authentication. The address path "/dav/" is the folder.
class DavFileStore {
public:
    struct Seen {
        std::string method;
        std::string target;
        std::string authorization;
    };

    DavFileStore(QString root, std::string user, std::string password);

    void operator()(const DavRequest& request, DavConnection& conn);

    // A PUT stops reading after this many bytes until its client leaves.
    void stallPutAfter(long bytes) { m_stallAfter.store(bytes); }
    // Asks for digest authentication (MD5, qop "auth") instead of basic.
    void useDigest(bool digest) { m_digest.store(digest); }
    [[nodiscard]] std::vector<Seen> seen();
    [[nodiscard]] const QString& root() const { return m_root; }
    void setServer(const DavTestServer* server) { m_server = server; }

private:
    [[nodiscard]] bool authorised(const DavRequest& request) const;
    // The local path of an address below "/dav/"; empty when outside.
    [[nodiscard]] QString localPath(const std::string& target) const;
    void propfind(const DavRequest& request, DavConnection& conn, const QString& path);
    void put(const DavRequest& request, DavConnection& conn, const QString& path);

    QString m_root;
    std::string m_user;
    std::string m_password;
    [[nodiscard]] bool digestAuthorised(const DavRequest& request) const;

    std::atomic<long> m_stallAfter{-1};
    std::atomic<bool> m_digest{false};
    const DavTestServer* m_server = nullptr;
    std::mutex m_mutex;
    std::vector<Seen> m_seen;
};
