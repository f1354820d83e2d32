/*
 * Corrects the text layer of a finished PDF, so that searching and copying find the characters the
 * job drew instead of others that share their glyphs. Repaired() reads the cross-reference table
 * and finds the ToUnicode maps with their fonts; RepairMap() renames glyphs in a map through
 * GlyphNames, which asks the installed font which glyph each drawn character has. Replaced objects
 * change in length, so the edits are gathered first and the offsets rewritten together at the end.
 * A map or file of another shape than expected is left as it was.
 */
#include "PdfTextLayer.h"

#include "NoteLog.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QSaveFile>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace PdfTextLayer {
namespace {

// The range spans the CJK Radicals Supplement and the Kangxi Radicals, many of which look just
// like ordinary ideographs.
bool IsRadical(char32_t u) { return u >= 0x2E80 && u <= 0x2FDF; }

// The installed font a PostScript name such as "NotoSansCJKsc-Regular"
// stands for: the family without its blanks, then the style.
QRawFont Installed(const QByteArray& baseFont)
{
    const QString name = QString::fromLatin1(baseFont);
    // Only the first hyphen separates family from style; a name without one looks for the style
    // "Regular".
    const QString familyPart = name.section(u'-', 0, 0);
    const QString stylePart = name.section(u'-', 1);
    for (const QString& family : QFontDatabase::families()) {
        // Blanks and case are left out of the comparison, so the family "Noto Sans CJK SC" matches
        // "NotoSansCJKsc".
        if (QString(family).remove(u' ').compare(familyPart, Qt::CaseInsensitive) != 0)
            continue;
        QString style = stylePart.isEmpty() ? QStringLiteral("Regular") : stylePart;
        // Swaps in the database's own spelling of the style, blanks included, for the lookup that
        // follows.
        for (const QString& s : QFontDatabase::styles(family))
            if (QString(s).remove(u' ').compare(style, Qt::CaseInsensitive) == 0)
                style = s;
        // The size of 12 has no effect on the result, as only glyph indexes are read from this
        // font.
        const QRawFont raw = QRawFont::fromFont(QFontDatabase::font(family, style, 12));
        if (raw.isValid())
            return raw;
    }
    return {};
}

// The glyph of each character in the font (0 where it has none).
QList<quint32> GlyphsOf(const QRawFont& font, const std::vector<char32_t>& chars)
{
    // Zeros rather than an empty list, because callers index the result by character.
    if (!font.isValid() || chars.empty())
        return QList<quint32>(qsizetype(chars.size()), 0);
    QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(chars.data(), qsizetype(chars.size())));
    // One call for the whole text is usable only if it gave exactly one glyph per character.
    // Otherwise positions no longer match, and each character is asked for alone.
    if (glyphs.size() == qsizetype(chars.size()))
        return glyphs;
    glyphs.clear();
    for (const char32_t c : chars)
        glyphs.append(font.glyphIndexesForString(QString::fromUcs4(&c, 1)).value(0));
    return glyphs;
}

// The radical's compatibility decomposition, when it is one ideograph.
std::optional<char32_t> Compatible(char32_t radical)
{
    // U+2F00, for example, folds to U+4E00. A character that folds to itself or to more than one
    // UTF-16 unit gives nothing.
    const QString folded = QString::fromUcs4(&radical, 1).normalized(QString::NormalizationForm_KC);
    if (folded.size() != 1 || folded[0].unicode() == radical)
        return std::nullopt;
    return folded[0].unicode();
}

