#include "WebDavExchange.h"

#include "ICloudDisk.h"
#include "WebDavAddress.h"

#include <CSuperLog.h>
#include <CurlEasy.h>
#include <HttpBodyLimit.h>

#include <QFile>

namespace {

struct Transfer {
    explicit Transfer(const WebDavCall& c) : call(&c), limit(c.maxBody) {}
    const WebDavCall* call;
    CURL* curl = nullptr;
    WebDavReply* reply = nullptr;
    QFile* upload = nullptr;
    HttpBodyLimit limit;
    qint64 uploadSize = 0;
};

long statusOf(CURL* curl)
{
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto& t = *static_cast<Transfer*>(user);
    const auto n = static_cast<qint64>(size * count);
    const long status = statusOf(t.curl);
    if (!t.limit.Take(t.curl, n))
        return 0;
    if (t.call->sink) {
        // Only the final answer's body is the file; a 401 or a redirect
        // brings a page of its own.
        if (status != 200)
            return size * count;
        if (t.call->sink->write(data, n) != n)
            return 0;
        t.reply->received += n;
        if (t.call->progress) {
            curl_off_t total = -1;
            curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
            t.call->progress->Set(total > 0 ? double(total) : double(t.reply->received), double(t.reply->received));
        }
        return size * count;
    }
    t.reply->body.append(data, n);
    t.reply->received += n;
    return size * count;
}

size_t onRead(char* buffer, size_t size, size_t count, void* user)
{
    auto& t = *static_cast<Transfer*>(user);
    const qint64 n = t.upload->read(buffer, static_cast<qint64>(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

int onSeek(void* user, curl_off_t offset, int origin)
{
    auto& t = *static_cast<Transfer*>(user);
    if (origin != SEEK_SET)
        return CURL_SEEKFUNC_CANTSEEK;
    return t.upload->seek(static_cast<qint64>(offset)) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
}

int onProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t ulnow)
{
    auto& t = *static_cast<Transfer*>(user);
    CloudProgress* progress = t.call->progress;
    if (!progress)
        return 0;
    if (progress->cancelled())
        return 1;
    if (t.upload)
        progress->Set(double(t.uploadSize), double(std::min<qint64>(ulnow, t.uploadSize)));
    else if (dltotal > 0)
        progress->Set(double(dltotal), double(std::min(dlnow, dltotal)));
    return 0;
}

std::uint32_t codeOf(CURLcode code, const Transfer& t)
{
    switch (code) {
    case CURLE_OK:
        return CloudCode::Ok;
    case CURLE_ABORTED_BY_CALLBACK:
        return CloudCode::Cancelled;
    case CURLE_OPERATION_TIMEDOUT:
        return CloudCode::Timeout;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return CloudCode::NoConnection;
    case CURLE_WRITE_ERROR:
        return t.limit.Exceeded() ? CloudCode::BadReply : CloudCode::LocalFile;
    case CURLE_READ_ERROR:
        return CloudCode::LocalFile;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return CloudCode::RefusedAddress;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return CloudCode::Tls;
    case CURLE_WEIRD_SERVER_REPLY:
        return CloudCode::BadReply;
    default:
        return CloudCode::Network;
    }
}

void logFailure(const WebDavCall& call, const QUrl& url, const QString& what)
{
    CSuperLog::WriteLog(QStringLiteral("云盘请求失败：%1 %2 %3")
                            .arg(QString::fromLatin1(call.method), WebDavAddress::ForLog(url), what),
                        LOG_LEVEL_ERROR, true);
}

// One request to one address, no redirects followed.
WebDavReply performOnce(const WebDavCall& call, const QByteArray& url, const WebDavCredentials& credentials,
                        bool withCredentials, const WebDavOptions& options)
{
    WebDavReply reply;
    CurlEasy curl;
    if (!curl) {
        reply.code = CloudCode::Network;
        return reply;
    }
    CURL* h = curl.get();
    Transfer t(call);
    t.curl = h;
    t.reply = &reply;

    QFile upload(call.uploadFile);
    if (!call.uploadFile.isEmpty()) {
        if (!upload.open(QIODevice::ReadOnly)) {
            reply.code = CloudCode::LocalFile;
            return reply;
        }
        t.upload = &upload;
        t.uploadSize = upload.size();
    }

    CurlHeaders headers;
    for (const QByteArray& line : call.headers)
        headers.append(line.constData());
    // The body goes at once: a waiting "100 Continue" only adds a round trip.
    headers.append("Expect:");
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, options.caFile.constData());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, options.lowSpeedTimeSec);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "JunHengBu-WebDAV/1.0");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    const QByteArray account = credentials.account.toUtf8();
    QByteArray password = credentials.password.toUtf8();
    if (withCredentials) {
        curl_easy_setopt(h, CURLOPT_HTTPAUTH,
                         credentials.authMask ? credentials.authMask : long(CURLAUTH_BASIC | CURLAUTH_DIGEST));
        curl_easy_setopt(h, CURLOPT_USERNAME, account.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }

    if (t.upload) {
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, onRead);
        curl_easy_setopt(h, CURLOPT_READDATA, &t);
        curl_easy_setopt(h, CURLOPT_SEEKFUNCTION, onSeek);
        curl_easy_setopt(h, CURLOPT_SEEKDATA, &t);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(t.uploadSize));
        if (call.method != "PUT")
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, call.method.constData());
    } else if (call.method == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, call.method.constData());
        if (!call.body.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, call.body.constData());
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call.body.size()));
        }
    }
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);

    const CURLcode result = curl_easy_perform(h);
    // The password leaves no copy behind in this frame.
    password.fill('\0');
    reply.code = codeOf(result, t);
    reply.status = statusOf(h);
    curl_off_t length = -1;
    curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    reply.contentLength = static_cast<qint64>(length);
    curl_easy_getinfo(h, CURLINFO_HTTPAUTH_AVAIL, &reply.authAvailable);
    if (reply.code == CloudCode::Ok && reply.status >= 300 && reply.status < 400) {
        char* location = nullptr;
        curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
        if (location)
            reply.finalUrl = QUrl::fromEncoded(QByteArray(location), QUrl::StrictMode);
    }
    if (t.limit.Exceeded())
        logFailure(call, QUrl::fromEncoded(url), QStringLiteral("回复超过 %1 字节").arg(call.maxBody));
    else if (reply.code != CloudCode::Ok && reply.code != CloudCode::Cancelled)
        logFailure(call, QUrl::fromEncoded(url), QString::fromUtf8(errorBuffer[0] ? errorBuffer
                                                                                    : curl_easy_strerror(result)));
    return reply;
}

