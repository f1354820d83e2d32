#include "XlsxReader.h"

#include "XlsReader.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <memory>
#include <optional>
#include <unzip.h>
#include <vector>

namespace {

// No part of a workbook we read is anywhere near this; a larger one is
// refused rather than unpacked into memory.
constexpr quint64 kMaxPartSize = 256ull * 1024 * 1024;

QString BadFile(const QString& path)
{
    return QStringLiteral("%1不是有效的Excel文件！").arg(path);
}

// One opened .xlsx (a zip archive).
class Archive {
public:
    explicit Archive(const QString& path)
        : m_zip(unzOpen64(QFile::encodeName(path).constData()))
    {
    }
    ~Archive()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    [[nodiscard]] bool isOpen() const { return m_zip != nullptr; }

    // The part's bytes; nothing when it is missing, unreadable or too big.
    std::optional<QByteArray> read(const QString& name)
    {
        if (unzLocateFile(m_zip, name.toUtf8().constData(), 2) != UNZ_OK)
            return std::nullopt;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
            || info.uncompressed_size > kMaxPartSize)
            return std::nullopt;
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            return std::nullopt;
        QByteArray data;
        data.reserve(qsizetype(info.uncompressed_size));
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(m_zip, buffer, sizeof buffer)) > 0) {
            data.append(buffer, n);
            if (quint64(data.size()) > kMaxPartSize)
                break;
        }
        const bool ok = unzCloseCurrentFile(m_zip) == UNZ_OK && n == 0;
        if (!ok)
            return std::nullopt;
        return data;
    }

private:
    unzFile m_zip;
};

QString AttrNoNs(const QXmlStreamAttributes& attrs, QStringView localName, bool wantNamespace)
{
    for (const QXmlStreamAttribute& a : attrs)
        if (a.name() == localName && (!wantNamespace || !a.namespaceUri().isEmpty()))
            return a.value().toString();
    return {};
}

struct WorkbookInfo {
    QString sheetRelId;
    bool date1904 = false;
};

WorkbookInfo ReadWorkbookXml(const QByteArray& xml)
{
    WorkbookInfo info;
    QXmlStreamReader r(xml);
    int active = 0;
    std::vector<QString> ids;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == u"workbookView")
            active = r.attributes().value(QLatin1StringView("activeTab")).toInt();
        else if (r.name() == u"workbookPr")
            info.date1904 = r.attributes().value(QLatin1StringView("date1904")) == u"1" || r.attributes().value(QLatin1StringView("date1904")) == u"true";
        else if (r.name() == u"sheet")
            ids.push_back(AttrNoNs(r.attributes(), u"id", true));
    }
    if (!ids.empty())
        info.sheetRelId = ids[std::size_t(active >= 0 && std::size_t(active) < ids.size() ? active : 0)];
    return info;
}

QString SheetPartName(const QByteArray& rels, const QString& relId)
{
    QXmlStreamReader r(rels);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement || r.name() != u"Relationship")
            continue;
        if (r.attributes().value(QLatin1StringView("Id")) != relId)
            continue;
        QString target = r.attributes().value(QLatin1StringView("Target")).toString();
        if (target.startsWith(u'/'))
            return target.mid(1);
        return QStringLiteral("xl/") + target;
    }
    return {};
}

// The text of an <si> or <is> element: its runs, without phonetic hints.
QString ReadRichText(QXmlStreamReader& r, QStringView end)
{
    QString text;
    int phonetic = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (r.name() == u"rPh")
                ++phonetic;
            else if (r.name() == u"t" && phonetic == 0)
                text += r.readElementText();
        } else if (t == QXmlStreamReader::EndElement) {
            if (r.name() == u"rPh")
                --phonetic;
            else if (r.name() == end)
                break;
        }
    }
    return text;
}

std::vector<QString> ReadSharedStrings(const QByteArray& xml)
{
    std::vector<QString> strings;
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"si")
            strings.push_back(ReadRichText(r, u"si"));
    return strings;
}

bool IsDateFormatCode(QString code)
{
    // Quoted texts, escaped characters and [colour] / [locale] parts hold
    // letters that are no date parts.
    static const QRegularExpression noise(QStringLiteral(R"("[^"]*"|\\.|\[(?!h\]|hh\]|m\]|mm\]|s\]|ss\])[^\]]*\])"));
    code.remove(noise);
    const QString lower = code.toLower();
    if (lower.contains(QStringLiteral("general")))
        return false;
    for (QChar c : lower)
        if (c == u'y' || c == u'd' || c == u'm' || c == u'h' || c == u's' || c == u'年' || c == u'月' || c == u'日')
            return true;
    return false;
}

bool IsBuiltInDate(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// Per cell style index: is it a date format?
std::vector<bool> ReadDateStyles(const QByteArray& xml)
{
    QHash<int, bool> custom;
    std::vector<bool> styles;
    QXmlStreamReader r(xml);
    bool inCellXfs = false;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::EndElement && r.name() == u"cellXfs")
            inCellXfs = false;
        if (t != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == u"numFmt") {
            const int id = r.attributes().value(QLatin1StringView("numFmtId")).toInt();
            custom.insert(id, IsDateFormatCode(r.attributes().value(QLatin1StringView("formatCode")).toString()));
        } else if (r.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (inCellXfs && r.name() == u"xf") {
            const int id = r.attributes().value(QLatin1StringView("numFmtId")).toInt();
            styles.push_back(custom.contains(id) ? custom.value(id) : IsBuiltInDate(id));
        }
    }
    return styles;
}