// How the glyphs of one embedded font are named: by the characters the
// job drew with them; a glyph the drawn text does not explain keeps its
// name, but a radical's is named by the ideograph sharing it in the font.
class GlyphNames {
public:
    GlyphNames(const QByteArray& baseFont, const DrawnText& drawn) : m_font(Installed(baseFont))
    {
        std::vector<char32_t> chars;
        chars.reserve(std::size_t(drawn.counts().size()));
        for (auto it = drawn.counts().cbegin(); it != drawn.counts().cend(); ++it)
            chars.push_back(it.key());
        // The lowest character first, so that of two drawn as often the
        // lower wins, as it would in Qt's own naming.
        std::sort(chars.begin(), chars.end());
        // Several characters can share a glyph, so each glyph keeps a list of them with their
        // counts. Without an installed font every glyph is 0, the table stays empty and only the
        // rules for radicals remain.
        const QList<quint32> glyphs = GlyphsOf(m_font, chars);
        for (std::size_t i = 0; i < chars.size(); ++i)
            if (glyphs[qsizetype(i)] != 0)
                m_drawn[glyphs[qsizetype(i)]].emplace_back(chars[i], drawn.counts().value(chars[i]));
    }

    [[nodiscard]] QList<quint32> glyphsOf(const std::vector<char32_t>& chars) const { return GlyphsOf(m_font, chars); }

    // The character a glyph Qt named by `named` should be read as, when
    // it is another one.
    [[nodiscard]] std::optional<char32_t> name(char32_t named, quint32 glyph)
    {
        // Glyph 0 means that the font lacks the character, so it must not be matched with anything
        // drawn.
        if (const auto it = m_drawn.constFind(glyph); glyph != 0 && it != m_drawn.cend()) {
            std::pair<char32_t, qsizetype> best = it->front();
            // The character drawn most often wins; on a tie Qt's name is kept if it is among the
            // tied, else the lowest. A glyph named U+2F00 but drawn once as that and three times
            // as U+4E00 becomes U+4E00; with equal counts it stays U+2F00.
            for (const auto& candidate : *it)
                if (candidate.second > best.second || (candidate.second == best.second && candidate.first == named))
                    best = candidate;
            return best.first != named ? std::optional<char32_t>(best.first) : std::nullopt;
        }
        if (!IsRadical(named))
            return std::nullopt;
        // Built only when a radical first needs it and then kept, because it asks the font for
        // some 28,000 characters.
        if (!m_radicals)
            m_radicals = RadicalNames();
        if (const auto it = m_radicals->constFind(named); it != m_radicals->cend())
            return *it;
        // Reached when the font has no ideograph sharing the radical's glyph, or when the font is
        // not installed.
        return Compatible(named);
    }

private:
    // The ideographs the radicals share their glyphs with in the font.
    [[nodiscard]] QHash<char32_t, char32_t> RadicalNames() const
    {
        QHash<char32_t, char32_t> names;
        if (!m_font.isValid())
            return names;
        std::vector<char32_t> radicals;
        for (char32_t r = 0x2E80; r <= 0x2FDF; ++r)
            radicals.push_back(r);
        const QList<quint32> radicalGlyphs = GlyphsOf(m_font, radicals);
        // The first ideograph of each glyph: the unified block first, then
        // extension A, then the compatibility ideographs.
        QHash<quint32, char32_t> byGlyph;
        for (const auto& [first, last] : {std::pair<char32_t, char32_t>{0x4E00, 0x9FFF}, {0x3400, 0x4DBF},
                                          {0xF900, 0xFAFF}}) {
            std::vector<char32_t> block;
            for (char32_t c = first; c <= last; ++c)
                block.push_back(c);
            const QList<quint32> glyphs = GlyphsOf(m_font, block);
            for (std::size_t i = 0; i < block.size(); ++i)
                if (glyphs[qsizetype(i)] != 0 && !byGlyph.contains(glyphs[qsizetype(i)]))
                    byGlyph.insert(glyphs[qsizetype(i)], block[i]);
        }
        for (std::size_t i = 0; i < radicals.size(); ++i) {
            const quint32 glyph = radicalGlyphs[qsizetype(i)];
            const std::optional<char32_t> compatible = Compatible(radicals[i]);
            if (glyph == 0)
                continue;
            // The compatible ideograph is preferred if it really shares the glyph; failing that,
            // the first ideograph found with this glyph is taken. A radical with a glyph of its
            // own gets no entry.
            if (compatible && GlyphsOf(m_font, {*compatible}).value(0) == glyph)
                names.insert(radicals[i], *compatible);
            else if (byGlyph.contains(glyph))
                names.insert(radicals[i], byGlyph.value(glyph));
        }
        return names;
    }

