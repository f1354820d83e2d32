#pragma once
#include <QString>

#include <optional>

class GridModel;
class WorkbookWriter;
struct GridCellType;

// How a grid's cells become a sheet's: which columns go, which of their
// texts are numbers and with what format. Shared by the export of the rows
// a grid holds (GridModelRows) and of rows read elsewhere under a grid's
// columns (GridFeedRows).
namespace GridSheetCells {

// How a column's numbers are written: the decimals, separator and per cent
// of its type, or for a column of text (counts, rates, row numbers written
// by the page) the ones its figures show; own: each figure with its own
// decimals (rows not seen before they are written).
struct NumberColumn {
    bool numeric = false;
    int decimals = 0;
    bool separator = false;
    bool percent = false;
    bool own = false;
};

// A figure as a page writes it into a text cell: "-141.50", "1,234.5",
// "￥12.00", "37.50%". Codes such as "001" are no figures.
[[nodiscard]] std::optional<double> Figure(const QString& text, int* decimals, bool* separator, bool* percent);

// A column of the rows' buttons: a button in any of its data rows.
[[nodiscard]] bool IsButtonColumn(const GridModel& m, int c);

// The sheet's width of a grid column of so many pixels.
[[nodiscard]] double SheetWidth(int pixels);

// A data cell: a number by its type or its column's figures, else text.
void WriteCell(WorkbookWriter& book, int sr, int sc, const QString& text, const GridCellType& type,
               const NumberColumn& column, bool numbersAllowed);

}  // namespace GridSheetCells
