/*
 * Serves a local directory as a small WebDAV share for the cloud tests. Each request enters
 * through operator(), which logs it, checks the login, turns the target into a path below m_root
 * and then acts by method; propfind and put hold the two longer answers. The files on disk are the
 * only content, so a test can prepare or inspect them directly. The log is shared between threads
 * under m_mutex, while the login mode and the stall point are read with load() and can be switched
 * between requests.
 */
#include "DavFileStore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>
#include <QUrl>

namespace {

// HTTP wants English day and month names and GMT, hence the C locale and the change to UTC. 10:00
// on 5 May 2024 at UTC+8 becomes "Sun, 05 May 2024 02:00:00 GMT".
std::string httpDate(const QDateTime& when)
{
    return QLocale::c()
        .toString(when.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"))
        .toStdString();
}

const char kRealm[] = "dav";
// Constant, so digestAuthorised can compare against it without remembering which challenge was
// sent.
const char kNonce[] = "5e1f0c7d2b9a4c33";

QByteArray md5Hex(const QByteArray& text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}

// Leaves the slashes alone so the path keeps its parts: "/dav/a b.db" becomes "/dav/a%20b.db".
std::string encodePath(const QString& path)
{
    return QUrl::toPercentEncoding(path, "/").toStdString();
}

}  // namespace

DavFileStore::DavFileStore(QString root, std::string user, std::string password)
    : m_root(std::move(root)), m_user(std::move(user)), m_password(std::move(password))
{
}

// Returns a copy made under the lock, so the caller can walk through it while further requests are
// logged.
std::vector<DavFileStore::Seen> DavFileStore::seen()
{
    std::lock_guard lock(m_mutex);
    return m_seen;
}

// Recomputes the digest from the known password and compares it with the client's response. The
// values the client chose, nc, cnonce and qop, are taken from its header.
bool DavFileStore::digestAuthorised(const DavRequest& request) const
{
    const QString header = QString::fromStdString(request.header("authorization"));
    if (!header.startsWith(QLatin1String("Digest ")))
        return false;
    QHash<QString, QString> field;
    // A quoted value lands in group 2 and a bare one in group 3: username="u" fills the former,
    // nc=00000001 the latter.
    static const QRegularExpression kPair(QStringLiteral("(\\w+)=(?:\"([^\"]*)\"|([^,\\s]*))"));
    for (auto it = kPair.globalMatch(header.mid(7)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        field.insert(m.captured(1), m.captured(2).isEmpty() ? m.captured(3) : m.captured(2));
    }
    // The uri must equal the request target character for character, as the second hash below is
    // made from the target.
    if (field.value(QStringLiteral("username")).toStdString() != m_user ||
        field.value(QStringLiteral("nonce")) != QLatin1String(kNonce) ||
        field.value(QStringLiteral("uri")).toStdString() != request.target)
        return false;
    const QByteArray ha1 = md5Hex(QByteArray::fromStdString(m_user) + ':' + kRealm + ':' +
                                  QByteArray::fromStdString(m_password));
    const QByteArray ha2 = md5Hex(QByteArray::fromStdString(request.method + ":" + request.target));
    // The form with qop. A client that sends no qop hashes fewer parts and does not match.
    const QByteArray expected = md5Hex(ha1 + ':' + kNonce + ':' + field.value(QStringLiteral("nc")).toUtf8() + ':' +
                                       field.value(QStringLiteral("cnonce")).toUtf8() + ':' +
                                       field.value(QStringLiteral("qop")).toUtf8() + ':' + ha2);
    return field.value(QStringLiteral("response")).toUtf8() == expected;
}

bool DavFileStore::authorised(const DavRequest& request) const
{
    if (m_digest.load())
        return digestAuthorised(request);
    // Compared as a whole string: user "u" with password "p" must send "Basic dTpw".
    const QByteArray expected =
        "Basic " + QByteArray::fromStdString(m_user + ":" + m_password).toBase64();
    return request.header("authorization") == expected.toStdString();
}

// Maps a target to a file path, or returns an empty string for one outside /dav or with dot parts.
// With m_root "/tmp/r", "/dav/a%20b.db" gives "/tmp/r/a b.db". Decoding comes first, so an escaped
// ".." is recognised too.
QString DavFileStore::localPath(const std::string& target) const
{
    const QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(QByteArray::fromStdString(target)));
    if (!decoded.startsWith(QStringLiteral("/dav/")) && decoded != QStringLiteral("/dav"))
        return {};
    // Drops "/dav" but keeps the slash after it. For a bare "/dav" nothing is left and the path is
    // m_root.
    const QString rest = decoded.mid(4);
    // Compares whole parts, so a name like "a..b" is still accepted.
    for (const QString& part : rest.split(QLatin1Char('/'))) {
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return {};
    }
    QString path = m_root + rest;
    // "/dav/f/" and "/dav/f" must give the same path. With the slash kept, the parent check of
    // MKCOL would look at the folder itself instead of the one above it.
    while (path.size() > m_root.size() && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

void DavFileStore::operator()(const DavRequest& request, DavConnection& conn)
{
    {
        // Logged before the login check, so refused attempts appear in the log as well. The lock
        // ends with this block; held longer, a stalled upload would block seen().
        std::lock_guard lock(m_mutex);
        m_seen.push_back({request.method, request.target, request.header("authorization")});
    }
    if (!authorised(request)) {
        DavTestServer::Drain(request, conn);
        // The digest challenge carries the same realm and nonce that digestAuthorised puts into
        // its hashes.
        DavTestServer::Respond(conn, 401, "no",
                               {m_digest.load() ? std::string("WWW-Authenticate: Digest realm=\"") + kRealm +
                                                      "\", nonce=\"" + kNonce + "\", qop=\"auth\", algorithm=MD5"
                                                : std::string("WWW-Authenticate: Basic realm=\"dav\"")});
        return;
    }
    const QString path = localPath(request.target);
    if (path.isEmpty()) {
        DavTestServer::Drain(request, conn);
        DavTestServer::Respond(conn, 400);
        return;
    }
    const QFileInfo info(path);
    if (request.method == "PROPFIND") {
        DavTestServer::Drain(request, conn);
        propfind(request, conn, path);
    } else if (request.method == "MKCOL") {
        // mkdir creates one level only, so a missing parent is answered with 409 first: /dav/a/b
        // needs /dav/a.
        if (info.exists())
            DavTestServer::Respond(conn, 405);
        else if (!QFileInfo(info.absolutePath()).isDir())
            DavTestServer::Respond(conn, 409);
        else
            DavTestServer::Respond(conn, QDir().mkdir(path) ? 201 : 500);
    } else if (request.method == "PUT") {
        put(request, conn, path);
    } else if (request.method == "GET") {
        QFile file(path);
        // A folder is answered like a missing file.
        if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
            DavTestServer::Respond(conn, 404);
            return;
        }
        DavTestServer::Respond(conn, 200, file.readAll().toStdString());
    } else if (request.method == "MOVE") {
        const QUrl destination(QString::fromStdString(request.header("destination")));
        // The path is taken still encoded because localPath decodes it. Decoded twice, "a%2520b"
        // would end as "a b" instead of "a%20b".
        const QString to = localPath(destination.path(QUrl::FullyEncoded).toStdString());
        if (!info.exists() || to.isEmpty()) {
            DavTestServer::Respond(conn, info.exists() ? 400 : 404);
            return;
        }
        // Noted before the target is removed, since the choice between 204 and 201 depends on it.
        const bool existed = QFileInfo::exists(to);
        if (existed && request.header("overwrite") == "F") {
            DavTestServer::Respond(conn, 412);
            return;
        }
        // QFile::rename does not replace an existing file, so the target goes first. A folder is
        // not removed by this, and the rename then ends in 500.
        QFile::remove(to);
        DavTestServer::Respond(conn, QFile::rename(path, to) ? (existed ? 204 : 201) : 500);
    } else if (request.method == "DELETE") {
        if (!info.exists())
            DavTestServer::Respond(conn, 404);
        else
            DavTestServer::Respond(conn, (info.isDir() ? QDir(path).removeRecursively() : QFile::remove(path)) ? 204 : 500);
    } else {
        DavTestServer::Drain(request, conn);
        DavTestServer::Respond(conn, 405);
    }
}

void DavFileStore::propfind(const DavRequest& request, DavConnection& conn, const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        DavTestServer::Respond(conn, 404);
        return;
    }
    QList<QFileInfo> entries{info};
    // Any other depth, a missing one included, lists the resource alone.
    if (request.header("depth") == "1" && info.isDir())
        entries += QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a:multistatus xmlns:a=\"DAV:\">\n";
    for (const QFileInfo& entry : entries) {
        // Cuts the root off the absolute path: below "/tmp/r", "/tmp/r/f/a.db" leaves "/f/a.db".
        // The root itself leaves nothing and becomes "/", so its href is "/dav/".
        QString rel = entry.absoluteFilePath().mid(QFileInfo(m_root).absoluteFilePath().size());
        if (!rel.startsWith(QLatin1Char('/')))
            rel.prepend(QLatin1Char('/'));
        // Folders end in a slash; the check keeps the root from getting two.
        if (entry.isDir() && !rel.endsWith(QLatin1Char('/')))
            rel.append(QLatin1Char('/'));
        body += "<a:response><a:href>" + encodePath(QStringLiteral("/dav") + rel) + "</a:href><a:propstat><a:prop>";
        body += entry.isDir() ? "<a:resourcetype><a:collection/></a:resourcetype>" : "<a:resourcetype/>";
        body += "<a:getlastmodified>" + httpDate(entry.lastModified()) + "</a:getlastmodified>";
        if (entry.isFile())
            body += "<a:getcontentlength>" + std::to_string(entry.size()) + "</a:getcontentlength>";
        body += "</a:prop><a:status>HTTP/1.1 200 OK</a:status></a:propstat></a:response>\n";
    }
    body += "</a:multistatus>\n";
    DavTestServer::Respond(conn, 207, body, {"Content-Type: application/xml; charset=utf-8"});
}

void DavFileStore::put(const DavRequest& request, DavConnection& conn, const QString& path)
{
    QFile file(path);
    // Asked before open, which creates the file and would make every upload look like a
    // replacement.
    const bool existed = file.exists();
    // Opening fails, for example, when the parent folder does not exist.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        DavTestServer::Drain(request, conn);
        DavTestServer::Respond(conn, 409);
        return;
    }
    // Text without a number counts as 0, which leaves an empty file and a normal answer.
    long left = std::atol(request.header("content-length").c_str());
    long written = 0;
    // Read once, so a change does not affect an upload under way. A negative value means no stall.
    const long stall = m_stallAfter.load();
    char buffer[16384];
    while (left > 0) {
        // Checked between reads of up to 16384 bytes, so the stall comes at the first read
        // boundary at or past the limit. With a limit of 20000 and full reads it comes after
        // 32768. A body that is complete by then is answered normally.
        if (stall >= 0 && written >= stall) {
            // Brings the partial file to disk, where a test can look at it during the wait. No
            // answer follows.
            file.flush();
            // Keeps the client waiting; it either gives up or the test ends.
            while (!conn.peerClosed(50) && !(m_server && m_server->stopping())) {
            }
            return;
        }
        // Never asks for more than the rest of the body, so bytes after it stay on the connection.
        const long n = conn.read(buffer, std::min<long>(left, sizeof buffer));
        if (n <= 0)
            return;  // the client left: the partial file stays, as on a real server
        file.write(buffer, n);
        written += n;
        left -= n;
    }
    // Closed before the answer, so a client that has its 201 or 204 finds the data written out.
    file.close();
    DavTestServer::Respond(conn, existed ? 204 : 201);
}