    QRawFont m_font;
    QHash<quint32, std::vector<std::pair<char32_t, qsizetype>>> m_drawn;  // by glyph, lowest first
    std::optional<QHash<char32_t, char32_t>> m_radicals;
};

// A ToUnicode map: glyph (CID) to its text, in UTF-16 code units.
using UnicodeMap = std::map<unsigned, std::u16string>;

// A bracket or an empty token yields nothing, which is how ReadMap() notices one in the wrong
// place.
std::optional<unsigned> Hex(const QByteArray& token)
{
    bool ok = false;
    const unsigned v = token.toUInt(&ok, 16);
    return ok ? std::optional<unsigned>(v) : std::nullopt;
}

std::u16string Units(const QByteArray& hex)
{
    std::u16string out;
    // Four digits make one UTF-16 unit, so "D842DFB7" gives the two halves of a surrogate pair.
    // Fewer than four digits left at the end are dropped.
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        out += char16_t(hex.mid(i, 4).toUInt(nullptr, 16));
    return out;
}

// The tokens of a CMap section: <hex> (without brackets), "[" and "]".
std::vector<QByteArray> Tokens(const QByteArray& text)
{
    std::vector<QByteArray> out;
    // Whatever stands outside the brackets is skipped: "<0003> <0005> [" gives "0003", "0005" and
    // "[".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            const qsizetype end = text.indexOf('>', i);
            if (end < 0)
                break;
            out.push_back(text.mid(i + 1, end - i - 1));
            i = end;
        } else if (c == '[' || c == ']') {
            out.push_back(QByteArray(1, c));
        }
    }
    return out;
}

// Reads the bfrange and bfchar sections; nothing when the map is of
// another shape.
std::optional<UnicodeMap> ReadMap(const QByteArray& cmap, qsizetype* first, qsizetype* last)
{
    UnicodeMap map;
    *first = -1;
    *last = -1;
    for (const char* kind : {"bfrange", "bfchar"}) {
        const QByteArray begin = QByteArray("begin") + kind;
        const QByteArray end = QByteArray("end") + kind;
        for (qsizetype at = cmap.indexOf(begin); at >= 0; at = cmap.indexOf(begin, at + 1)) {
            const qsizetype stop = cmap.indexOf(end, at);
            if (stop < 0)
                return std::nullopt;
            // The cut begins at the start of the line, so that the count in front of the keyword
            // goes too; WriteMap() writes counts of its own.
            const qsizetype lineStart = cmap.lastIndexOf('\n', at) + 1;
            *first = *first < 0 ? lineStart : std::min(*first, lineStart);
            *last = std::max(*last, stop + end.size());
            const std::vector<QByteArray> t = Tokens(cmap.mid(at + begin.size(), stop - at - begin.size()));
            for (std::size_t i = 0; i < t.size();) {
                const auto lo = Hex(t[i]);
                if (!lo)
                    return std::nullopt;
                if (kind == std::string_view("bfchar")) {
                    if (i + 1 >= t.size())
                        return std::nullopt;
                    map[*lo] = Units(t[i + 1]);
                    i += 2;
                    continue;
                }
                if (i + 2 >= t.size())
                    return std::nullopt;
                const auto hi = Hex(t[i + 1]);
                if (!hi || *hi < *lo)
                    return std::nullopt;
                // An array names the glyphs one by one: <0003> <0005> [<0041> <0061> <4E00>] maps
                // 3 to "A", 4 to "a" and 5 to U+4E00.
                if (t[i + 2] == "[") {
                    std::size_t j = i + 3;
                    for (unsigned cid = *lo; j < t.size() && t[j] != "]"; ++j, ++cid)
                        map[cid] = Units(t[j]);
                    i = j + 1;
                } else {
                    // A single text counts up in its last unit: <0010> <0012> <0041> maps glyphs
                    // 16, 17 and 18 to "A", "B" and "C".
                    std::u16string text = Units(t[i + 2]);
                    for (unsigned cid = *lo; cid <= *hi && !text.empty(); ++cid, ++text.back())
                        map[cid] = text;
                    i += 3;
                }
            }
        }
    }
    // A map without any section counts as unreadable, since there is no place to put the new
    // entries.
    if (*first < 0)
        return std::nullopt;
    return map;
}

