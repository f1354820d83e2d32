/*
 * Carries out GET, form POST and file download on libcurl through one shared routine. Get, Post
 * and Download first check the network and the CA file, then fill a Transfer with the cancel token
 * and a byte limit and hand it to perform, which blocks until the exchange ends. During that call
 * onBody takes the bytes, into a buffer or a sink, and onProgress watches the token. The curl code
 * and the HTTP status come back separately, and the caller has to judge both.
 */
#include "CServiceHttp.h"

#include "CancelToken.h"

#include <CSuperLog.h>
#include <CurlEasy.h>
#include <HttpBodyLimit.h>
#include <HttpTransfer.h>
#include <NetConnection.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace {

struct Outcome {
    // CURLE_OK is zero, so a failure code has to stand here for the case where perform gets no
    // curl handle and returns early.
    CURLcode code = CURLE_FAILED_INIT;
    long status = 0;
};

const QString kOffline = QStringLiteral("Offline");
const QString kError = QStringLiteral("Error");

void logFailure(const QString& what, const QString& url)
{
    CSuperLog::WriteLog(what + QStringLiteral(": ") + CServiceHttp::ForLog(url), LOG_LEVEL_INFO, true);
}

struct Transfer {
    Transfer(const CancelToken* token, qint64 maxBytes) : cancel(token), limit(maxBytes) {}
    const CancelToken* cancel;
    HttpBodyLimit limit;
    CURL* curl = nullptr;
    QByteArray body;
    // When set, takes the body instead of the buffer; false ends the transfer.
    std::function<bool(const char*, qsizetype)> sink;
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto& t = *static_cast<Transfer*>(user);
    const auto n = static_cast<qsizetype>(size * count);
    // libcurl aborts with a write error when the returned count differs from the bytes offered, so
    // 0 ends the transfer, here as well as when the sink refuses.
    if (!t.limit.Take(t.curl, n))
        return 0;
    if (t.sink)
        return t.sink(data, n) ? static_cast<size_t>(n) : 0;
    t.body.append(data, n);
    return static_cast<size_t>(n);
}

QString failureText(const char* what, const Outcome& out, const Transfer& t)
{
    // Going over the limit also reaches the caller as a curl write error, so the limit is asked
    // first to name the real cause.
    if (t.limit.Exceeded())
        return QStringLiteral("%1 too large").arg(QLatin1String(what));
    return QStringLiteral("%1 failed (%2, %3)").arg(QLatin1String(what)).arg(int(out.code)).arg(out.status);
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto& t = *static_cast<Transfer*>(user);
    // A non-zero return makes libcurl abort the transfer; without a token it runs until it ends or
    // times out.
    return t.cancel && t.cancel->IsCancelled() ? 1 : 0;
}

}  // namespace

CServiceHttp::CServiceHttp(QString caFile, const CancelToken* cancel) : m_caFile(std::move(caFile)), m_cancel(cancel) {}

namespace {

Outcome perform(const QString& url, const QString& caFile, int timeoutMs, const QByteArray* postBody, Transfer& t)
{
    Outcome out;
    CurlEasy curl;
    if (!curl)
        return out;
    CURL* h = curl.get();
    t.curl = h;
    const QByteArray address = HttpUrlBytes(url);
    const QByteArray ca = QFile::encodeName(caFile);
    const bool secure = url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
    CurlHeaders headers;
    headers.append("Accept: */*");
    headers.append("Cache-Control: no-cache");
    headers.append("Pragma: no-cache");
    if (postBody) {
        headers.append("Content-Type: application/x-www-form-urlencoded");
        // The empty header keeps libcurl from sending "Expect: 100-continue" and waiting for the
        // server's go-ahead before a larger body.
        headers.append("Expect:");
    }
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A TLS address never follows a redirect down to plain HTTP.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    // A POST is not sent on to another address: a 302 comes back as the status, and Post reports
    // it as a failure.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, postBody ? 0L : 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
    // To libcurl a timeout of 0 means no limit, so zero and negative values take the default. A
    // limit of 3000 also bounds connecting to 3000 ms, while 60000 leaves 10000 ms for it.
    const long limit = timeoutMs > 0 ? timeoutMs : CServiceHttp::kDefaultTimeoutMs;
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, std::min<long>(limit, CServiceHttp::kConnectTimeoutMs));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, limit);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    if (postBody) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // libcurl keeps this pointer and makes no copy, so the caller's array must stay unchanged
        // until curl_easy_perform returns.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, postBody->constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    }
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    // libcurl calls the progress function only with NOPROGRESS at 0; without this line a cancel
    // could not end a running transfer.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    out.code = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &out.status);
    return out;
}

