/*
 * Fetches the version description into memory and the update archive into a file. Both functions
 * turn down an address that is not https before any request is made, start from the request built
 * by requestFor and add their own size bound. Download gives PerformHttp a sink that creates and
 * fills the file as the body arrives; the outcome, the length and lastly the checksum are judged
 * after the transfer has returned. Its failures go through one lambda, which removes the file only
 * if this call created it.
 */
#include "UpgradeHttp.h"

#include <CServiceHttp.h>
#include <HttpTransfer.h>

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

HttpRequest requestFor(const QString& url, const QString& caFile)
{
    HttpRequest r;
    r.url = HttpUrlBytes(url);
    r.caFile = caFile.toLocal8Bit();
    // The no-cache headers ask caches on the way not to answer from an old copy, which could hide
    // a newer version.
    r.headers = {QByteArrayLiteral("Accept: */*"), QByteArrayLiteral("Cache-Control: no-cache"),
                 QByteArrayLiteral("Pragma: no-cache")};
    r.connectTimeoutMs = 10000;
    r.headTimeoutMs = 60000;
    r.stallTimeoutMs = 60000;
    return r;
}

}  // namespace

bool UpgradeHttp::IsSecure(const QString& url)
{
    return url.trimmed().startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString UpgradeHttp::FetchText(const QString& url, const QString& caFile)
{
    if (!IsSecure(url))
        return {};
    HttpRequest r = requestFor(url, caFile);
    r.maxBytes = kDescriptionLimit;
    const HttpResult result = PerformHttp(r);
    if (!result.ok() || result.status != 200)
        return {};
    return HttpBodyText(result.body, false);
}

bool UpgradeHttp::Download(const QString& url, const QString& path, const QString& caFile, const QString& sha256Hex,
                           const std::function<void(int)>& progress, const std::atomic_bool* stop, QString& error,
                           qint64 maxBytes)
{
    QFile file;
    bool created = false;
    // Made only once the server answers with the body, as a new file: a
    // link or a second name of another file standing at path is unlinked,
    // never written through, and a download that fails before its first
    // block leaves whatever stood there as it was.
    const auto create = [&] {
        const QByteArray name = QFile::encodeName(path);
        if (::unlink(name.constData()) != 0 && errno != ENOENT)
            return false;
        // O_EXCL makes the open fail if something has taken the name again since the unlink, so
        // the descriptor belongs to a file made here.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        created = true;
        if (file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
            return true;
        ::close(fd);
        return false;
    };
    const auto fail = [&](const QString& why) {
        file.close();
        // Until create has succeeded in opening a new file, whatever stands at path is not this
        // call's to delete.
        if (created)
            QFile::remove(path);
        error = why;
        return false;
    };
    if (!IsSecure(url))
        return fail(QStringLiteral("not https"));
    if (sha256Hex.isEmpty())
        return fail(QStringLiteral("no checksum"));

    qint64 received = 0;
    qint64 announced = -1;
    bool writeFailed = false;
    int lastPercent = -1;
    HttpRequest r = requestFor(url, caFile);
    r.maxBytes = maxBytes;
    r.sink = [&](long status, const char* data, qsizetype size) {
        // Checked before the file is made, so the body of an error answer never replaces what
        // stands at path. The stop flag is looked at once per delivery of data.
        if (status != 200 || (stop && stop->load()))
            return false;
        if (!file.isOpen() && !create()) {
            writeFailed = true;
            return false;
        }
        for (qsizetype at = 0; at < size; at += kBlockBytes) {
            const qsizetype n = qMin(kBlockBytes, size - at);
            if (file.write(data + at, n) != n) {
                writeFailed = true;
                return false;
            }
            received += n;
        }
        if (announced > 0 && progress) {
            // Rounded down: 16384 of 40000 announced bytes give 40. The comparison with
            // lastPercent keeps small deliveries from repeating the same number.
            const int percent = int(qMin<qint64>(100, received * 100 / announced));
            if (percent != lastPercent) {
                lastPercent = percent;
                progress(percent);
            }
        }
        return true;
    };
    r.lengthKnown = [&](qint64 length) { announced = length; };
    const HttpResult result = PerformHttp(r);
    // The sink's own refusals end the transfer too, so the particular causes are asked about
    // first: a failed write, then the size bound, then the status. Only what remains is reported
    // with the transfer's own text.
    if (writeFailed)
        return fail(QStringLiteral("write failed"));
    if (result.failure == HttpResult::Failure::TooLarge)
        return fail(QStringLiteral("archive too large (%1)").arg(result.errorText));
    if (result.status != 200)
        return fail(QStringLiteral("status %1").arg(result.status));
    if (!result.ok())
        return fail(result.errorText.isEmpty() ? QStringLiteral("transfer failed") : result.errorText);
    if (result.contentLength >= 0 && received != result.contentLength)
        return fail(QStringLiteral("body cut short"));
    // An empty body never reached the sink.
    if (!file.isOpen() && !create())
        return fail(QStringLiteral("cannot create ") + path);
    if (!file.flush())
        return fail(file.errorString());
    file.close();
    // The digest is taken from the file by its name, so the flush and close must come first.
    // Lowering the expected digest lets it be given in capitals.
    if (CServiceHttp::FileSha256(path) != sha256Hex.toLower())
        return fail(QStringLiteral("checksum mismatch"));
    // Without an announced length no percentage was ever told; -1 marks the end in that case.
    if (progress && announced <= 0)
        progress(-1);
    else if (progress)
        progress(100);
    return true;
}