QByteArray WriteMap(const UnicodeMap& map)
{
    QByteArray out;
    std::vector<std::pair<unsigned, std::u16string>> entries(map.begin(), map.end());
    // Ranges are not rebuilt; each entry becomes a bfchar line. A CMap section may hold at most
    // 100 entries, so 250 are written as 100, 100 and 50.
    for (std::size_t from = 0; from < entries.size(); from += 100) {
        const std::size_t to = std::min(entries.size(), from + 100);
        out += QByteArray::number(qulonglong(to - from)) + " beginbfchar\n";
        for (std::size_t i = from; i < to; ++i) {
            out += '<' + QByteArray::number(entries[i].first, 16).toUpper().rightJustified(4, '0') + "> <";
            for (const char16_t u : entries[i].second)
                out += QByteArray::number(unsigned(u), 16).toUpper().rightJustified(4, '0');
            out += ">\n";
        }
        out += "endbfchar";
        // The last section gets no line break, because the text kept after the cut still begins
        // with its own.
        if (to < entries.size())
            out += '\n';
    }
    return out;
}

// The classic cross-reference table Qt writes at the end of the file.
struct Xref {
    qsizetype at = -1;                // "xref"
    std::vector<qsizetype> entryAt;   // each 20-byte entry
    std::vector<qsizetype> offsets;   // -1 for free objects
};

