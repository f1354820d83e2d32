/*
 * Downloads an application's package over https into a file named after the last part of its
 * address. The name is checked after decoding, and the body then streams through a sink into a
 * QSaveFile, which takes the target's place at commit. The call blocks until the transfer ends, so
 * it belongs on a worker thread; the cancel flag is how another thread stops it.
 */
#include "AppPackage.h"

#include <CSuperLog.h>
#include <HttpTransfer.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace AppPackage {

namespace {

constexpr long kConnectTimeoutMs = 10000;
constexpr long kStallTimeoutMs = 30000;

bool IsPlainName(const QString& name)
{
    // Refusing ".." anywhere also turns away harmless names such as "a..b.zip".
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

void Log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

}  // namespace

QString FileName(const QString& url)
{
    // The path stays encoded until it is split: "/x/a%2Fb" gives the segment "a%2Fb", which
    // decodes to "a/b" and is refused. Decoding first would cut it to "b" and accept it.
    const QString path = QUrl(url).path(QUrl::FullyEncoded);
    const QString segment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = QUrl::fromPercentEncoding(segment.toUtf8());
    return IsPlainName(name) ? name : QString();
}

QString Target(const QString& folder, const QString& url)
{
    const QString name = FileName(url);
    return name.isEmpty() ? QString() : folder + name;
}

bool Fetch(const QString& url, const QString& target, const QString& caFile, const std::atomic<bool>& cancel,
           const std::function<void(int)>& progress, qint64 maxBytes)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.scheme() != QLatin1String("https") || address.host().isEmpty() ||
        target.isEmpty()) {
        Log(QStringLiteral("应用下载：地址不是 https，不下载"));
        return false;
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        Log(QStringLiteral("应用下载：无法创建文件 %1").arg(target));
        return false;
    }
    qint64 received = 0;
    // -1 means no length is known; progress then stays silent until the final 100.
    qint64 announced = -1;
    int shown = -1;
    bool writeFailed = false;
    HttpRequest request;
    request.url = HttpUrlBytes(url);
    request.caFile = QFile::encodeName(caFile);
    request.headers = {QByteArrayLiteral("Accept: */*"), QByteArrayLiteral("Cache-Control: no-cache"),
                       QByteArrayLiteral("Pragma: no-cache")};
    request.followRedirects = true;
    request.connectTimeoutMs = kConnectTimeoutMs;
    request.stallTimeoutMs = kStallTimeoutMs;
    request.maxBytes = maxBytes;
    request.sink = [&](long status, const char* data, qsizetype size) {
        // Returning false ends the transfer, so an error page's body is not written to the file.
        if (status != 200 || cancel.load())
            return false;
        if (file.write(data, size) != size) {
            writeFailed = true;
            return false;
        }
        received += size;
        if (announced > 0 && progress) {
            const int percent = int(received * 100 / announced);
            // 512 of 2048 bytes gives 25, reported once. 100 is held back here because the file is
            // not in place until commit.
            if (percent != shown && percent < 100) {
                shown = percent;
                progress(percent);
            }
        }
        return true;
    };
    request.lengthKnown = [&](qint64 length) { announced = length; };
    const HttpResult result = PerformHttp(request);
    if (result.contentLength >= 0)
        announced = result.contentLength;
    // Without an announced length the transfer's own result decides; with one, a short body fails
    // even if the transfer reported no error.
    const bool complete = result.ok() && result.status == 200 && !cancel.load() && !writeFailed &&
                          (announced < 0 || received == announced);
    if (!complete) {
        file.cancelWriting();
        // The query part of the address is kept out of the log.
        Log(QStringLiteral("应用下载失败：%1 (%2)").arg(QUrl(url).toString(QUrl::RemoveQuery), result.errorText));
        return false;
    }
    if (!file.commit())
        return false;
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ReadOther);
    if (progress)
        progress(100);
    return true;
}

}  // namespace AppPackage
