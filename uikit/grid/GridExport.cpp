#include "GridExport.h"

#include "CSysBLL.h"
#include "ExcelExport.h"
#include "GridNumber.h"
#include "SpreadApi.h"
#include "WorkbookPath.h"
#include "WorkbookWriter.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// How a column's numbers are written: the decimals, separator and per cent
// of its type, or for a column of text (counts, rates, row numbers written
// by the page) the ones its figures show.
struct NumberColumn {
    bool numeric = false;
    int decimals = 0;
    bool separator = false;
    bool percent = false;
};

// A figure as a page writes it into a text cell: "-141.50", "1,234.5",
// "￥12.00", "37.50%". Codes such as "001" are no figures.
std::optional<double> Figure(const QString& text, int* decimals, bool* separator, bool* percent)
{
    static const QRegularExpression figure(
        QStringLiteral(R"(^[￥¥]?(-?)(0|[1-9]\d{0,2}(?:,\d{3})+|[1-9]\d*)(?:\.(\d+))?(%?)$)"));
    const QRegularExpressionMatch m = figure.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    QString plain = m.captured(1) + m.captured(2).remove(u',');
    if (m.capturedLength(3) > 0)
        plain += u'.' + m.captured(3);
    *decimals = int(m.capturedLength(3));
    *separator = m.captured(2).contains(u',');
    *percent = m.capturedLength(4) > 0;
    const double value = plain.toDouble();
    return *percent ? value / 100.0 : value;
}

// The text a data cell exports: its own, or the row number its header shows.
QString ExportText(const GridModel& m, int r, int c)
{
    const QString text = m.text(r, c);
    if (!text.isEmpty() || m.cellType(r, c).kind == CellKind::CheckBox)
        return text;
    return m.displayText(r, c);
}

// The last row the list filled: the rows after it up to the frozen bottom
// rows hold nothing but their row numbers, the padding that fills the
// grid's window.
int LastListRow(const GridModel& m)
{
    const int firstBottom = m.rowCount() - m.frozenBottomRows();
    for (int r = firstBottom - 1; r >= m.frozenRows(); --r)
        for (int c = m.frozenColumns(); c < m.columnCount(); ++c)
            if (!m.text(r, c).isEmpty())
                return r;
    return m.frozenRows() - 1;
}

bool IsListRow(const GridModel& m, int r, int lastListRow)
{
    return r >= m.frozenRows() && (r <= lastListRow || r >= m.rowCount() - m.frozenBottomRows());
}

// A column of the rows' buttons: a button in any of its data rows. The
// column decides, not one row: a totals row above the list holds none.
bool IsButtonColumn(const GridModel& m, int c)
{
    for (int r = m.frozenRows(); r < m.rowCount(); ++r)
        if (m.cellType(r, c).kind == CellKind::Button)
            return true;
    return false;
}

// A number column: of a numeric type, or the row numbers, or text cells
// leaning right whose figures are numbers; its format from the figures.
NumberColumn ColumnNumbers(const GridModel& m, int c, int lastListRow)
{
    NumberColumn col;
    const bool header = c < m.frozenColumns();
    for (int r = m.frozenRows(); r < m.rowCount(); ++r) {
        if (!IsListRow(m, r, lastListRow))
            continue;
        const GridCellType& type = m.cellType(r, c);
        if (type.isNumeric() || type.kind == CellKind::Button || type.kind == CellKind::CheckBox)
            continue;
        if (!header && !(m.alignment(r, c) & Qt::AlignRight))
            continue;
        int decimals = 0;
        bool separator = false;
        bool percent = false;
        if (!Figure(ExportText(m, r, c), &decimals, &separator, &percent))
            continue;
        col.numeric = true;
        col.decimals = std::max(col.decimals, decimals);
        col.separator = col.separator || separator;
        col.percent = col.percent || percent;
    }
    return col;
}

void WriteCell(WorkbookWriter& book, int sr, int sc, const QString& text, const GridCellType& type,
               const NumberColumn& column, bool numbersAllowed)
{
    if (numbersAllowed && type.isNumeric()) {
        if (const auto value = GridNumber::Parse(text, type)) {
            book.writeNumber(sr, sc, *value, type.decimals, type.separator, type.kind == CellKind::Percent);
            return;
        }
    } else if (numbersAllowed && column.numeric) {
        int decimals = 0;
        bool separator = false;
        bool percent = false;
        if (const auto value = Figure(text, &decimals, &separator, &percent)) {
            book.writeNumber(sr, sc, *value, column.decimals, column.separator, percent);
            return;
        }
    }
    book.writeText(sr, sc, text);
}

}  // namespace

