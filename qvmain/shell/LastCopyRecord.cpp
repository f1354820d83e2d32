#include "LastCopyRecord.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

namespace {

constexpr int kHeaderBytes = 100;

qint64 Nanoseconds(const timespec& t) { return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec; }

std::optional<struct stat> StatOf(const QString& file)
{
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return st;
}

// A companion file of the engine with content: absent or empty is none.
bool HasContent(const QString& file)
{
    const std::optional<struct stat> st = StatOf(file);
    return st && st->st_size > 0;
}

// The copy as it was written: one that was replaced, changed or removed
// since is no longer the one the record speaks for.
std::optional<QString> CopyState(const QString& copy)
{
    const std::optional<struct stat> st = StatOf(copy);
    if (!st)
        return std::nullopt;
    return QStringLiteral("%1:%2:%3")
        .arg(qulonglong(st->st_ino))
        .arg(qlonglong(st->st_size))
        .arg(Nanoseconds(st->st_mtim));
}

QString Line(const QByteArray& text, const QByteArray& key)
{
    for (const QByteArray& line : text.split('\n'))
        if (line.startsWith(key + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    return {};
}

}  // namespace

LastCopyRecord::LastCopyRecord(QString folder, QString stem) : m_folder(std::move(folder)), m_stem(std::move(stem)) {}

QString LastCopyRecord::File() const { return m_folder + m_stem + QStringLiteral(".lastcopy"); }

std::optional<QString> LastCopyRecord::SourceState(const QString& source)
{
    // Any -wal at all: its pages are part of the database.
    if (QFile::exists(source + QStringLiteral("-wal")) || HasContent(source + QStringLiteral("-journal")))
        return std::nullopt;
    const std::optional<struct stat> before = StatOf(source);
    if (!before)
        return std::nullopt;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(kHeaderBytes);
    file.close();
    if (header.size() < kHeaderBytes || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return std::nullopt;
    // 1 and 1: the rollback journal, where every commit moves the counter.
    if (header.at(18) != 1 || header.at(19) != 1)
        return std::nullopt;
    const auto byte = [&header](int i) { return quint32(quint8(header.at(i))); };
    const quint32 counter = byte(24) << 24 | byte(25) << 16 | byte(26) << 8 | byte(27);
    // A write between the look at the times and the read of the header
    // would pair an old time with a new counter: then no state at all.
    const std::optional<struct stat> after = StatOf(source);
    if (!after || Nanoseconds(after->st_ctim) != Nanoseconds(before->st_ctim) || after->st_size != before->st_size)
        return std::nullopt;
    return QStringLiteral("%1:%2:%3:%4:%5:%6")
        .arg(qulonglong(before->st_dev))
        .arg(qulonglong(before->st_ino))
        .arg(qlonglong(before->st_size))
        .arg(Nanoseconds(before->st_mtim))
        .arg(Nanoseconds(before->st_ctim))
        .arg(counter);
}

std::optional<LastCopyRecord::Kept> LastCopyRecord::Unchanged(const QString& source) const
{
    QFile file(File());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.read(8192);
    const QString recorded = Line(text, "source");
    const std::optional<QString> now = SourceState(source);
    if (recorded.isEmpty() || !now || *now != recorded)
        return std::nullopt;
    Kept kept;
    kept.copy = Line(text, "copy");
    const std::optional<QString> copyNow = CopyState(kept.copy);
    if (kept.copy.isEmpty() || !copyNow || *copyNow != Line(text, "copystate"))
        return std::nullopt;
    bool ok = false;
    kept.bills = Line(text, "bills").toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return kept;
}

void LastCopyRecord::Write(const std::optional<QString>& sourceState, const QString& copy, qint64 bills) const
{
    const std::optional<QString> copyState = CopyState(copy);
    if (!sourceState || !copyState) {
        Forget();
        return;
    }
    QSaveFile file(File());
    if (!file.open(QIODevice::WriteOnly)) {
        Forget();
        return;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString text = QStringLiteral("source=%1\ncopy=%2\ncopystate=%3\nbills=%4\n")
                             .arg(*sourceState, copy, *copyState)
                             .arg(bills);
    file.write(text.toUtf8());
    // A record that could not be written whole must not speak for a copy.
    if (!file.commit())
        Forget();
}

void LastCopyRecord::Forget() const { QFile::remove(File()); }
