// The listing a WebDAV server sends back for PROPFIND, and the dates in
// it: any body is read or refused without reading past it, however deep or
// odd its XML.
#include "WebDavListing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QList<WebDavListingItem> items;
    (void)ParseWebDavListing(body, items);
    for (const WebDavListingItem& item : items) {
        if (item.contentLength < -1)
            std::abort();
    }
    (void)ParseHttpDate(QString::fromUtf8(body));
    return 0;
}
