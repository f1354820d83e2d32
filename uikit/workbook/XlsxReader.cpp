#include "XlsxReader.h"

#include "WorkbookDates.h"
#include "WorkbookErrors.h"
#include "WorkbookLimits.h"

#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <functional>
#include <unzip.h>
#include <vector>

namespace {

using namespace WorkbookLimits;

// One part of the archive, unpacked as the XML reader asks for it: no part
// is ever held whole. Past kMaxPartBytes it fails the read.
class PartDevice final : public QIODevice {
public:
    explicit PartDevice(unzFile zip)
        : m_zip(zip)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    [[nodiscard]] bool isSequential() const override { return true; }
    [[nodiscard]] bool atEnd() const override { return m_done; }
    [[nodiscard]] bool tooBig() const { return m_tooBig; }
    [[nodiscard]] bool broken() const { return m_broken; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_done)
            return m_broken || m_tooBig ? -1 : 0;
        const int n = unzReadCurrentFile(m_zip, data, unsigned(std::min<qint64>(maxSize, 1 << 20)));
        if (n <= 0) {
            m_done = true;
            m_broken = n < 0;
            return n < 0 ? -1 : 0;
        }
        m_unpacked += quint64(n);
        if (m_unpacked > kMaxPartBytes) {
            m_done = m_tooBig = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    unzFile m_zip;
    quint64 m_unpacked = 0;
    bool m_done = false;
    bool m_tooBig = false;
    bool m_broken = false;
};

// How reading one part went.
enum class PartStatus { Read, Missing, TooBig, Broken, Refused };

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

    // Streams the part through `parse`, which returns false when it refuses
    // the content (a bound of its own).
    PartStatus parse(const QString& name, const std::function<bool(QXmlStreamReader&)>& parse)
    {
        if (unzLocateFile(m_zip, name.toUtf8().constData(), 2) != UNZ_OK)
            return PartStatus::Missing;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return PartStatus::Broken;
        if (info.uncompressed_size > kMaxPartBytes)
            return PartStatus::TooBig;
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            return PartStatus::Broken;
        PartDevice device(m_zip);
        QXmlStreamReader reader(&device);
        const bool accepted = parse(reader);
        // The checksum is checked when the whole part was unpacked.
        const bool closed = unzCloseCurrentFile(m_zip) == UNZ_OK;
        if (device.tooBig())
            return PartStatus::TooBig;
        if (!accepted)
            return PartStatus::Refused;
        if (device.broken() || !closed)
            return PartStatus::Broken;
        return PartStatus::Read;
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

// Sheets we keep the ids of; the active one is among the first in any real
// workbook, and the list stays small whatever the part holds.
constexpr std::size_t kMaxSheetIds = 4096;

bool ReadWorkbookXml(QXmlStreamReader& r, WorkbookInfo* out)
{
    WorkbookInfo& info = *out;
    int active = 0;
    std::vector<QString> ids;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == u"workbookView")
            active = r.attributes().value(QLatin1StringView("activeTab")).toInt();
        else if (r.name() == u"workbookPr")
            info.date1904 = r.attributes().value(QLatin1StringView("date1904")) == u"1" || r.attributes().value(QLatin1StringView("date1904")) == u"true";
        else if (r.name() == u"sheet" && ids.size() < kMaxSheetIds)
            ids.push_back(AttrNoNs(r.attributes(), u"id", true));
    }
    if (!ids.empty())
        info.sheetRelId = ids[std::size_t(active >= 0 && std::size_t(active) < ids.size() ? active : 0)];
    return true;
}

QString SheetPartName(QXmlStreamReader& r, const QString& relId)
{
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
// Counts the characters read off *budget and stops once it is spent.
QString ReadRichText(QXmlStreamReader& r, QStringView end, qint64* budget = nullptr)
{
    QString text;
    int phonetic = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (r.name() == u"rPh")
                ++phonetic;
            else if (r.name() == u"t" && phonetic == 0) {
                const QString run = r.readElementText();
                if (budget && (*budget -= run.size()) < 0)
                    break;
                text += run;
            }
        } else if (t == QXmlStreamReader::EndElement) {
            if (r.name() == u"rPh")
                --phonetic;
            else if (r.name() == end)
                break;
        }
    }
    return text;
}

