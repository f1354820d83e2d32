#include "IniFile.h"

#include "GbkCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <cstdint>

namespace {

QString decode(const QByteArray& raw)
{
    if (raw.startsWith("\xFF\xFE"))
        return QString(reinterpret_cast<const QChar*>(raw.constData() + 2), (raw.size() - 2) / 2);
    if (raw.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(raw.mid(3));
    // Without a mark: UTF-8 when it is valid UTF-8, else the ANSI code page.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(raw);
    if (!utf8.hasError())
        return text;
    return GbkCodec::toUnicode(raw);
}

QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = decode(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    f.write(bytes);
    return f.commit();
}

// The name of a "[section]" line, or a null string for other lines.
QString sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) ) {
        const int close = t.indexOf(QLatin1Char(']'));
        if (close > 0)
            return t.mid(1, close - 1).trimmed();
    }
    return QString();
}

bool isComment(const QString& line)
{
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char(';'));
}

// Splits "key=value"; false for lines without "=".
bool splitKey(const QString& line, QString& key, QString& value)
{
    if (isComment(line))
        return false;
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    return true;
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Index range [begin, end) of the lines of a section's body; begin -1 when
// the section is missing.
void findSection(const QStringList& lines, const QString& section, int& header, int& end)
{
    header = -1;
    end = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString s = sectionOf(lines[i]);
        if (s.isNull())
            continue;
        if (header >= 0) {
            end = i;
            return;
        }
        if (same(s, section))
            header = i;
    }
    if (header >= 0)
        end = int(lines.size());
}

}  // namespace

namespace IniFile {

QString readString(const QString& path, const QString& section, const QString& key, const QString& defaultValue)
{
    const QStringList lines = readLines(path);
    int header = -1, end = -1;
    findSection(lines, section, header, end);
    if (header < 0)
        return defaultValue;
    for (int i = header + 1; i < end; ++i) {
        QString k, v;
        if (splitKey(lines[i], k, v) && same(k, key)) {
            // As the Windows function does: one pair of enclosing quotes goes.
            if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                                  (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return defaultValue;
}

int readInt(const QString& path, const QString& section, const QString& key, int defaultValue)
{
    const QString v = readString(path, section, key);
    // As the Windows function does: a missing key and an empty value both
    // give the default.
    if (v.isEmpty())
        return defaultValue;
    qsizetype i = 0;
    bool negative = false;
    if (v[i] == QLatin1Char('-') || v[i] == QLatin1Char('+')) {
        negative = v[i] == QLatin1Char('-');
        ++i;
    }
    // "0x", "0o" and "0b" choose the base; otherwise decimal.
    int base = 10;
    if (i + 1 < v.size() && v[i] == QLatin1Char('0')) {
        const QChar p = v[i + 1].toLower();
        base = p == QLatin1Char('x') ? 16 : p == QLatin1Char('o') ? 8 : p == QLatin1Char('b') ? 2 : 10;
        if (base != 10)
            i += 2;
    }
    // 32-bit arithmetic that wraps, as the Windows function has it; the
    // first character that is no digit of the base ends the number.
    std::uint32_t value = 0;
    for (; i < v.size(); ++i) {
        const char16_t c = v[i].toLower().unicode();
        const int d = (c >= u'0' && c <= u'9') ? c - u'0' : (c >= u'a' && c <= u'f') ? c - u'a' + 10 : 99;
        if (d >= base)
            break;
        value = value * std::uint32_t(base) + std::uint32_t(d);
    }
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

bool writeString(const QString& path, const QString& section, const QString& key, const QString& value)
{
    QStringList lines = readLines(path);
    int header = -1, end = -1;
    findSection(lines, section, header, end);
    const QString entry = key + QLatin1Char('=') + value;
    if (header < 0) {
        lines << (QLatin1Char('[') + section + QLatin1Char(']')) << entry;
        return writeLines(path, lines);
    }
    int lastKey = header;
    for (int i = header + 1; i < end; ++i) {
        QString k, v;
        if (splitKey(lines[i], k, v)) {
            if (same(k, key)) {
                lines[i] = entry;
                return writeLines(path, lines);
            }
            lastKey = i;
        }
    }
    lines.insert(lastKey + 1, entry);
    return writeLines(path, lines);
}

bool removeKey(const QString& path, const QString& section, const QString& key)
{
    QStringList lines = readLines(path);
    int header = -1, end = -1;
    findSection(lines, section, header, end);
    if (header < 0)
        return true;
    for (int i = header + 1; i < end; ++i) {
        QString k, v;
        if (splitKey(lines[i], k, v) && same(k, key)) {
            lines.removeAt(i);
            return writeLines(path, lines);
        }
    }
    return true;
}

bool removeSection(const QString& path, const QString& section)
{
    QStringList lines = readLines(path);
    int header = -1, end = -1;
    findSection(lines, section, header, end);
    if (header < 0)
        return true;
    lines.erase(lines.begin() + header, lines.begin() + end);
    return writeLines(path, lines);
}

QStringList sectionNames(const QString& path)
{
    QStringList names;
    for (const QString& l : readLines(path)) {
        const QString s = sectionOf(l);
        if (!s.isNull())
            names << s;
    }
    return names;
}

QStringList keyNames(const QString& path, const QString& section)
{
    const QStringList lines = readLines(path);
    int header = -1, end = -1;
    findSection(lines, section, header, end);
    QStringList keys;
    for (int i = header + 1; header >= 0 && i < end; ++i) {
        QString k, v;
        if (splitKey(lines[i], k, v))
            keys << k;
    }
    return keys;
}

}  // namespace IniFile