bool SSExportToExcel(const CSpreadGrid* grid, const QString& path)
{
    if (!grid)
        return false;
    const GridModel& m = grid->model();
    const int lastListRow = LastListRow(m);
    // Sheet positions of the shown rows and columns; -1 for hidden ones
    // and for the padding rows after the list.
    std::vector<int> sheetRow(std::size_t(m.rowCount()), -1);
    std::vector<int> sheetCol(std::size_t(m.columnCount()), -1);
    int rows = 0;
    int cols = 0;
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.rowHeight(r) > 0 && (r < m.frozenRows() || IsListRow(m, r, lastListRow)))
            sheetRow[std::size_t(r)] = rows++;
    // Hidden columns and columns of buttons (the row actions) stay out.
    std::vector<NumberColumn> numbers(std::size_t(m.columnCount()));
    for (int c = 0; c < m.columnCount(); ++c) {
        if (!m.isColumnHidden(c) && !IsButtonColumn(m, c))
            sheetCol[std::size_t(c)] = cols++;
        if (sheetCol[std::size_t(c)] >= 0)
            numbers[std::size_t(c)] = ColumnNumbers(m, c, lastListRow);
    }
    WorkbookWriter book(path);
    for (int c = 0; c < m.columnCount(); ++c)
        if (sheetCol[std::size_t(c)] >= 0)
            book.setColumnWidth(sheetCol[std::size_t(c)], m.columnWidth(c) / 7.0);
    for (int r = 0; r < m.rowCount(); ++r) {
        const int sr = sheetRow[std::size_t(r)];
        // Header rows stay text, whatever they look like.
        const bool dataRow = r >= m.frozenRows();
        for (int c = 0; sr >= 0 && c < m.columnCount(); ++c) {
            const int sc = sheetCol[std::size_t(c)];
            const GridCellType& type = m.cellType(r, c);
            if (sc < 0 || type.kind == CellKind::Button)
                continue;
            const QString text = dataRow ? ExportText(m, r, c) : m.text(r, c);
            if (!text.isEmpty())
                WriteCell(book, sr, sc, text, type, numbers[std::size_t(c)], dataRow);
            else if (!dataRow && !m.displayText(r, c).isEmpty() && type.kind != CellKind::CheckBox)
                book.writeText(sr, sc, m.displayText(r, c));
        }
    }
    for (const GridSpan& s : m.spans()) {
        const int r1 = sheetRow[std::size_t(s.row)];
        const int c1 = sheetCol[std::size_t(s.col)];
        int r2 = -1;
        int c2 = -1;
        for (int r = s.row; r < s.row + s.rows; ++r)
            r2 = std::max(r2, sheetRow[std::size_t(r)]);
        for (int c = s.col; c < s.col + s.cols; ++c)
            c2 = std::max(c2, sheetCol[std::size_t(c)]);
        if (r1 < 0 || c1 < 0 || (r2 <= r1 && c2 <= c1))
            continue;
        book.mergeRange(r1, c1, r2, c2, m.displayText(s.row, s.col));
        // A merged figure stays a number.
        if (s.row >= m.frozenRows() && !ExportText(m, s.row, s.col).isEmpty())
            WriteCell(book, r1, c1, ExportText(m, s.row, s.col), m.cellType(s.row, s.col),
                      numbers[std::size_t(s.col)], true);
    }
    return book.close();
}

int ExportToExcel(CSpreadGrid* grid, const QString& title, ExportUi& ui)
{
    if (!grid)
        return 0;
    const QString suggested =
        ExcelExport::SuggestedTimedName(WorkbookPath::SafeTitle(title), CSysBLL::GetTimeNowLong());
    const QString path = WorkbookPath::ForXlsx(
        ui.askSavePath(QStringLiteral("请选择导出文件的保存位置"), suggested, ExcelExport::Filter(), false));
    if (path.isEmpty())
        return 0;
    if (QFile::exists(path) && ui.message(QStringLiteral("提示"), path + QStringLiteral("已存在，是否覆盖？"), 32, 1) != 1)
        return 0;
    bool written = false;
    {
        ExportBusy busy(ui);
        written = SSExportToExcel(grid, path);
    }
    if (!written) {
        ui.message(QStringLiteral("系统提示"), WorkbookWriter::FailureText(path), 48, 0);
        return 0;
    }
    ui.saved(path);
    ui.openFile(path);
    return 1;
}