bool isRedirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// "https://host:port" as the log names a redirect's target.
QString originText(const QUrl& url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

}  // namespace

WebDavReply PerformWebDav(const WebDavCall& call, const WebDavCredentials& credentials, const WebDavOptions& options)
{
    QByteArray url = call.url;
    for (int hop = 0;; ++hop) {
        const QUrl current = QUrl::fromEncoded(url, QUrl::StrictMode);
        if (!WebDavAddress::Allowed(current)) {
            logFailure(call, current, QStringLiteral("地址不允许"));
            WebDavReply refused;
            refused.code = CloudCode::RefusedAddress;
            return refused;
        }
        const bool sameOrigin = WebDavAddress::SameOrigin(current, credentials.origin);
        if (call.sink) {
            // A redirect's page must not stay in front of the file's bytes.
            call.sink->seek(0);
            if (auto* file = qobject_cast<QFileDevice*>(call.sink))
                file->resize(0);
        }
        WebDavReply reply = performOnce(call, url, credentials, sameOrigin, options);
        if (reply.code != CloudCode::Ok || !isRedirect(reply.status)) {
            reply.finalUrl = current;
            return reply;
        }
        if (hop >= WebDavOptions::kMaxRedirects || !reply.finalUrl.isValid()) {
            logFailure(call, current, QStringLiteral("重定向过多或无目标"));
            reply.code = CloudCode::ServerError;
            return reply;
        }
        if (!WebDavAddress::SameOrigin(reply.finalUrl, current)) {
            // Another host must neither receive the upload nor supply the
            // restore, with or without the credentials.
            logFailure(call, current, QStringLiteral("重定向到其他主机 %1，已拒绝").arg(originText(reply.finalUrl)));
            reply.code = CloudCode::RefusedAddress;
            reply.refusedOrigin = originText(reply.finalUrl);
            reply.finalUrl = current;
            return reply;
        }
        url = reply.finalUrl.toEncoded();
    }
}
