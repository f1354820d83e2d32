// CUtil: the HTTP operations.
#include "CUtil.h"

#include "HttpTransfer.h"
#include "NetConnection.h"

#include <CSuperLog.h>
#include <ProgramFolder.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <exception>

namespace {
// HttpPostAndResponeAsync and HttpGet send this; DownloadFile clears it again and postForm sends
// the program's name instead.
const QByteArray kGetAgent = "Mozilla/4.0 (Compatible; MSIE 6.0;)";
// Answer bounds; a longer answer is a failure, never a shortened one.
constexpr qint64 kAsyncUnannouncedLimit = 32768;
constexpr qint64 kPostReplyLimit = 262144;
// Applied separately to connecting, to the wait for the head and to each silence in the body, so a
// GET that keeps receiving data may run longer than this in total.
constexpr long kGetTimeoutMs = 50000;
constexpr long kPostConnectTimeoutMs = 3000;
// The answer of a POST or a download may be slow but never silent for long;
// a server that stops sending ends the request instead of the thread.
constexpr long kSilenceLimitMs = 60000;
constexpr long kDownloadConnectTimeoutMs = 30000;

void log(const QString& text)
{
    CSuperLog::WriteLog(text, LOG_LEVEL_ERROR, true);
}

// Query strings carry tickets and encrypted parameters; logs get the rest.
QString urlForLog(const QString& url)
{
    return QUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString();
}

// Common start of both GET operations and of DownloadFile. It sets no time limits, so each caller
// adds its own before PerformHttp.
HttpRequest getRequest(const QString& url)
{
    HttpRequest r;
    r.url = HttpUrlBytes(url);
    r.userAgent = kGetAgent;
    // Always from the server, never from or into a cache.
    r.headers = {"Accept: */*", "Cache-Control: no-cache", "Pragma: no-cache"};
    r.followRedirects = true;
    return r;
}

// The user agent of the POSTs. When no application name is set, the executable's file name without
// its last extension stands in.
QByteArray applicationName()
{
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QFileInfo(ProgramFolder::executablePath()).completeBaseName();
    return name.toUtf8();
}

bool isSuccessStatus(long status)
{
    return status >= 200 && status <= 299;
}
}  // namespace

// Despite the name this sends a GET and blocks the calling thread until PerformHttp returns. The
// result is "Offline", "Error" or the decoded body, so callers must compare the text to detect a
// failure. The HTTP status is not consulted here, unlike in HttpGet.
QString CUtil::HttpPostAndResponeAsync(const QString& url, bool ansi, int timeoutMs)
{
    const QString error = QStringLiteral("Error");
    try {
        if (!NetConnection::IsOnline())
            return QStringLiteral("Offline");
        HttpRequest r = getRequest(url);
        // The one value limits three waits: connecting, the time to the head and each silence
        // after it. With 0 or less PerformHttp applies none of them and libcurl's own connect
        // limit remains.
        r.connectTimeoutMs = timeoutMs;
        r.headTimeoutMs = timeoutMs;
        r.stallTimeoutMs = timeoutMs;
        // Counts only for an answer without an announced length; with one, maxBytes is the bound.
        r.maxUnannouncedBytes = kAsyncUnannouncedLimit;
        const HttpResult res = PerformHttp(r);
        switch (res.failure) {
        case HttpResult::Failure::None:
            break;
        case HttpResult::Failure::Setup:
            return error;
        case HttpResult::Failure::HeadTimeout:
            log(QStringLiteral("InternetOpenUrl: 网络超时!"));
            return error;
        case HttpResult::Failure::StallTimeout:
            log(QStringLiteral("网络读取数据出错!错误码=%1.").arg(static_cast<int>(res.code)));
            return error;
        case HttpResult::Failure::TooLarge:
            log(QStringLiteral("HttpPostAndResponeAsync: 回复过长 (%1) url: %2").arg(res.errorText, urlForLog(url)));
            return error;
        case HttpResult::Failure::Transfer:
            // A timeout of libcurl itself with status 0 means no response line ever came, so it is
            // logged like a head timeout. With a status already received it counts as a read
            // error.
            if (res.code == CURLE_OPERATION_TIMEDOUT && res.status == 0)
                log(QStringLiteral("InternetOpenUrl: 网络超时!"));
            else
                log(QStringLiteral("网络读取数据出错，!错误码=%1.").arg(static_cast<int>(res.code)));
            return error;
        }
        // Only an announced length of 0 is refused. An empty body without an announced length has
        // -1 here and comes back as an empty string.
        if (res.contentLength == 0)
            return error;
        return HttpBodyText(res.body, ansi);
    } catch (const std::exception& e) {
        log(QStringLiteral("HttpPostAndResponeAsync: 异常. url: %1 %2")
                .arg(urlForLog(url), QString::fromLocal8Bit(e.what()).left(10)));
        return error;
    }
}

