/*
 * Runs one HTTP request on a fresh libcurl handle and blocks until it ends. PerformHttp sets the
 * options, then libcurl calls back into onHeader, onBody and onProgress, which share one Exchange
 * on the stack. The first two stamp the time of the last arrival and onProgress compares it with
 * the limits. A callback that hits a limit records the failure before it makes libcurl stop, so
 * the cause survives the generic error code.
 */
#include "HttpTransfer.h"

#include "CurlEasy.h"

#include <GbkCodec.h>

#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;

// Lives only for one PerformHttp call; its pointers refer to that call's request, handle and
// result.
struct Exchange {
    const HttpRequest* request = nullptr;
    CURL* curl = nullptr;
    HttpResult* result = nullptr;
    Clock::time_point start;
    Clock::time_point lastData;
    bool headDone = false;
    bool lengthTold = false;
    HttpBodyLimit limit;
};

long elapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Called for each header line. The head of a redirect counts too, so after it the stall limit, no
// longer the head limit, covers the wait for the next answer.
size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto& ex = *static_cast<Exchange*>(user);
    const size_t n = size * count;
    // The blank line ends a head; the clock for the body starts there.
    if ((n == 2 && data[0] == '\r' && data[1] == '\n') || (n == 1 && data[0] == '\n')) {
        ex.headDone = true;
        ex.lastData = Clock::now();
    }
    return n;
}

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto& ex = *static_cast<Exchange*>(user);
    const size_t n = size * count;
    ex.headDone = true;
    ex.lastData = Clock::now();
    // Counted before anything is kept. Returning 0 for a non-empty chunk makes libcurl fail the
    // transfer.
    if (!ex.limit.Take(ex.curl, static_cast<qint64>(n))) {
        ex.result->failure = HttpResult::Failure::TooLarge;
        return 0;
    }
    // Told once, before the first chunk is delivered, with -1 for an unannounced length; an answer
    // without a body never gets here.
    if (ex.request->lengthKnown && !ex.lengthTold) {
        ex.lengthTold = true;
        curl_off_t len = -1;
        curl_easy_getinfo(ex.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
        ex.request->lengthKnown(static_cast<qint64>(len));
    }
    if (ex.request->sink) {
        long status = 0;
        curl_easy_getinfo(ex.curl, CURLINFO_RESPONSE_CODE, &status);
        // A refusing sink records no failure of its own, so PerformHttp reports it as Transfer.
        return ex.request->sink(status, data, static_cast<qsizetype>(n)) ? n : 0;
    }
    ex.result->body.append(data, static_cast<qsizetype>(n));
    return n;
}

// libcurl calls this about once a second even when nothing arrives, which is what lets a silent
// server be noticed. A nonzero return aborts the transfer.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto& ex = *static_cast<Exchange*>(user);
    const HttpRequest& r = *ex.request;
    if (!ex.headDone && r.headTimeoutMs > 0 && elapsedMs(ex.start) > r.headTimeoutMs) {
        ex.result->failure = HttpResult::Failure::HeadTimeout;
        return 1;
    }
    if (ex.headDone && r.stallTimeoutMs > 0 && elapsedMs(ex.lastData) > r.stallTimeoutMs) {
        ex.result->failure = HttpResult::Failure::StallTimeout;
        return 1;
    }
    return 0;
}
}  // namespace

HttpResult PerformHttp(const HttpRequest& request)
{
    HttpResult result;
    CurlEasy curl;
    if (!curl) {
        result.failure = HttpResult::Failure::Setup;
        result.code = CURLE_FAILED_INIT;
        return result;
    }
    CURL* h = curl.get();
    Exchange ex;
    ex.limit = HttpBodyLimit(request.maxBytes, request.maxUnannouncedBytes);
    ex.request = &request;
    ex.curl = h;
    ex.result = &result;
    ex.start = ex.lastData = Clock::now();

    CurlHeaders headers;
    // libcurl copies each line but not the list, so headers must live until the transfer is over.
    for (const QByteArray& line : request.headers)
        headers.append(line.constData());
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(h, CURLOPT_URL, request.url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request that starts on https may not be redirected to plain http; one that starts on http
    // may go to either.
    const bool secure = request.url.trimmed().toLower().startsWith("https://");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, request.caFile.constData());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    if (!request.userAgent.isEmpty())
        curl_easy_setopt(h, CURLOPT_USERAGENT, request.userAgent.constData());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    if (request.connectTimeoutMs > 0)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    if (request.post) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so the request must stay unchanged during
        // the call. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &ex);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &ex);
    // Without this libcurl never calls onProgress, and the head and stall limits would have no
    // effect.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &ex);

    result.code = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
    curl_off_t len = -1;
    curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
    result.contentLength = static_cast<qint64>(len);

    // Only fills in a cause when no callback has recorded a more exact one.
    if (result.code != CURLE_OK && result.failure == HttpResult::Failure::None)
        result.failure = HttpResult::Failure::Transfer;
    if (result.failure == HttpResult::Failure::TooLarge) {
        result.errorText = QStringLiteral("answer over %1 bytes").arg(
            result.contentLength < 0 && request.maxUnannouncedBytes >= 0 ? request.maxUnannouncedBytes
                                                                         : request.maxBytes);
    } else if (!result.ok()) {
        result.errorText = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(result.code));
    }
    // A partial body is dropped, but bytes already passed to a sink are the caller's to discard,
    // as DownloadFile does.
    if (!result.ok())
        result.body.clear();
    return result;
}

QByteArray HttpUrlBytes(const QString& url)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char ch : url.toUtf8()) {
        const auto c = static_cast<unsigned char>(ch);
        // A space becomes "%20" and "é", the bytes C3 A9, becomes "%C3%A9". "%" passes unchanged,
        // so existing escapes are not escaped twice.
        if (c <= 0x20 || c >= 0x7F) {
            out.append('%');
            out.append(kHex[c >> 4]);
            out.append(kHex[c & 15]);
        } else {
            out.append(ch);
        }
    }
    return out;
}

QString HttpBodyText(const QByteArray& body, bool ansi)
{
    // The text ends at the first zero byte; whatever follows is ignored.
    const qsizetype zero = body.indexOf('\0');
    const QByteArray bytes = zero < 0 ? body : body.left(zero);
    return ansi ? GbkCodec::toUnicode(bytes) : QString::fromUtf8(bytes);
}
