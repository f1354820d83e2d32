#pragma once
#include <QByteArray>
#include <QString>

// How the WebDAV disk connects. The program reads them from the settings;
// tests shorten the time limits and the bounds and trust their own
// authority.
struct WebDavOptions {
    static constexpr qint64 kMaxListingBytes = 8 * 1024 * 1024;
    // The largest backup a restore takes; a longer answer fails.
    static constexpr qint64 kMaxDownloadBytes = 4LL * 1024 * 1024 * 1024;
    static constexpr int kMaxRedirects = 3;

    QByteArray caFile;              // trusted authorities (PEM); empty: the system's
    long connectTimeoutMs = 15000;
    long lowSpeedTimeSec = 60;      // a transfer slower than 1 byte/s this long ends
    qint64 maxListingBytes = kMaxListingBytes;
    qint64 maxDownloadBytes = kMaxDownloadBytes;

    // [NETWORK] CaFile of QVMain.ini in the program folder.
    [[nodiscard]] static WebDavOptions FromSettings(const QString& programFolder);
};
