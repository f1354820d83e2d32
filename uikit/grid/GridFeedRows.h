#pragma once
#include "GridCellType.h"
#include "GridRowFeed.h"
#include "GridSheetCells.h"

#include <ExportRows.h>

#include <vector>

class GridModel;

// Rows from a feed under a grid's header and columns: the workbook the
// grid's export would write had the grid been filled with the rows, written
// as they are read, without the grid holding them. The grid (its header
// rows, hidden columns, widths and the types and alignment of its first
// data row) is read where it lives; the rows are written on the worker.
class GridFeedRows final : public ExportRows {
public:
    // The layout of a grid, read on its thread.
    struct Layout {
        struct Column {
            int sheetCol = -1;  // -1: left out
            double width = 0;
            GridCellType type;
            GridSheetCells::NumberColumn numbers;
            bool rowNumbers = false;  // a header column showing the row numbers
        };
        std::vector<Column> columns;
        std::vector<QStringList> headRows;  // the shown header rows' texts, by sheet column
        struct Merge {
            int row1, col1, row2, col2;
            QString text;
        };
        std::vector<Merge> headMerges;
    };
    [[nodiscard]] static Layout LayoutOf(const GridModel& grid);

    GridFeedRows(Layout layout, GridRowFeed& feed);

    qint64 WriteHead(WorkbookWriter& book) override;
    bool WriteNext(WorkbookWriter& book) override;

private:
    void WriteMerges(WorkbookWriter& book, int sr);

    Layout m_layout;
    GridRowFeed& m_feed;
    QStringList m_texts;
    int m_written = 0;
};
