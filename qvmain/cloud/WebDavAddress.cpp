#include "WebDavAddress.h"


namespace WebDavAddress {

namespace {

int defaultPort(const QUrl& url) { return url.scheme() == QLatin1String("https") ? 443 : 80; }

// The decoded segments of an encoded path; nullopt for a dot segment or an
// empty one before the end.
std::optional<QStringList> decodedSegments(const QByteArray& path)
{
    QList<QByteArray> raw = path.split('/');
    if (!raw.isEmpty() && raw.first().isEmpty())
        raw.removeFirst();
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    QStringList out;
    for (const QByteArray& seg : raw) {
        const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(seg));
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            return std::nullopt;
        out.append(name);
    }
    return out;
}

}  // namespace

bool IsLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    if (host == QLatin1String("::1") || host == QLatin1String("0:0:0:0:0:0:0:1"))
        return true;
    // 127.0.0.0/8 written as four decimal parts.
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const int value = parts[i].toInt(&ok);
        if (!ok || parts[i].isEmpty() || parts[i].size() > 3 || value < 0 || value > 255 || (i == 0 && value != 127))
            return false;
    }
    return true;
}

bool Allowed(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && IsLoopback(url.host());
}

std::optional<QUrl> CheckServer(const QString& text, QString& why)
{
    QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        why = QStringLiteral("地址无效");
        return std::nullopt;
    }
    if (!url.userInfo().isEmpty()) {
        why = QStringLiteral("地址中不能带账号或密码");
        return std::nullopt;
    }
    if (url.hasQuery() || url.hasFragment()) {
        why = QStringLiteral("地址中不能带查询参数");
        return std::nullopt;
    }
    if (!Allowed(url)) {
        why = QStringLiteral("只允许 https 地址（http 仅限本机）");
        return std::nullopt;
    }
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
    url.setPath(path);
    return url;
}

bool SameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(a)) == b.port(defaultPort(b));
}

QUrl AsFolder(const QUrl& url)
{
    QUrl folder = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    QString path = folder.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
    folder.setPath(path, QUrl::StrictMode);
    return folder;
}

QString ForLog(const QUrl& url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

bool SafeName(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

std::optional<QStringList> SplitId(const QString& id)
{
    QString rest = id;
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    if (rest.isEmpty())
        return QStringList();
    const QStringList names = rest.split(QLatin1Char('/'));
    for (const QString& name : names) {
        if (!SafeName(name))
            return std::nullopt;
    }
    return names;
}

QString JoinId(const QStringList& names, bool folder)
{
    QString id = names.join(QLatin1Char('/'));
    if (folder && !id.isEmpty())
        id.append(QLatin1Char('/'));
    return id;
}

QByteArray EncodeSegment(const QString& name) { return name.toUtf8().toPercentEncoding(); }

QByteArray UrlOf(const QUrl& server, const QStringList& names, bool folder)
{
    QByteArray url = server.toEncoded();
    for (qsizetype i = 0; i < names.size(); ++i) {
        url.append(EncodeSegment(names[i]));
        if (folder || i + 1 < names.size())
            url.append('/');
    }
    return url;
}

HrefMatch MatchHref(const QByteArray& href, const QUrl& folderUrl)
{
    HrefMatch match;
    QByteArray path = href.trimmed();
    const qsizetype cut = path.indexOf('?') >= 0 ? path.indexOf('?') : path.indexOf('#');
    if (cut >= 0)
        path.truncate(cut);
    const qsizetype schemeEnd = path.indexOf("://");
    if (schemeEnd >= 0) {
        const qsizetype pathStart = path.indexOf('/', schemeEnd + 3);
        const QUrl origin = QUrl::fromEncoded(path.left(pathStart < 0 ? path.size() : pathStart) + '/',
                                              QUrl::StrictMode);
        if (!origin.isValid() || !origin.userInfo().isEmpty() || !SameOrigin(origin, folderUrl))
            return match;
        path = pathStart < 0 ? QByteArray("/") : path.mid(pathStart);
    } else if (!path.startsWith('/')) {
        return match;
    }
    const std::optional<QStringList> segments = decodedSegments(path);
    const std::optional<QStringList> folder = decodedSegments(folderUrl.path(QUrl::FullyEncoded).toUtf8());
    if (!segments || !folder || segments->size() < folder->size() || segments->size() > folder->size() + 1)
        return match;
    for (qsizetype i = 0; i < folder->size(); ++i) {
        if ((*segments)[i] != (*folder)[i])
            return match;
    }
    if (segments->size() == folder->size()) {
        match.kind = HrefKind::Self;
        return match;
    }
    const QString& name = segments->last();
    if (!SafeName(name))
        return match;
    match.kind = HrefKind::Child;
    match.name = name;
    return match;
}

}  // namespace WebDavAddress
