/*
 * Writes a grid, or rows from a feed laid out like a grid, to a workbook. The two ExportToExcel
 * functions get a path from ChoosePath, read the grid's layout in the calling thread and hand
 * RunExport a function that makes the row source. SSExportToExcel takes a given path and writes at
 * once, without asking.
 */
#include "GridExport.h"

#include "CSpreadGrid.h"
#include "CSysBLL.h"
#include "ExcelExport.h"
#include "ExportRun.h"
#include "ExportWrite.h"
#include "GridFeedRows.h"
#include "GridModelRows.h"
#include "SpreadApi.h"
#include "WorkbookPath.h"

#include <TaskProgress.h>

#include <QFile>

namespace {

// Asks for the file; empty when cancelled or an existing file is kept.
QString ChoosePath(ExportUi& ui, const QString& title)
{
    const QString suggested =
        ExcelExport::SuggestedTimedName(WorkbookPath::SafeTitle(title), CSysBLL::GetTimeNowLong());
    const QString path = WorkbookPath::ForXlsx(
        ui.askSavePath(QStringLiteral("请选择导出文件的保存位置"), suggested, ExcelExport::Filter(), false));
    if (path.isEmpty())
        return {};
    // Only the answer 1 lets an existing file be replaced; any other counts as a cancel.
    if (QFile::exists(path) && ui.message(QStringLiteral("提示"), path + QStringLiteral("已存在，是否覆盖？"), 32, 1) != 1)
        return {};
    return path;
}

}  // namespace

bool SSExportToExcel(const CSpreadGrid* grid, const QString& path)
{
    if (!grid)
        return false;
    GridModelRows rows(grid->model());
    TaskProgress progress;
    return WriteExport(path, rows, progress) == ExportEnd::Written;
}

int ExportToExcel(CSpreadGrid* grid, const QString& title, ExportUi& ui)
{
    if (!grid)
        return 0;
    const QString path = ChoosePath(ui, title);
    if (path.isEmpty())
        return 0;
    // The layout is read here; the worker reads the rows.
    auto rows = std::make_shared<GridModelRows>(grid->model());
    // The shared pointer keeps the prepared rows alive with the lambda, and each call returns a
    // separate copy of them.
    const int result = RunExport(grid->window(), ui, path, [rows]() -> std::unique_ptr<ExportRows> {
        return std::make_unique<GridModelRows>(*rows);
    });
    return result >= 0 ? 1 : 0;
}

int ExportToExcel(CSpreadGrid* layout, const QString& title, const GridRowFeedMaker& feed, ExportUi& ui)
{
    if (!layout)
        return 0;
    const QString path = ChoosePath(ui, title);
    if (path.isEmpty())
        return 0;
    const GridFeedRows::Layout columns = GridFeedRows::LayoutOf(layout->model());
    // The rows own the feed they walk.
    class FedRows final : public ExportRows {
    public:
        FedRows(const GridFeedRows::Layout& columns, std::unique_ptr<GridRowFeed> feed)
            : m_feed(std::move(feed)), m_rows(columns, *m_feed)
        {
        }
        qint64 WriteHead(WorkbookWriter& book) override { return m_rows.WriteHead(book); }
        bool WriteNext(WorkbookWriter& book) override { return m_rows.WriteNext(book); }

    private:
        // Must stay declared before m_rows: members are built in this order, and m_rows keeps a
        // reference to the feed, which therefore also outlives it.
        std::unique_ptr<GridRowFeed> m_feed;
        GridFeedRows m_rows;
    };
    // columns and feed are captured by reference, so both must live until RunExport has called
    // this.
    const int result = RunExport(layout->window(), ui, path, [&]() -> std::unique_ptr<ExportRows> {
        return std::make_unique<FedRows>(columns, feed());
    });
    return result >= 0 ? 1 : 0;
}
