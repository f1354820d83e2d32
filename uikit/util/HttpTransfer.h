#pragma once
#include "HttpBodyLimit.h"

#include <curl/curl.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// One HTTP exchange on libcurl with the time limits and the size bound its
// caller sets (HttpBodyLimit). Only http and https are spoken; a request that starts on
// https follows only https redirects, so an answer can never move it down to
// plain text. TLS certificates and host names are verified.
struct HttpRequest {
    QByteArray url;
    QByteArray caFile;  // trusted authorities (PEM); empty: the system's
    QByteArray userAgent;
    QList<QByteArray> headers;
    bool post = false;
    QByteArray body;  // sent as it is when post
    bool followRedirects = false;
    long connectTimeoutMs = 0;  // 0: libcurl's own
    long headTimeoutMs = 0;     // from the start until the answer's head is in; 0: none
    long stallTimeoutMs = 0;    // longest silence while the body comes; 0: none
    // The most body bytes the answer may bring, to the buffer or the sink;
    // more, or an announced length over it, fails as TooLarge.
    qint64 maxBytes = HttpBodyLimit::kReplyBytes;
    // >= 0: the bound instead when the answer announces no length.
    qint64 maxUnannouncedBytes = -1;
    // When set, receives the body (with the status of the answer) instead of
    // the buffer; returning false ends the transfer as a failure.
    std::function<bool(long status, const char* data, qsizetype size)> sink;
    // When set, told the announced body length (-1 when none) once, before
    // the first part of the body reaches the sink: downloads show their
    // progress from it.
    std::function<void(qint64 contentLength)> lengthKnown;
};

struct HttpResult {
    enum class Failure { None, Setup, HeadTimeout, StallTimeout, TooLarge, Transfer };
    Failure failure = Failure::None;
    CURLcode code = CURLE_OK;
    long status = 0;
    qint64 contentLength = -1;  // announced; -1 when none
    QByteArray body;  // empty after a failure
    QString errorText;

    [[nodiscard]] bool ok() const { return failure == Failure::None; }
};

[[nodiscard]] HttpResult PerformHttp(const HttpRequest& request);

// The address as bytes for the request line: UTF-8, with blanks, control
// characters and bytes from 0x80 on percent-encoded (callers encode their
// values already; what is left would make the address malformed).
[[nodiscard]] QByteArray HttpUrlBytes(const QString& url);

// The bytes up to the first zero byte, from UTF-8 or, with ansi, from the
// system code page.
[[nodiscard]] QString HttpBodyText(const QByteArray& body, bool ansi);