bool caFileUsable(const QString& caFile, const QString& url)
{
    // An empty path passes, and perform then leaves libcurl's default authorities in force. A path
    // that names a missing file fails before any connection is tried.
    if (caFile.isEmpty() || QFileInfo::exists(caFile))
        return true;
    logFailure(QStringLiteral("CA file missing (") + caFile + QLatin1Char(')'), url);
    return false;
}

}  // namespace

QString CServiceHttp::Get(const QString& url, int timeoutMs) const
{
    if (!NetConnection::IsOnline())
        return kOffline;
    if (!caFileUsable(m_caFile, url))
        return kError;
    Transfer t(m_cancel, kReplyLimit);
    const Outcome out = perform(url, m_caFile, timeoutMs, nullptr, t);
    if (out.code != CURLE_OK || out.status < 200 || out.status > 299) {
        logFailure(failureText("HTTP GET", out, t), url);
        return kError;
    }
    return HttpBodyText(t.body, false);
}

bool CServiceHttp::Post(const QString& url, const QByteArray& body, QString& reply, int timeoutMs) const
{
    if (!NetConnection::IsOnline() || !caFileUsable(m_caFile, url))
        return false;
    Transfer t(m_cancel, kReplyLimit);
    const Outcome out = perform(url, m_caFile, timeoutMs, &body, t);
    if (out.code != CURLE_OK || out.status != 200) {
        logFailure(failureText("HTTP POST", out, t), url);
        return false;
    }
    reply = HttpBodyText(t.body, false);
    return true;
}

bool CServiceHttp::Download(const QString& url, const QString& target, const QString& sha256Hex, QString& error) const
{
    // Tested before anything is sent or created, since a body without a checksum could not be
    // accepted in the end.
    if (sha256Hex.isEmpty()) {
        error = QStringLiteral("no checksum");
        return false;
    }
    if (!NetConnection::IsOnline()) {
        error = kOffline;
        return false;
    }
    if (!caFileUsable(m_caFile, url)) {
        error = QStringLiteral("CA file missing");
        return false;
    }
    // QSaveFile puts its temporary file beside the target, so the folder has to exist before open.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool writeFailed = false;
    Transfer t(m_cancel, kFileLimit);
    // Each chunk is hashed and written as it arrives, so a large file never sits in memory as a
    // whole. A short write returns false, which onBody turns into an abort.
    t.sink = [&](const char* data, qsizetype n) {
        hash.addData(QByteArrayView(data, n));
        if (file.write(data, n) != n) {
            writeFailed = true;
            return false;
        }
        return true;
    };
    const Outcome out = perform(url, m_caFile, kDefaultTimeoutMs, nullptr, t);
    if (out.code != CURLE_OK || out.status != 200 || writeFailed) {
        file.cancelWriting();
        error = failureText("download", out, t);
        logFailure(error, url);
        return false;
    }
    // toHex gives lower-case digits, so the expected text is trimmed and lowered first: "AB12 "
    // matches "ab12".
    if (QString::fromLatin1(hash.result().toHex()) != sha256Hex.trimmed().toLower()) {
        file.cancelWriting();
        error = QStringLiteral("SHA-256 mismatch");
        logFailure(error, url);
        return false;
    }
    // Only commit puts the new content under the target's name; on the earlier returns the
    // temporary file is dropped.
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

QString CServiceHttp::FileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the file in blocks up to its end. An empty file still has a hash, so an empty result
    // means that opening or reading failed.
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

QString CServiceHttp::ForLog(const QString& url)
{
    return QUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString();
}
