#pragma once
#include "CSpreadGrid.h"
#include "GridCellType.h"
#include "GridNotify.h"

#include <QCursor>
#include <QFont>
#include <QRect>
#include <QString>

// The Spread grid's function interface: each function takes the grid first
// and uses the control's coordinates (rows and columns from 1, row 0 the
// column header, column 0 the row header, -1 all rows or columns, see
// SpreadArg). A null grid does nothing. Cell types are built into a
// record (SSSetType...) and then given to cells (SSSetCellType).

using SpreadCellType = GridCellType;

// The colours of a button cell.
struct SpreadButtonColors {
    COLORREF face = 0xFFFFFF;
    COLORREF border = 0xB2B2B2;
    COLORREF shadow = 0x808080;
    COLORREF highlight = 0xFFFFFF;
    COLORREF text = 0x000000;
};

// The colour argument that leaves a colour as it is.
inline constexpr COLORREF kSpreadColorIgnore = 0xFFFFFFFFu;

// --- shape -------------------------------------------------------------------
void SSSetMaxRows(CSpreadGrid* grid, int rows);
[[nodiscard]] int SSGetMaxRows(const CSpreadGrid* grid);
// Makes the grid hold the row while a list fills it row by row: past its
// rows they grow by half again (at least to the row), so the grid is laid
// out a few times, not once a row. The rows it has after.
int SSEnsureRow(CSpreadGrid* grid, int row);
void SSSetMaxCols(CSpreadGrid* grid, int cols);
[[nodiscard]] int SSGetMaxCols(const CSpreadGrid* grid);
// Inserts an empty row before `row`, or deletes it; the row count follows.
void SSInsRow(CSpreadGrid* grid, int row);
void SSDelRow(CSpreadGrid* grid, int row);
// Row -1 sets the height of every data row.
void SSSetRowHeightInPixels(CSpreadGrid* grid, int row, int px);
[[nodiscard]] int SSGetRowHeightInPixels(const CSpreadGrid* grid, int row);
// Width 0 hides the column.
void SSSetColWidthInPixels(CSpreadGrid* grid, int col, int px);
[[nodiscard]] int SSGetColWidthInPixels(const CSpreadGrid* grid, int col);
// 0 hides the column header; 2 gives two header rows (address the second
// with SpreadArg::kHeader + 1).
void SSSetColHeaderRows(CSpreadGrid* grid, int rows);
inline constexpr int kUserResizeCol = 1;
inline constexpr int kUserResizeRow = 2;
void SSSetUserResize(CSpreadGrid* grid, int flags);
void SSSetRowMerge(CSpreadGrid* grid, int row, int mode);
void SSSetColMerge(CSpreadGrid* grid, int col, int mode);
void SSAddCellSpan(CSpreadGrid* grid, int col, int row, int numCols, int numRows);
void SSRemoveCellSpan(CSpreadGrid* grid, int col, int row);
// Drops every span and merge.
void SSResetCellSpans(CSpreadGrid* grid);
void SSSetUserColAction(CSpreadGrid* grid, int action);
void SSSetColUserSortIndicator(CSpreadGrid* grid, int col, int indicator);

// --- cell types ----------------------------------------------------------------
void SSSetTypeStaticText(CSpreadGrid* grid, SpreadCellType* type, int style);
void SSSetTypeEdit(CSpreadGrid* grid, SpreadCellType* type, int style, int maxLength);
void SSSetTypeNumberEx(CSpreadGrid* grid, SpreadCellType* type, int style, int decimals, double min, double max,
                       QChar decimalChar = u'.', QChar separatorChar = u',', bool showSeparator = true);
// An empty currencySign shows none.
void SSSetTypeCurrencyEx(CSpreadGrid* grid, SpreadCellType* type, int style, int decimals, double min, double max,
                         QChar decimalChar = u'.', QChar separatorChar = u',', bool showSeparator = true,
                         const QString& currencySign = QString());
void SSSetTypePercentEx(CSpreadGrid* grid, SpreadCellType* type, int style, int decimals, double min, double max,
                        QChar decimalChar = u'.');
void SSSetTypeCheckBox(CSpreadGrid* grid, SpreadCellType* type, int style, const QString& text = QString());
void SSSetTypeButton(CSpreadGrid* grid, SpreadCellType* type, int style, const QString& caption,
                     const SpreadButtonColors& colors = SpreadButtonColors());