// The shared-string table; false past its bounds (entries, characters).
bool ReadSharedStrings(QXmlStreamReader& r, std::vector<QString>* strings)
{
    qint64 budget = kMaxSharedStringChars;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"si") {
            if (strings->size() >= std::size_t(kMaxSharedStrings))
                return false;
            strings->push_back(ReadRichText(r, u"si", &budget));
            if (budget < 0)
                return false;
        }
    return true;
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
bool ReadDateStyles(QXmlStreamReader& r, std::vector<bool>* out)
{
    QHash<int, bool> custom;
    std::vector<bool>& styles = *out;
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
    return true;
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

// The cells; false past kMaxCells.
bool ReadSheetXml(QXmlStreamReader& r, const SheetContext& ctx, WorkbookSheet* sheet)
{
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
        bool hasFormula = false;
        while (!r.atEnd()) {
            const auto t = r.readNext();
            if (t == QXmlStreamReader::EndElement && r.name() == u"c")
                break;
            if (t != QXmlStreamReader::StartElement)
                continue;
            if (r.name() == u"v") {
                value = r.readElementText();
            } else if (r.name() == u"f") {
                hasFormula = true;
                r.skipCurrentElement();
            } else if (r.name() == u"is") {
                inlineText = ReadRichText(r, u"is");
                hasInline = true;
            } else {
                r.skipCurrentElement();
            }
        }
        if (cr >= 1 && cc >= 1) {
            WorkbookCell cell = MakeCell(ctx, type, styleOk ? style : -1, value, inlineText, hasInline);
            // A formula saved without its result (by a program that does
            // not compute) has a value nobody can read here; only a text
            // result may be empty.
            if (hasFormula && value.isEmpty() && type != u"str" && !hasInline)
                cell = WorkbookCell{WorkbookCell::Type::Error, 0.0, {}};
            sheet->setCell(cr, cc, std::move(cell));
            if (sheet->cellCount() > kMaxCells)
                return false;
        }
    }
    return true;
}

}  // namespace

bool ReadXlsx(const QString& path, WorkbookSheet* sheet, QString* error)
{
    *sheet = WorkbookSheet();
    auto fail = [&](const QString& message) {
        *sheet = WorkbookSheet();
        if (error)
            *error = message;
        return false;
    };
    // The message for a part that did not read; empty when it did (or is
    // an optional part that is missing).
    auto problem = [&](PartStatus status, bool optional, const QString& refusal) -> QString {
        switch (status) {
        case PartStatus::Read:
            return {};
        case PartStatus::Missing:
            return optional ? QString() : WorkbookErrors::badFile(path);
        case PartStatus::TooBig:
            return QStringLiteral("%1中的数据解压后超过%2 MB，无法读取。").arg(path).arg(kMaxPartBytes / (1024 * 1024));
        case PartStatus::Refused:
            return refusal;
        case PartStatus::Broken:
            break;
        }
        return WorkbookErrors::badFile(path);
    };
    Archive zip(path);
    if (!zip.isOpen())
        return fail(WorkbookErrors::badFile(path));
    // The sheet comes last: its cells need the strings and the styles.
    WorkbookInfo info;
    QString part;
    std::vector<QString> strings;
    std::vector<bool> dates;
    const QString stringsRefused = QStringLiteral("%1的共享文本超过%2条或%3个字符，无法读取。")
                                       .arg(path)
                                       .arg(kMaxSharedStrings)
                                       .arg(kMaxSharedStringChars);
    QString message = problem(
        zip.parse(QStringLiteral("xl/workbook.xml"), [&](QXmlStreamReader& r) { return ReadWorkbookXml(r, &info); }),
        false, {});
    if (message.isEmpty())
        message = problem(zip.parse(QStringLiteral("xl/_rels/workbook.xml.rels"),
                                    [&](QXmlStreamReader& r) {
                                        part = SheetPartName(r, info.sheetRelId);
                                        return true;
                                    }),
                          false, {});
    if (message.isEmpty() && part.isEmpty())
        message = WorkbookErrors::badFile(path);
    if (message.isEmpty())
        message = problem(
            zip.parse(QStringLiteral("xl/sharedStrings.xml"), [&](QXmlStreamReader& r) { return ReadSharedStrings(r, &strings); }),
            true, stringsRefused);
    if (message.isEmpty())
        message = problem(zip.parse(QStringLiteral("xl/styles.xml"), [&](QXmlStreamReader& r) { return ReadDateStyles(r, &dates); }),
                          true, {});
    if (message.isEmpty())
        message = problem(zip.parse(part,
                                    [&](QXmlStreamReader& r) {
                                        return ReadSheetXml(r, SheetContext{strings, dates, info.date1904}, sheet);
                                    }),
                          false, WorkbookErrors::tooManyCells(path));
    if (!message.isEmpty())
        return fail(message);
    return true;
}