std::optional<Xref> ReadXref(const QByteArray& pdf)
{
    // The last keyword in the file counts, and the number after it is the byte offset of the
    // table.
    const qsizetype sx = pdf.lastIndexOf("startxref");
    if (sx < 0)
        return std::nullopt;
    bool ok = false;
    Xref x;
    x.at = pdf.mid(sx + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    // A cross-reference stream does not begin with "xref" at that offset, so such a file is
    // refused here.
    if (!ok || x.at < 0 || !pdf.mid(x.at).startsWith("xref"))
        return std::nullopt;
    qsizetype line = pdf.indexOf('\n', x.at) + 1;
    const qsizetype lineEnd = pdf.indexOf('\n', line);
    // The section has to start at object 0, so that an entry's position equals its object number:
    // "0 57" announces objects 0 to 56.
    const QList<QByteArray> head = pdf.mid(line, lineEnd - line).trimmed().split(' ');
    if (line <= 0 || lineEnd < 0 || head.size() != 2 || head[0] != "0")
        return std::nullopt;
    const int count = head[1].toInt(&ok);
    if (!ok || count <= 0)
        return std::nullopt;
    qsizetype entry = lineEnd + 1;
    for (int i = 0; i < count; ++i, entry += 20) {
        if (entry + 20 > pdf.size())
            return std::nullopt;
        const qlonglong offset = pdf.mid(entry, 10).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        x.entryAt.push_back(entry);
        // An entry holds ten digits of offset, a blank, five digits of generation and a blank, so
        // byte 17 is the "n" of an object in use or the "f" of a free one.
        x.offsets.push_back(pdf[entry + 17] == 'n' ? qsizetype(offset) : -1);
    }
    return x;
}

// Replaces `length` bytes at `at`; both refer to the file as read, not to the output being built.
struct Edit {
    qsizetype at;
    qsizetype length;
    QByteArray with;
};

// The repaired object of a ToUnicode map, if it needs one.
std::optional<Edit> RepairMap(const QByteArray& pdf, const Xref& xref, int object, GlyphNames& names)
{
    if (object <= 0 || std::size_t(object) >= xref.offsets.size() || xref.offsets[std::size_t(object)] < 0)
        return std::nullopt;
    const qsizetype at = xref.offsets[std::size_t(object)];
    const QByteArray head = QByteArray::number(object) + " 0 obj";
    // Makes sure that the offset really leads to this object before anything there is replaced.
    if (!pdf.mid(at, head.size() + 1).startsWith(head))
        return std::nullopt;
    const qsizetype lengthAt = pdf.indexOf("/Length ", at);
    const qsizetype streamAt = pdf.indexOf("stream\n", at);
    // A length found only after the stream's start does not belong to this object's dictionary.
    if (lengthAt < 0 || streamAt < 0 || lengthAt > streamAt)
        return std::nullopt;
    bool ok = false;
    const qsizetype length = pdf.mid(lengthAt + 8, 12).split(' ').value(0).split('\n').value(0).toLongLong(&ok);
    const qsizetype dataAt = streamAt + 7;
    // Checked before cutting, because mid() would quietly return fewer bytes than announced.
    if (!ok || length < 0 || dataAt + length > pdf.size())
        return std::nullopt;
    const qsizetype endAt = pdf.indexOf("endobj", dataAt + length);
    if (endAt < 0)
        return std::nullopt;
    const QByteArray cmap = pdf.mid(dataAt, length);
    qsizetype first = 0;
    qsizetype last = 0;
    std::optional<UnicodeMap> map = ReadMap(cmap, &first, &last);
    if (!map)
        return std::nullopt;
    // Qt names a glyph by one character.
    std::vector<std::u16string*> texts;
    std::vector<char32_t> named;
    for (auto& [cid, text] : *map) {
        const QList<uint> chars = QStringView(text).toUcs4();
        // Glyphs that stand for several characters, such as ligatures, keep their text, as do
        // those mapped to U+0000.
        if (chars.size() == 1 && chars[0] != 0) {
            // The pointers stay valid because nothing is added to or removed from the map while
            // they are in use.
            texts.push_back(&text);
            named.push_back(chars[0]);
        }
    }
    // The glyphs are looked up in the installed font from the characters Qt wrote. The map's own
    // glyph numbers would not do, since an embedded subset may number its glyphs anew.
    const QList<quint32> glyphs = names.glyphsOf(named);
    bool changed = false;
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (const auto better = names.name(named[i], glyphs[qsizetype(i)])) {
            *texts[i] = QString::fromUcs4(&*better, 1).toStdU16String();
            changed = true;
        }
    }
    if (!changed)
        return std::nullopt;
    // The map's opening and closing parts are kept byte for byte; everything from the first
    // section to the last is replaced by one run of new sections.
    const QByteArray repaired = cmap.left(first) + WriteMap(*map) + cmap.mid(last);
    const QByteArray object_ = head + "\n<< /Length " + QByteArray::number(repaired.size()) + " >>\nstream\n" +
                               repaired + "\nendstream\nendobj";
    // The 6 takes in the word "endobj", which the new object brings along itself.
    return Edit{at, endAt + 6 - at, object_};
}

// The object numbers of the ToUnicode maps with their fonts' names.
std::vector<std::pair<int, QByteArray>> TextMaps(const QByteArray& pdf)
{
    std::vector<std::pair<int, QByteArray>> out;
    for (qsizetype at = pdf.indexOf("/ToUnicode "); at >= 0; at = pdf.indexOf("/ToUnicode ", at + 1)) {
        bool ok = false;
        const int object = pdf.mid(at + 11, 12).split(' ').value(0).toInt(&ok);
        if (!ok)
            continue;
        const qsizetype objectAt = pdf.lastIndexOf(" obj", at);
        const qsizetype nameAt = pdf.lastIndexOf("/BaseFont /", at);
        QByteArray name;
        // The name counts only if it stands after the nearest " obj" before the map's reference,
        // that is in the same font object; a name from an earlier object would pick the wrong
        // font.
        if (nameAt > objectAt) {
            qsizetype end = nameAt + 11;
            while (end < pdf.size() && !QByteArrayView(" \n\r/>[").contains(pdf[end]))
                ++end;
            name = pdf.mid(nameAt + 11, end - nameAt - 11);
        }
        out.emplace_back(object, name);
    }
    return out;
}

}  // namespace

