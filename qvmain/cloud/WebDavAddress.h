#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Addresses of the WebDAV disk: which servers and redirect targets are
// allowed, how names become path segments, and how a listing's hrefs are
// matched to the folder they were asked for.
namespace WebDavAddress {

// https, or http to a loopback address only; no user info, no query or
// fragment, a host. nullopt when refused; why gets a short reason for the log.
[[nodiscard]] std::optional<QUrl> CheckServer(const QString& text, QString& why);
// The same rule for a redirect's target.
[[nodiscard]] bool Allowed(const QUrl& url);
[[nodiscard]] bool IsLoopback(const QString& host);
[[nodiscard]] bool SameOrigin(const QUrl& a, const QUrl& b);
// The address as a folder's: without query or fragment, the path ending
// in "/".
[[nodiscard]] QUrl AsFolder(const QUrl& url);
// The address for the log: without user info, query or fragment.
[[nodiscard]] QString ForLog(const QUrl& url);

// A name the disk may hold: not empty, no "/", "\" or "..", no control
// characters.
[[nodiscard]] bool SafeName(const QString& name);
// An id ("" the top, "a/b/" a folder, "a/b" a file) as its names; nullopt
// when a name is not safe.
[[nodiscard]] std::optional<QStringList> SplitId(const QString& id);
[[nodiscard]] QString JoinId(const QStringList& names, bool folder);
// The encoded address of an id below the server address (which ends in "/").
[[nodiscard]] QByteArray UrlOf(const QUrl& server, const QStringList& names, bool folder);
// UTF-8 with everything but the unreserved characters percent-encoded.
[[nodiscard]] QByteArray EncodeSegment(const QString& name);

// What a listing's href names, seen from the folder that was listed.
enum class HrefKind { Self, Child, Rejected };
struct HrefMatch {
    HrefKind kind = HrefKind::Rejected;
    QString name;  // the child's decoded name
};
[[nodiscard]] HrefMatch MatchHref(const QByteArray& href, const QUrl& folderUrl);

}  // namespace WebDavAddress
