#include "GridExport.h"

#include "CSysBLL.h"
#include "ExcelExport.h"
#include "GridNumber.h"
#include "SpreadApi.h"
#include "WorkbookPath.h"
#include "WorkbookWriter.h"

#include <QFile>

bool SSExportToExcel(const CSpreadGrid* grid, const QString& path)
{
    if (!grid)
        return false;
    const GridModel& m = grid->model();
    // Sheet positions of the shown rows and columns; -1 for hidden ones.
    std::vector<int> sheetRow(std::size_t(m.rowCount()), -1);
    std::vector<int> sheetCol(std::size_t(m.columnCount()), -1);
    int rows = 0;
    int cols = 0;
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.rowHeight(r) > 0)
            sheetRow[std::size_t(r)] = rows++;
    // Hidden columns and columns of buttons (the row actions) stay out.
    const int firstData = m.frozenRows() < m.rowCount() ? m.frozenRows() : 0;
    for (int c = 0; c < m.columnCount(); ++c)
        if (!m.isColumnHidden(c) && m.cellType(firstData, c).kind != CellKind::Button)
            sheetCol[std::size_t(c)] = cols++;
    WorkbookWriter book(path);
    for (int c = 0; c < m.columnCount(); ++c)
        if (sheetCol[std::size_t(c)] >= 0)
            book.setColumnWidth(sheetCol[std::size_t(c)], m.columnWidth(c) / 7.0);
    for (int r = 0; r < m.rowCount(); ++r) {
        const int sr = sheetRow[std::size_t(r)];
        for (int c = 0; sr >= 0 && c < m.columnCount(); ++c) {
            const int sc = sheetCol[std::size_t(c)];
            const QString text = m.text(r, c);
            const GridCellType& type = m.cellType(r, c);
            if (sc < 0 || type.kind == CellKind::Button)
                continue;
            if (text.isEmpty()) {
                // Row headers that show the row number carry it along.
                const QString shown = m.displayText(r, c);
                if (!shown.isEmpty() && type.kind != CellKind::CheckBox)
                    book.writeText(sr, sc, shown);
                continue;
            }
            const auto value = type.isNumeric() ? GridNumber::Parse(text, type) : std::nullopt;
            if (value)
                book.writeNumber(sr, sc, *value, type.kind == CellKind::Percent ? type.decimals + 2 : type.decimals,
                                 type.separator);
            else
                book.writeText(sr, sc, text);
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
        if (r1 >= 0 && c1 >= 0 && (r2 > r1 || c2 > c1))
            book.mergeRange(r1, c1, r2, c2, m.displayText(s.row, s.col));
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
    ui.openFile(path);
    return 1;
}
