#include "IniFile.h"

#include "GbkCodec.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <cstdint>
#include <utility>

namespace {

void (*s_notice)(const QString&) = nullptr;

void notice(const QString& text)
{
    if (s_notice)
        s_notice(text);
}

// What a read found. A file that is too large, or that exists but cannot be
// read, is never written over; one that did not decode cleanly is kept
// aside before it is written.
struct Loaded {
    QStringList lines;
    bool tooLarge = false;
    bool unreadable = false;
    bool clean = true;
    [[nodiscard]] bool writable() const { return !tooLarge && !unreadable; }
};

QString fromUtf16(const char* data, qsizetype bytes, bool bigEndian)
{
    QString text(bytes / 2, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i + 1 < bytes; i += 2) {
        const auto a = uchar(data[i]), b = uchar(data[i + 1]);
        out[i / 2] = QChar(char16_t(bigEndian ? (a << 8 | b) : (b << 8 | a)));
    }
    return text;
}

// UTF-16 text is clean when it has whole units and whole surrogate pairs; a
// lone surrogate becomes the replacement character, so the rewrite is clean.
bool repairUtf16(QString& text, qsizetype bytes)
{
    bool clean = bytes % 2 == 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
            clean = false;
        }
    }
    return clean;
}

QString decode(const QByteArray& raw, bool& clean)
{
    clean = true;
    if (raw.startsWith("\xFF\xFE") || raw.startsWith("\xFE\xFF")) {
        const bool bigEndian = raw.startsWith("\xFE\xFF");
        QString text = fromUtf16(raw.constData() + 2, raw.size() - 2, bigEndian);
        clean = repairUtf16(text, raw.size() - 2);
        return text;
    }
    const bool marked = raw.startsWith("\xEF\xBB\xBF");
    const QByteArray body = marked ? raw.mid(3) : raw;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    // Not valid UTF-8. A file that is mostly good UTF-8 (a mark, or more good
    // multi-byte characters than bad bytes) is a damaged UTF-8 file, not a
    // GBK one: reading it as GBK would garble every Chinese text in it.
    qsizetype good = 0, bad = 0;
    for (QChar c : std::as_const(text)) {
        if (c == QChar::ReplacementCharacter)
            ++bad;
        else if (c.unicode() >= 0x80)
            ++good;
    }
    if (marked || (good > 0 && good >= bad)) {
        clean = false;
        return text;
    }
    // Else the ANSI code page; clean when every byte pair maps both ways.
    text = GbkCodec::toUnicode(body);
    clean = GbkCodec::fromUnicode(text) == body;
    return text;
}

Loaded readLines(const QString& path)
{
    Loaded loaded;
    QFile f(path);
    if (!f.exists())
        return loaded;
    if (!f.open(QIODevice::ReadOnly)) {
        loaded.unreadable = true;
        return loaded;
    }
    // Read one byte past the bound so a file that reports no size (a pipe)
    // is bounded too.
    const QByteArray raw = f.read(IniFile::kMaxFileBytes + 1);
    if (raw.size() > IniFile::kMaxFileBytes) {
        loaded.tooLarge = true;
        return loaded;
    }
    if (f.error() != QFileDevice::NoError) {
        loaded.unreadable = true;
        return loaded;
    }
    QString text = decode(raw, loaded.clean);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    loaded.lines = text.split(QLatin1Char('\n'));
    if (!loaded.lines.isEmpty() && loaded.lines.last().isEmpty())
        loaded.lines.removeLast();
    return loaded;
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Moves a file that did not decode cleanly to "<name>.bad-<time>" beside
// it, so what the decoding could not read is not lost with the rewrite.
bool keepAside(const QString& path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".bad-") + stamp;
    for (int n = 2; QFile::exists(aside); ++n)
        aside = path + QStringLiteral(".bad-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(path, aside)) {
        notice(QStringLiteral("INI文件无法完整解码，也无法另存，未改写：%1").arg(path));
        return false;
    }
    QFile::setPermissions(aside, kOwnerOnly);
    notice(QStringLiteral("INI文件无法完整解码，原文件已另存为：%1").arg(aside));
    return true;
}

// True (and said in the log) when the file must not be written over.
bool refused(const QString& path, const Loaded& loaded)
{
    if (loaded.tooLarge)
        notice(QStringLiteral("INI文件超过%1字节，未读取也未改写：%2").arg(IniFile::kMaxFileBytes).arg(path));
    else if (loaded.unreadable)
        notice(QStringLiteral("INI文件无法读取，未改写：%1").arg(path));
    return !loaded.writable();
}

bool writeLines(const QString& path, const Loaded& loaded, const QStringList& lines)
{
    if (refused(path, loaded))
        return false;
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    if (!loaded.clean && !keepAside(path))
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Settings files hold account data: only their owner reads them.
    f.setPermissions(kOwnerOnly);
    f.write(bytes);
    return f.commit();
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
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

void SetNotice(void (*sink)(const QString& text)) { s_notice = sink; }


QString readString(const QString& path, const QString& section, const QString& key, const QString& defaultValue)
{
    const QStringList lines = readLines(path).lines;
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
    // A line break would end the line early and make the rest a line of its
    // own: another key, or a section.
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        return false;
    const Loaded loaded = readLines(path);
    QStringList lines = loaded.lines;
    int header = -1, end = -1;
    findSection(lines, section, header, end);
    const QString entry = key + QLatin1Char('=') + value;
    if (header < 0) {
        lines << (QLatin1Char('[') + section + QLatin1Char(']')) << entry;
        return writeLines(path, loaded, lines);
    }
    int lastKey = header;
    for (int i = header + 1; i < end; ++i) {
        QString k, v;
        if (splitKey(lines[i], k, v)) {
            if (same(k, key)) {
                lines[i] = entry;
                return writeLines(path, loaded, lines);
            }
            lastKey = i;
        }
    }
    lines.insert(lastKey + 1, entry);
    return writeLines(path, loaded, lines);
}

bool removeKey(const QString& path, const QString& section, const QString& key)
{
    const Loaded loaded = readLines(path);
    QStringList lines = loaded.lines;
    if (refused(path, loaded))
        return false;
    int header = -1, end = -1;
    findSection(lines, section, header, end);
    if (header < 0)
        return true;
    for (int i = header + 1; i < end; ++i) {
        QString k, v;
        if (splitKey(lines[i], k, v) && same(k, key)) {
            lines.removeAt(i);
            return writeLines(path, loaded, lines);
        }
    }
    return true;
}

bool removeSection(const QString& path, const QString& section)
{
    const Loaded loaded = readLines(path);
    QStringList lines = loaded.lines;
    if (refused(path, loaded))
        return false;
    int header = -1, end = -1;
    findSection(lines, section, header, end);
    if (header < 0)
        return true;
    lines.erase(lines.begin() + header, lines.begin() + end);
    return writeLines(path, loaded, lines);
}

QStringList sectionNames(const QString& path)
{
    QStringList names;
    for (const QString& l : readLines(path).lines) {
        const QString s = sectionOf(l);
        if (!s.isNull())
            names << s;
    }
    return names;
}

QStringList keyNames(const QString& path, const QString& section)
{
    const QStringList lines = readLines(path).lines;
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