// Blocks like HttpPostAndResponeAsync and shares its "Offline" and "Error" texts, but accepts only
// a 2xx status and keeps the request's default size bounds. An empty 2xx answer gives an empty
// string.
QString CUtil::HttpGet(const QString& url, bool ansi)
{
    const QString error = QStringLiteral("Error");
    try {
        if (!NetConnection::IsOnline())
            return QStringLiteral("Offline");
        HttpRequest r = getRequest(url);
        r.connectTimeoutMs = kGetTimeoutMs;
        r.headTimeoutMs = kGetTimeoutMs;
        r.stallTimeoutMs = kGetTimeoutMs;
        const HttpResult res = PerformHttp(r);
        if (res.failure == HttpResult::Failure::Setup) {
            log(QStringLiteral("InternetOpen()\r\n"));
            return error;
        }
        // Handled ahead of the general failure below so that the log names the size bound instead
        // of a libcurl code.
        if (res.failure == HttpResult::Failure::TooLarge) {
            log(QStringLiteral("CUtil::HttpGet: 回复过长 (%1) url: %2").arg(res.errorText, urlForLog(url)));
            return error;
        }
        if (!res.ok()) {
            log(QStringLiteral("CUtil::HttpGet: 请求失败, 错误码=%1 %2 url: %3")
                    .arg(QString::number(res.code), res.errorText, urlForLog(url)));
            return error;
        }
        // Redirects are followed, so this is the status of the last answer, not of the first.
        if (!isSuccessStatus(res.status)) {
            log(QStringLiteral("CUtil::HttpGet: HTTP 状态 %1 url: %2").arg(QString::number(res.status), urlForLog(url)));
            return error;
        }
        return HttpBodyText(res.body, ansi);
    } catch (const std::exception&) {
        log(QStringLiteral("HttpPostAndRespone: 异常."));
        return error;
    }
}

// True only once the new file has replaced the target; on a false return from a failed transfer
// the previous file is still in place.
bool CUtil::DownloadFile(const QString& url, const QString& path)
{
    try {
        if (!NetConnection::IsOnline())
            return false;
        // QSaveFile writes beside the target and renames over it on commit,
        // so the old file stays until the whole body is in.
        QSaveFile file(path);
        // The file is opened at the first accepted chunk, so the error page of a 404 never creates
        // a temporary file.
        bool opened = false;
        HttpRequest r = getRequest(url);
        r.userAgent.clear();
        r.connectTimeoutMs = kDownloadConnectTimeoutMs;
        r.headTimeoutMs = kSilenceLimitMs;
        r.stallTimeoutMs = kSilenceLimitMs;
        r.maxBytes = HttpBodyLimit::kFileBytes;
        // A false return makes onBody report 0 bytes taken, which ends the transfer. Capturing
        // file and opened by reference works because PerformHttp calls the sink only before it
        // returns.
        r.sink = [&](long status, const char* data, qsizetype size) {
            if (status != 200)
                return false;
            if (!opened && !(opened = file.open(QIODevice::WriteOnly)))
                return false;
            // A short write, for instance on a full disk, counts as a failure and stops the
            // download.
            return file.write(data, size) == size;
        };
        const HttpResult res = PerformHttp(r);
        if (res.failure == HttpResult::Failure::TooLarge)
            log(QStringLiteral("CUtil::DownloadFile: 文件过大 (%1) url: %2").arg(res.errorText, urlForLog(url)));
        // The status is tested again because the sink never runs for an answer without a body: an
        // empty 404 would otherwise commit an empty file.
        if (!res.ok() || res.status != 200) {
            file.cancelWriting();
            return false;
        }
        if (!opened && !file.open(QIODevice::WriteOnly))
            return false;  // an empty body still makes an (empty) file
        return file.commit();
    } catch (const std::exception&) {
        return false;
    }
}

