#pragma once
#include <HttpBodyLimit.h>

#include <QByteArray>
#include <QString>

class CancelToken;

// The background work's HTTP exchanges with the maker's web service, on
// libcurl. TLS certificates and host names are always verified, against the
// authorities of a PEM file when one is given (the [NETWORK] CaFile
// setting), else the system's. Every request has a time limit and ends soon
// after the worker's token is cancelled, so shut-down never waits on a
// server. Logs name the address without its query: queries carry encrypted
// and personal values.
class CServiceHttp {
public:
    static constexpr int kDefaultTimeoutMs = 60000;
    static constexpr int kConnectTimeoutMs = 10000;
    // Answer bounds (HttpBodyLimit): a longer answer fails like any other.
    static constexpr qint64 kReplyLimit = 262144;
    static constexpr qint64 kFileLimit = HttpBodyLimit::kFileBytes;

    explicit CServiceHttp(QString caFile = {}, const CancelToken* cancel = nullptr);

    // The UTF-8 body of a 2xx answer; "Offline" when the computer has no
    // network; "Error" for anything else.
    [[nodiscard]] QString Get(const QString& url, int timeoutMs = kDefaultTimeoutMs) const;
    // Form POST: true only for status 200, and only then is reply set.
    bool Post(const QString& url, const QByteArray& body, QString& reply, int timeoutMs = kDefaultTimeoutMs) const;
    // Fetches the file into target. Only a whole 200 answer whose SHA-256
    // is sha256Hex replaces target, in one step; anything else leaves an
    // existing target as it was (and makes none), with the reason in error.
    bool Download(const QString& url, const QString& target, const QString& sha256Hex, QString& error) const;

    // Lower-case hex SHA-256 of a file; empty when it cannot be read.
    [[nodiscard]] static QString FileSha256(const QString& path);
    // The address without query, fragment and user information.
    [[nodiscard]] static QString ForLog(const QString& url);

private:
    QString m_caFile;
    const CancelToken* m_cancel;
};