void SSSetCellType(CSpreadGrid* grid, int col, int row, const SpreadCellType* type);

// --- data ------------------------------------------------------------------------
void SSSetText(CSpreadGrid* grid, int col, int row, const QString& text);
[[nodiscard]] QString SSGetText(const CSpreadGrid* grid, int col, int row);
void SSSetFloat(CSpreadGrid* grid, int col, int row, double value);
// False for an empty or non-numeric cell (value then 0).
bool SSGetFloat(const CSpreadGrid* grid, int col, int row, double* value);
void SSSetCellTag(CSpreadGrid* grid, int col, int row, const QString& tag);
[[nodiscard]] QString SSGetCellTag(const CSpreadGrid* grid, int col, int row);
// Empties the texts of the block (col2/row2 -1: to the last); types and
// colours stay.
void SSClearDataRange(CSpreadGrid* grid, int col, int row, int col2, int row2);
void SSCopyRange(CSpreadGrid* grid, int col, int row, int col2, int row2, int destCol, int destRow);
void SSMoveRange(CSpreadGrid* grid, int col, int row, int col2, int row2, int destCol, int destRow);

// --- look --------------------------------------------------------------------------
void SSSetColor(CSpreadGrid* grid, int col, int row, COLORREF back, COLORREF fore);
void SSSetColorRange(CSpreadGrid* grid, int col, int row, int col2, int row2, COLORREF back, COLORREF fore);
// The colours a cell shows (the grid's own where none was set).
void SSGetColor(const CSpreadGrid* grid, int col, int row, COLORREF* back, COLORREF* fore);
// kinds: SpreadArg::kBorderLeft | kBorderRight | kBorderTop | kBorderBottom.
void SSSetBorder(CSpreadGrid* grid, int col, int row, int kinds, int style, COLORREF color);
void SSSetFont(CSpreadGrid* grid, int col, int row, const QFont& font);
void SSSetCursor(CSpreadGrid* grid, int kind, const QCursor& cursor);
void SSSetSelColor(CSpreadGrid* grid, COLORREF back, COLORREF fore);
// Header colours: background, text, the header lines and their light side.
void SSSetShadowColor(CSpreadGrid* grid, COLORREF back, COLORREF text, COLORREF dark, COLORREF light);
// The area beyond the last row and column.
void SSSetGrayAreaColor(CSpreadGrid* grid, COLORREF back, COLORREF fore);
void SSSetGridColor(CSpreadGrid* grid, COLORREF color);
void SSSetBackColorStyle(CSpreadGrid* grid, int style);
void SSSetScrollBarColor(CSpreadGrid* grid, COLORREF back, COLORREF handle);
void SSSetTextTip(CSpreadGrid* grid, int status, int delayMs, COLORREF back, COLORREF fore);
void SSSetBool(CSpreadGrid* grid, int index, bool value);
[[nodiscard]] bool SSGetBool(const CSpreadGrid* grid, int index);
void SSSetRedraw(CSpreadGrid* grid, bool on);

// --- position ------------------------------------------------------------------------
void SSGetActiveCell(const CSpreadGrid* grid, int* col, int* row);
void SSSetActiveCell(CSpreadGrid* grid, int col, int row);
// The first and the last visible data cell.
void SSGetTopLeftCell(const CSpreadGrid* grid, int* col, int* row);
void SSGetBottomRightCell(const CSpreadGrid* grid, int* col, int* row);
// The cell's rectangle in the grid's own pixels; false when not in view.
bool SSGetCellRect(const CSpreadGrid* grid, int col, int row, QRect* rect);
// The cell under a point of the grid; false outside the cells.
bool SSGetCellFromPixel(const CSpreadGrid* grid, QPoint pos, int* col, int* row);
// Selects text of the cell being edited (opening its editor); length -1
// selects to the end.
void SSSetEditSel(CSpreadGrid* grid, int start, int length);
// false ends editing, keeping what was typed.
void SSSetEditMode(CSpreadGrid* grid, bool editing);
[[nodiscard]] bool SSGetEditMode(const CSpreadGrid* grid);

// --- export ----------------------------------------------------------------------------
// The grid's own export: the shown columns and rows, headers first, into an
// .xlsx file. False when the file could not be written.
bool SSExportToExcel(const CSpreadGrid* grid, const QString& path);
