#pragma once
#include "GridModel.h"
#include "GridSheetCells.h"

#include <ExportRows.h>

#include <vector>

// The rows a grid holds, as its export writes them: the shown rows and
// columns (hidden ones, the padding rows after the list and the columns of
// row buttons stay out), figures as numbers, merged cells merged. The
// layout is worked out where the grid lives; the rows may then be written
// on a worker while the grid only shows (it must not change meanwhile).
class GridModelRows final : public ExportRows {
public:
    explicit GridModelRows(const GridModel& model);

    qint64 WriteHead(WorkbookWriter& book) override;
    bool WriteNext(WorkbookWriter& book) override;

private:
    void WriteRow(WorkbookWriter& book, int r);

    const GridModel& m_model;
    std::vector<int> m_sheetRow;  // -1: not written
    std::vector<int> m_sheetCol;  // -1: left out
    std::vector<GridSheetCells::NumberColumn> m_numbers;
    std::vector<GridSpan> m_spans;  // by their first row
    std::size_t m_nextSpan = 0;
    qint64 m_rows = 0;
    int m_next = 0;
};
