#include "WebDavDisk.h"

#include "WebDavAddress.h"
#include "WebDavListing.h"

#include <CSuperLog.h>

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <curl/curl.h>

namespace {

const QByteArray kPropfindBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/><D:getlastmodified/><D:getcontentlength/>"
    "</D:prop></D:propfind>\n";

QString newTicket()
{
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

void wipe(QString& text) { text.fill(QChar(u'\0')); }

// The code of an answer status that the request did not expect.
std::uint32_t codeOfStatus(long status)
{
    if (status == 401 || status == 403)
        return CloudCode::WrongPassword;
    if (status == 507)
        return CloudCode::NoSpace;
    if (status == 413)
        return CloudCode::TooLarge;
    if (status >= 500 && status < 600 && status != 503)
        return CloudCode::OfServerFault(status);
    return CloudCode::ServerError;
}

// The code of a folder request's unexpected status: a 404 says the folder
// is not there, which no retry mends.
std::uint32_t codeOfFolderStatus(long status)
{
    return status == 404 ? CloudCode::NoFolder : codeOfStatus(status);
}

void logStatus(const char* method, const QByteArray& url, long status)
{
    CSuperLog::WriteLog(QStringLiteral("云盘请求失败：%1 %2 状态 %3")
                            .arg(QString::fromLatin1(method),
                                 WebDavAddress::ForLog(QUrl::fromEncoded(url)))
                            .arg(status),
                        LOG_LEVEL_ERROR, true);
}

QString localTimeText(const QDateTime& when)
{
    return when.isValid() ? when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

}  // namespace

WebDavDisk::WebDavDisk(WebDavOptions options) : m_options(std::move(options)) {}

WebDavDisk::~WebDavDisk()
{
    std::lock_guard lock(m_mutex);
    for (WebDavCredentials& who : m_sessions)
        wipe(who.password);
    m_sessions.clear();
}

bool WebDavDisk::session(const QString& ticket, WebDavCredentials& out) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_sessions.constFind(ticket);
    if (ticket.isEmpty() || it == m_sessions.constEnd())
        return false;
    out = *it;
    return true;
}

WebDavReply WebDavDisk::perform(const WebDavCall& call, const WebDavCredentials& who) const
{
    WebDavReply reply = PerformWebDav(call, who, m_options);
    if (call.progress && !reply.refusedOrigin.isEmpty())
        call.progress->SetRefusedHost(reply.refusedOrigin);
    return reply;
}

WebDavReply WebDavDisk::propfind(const QByteArray& url, const char* depth, const WebDavCredentials& who) const
{
    WebDavCall call;
    call.method = "PROPFIND";
    call.url = url;
    call.headers = {QByteArray("Depth: ") + depth, "Content-Type: application/xml; charset=utf-8"};
    call.body = kPropfindBody;
    call.maxBody = m_options.maxListingBytes;
    return perform(call, who);
}

void WebDavDisk::remove(const QByteArray& url, const WebDavCredentials& who) const
{
    WebDavCall call;
    call.method = "DELETE";
    call.url = url;
    (void)perform(call, who);
}

std::uint32_t WebDavDisk::Login(const QString& server, const QString& account, const QString& password,
                                QString& ticket, QString* refusedHost)
{
    ticket.clear();
    if (refusedHost)
        refusedHost->clear();
    QString why;
    const std::optional<QUrl> base = WebDavAddress::CheckServer(server, why);
    if (!base) {
        CSuperLog::WriteLog(QStringLiteral("云盘地址被拒绝：%1").arg(why), LOG_LEVEL_ERROR, true);
        return CloudCode::RefusedAddress;
    }
    WebDavCredentials who;
    who.origin = *base;
    who.account = account;
    who.password = password;
    const WebDavReply reply = propfind(base->toEncoded(), "0", who);
    if (reply.code != CloudCode::Ok) {
        if (refusedHost)
            *refusedHost = reply.refusedOrigin;
        wipe(who.password);
        return reply.code;
    }
    if (reply.status != 207) {
        logStatus("PROPFIND", base->toEncoded(), reply.status);
        wipe(who.password);
        return codeOfFolderStatus(reply.status);
    }
    // A disk that moved within its host (a redirect of the login) is
    // addressed where it is now: a MOVE's Destination must name the path
    // the server serves, and no later request needs the detour.
    if (reply.finalUrl.isValid() && WebDavAddress::SameOrigin(reply.finalUrl, *base))
        who.origin = WebDavAddress::AsFolder(reply.finalUrl);
    // Later requests send the scheme the server asked for at once.
    const long offered = reply.authAvailable & long(CURLAUTH_BASIC | CURLAUTH_DIGEST);
    who.authMask = (offered & CURLAUTH_DIGEST) ? long(CURLAUTH_DIGEST) : offered;
    ticket = newTicket();
    std::lock_guard lock(m_mutex);
    m_sessions.insert(ticket, who);
    return CloudCode::Ok;
}

void WebDavDisk::Logout(const QString& ticket)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_sessions.find(ticket);
    if (it == m_sessions.end())
        return;
    wipe(it->password);
    m_sessions.erase(it);
}

