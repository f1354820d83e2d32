#pragma once
#include "CloudProgress.h"
#include "WebDavOptions.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QUrl>

#include <cstdint>

// Who the requests are made for: the server's origin and the credentials
// that go to it.
struct WebDavCredentials {
    QUrl origin;
    QString account;
    QString password;
    long authMask = 0;  // CURLAUTH_* bits; 0: basic or digest, as the server asks
};

// One WebDAV request on libcurl, with its redirects: at most
// WebDavOptions::kMaxRedirects, and only within the server's origin
// (scheme, host and port). A redirect to any other origin fails the request
// as RefusedAddress before anything is sent there: the backup never goes to
// another host and a restore never comes from one.
struct WebDavCall {
    QByteArray method = "GET";
    QByteArray url;  // encoded
    QList<QByteArray> headers;
    QByteArray body;     // sent with its length when not empty
    QString uploadFile;  // streamed as the body when set
    // A status-200 body goes here instead of the buffer; others are dropped.
    QIODevice* sink = nullptr;
    // The bound of the answer's body (HttpBodyLimit), to the buffer or the
    // sink; more, or an announced length over it, ends the request as BadReply.
    qint64 maxBody = 64 * 1024;
    CloudProgress* progress = nullptr;
};

struct WebDavReply {
    std::uint32_t code = 0;  // CloudCode of the transport; 0 when an answer came
    long status = 0;
    qint64 contentLength = -1;
    qint64 received = 0;  // body bytes of the final answer
    QByteArray body;
    long authAvailable = 0;
    QUrl finalUrl;
    QString refusedOrigin;  // the other host a refused redirect pointed to
};

[[nodiscard]] WebDavReply PerformWebDav(const WebDavCall& call, const WebDavCredentials& credentials,
                                        const WebDavOptions& options);