QString CUtil::PostUrl(const QString& server, const QString& object, bool secure, int port)
{
    return (secure ? QStringLiteral("https://") : QStringLiteral("http://")) + server + QLatin1Char(':') +
           QString::number(secure ? 443 : port) + object;
}

namespace {
// The shared body of the two POST operations; logPrefix empty: no logging.
bool postForm(const QString& url, const QByteArray& body, int length, QString& reply, const QString& logPrefix)
{
    try {
        HttpRequest r;
        r.url = HttpUrlBytes(url);
        r.userAgent = applicationName();
        r.post = true;
        // The length is clamped to the bytes present: for a body of 10 bytes, 4 sends 4, 20 sends
        // 10 and -1 sends none.
        r.body = body.left(qBound(0, length, static_cast<int>(body.size())));
        r.headers = {"Accept-Language: zh-cn,en-us;q=0.5",
                     "Content-Type: application/x-www-form-urlencoded; charset=UTF-8",
                     "Proxy-Connection: Keep-Alive", "Cache-Control: no-cache", "Pragma: no-cache",
                     // the whole body goes at once, without waiting for "100 Continue"
                     "Expect:"};
        r.connectTimeoutMs = kPostConnectTimeoutMs;
        r.headTimeoutMs = kSilenceLimitMs;
        r.stallTimeoutMs = kSilenceLimitMs;
        r.maxBytes = kPostReplyLimit;
        const HttpResult res = PerformHttp(r);
        if (!res.ok()) {
            if (!logPrefix.isEmpty())
                log(QStringLiteral("%1: %2 (%3)").arg(logPrefix, res.errorText, QString::number(res.code)));
            return false;
        }
        // Stricter than HttpGet: a 204 or any other 2xx status fails too.
        if (res.status != 200) {
            if (!logPrefix.isEmpty())
                log(QStringLiteral("%1: HTTP 状态 %2").arg(logPrefix, QString::number(res.status)));
            return false;
        }
        // The only write to reply, so after a false return the caller's text is unchanged.
        reply = HttpBodyText(res.body, false);
        return true;
    } catch (const std::exception& e) {
        if (!logPrefix.isEmpty())
            log(QStringLiteral("%1: %2").arg(logPrefix, QString::fromLocal8Bit(e.what())));
        return false;
    }
}
}  // namespace

bool CUtil::HttpsPost(const QString& server, int port, const QString& object, const QByteArray& body, int length,
                      QString& reply)
{
    // Built here and not with PostUrl, which would replace the caller's port with 443.
    const QString url = QStringLiteral("https://") + server + QLatin1Char(':') + QString::number(port) + object;
    // The empty prefix keeps failures out of the log; the caller learns of them only from the
    // false return.
    return postForm(url, body, length, reply, {});
}

bool CUtil::HttpPost(const QString& server, const QString& object, const QByteArray& body, int length,
                     QString& reply, bool secure, int port)
{
    return postForm(PostUrl(server, object, secure, port), body, length, reply, QStringLiteral("CUtil::HttpPost"));
}
