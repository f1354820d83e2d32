#include "ExcelExport.h"

#include "CSysBLL.h"
#include "CppSQLite3Exception.h"
#include "CppSQLite3Query.h"
#include "NumberText.h"
#include "SplitString.h"
#include "WorkbookPath.h"
#include "WorkbookWriter.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace ExcelExport {

QString SuggestedName(const QString& title)
{
    return WorkbookPath::Without(title, u": ") + QStringLiteral(".xlsx");
}

QString SuggestedTimedName(const QString& title, const QString& timeNowLong)
{
    return WorkbookPath::Without(QStringLiteral("%1_%2").arg(title, timeNowLong), u"-: ") + QStringLiteral(".xlsx");
}

QString Filter()
{
    return QStringLiteral("Excel 文件(*.xlsx)");
}

}  // namespace ExcelExport

namespace {

// Asks for the file; empty when cancelled. The dialog asked about the name
// chosen; a name that became .xlsx is asked about here.
QString ChoosePath(ExportUi& ui, const QString& suggested)
{
    const QString chosen = ui.askSavePath(QStringLiteral("请选择文件保存位置"), suggested, ExcelExport::Filter(), true);
    const QString path = WorkbookPath::ForXlsx(chosen);
    if (!path.isEmpty() && path != chosen && QFile::exists(path)
        && ui.message(QStringLiteral("提示"), path + QStringLiteral("已存在，是否覆盖？"), 32, 1) != 1)
        return {};
    return path;
}

// Writes the workbook and shows it: the shared end of both exports.
int Finish(WorkbookWriter& book, const QString& path, ExportUi& ui)
{
    QString error;
    if (!book.close(&error)) {
        ui.message(QStringLiteral("系统提示"), error, 48, 0);
        return -1;
    }
    ui.saved(path);
    return ui.openFile(path) ? 1 : 0;
}

void WriteTitles(WorkbookWriter& book, const QStringList& titles, int count)
{
    for (int i = 0; i < count; ++i)
        book.writeText(0, i, i < titles.size() ? titles[i] : QString());
}

// A plain decimal number as a person types it: Excel would take it as a
// number. Leading zeros ("001"), exponents and more digits than a double
// holds stay text, so nothing of them is lost.
bool IsPlainNumber(const QString& field)
{
    static const QRegularExpression plain(QStringLiteral(R"(^-?(0|[1-9]\d{0,14})(\.\d{1,8})?$)"));
    return plain.match(field).hasMatch();
}

}  // namespace

int ExportGridToExcel(const QString& title, CppSQLite3Query query, const QString& titles, const QString& fields,
                      const QString& formats, ExportUi& ui)
{
    const QString path = ChoosePath(ui, ExcelExport::SuggestedName(title));
    if (path.isEmpty())
        return -1;
    ExportBusy busy(ui);
    QStringList titleList;
    QStringList fieldList;
    QStringList formatList;
    SplitString(titles, u',', titleList);
    const int columns = SplitString(fields, u',', fieldList);
    SplitString(formats, u',', formatList);
    WorkbookWriter book(path);
    if (!query.isNull()) {
        WriteTitles(book, titleList, columns);
        std::vector<int> index(std::size_t(columns), -1);
        for (int i = 0; i < columns; ++i) {
            try {
                index[std::size_t(i)] = query.fieldIndex(fieldList[i].trimmed());
            } catch (const CppSQLite3Exception&) {
                // A field the query lacks leaves its column empty.
            }
        }
        for (int row = 1; !query.eof(); query.nextRow(), ++row) {
            for (int i = 0; i < columns; ++i) {
                const int field = index[std::size_t(i)];
                const QString format = i < formatList.size() ? formatList[i].trimmed() : QStringLiteral("-1");
                if (format == u"-1") {
                    book.writeText(row, i, field >= 0 ? query.fieldValue(field) : QString());
                    continue;
                }
                const int decimals = format.toInt();
                const double value = field >= 0 && !query.fieldIsNull(field) ? query.getFloatField(field) : 0.0;
                book.writeNumber(row, i, StringToDouble(FormatDecimal(value, decimals)), decimals);
            }
        }
    }
    query.finalize();
    return Finish(book, path, ui);
}

int ExportQueryToExcel(const QString& title, const QString& titles, const QStringList& rows, ExportUi& ui)
{
    if (rows.isEmpty()) {
        ui.message(QStringLiteral("导出提示"), QStringLiteral("导出的数据为空，无法本次的导出操作，请确认!"), 96, 0);
        return -1;
    }
    const QString path = ChoosePath(ui, ExcelExport::SuggestedTimedName(title, CSysBLL::GetTimeNowLong()));
    if (path.isEmpty())
        return -1;
    ExportBusy busy(ui);
    QStringList titleList;
    const int columns = SplitString(titles, u',', titleList);
    WorkbookWriter book(path);
    WriteTitles(book, titleList, columns);
    std::vector<QStringList> fields(std::size_t(rows.size()));
    // A column's numbers show the decimals its longest figure has.
    std::vector<int> decimals(std::size_t(columns), 0);
    for (int r = 0; r < rows.size(); ++r) {
        SplitString(rows[r], u'|', fields[std::size_t(r)]);
        const QStringList& parts = fields[std::size_t(r)];
        for (int i = 0; i < columns && i < parts.size(); ++i)
            if (IsPlainNumber(parts[i]) && parts[i].contains(u'.'))
                decimals[std::size_t(i)] =
                    std::max(decimals[std::size_t(i)], int(parts[i].size() - parts[i].indexOf(u'.') - 1));
    }
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& parts = fields[std::size_t(r)];
        for (int i = 0; i < columns && i < parts.size(); ++i) {
            const QString& field = parts[i];
            if (field.startsWith(u'\''))
                book.writeText(r + 1, i, field.mid(1));
            else if (IsPlainNumber(field))
                book.writeNumber(r + 1, i, field.toDouble(), decimals[std::size_t(i)]);
            else
                book.writeText(r + 1, i, field);
        }
    }
    return Finish(book, path, ui);
}
