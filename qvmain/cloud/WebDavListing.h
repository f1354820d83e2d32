#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>

// One response of a PROPFIND multistatus answer, with the properties of its
// successful propstat.
struct WebDavListingItem {
    QByteArray href;  // as sent
    bool collection = false;
    QDateTime lastModified;  // invalid when not given
    qint64 contentLength = -1;
};

// Reads a 207 body by the namespace "DAV:", whatever prefix the server
// chose. False when the body is not well-formed XML or not a multistatus.
[[nodiscard]] bool ParseWebDavListing(const QByteArray& body, QList<WebDavListingItem>& items);

// An HTTP date (RFC 1123, and the older RFC 850 and asctime forms).
[[nodiscard]] QDateTime ParseHttpDate(const QString& text);