std::uint32_t WebDavDisk::NewFolder(const QString& ticket, const QString& parentId, const QString& name,
                                    QString& folderId)
{
    folderId.clear();
    WebDavCredentials who;
    if (!session(ticket, who))
        return CloudCode::NoTicket;
    std::optional<QStringList> names = WebDavAddress::SplitId(parentId);
    if (!names || !WebDavAddress::SafeName(name))
        return CloudCode::RefusedAddress;
    names->append(name);
    WebDavCall call;
    call.method = "MKCOL";
    call.url = WebDavAddress::UrlOf(who.origin, *names, true);
    const WebDavReply reply = perform(call, who);
    if (reply.code != CloudCode::Ok)
        return reply.code;
    // 405: the folder is there already.
    if (reply.status != 201 && reply.status != 405) {
        logStatus("MKCOL", call.url, reply.status);
        return codeOfStatus(reply.status);
    }
    folderId = WebDavAddress::JoinId(*names, true);
    return CloudCode::Ok;
}

std::uint32_t WebDavDisk::EnumFiles(const QString& ticket, const QString& folderId, QList<CloudFileEntry>& entries)
{
    entries.clear();
    WebDavCredentials who;
    if (!session(ticket, who))
        return CloudCode::NoTicket;
    const std::optional<QStringList> names = WebDavAddress::SplitId(folderId);
    if (!names)
        return CloudCode::RefusedAddress;
    const QByteArray url = WebDavAddress::UrlOf(who.origin, *names, true);
    const WebDavReply reply = propfind(url, "1", who);
    if (reply.code != CloudCode::Ok)
        return reply.code;
    if (reply.status != 207) {
        logStatus("PROPFIND", url, reply.status);
        return codeOfFolderStatus(reply.status);
    }
    QList<WebDavListingItem> items;
    if (!ParseWebDavListing(reply.body, items)) {
        CSuperLog::WriteLog(QStringLiteral("云盘目录列表无法读取：%1").arg(WebDavAddress::ForLog(QUrl::fromEncoded(url))),
                            LOG_LEVEL_ERROR, true);
        return CloudCode::BadReply;
    }
    const QUrl folderUrl = QUrl::fromEncoded(url);
    for (const WebDavListingItem& item : items) {
        const WebDavAddress::HrefMatch match = WebDavAddress::MatchHref(item.href, folderUrl);
        if (match.kind != WebDavAddress::HrefKind::Child)
            continue;
        CloudFileEntry entry;
        entry.type = item.collection ? CloudFileEntry::kFolder : CloudFileEntry::kFile;
        entry.name = match.name;
        entry.id = WebDavAddress::JoinId(QStringList(*names) << match.name, item.collection);
        entry.modifyTime = localTimeText(item.lastModified);
        entry.size = item.contentLength;
        entries.append(entry);
    }
    return CloudCode::Ok;
}

