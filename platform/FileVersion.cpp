/*
 * Extracts a dotted four-number version from a record framed by a marker and a closing 0x01 byte.
 * The record comes either from the symbol linked into this program or from a scan of another
 * file's bytes; parseRecord checks both, and an empty string means no valid version.
 */
#include "FileVersion.h"

#include <QFile>
#include <QRegularExpression>

// Weak, so a program without the record still links and sees a null address here.
extern "C" const char qv_file_version_record[] __attribute__((weak));

namespace {
// Built at run time so the marker text itself never appears in our binary
// followed by a version.
QByteArray marker()
{
    QByteArray m("_QVFILEVERSION:");
    m[0] = '\x01';
    return m;
}

QString parseRecord(const QByteArray& bytes, qsizetype from)
{
    const qsizetype start = from + marker().size();
    const qsizetype end = bytes.indexOf('\x01', start);
    if (end < 0 || end - start > 64)
        return {};
    const QString text = QString::fromLatin1(bytes.mid(start, end - start));
    static const QRegularExpression re(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"));
    return re.match(text).hasMatch() ? text : QString();
}
}  // namespace

namespace FileVersion {

QString current()
{
    if (!&qv_file_version_record)
        return {};
    const QByteArray rec(qv_file_version_record);
    return parseRecord(rec, 0);
}

QString ofFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    const QByteArray m = marker();
    // A marker without a valid version after it doesn't end the search.
    for (qsizetype pos = bytes.indexOf(m); pos >= 0; pos = bytes.indexOf(m, pos + 1)) {
        const QString v = parseRecord(bytes, pos);
        if (!v.isEmpty())
            return v;
    }
    return {};
}

}  // namespace FileVersion
