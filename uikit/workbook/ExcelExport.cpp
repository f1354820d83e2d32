/*
 * Exports query results or "|"-separated text rows to a workbook the user names. Each export first
 * gets a path from ChoosePath and returns -1 if there is none, then hands a row source to the
 * writer. The query form with a database path and the text form go through RunExport, which calls
 * a maker for the rows; the form given a finished query calls WriteExport itself and does its own
 * reporting.
 */
#include "ExcelExport.h"

#include "CSysBLL.h"
#include "ExportRun.h"
#include "ExportWrite.h"
#include "SplitString.h"
#include "WorkbookPath.h"
#include "WorkbookWriter.h"

#include <TaskProgress.h>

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
    // The characters are removed after joining, so the title loses its hyphens too while the
    // underscore stays: "A-B" at "10:20" gives "AB_1020.xlsx".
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

// A plain decimal number as a person types it: Excel would take it as a
// number. Leading zeros ("001"), exponents and more digits than a double
// holds stay text, so nothing of them is lost.
bool IsPlainNumber(const QString& field)
{
    // "0.5", "-12" and "12.50" match; "001", "1e5", ".5" and "1,000" do not and are written as
    // text.
    static const QRegularExpression plain(QStringLiteral(R"(^-?(0|[1-9]\d{0,14})(\.\d{1,8})?$)"));
    return plain.match(field).hasMatch();
}

// Text rows under their titles: a column's numbers show the decimals its
// longest figure has, so the rows are looked through once before writing.
class TextExportRows final : public ExportRows {
public:
    TextExportRows(const QString& titles, const QStringList& rows)
        : m_rows(rows)
    {
        m_columns = SplitString(titles, u',', m_titles);
        m_decimals.assign(std::size_t(m_columns), 0);
        QStringList parts;
        for (const QString& row : m_rows) {
            SplitString(row, u'|', parts);
            for (int i = 0; i < m_columns && i < parts.size(); ++i)
                if (IsPlainNumber(parts[i]) && parts[i].contains(u'.'))
                    m_decimals[std::size_t(i)] =
                        std::max(m_decimals[std::size_t(i)], int(parts[i].size() - parts[i].indexOf(u'.') - 1));
        }
    }

    qint64 WriteHead(WorkbookWriter& book) override
    {
        for (int i = 0; i < m_columns; ++i)
            book.writeText(0, i, i < m_titles.size() ? m_titles[i] : QString());
        return m_rows.size();
    }

    bool WriteNext(WorkbookWriter& book) override
    {
        if (m_next >= m_rows.size())
            return false;
        QStringList parts;
        SplitString(m_rows[m_next], u'|', parts);
        // Incremented before use because the titles take sheet row 0: m_rows[0] goes to row 1.
        const int r = int(++m_next);
        for (int i = 0; i < m_columns && i < parts.size(); ++i) {
            const QString& field = parts[i];
            // The apostrophe is only a marker and is not written: "'123" becomes the text 123,
            // where "123" would become a number.
            if (field.startsWith(u'\''))
                book.writeText(r, i, field.mid(1));
            else if (IsPlainNumber(field))
                book.writeNumber(r, i, field.toDouble(), m_decimals[std::size_t(i)]);
            else
                book.writeText(r, i, field);
        }
        return true;
    }

private:
    // A reference, not a copy: the caller's list must outlive this object.
    const QStringList& m_rows;
    QStringList m_titles;
    int m_columns = 0;
    std::vector<int> m_decimals;
    qsizetype m_next = 0;
};

}  // namespace

int ExportGridToExcel(QWidget* parent, const QString& title, const QString& dbPath, const QueryOpener& open,
                      const QString& titles, const QString& fields, const QString& formats, ExportUi& ui)
{
    const QString path = ChoosePath(ui, ExcelExport::SuggestedName(title));
    if (path.isEmpty())
        return -1;
    // The maker is called later, on the worker, so it captures copies of the strings and of open.
    return RunExport(parent, ui, path, [=]() -> std::unique_ptr<ExportRows> {
        return std::make_unique<QueryExportRows>(dbPath, open, titles, fields, formats);
    });
}

int ExportGridToExcel(const QString& title, CppSQLite3Query query, const QString& titles, const QString& fields,
                      const QString& formats, ExportUi& ui)
{
    const QString path = ChoosePath(ui, ExcelExport::SuggestedName(title));
    if (path.isEmpty())
        return -1;
    ExportBusy busy(ui);
    QueryExportRows rows(std::move(query), 0, titles, fields, formats);
    TaskProgress progress;
    QString error;
    // Every end other than Written, Cancelled included, is reported with the error text and
    // returns -1.
    if (WriteExport(path, rows, progress, &error) != ExportEnd::Written) {
        ui.message(QStringLiteral("系统提示"), error, 48, 0);
        return -1;
    }
    ui.saved(path);
    return ui.openFile(path) ? 1 : 0;
}

int ExportQueryToExcel(const QString& title, const QString& titles, const QStringList& rows, ExportUi& ui)
{
    // Tested before ChoosePath, so no file dialog appears when there is nothing to write.
    if (rows.isEmpty()) {
        ui.message(QStringLiteral("导出提示"), QStringLiteral("导出的数据为空，无法本次的导出操作，请确认!"), 96, 0);
        return -1;
    }
    const QString path = ChoosePath(ui, ExcelExport::SuggestedTimedName(title, CSysBLL::GetTimeNowLong()));
    if (path.isEmpty())
        return -1;
    // Capturing by reference relies on RunExport being done with the rows when it returns, since
    // TextExportRows keeps its reference to the list.
    return RunExport(nullptr, ui, path, [&]() -> std::unique_ptr<ExportRows> {
        return std::make_unique<TextExportRows>(titles, rows);
    });
}