void DrawnText::add(QStringView text)
{
    // Counted by code point, so a surrogate pair is one character.
    for (const char32_t c : text.toUcs4())
        ++m_counts[c];
}

QByteArray Repaired(const QByteArray& pdf, const DrawnText& drawn)
{
    if (!pdf.startsWith("%PDF-"))
        return pdf;
    const std::optional<Xref> xref = ReadXref(pdf);
    if (!xref)
        return pdf;
    std::vector<Edit> edits;
    std::map<QByteArray, GlyphNames> fonts;
    for (const auto& [object, font] : TextMaps(pdf)) {
        auto it = fonts.find(font);
        // Fonts with the same name share one entry, as building it searches the font database and
        // its table of radicals is costly.
        if (it == fonts.end())
            it = fonts.emplace(font, GlyphNames(font, drawn)).first;
        if (auto edit = RepairMap(pdf, *xref, object, it->second))
            edits.push_back(std::move(*edit));
    }
    if (edits.empty())
        return pdf;
    // In file order, the loop below can copy the unchanged stretches in a single pass.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
    // Offsets after an edit move by the edits before them.
    auto moved = [&edits](qsizetype offset) {
        qsizetype delta = 0;
        // If the object at 500 grows by 20 bytes, the offset 900 becomes 920, while 500 itself
        // stays, as an object does not move by its own edit.
        for (const Edit& e : edits)
            if (e.at < offset)
                delta += e.with.size() - e.length;
        return offset + delta;
    };
    QByteArray out;
    out.reserve(pdf.size() + 4096);
    qsizetype from = 0;
    for (const Edit& e : edits) {
        // Edits must not overlap and must end before the cross-reference table; otherwise the
        // input is returned whole.
        if (e.at < from || e.at + e.length > xref->at)
            return pdf;
        out += pdf.mid(from, e.at - from);
        out += e.with;
        from = e.at + e.length;
    }
    // Where the table will begin: the output so far plus the unchanged bytes still to be copied
    // before it.
    const qsizetype xrefAt = out.size() + (xref->at - from);
    out += pdf.mid(from, xref->at - from);
    // The slice also carries the trailer dictionary, which is copied unchanged.
    QByteArray table = pdf.mid(xref->at, pdf.lastIndexOf("startxref") - xref->at);
    // Ten digits replace ten digits, so the entries keep their places in the table while it is
    // being rewritten. Free entries are passed over.
    for (std::size_t i = 0; i < xref->offsets.size(); ++i)
        if (xref->offsets[i] >= 0)
            table.replace(xref->entryAt[i] - xref->at, 10,
                          QByteArray::number(qlonglong(moved(xref->offsets[i]))).rightJustified(10, '0'));
    out += table;
    out += "startxref\n" + QByteArray::number(qlonglong(xrefAt)) + "\n%%EOF\n";
    return out;
}

bool RepairFile(const QString& path, const DrawnText& drawn)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        NoteLog::Write(QStringLiteral("PdfTextLayer %1: %2").arg(path, in.errorString()));
        return false;
    }
    const QByteArray pdf = in.readAll();
    // Closed before writing, because Windows does not let an open file be replaced.
    in.close();
    const QByteArray repaired = Repaired(pdf, drawn);
    // Nothing to repair counts as success, and the file is not written.
    if (repaired.size() == pdf.size() && repaired == pdf)
        return true;
    // QSaveFile writes to a temporary file and puts it in place only on commit(), so a failed
    // write leaves the existing PDF as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(repaired) != repaired.size() || !out.commit()) {
        NoteLog::Write(QStringLiteral("PdfTextLayer %1: %2").arg(path, out.errorString()));
        return false;
    }
    return true;
}

}  // namespace PdfTextLayer