std::uint32_t WebDavDisk::Upload(const QString& ticket, const QString& folderId, const QString& remoteName,
                                 const QString& localFile, QString& fileId, CloudProgress& progress)
{
    fileId.clear();
    progress.Reset();
    WebDavCredentials who;
    if (!session(ticket, who))
        return CloudCode::NoTicket;
    std::optional<QStringList> names = WebDavAddress::SplitId(folderId);
    if (!names || !WebDavAddress::SafeName(remoteName))
        return CloudCode::RefusedAddress;
    const QFileInfo local(localFile);
    if (!local.isFile() || !local.isReadable())
        return CloudCode::LocalFile;
    const qint64 size = local.size();
    progress.Set(double(size), 0);

    QStringList partNames = *names;
    partNames.append(remoteName + QStringLiteral(".part"));
    names->append(remoteName);
    const QByteArray partUrl = WebDavAddress::UrlOf(who.origin, partNames, false);
    const QByteArray targetUrl = WebDavAddress::UrlOf(who.origin, *names, false);

    WebDavCall put;
    put.method = "PUT";
    put.url = partUrl;
    put.headers = {"Content-Type: application/octet-stream"};
    put.uploadFile = localFile;
    put.progress = &progress;
    WebDavReply reply = perform(put, who);
    std::uint32_t code = reply.code;
    if (code == CloudCode::Ok && reply.status != 200 && reply.status != 201 && reply.status != 204) {
        logStatus("PUT", partUrl, reply.status);
        code = codeOfStatus(reply.status);
    }
    if (code == CloudCode::Ok && progress.cancelled())
        code = CloudCode::Cancelled;
    if (code == CloudCode::Ok) {
        WebDavCall move;
        move.method = "MOVE";
        move.url = partUrl;
        move.headers = {"Destination: " + targetUrl, "Overwrite: T"};
        reply = perform(move, who);
        code = reply.code;
        if (code == CloudCode::Ok && reply.status != 201 && reply.status != 204) {
            logStatus("MOVE", partUrl, reply.status);
            code = codeOfStatus(reply.status);
        }
    }
    if (code != CloudCode::Ok) {
        // Nothing half-sent stays on the disk.
        remove(partUrl, who);
        return code;
    }
    // The server must hold what was sent; a shorter file is no backup.
    reply = propfind(targetUrl, "0", who);
    QList<WebDavListingItem> items;
    if (reply.code != CloudCode::Ok)
        return reply.code;
    if (reply.status != 207 || !ParseWebDavListing(reply.body, items) || items.size() != 1 ||
        items.first().contentLength != size) {
        CSuperLog::WriteLog(QStringLiteral("云盘上传后文件大小不符：%1").arg(WebDavAddress::ForLog(QUrl::fromEncoded(targetUrl))),
                            LOG_LEVEL_ERROR, true);
        remove(targetUrl, who);
        return CloudCode::BadReply;
    }
    progress.Set(double(size), double(size));
    fileId = WebDavAddress::JoinId(*names, false);
    return CloudCode::Ok;
}

std::uint32_t WebDavDisk::Download(const QString& ticket, const QString& fileId, const QString& localFile,
                                   CloudProgress& progress)
{
    progress.Reset();
    WebDavCredentials who;
    if (!session(ticket, who))
        return CloudCode::NoTicket;
    const std::optional<QStringList> names = WebDavAddress::SplitId(fileId);
    if (!names || names->isEmpty() || fileId.endsWith(QLatin1Char('/')))
        return CloudCode::RefusedAddress;
    // A temporary file beside the target, renamed over it only when whole.
    QSaveFile target(localFile);
    target.setDirectWriteFallback(false);
    if (!target.open(QIODevice::WriteOnly))
        return CloudCode::LocalFile;
    WebDavCall get;
    get.method = "GET";
    get.url = WebDavAddress::UrlOf(who.origin, *names, false);
    get.sink = &target;
    get.maxBody = m_options.maxDownloadBytes;
    get.progress = &progress;
    const WebDavReply reply = perform(get, who);
    std::uint32_t code = reply.code;
    if (code == CloudCode::Ok && reply.status != 200) {
        logStatus("GET", get.url, reply.status);
        code = codeOfStatus(reply.status);
    }
    if (code == CloudCode::Ok && reply.contentLength >= 0 && reply.received != reply.contentLength) {
        logStatus("GET", get.url, reply.status);
        code = CloudCode::BadReply;
    }
    // A cancel that came with the last bytes still leaves the file as it was.
    if (code == CloudCode::Ok && progress.cancelled())
        code = CloudCode::Cancelled;
    if (code != CloudCode::Ok) {
        target.cancelWriting();  // the temporary file goes with the object
        return code;
    }
    if (!target.commit())
        return CloudCode::LocalFile;
    progress.Set(double(reply.received), double(reply.received));
    return CloudCode::Ok;
}