// "AB12" -> column 28, row 12; false for anything else.
bool ParseRef(QStringView ref, int* row, int* col)
{
    int c = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > 16384)
            return false;
        ++i;
    }
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (i == 0 || !ok || r < 1 || r > 1048576)
        return false;
    *row = r;
    *col = c;
    return true;
}

struct SheetContext {
    const std::vector<QString>& strings;
    const std::vector<bool>& dateStyles;
    bool date1904;
};

WorkbookCell MakeCell(const SheetContext& ctx, const QString& type, int style, const QString& value,
                      const QString& inlineText, bool hasInline)
{
    WorkbookCell cell;
    using T = WorkbookCell::Type;
    if (type == u"s") {
        bool ok = false;
        const int i = value.toInt(&ok);
        if (ok && i >= 0 && std::size_t(i) < ctx.strings.size()) {
            cell.type = T::Text;
            cell.text = ctx.strings[std::size_t(i)];
        }
    } else if (type == u"inlineStr" || (hasInline && value.isEmpty())) {
        cell.type = T::Text;
        cell.text = inlineText;
    } else if (type == u"str") {
        cell.type = T::Text;
        cell.text = value;
    } else if (type == u"b") {
        cell.type = T::Boolean;
        cell.number = value.trimmed() == u"1" || value.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
    } else if (type == u"e") {
        cell.type = T::Error;
        cell.text = value;
    } else if (type == u"d") {
        cell.type = T::Date;
        cell.text = QString(value).replace(u'T', u' ');
        cell.number = SerialFromDateText(cell.text);
    } else if (!value.isEmpty()) {
        bool ok = false;
        const double v = value.trimmed().toDouble(&ok);
        if (ok) {
            const bool date = style >= 0 && std::size_t(style) < ctx.dateStyles.size() && ctx.dateStyles[std::size_t(style)];
            cell.type = date ? T::Date : T::Number;
            cell.number = v;
            if (date)
                cell.text = DateTextFromSerial(v, ctx.date1904);
        }
    }
    return cell;
}

void ReadSheetXml(const QByteArray& xml, const SheetContext& ctx, WorkbookSheet* sheet)
{
    QXmlStreamReader r(xml);
    int row = 0;
    int col = 0;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == u"row") {
            bool ok = false;
            const int n = r.attributes().value(QLatin1StringView("r")).toInt(&ok);
            row = ok ? n : row + 1;
            col = 0;
            continue;
        }
        if (r.name() != u"c")
            continue;
        int cr = row;
        int cc = col + 1;
        const QStringView ref = r.attributes().value(QLatin1StringView("r"));
        if (!ref.isEmpty() && !ParseRef(ref, &cr, &cc)) {
            r.skipCurrentElement();
            continue;
        }
        col = cc;
        const QString type = r.attributes().value(QLatin1StringView("t")).toString();
        bool styleOk = false;
        const int style = r.attributes().value(QLatin1StringView("s")).toInt(&styleOk);
        QString value;
        QString inlineText;
        bool hasInline = false;
        while (!r.atEnd()) {
            const auto t = r.readNext();
            if (t == QXmlStreamReader::EndElement && r.name() == u"c")
                break;
            if (t != QXmlStreamReader::StartElement)
                continue;
            if (r.name() == u"v") {
                value = r.readElementText();
            } else if (r.name() == u"is") {
                inlineText = ReadRichText(r, u"is");
                hasInline = true;
            } else {
                r.skipCurrentElement();
            }
        }
        if (cr >= 1 && cc >= 1)
            sheet->setCell(cr, cc, MakeCell(ctx, type, styleOk ? style : -1, value, inlineText, hasInline));
    }
}

}  // namespace

bool ReadXlsx(const QString& path, WorkbookSheet* sheet, QString* error)
{
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    Archive zip(path);
    if (!zip.isOpen())
        return fail(BadFile(path));
    const auto workbook = zip.read(QStringLiteral("xl/workbook.xml"));
    const auto rels = zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!workbook || !rels)
        return fail(BadFile(path));
    const WorkbookInfo info = ReadWorkbookXml(*workbook);
    const QString part = SheetPartName(*rels, info.sheetRelId);
    const auto sheetXml = part.isEmpty() ? std::nullopt : zip.read(part);
    if (!sheetXml)
        return fail(BadFile(path));
    const auto sharedXml = zip.read(QStringLiteral("xl/sharedStrings.xml"));
    const auto stylesXml = zip.read(QStringLiteral("xl/styles.xml"));
    const std::vector<QString> strings = sharedXml ? ReadSharedStrings(*sharedXml) : std::vector<QString>();
    const std::vector<bool> dates = stylesXml ? ReadDateStyles(*stylesXml) : std::vector<bool>();
    *sheet = WorkbookSheet();
    ReadSheetXml(*sheetXml, SheetContext{strings, dates, info.date1904}, sheet);
    return true;
}
