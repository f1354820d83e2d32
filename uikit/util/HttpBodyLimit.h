#pragma once
#include <curl/curl.h>

#include <QtGlobal>

// The most bytes one HTTP answer may bring, counted as its body comes in.
// Every HTTP read of the program counts its body through one of these, with
// the bound its caller sets. A body over the bound ends the transfer as a
// failure, never as a shortened answer taken whole; an announced length over
// the bound refuses the answer before its first byte is kept.
class HttpBodyLimit {
public:
    // Text answers: the store proxy, the portal, payment, SMS, descriptions.
    static constexpr qint64 kReplyBytes = 4LL * 1024 * 1024;
    // Files the background work and CUtil::DownloadFile fetch (templates,
    // published files).
    static constexpr qint64 kFileBytes = 32LL * 1024 * 1024;

    // unannouncedBytes >= 0: the bound of an answer that announces no length.
    explicit HttpBodyLimit(qint64 maxBytes = kReplyBytes, qint64 unannouncedBytes = -1)
        : m_max(maxBytes), m_unannounced(unannouncedBytes)
    {
    }

    // Counts size more bytes of the answer now on curl; false (and
    // Exceeded() from then on) when they pass the bound.
    [[nodiscard]] bool Take(CURL* curl, qint64 size);
    [[nodiscard]] bool Exceeded() const { return m_exceeded; }

private:
    qint64 m_max;
    qint64 m_unannounced;
    qint64 m_taken = 0;
    bool m_exceeded = false;
};
