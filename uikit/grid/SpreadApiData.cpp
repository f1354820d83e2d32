// Spread function interface: cell types, texts, numbers, blocks.
#include "SpreadApi.h"

#include "GridNumber.h"

namespace {

// Fills cell type records and moves texts, numbers, tags and blocks of cells between callers and
// the grid's model. A record is built first by one of the SSSetType functions and reaches cells
// only through SSSetCellType. Functions for a single cell's data turn the control's row into a
// model row with modelRow and give up when it is negative; types and blocks resolve their range
// through area instead. Callers name the column before the row, while the model takes the row
// first, so the two swap places in the calls below.
void StartType(SpreadCellType* type, CellKind kind, int style)
{
    *type = SpreadCellType{};
    // These come after the reset to defaults, so a record used again for another kind keeps
    // nothing from before, such as a caption or a currency sign.
    type->kind = kind;
    type->style = style;
}

// Shared by number, currency and percent types. It resets the record through StartType, so fields
// special to one kind must be set after it returns.
void NumberType(SpreadCellType* type, CellKind kind, int style, int decimals, double min, double max,
                QChar decimalChar, QChar separatorChar, bool showSeparator)
{
    StartType(type, kind, style);
    // Limits the decimals to 0 to 15: -2 becomes 0 and 20 becomes 15.
    type->decimals = std::clamp(decimals, 0, 15);
    // Limits given in the wrong order are put right: min 100 and max 0 are stored as 0 and 100.
    type->minValue = std::min(min, max);
    type->maxValue = std::max(min, max);
    // A null QChar would leave numbers without a usable decimal mark, so the default stands in for
    // it; the separator below is treated alike.
    type->decimalChar = decimalChar.isNull() ? QChar(u'.') : decimalChar;
    type->separatorChar = separatorChar.isNull() ? QChar(u',') : separatorChar;
    type->separator = showSeparator;
}

}  // namespace

void SSSetTypeStaticText(CSpreadGrid* grid, SpreadCellType* type, int style)
{
    if (grid && type)
        StartType(type, CellKind::Static, style);
}

void SSSetTypeEdit(CSpreadGrid* grid, SpreadCellType* type, int style, int maxLength)
{
    if (!grid || !type)
        return;
    StartType(type, CellKind::Edit, style);
    // A negative length is stored as 0.
    type->maxLength = std::max(0, maxLength);
}

void SSSetTypeNumberEx(CSpreadGrid* grid, SpreadCellType* type, int style, int decimals, double min, double max,
                       QChar decimalChar, QChar separatorChar, bool showSeparator)
{
    if (grid && type)
        NumberType(type, CellKind::Number, style, decimals, min, max, decimalChar, separatorChar, showSeparator);
}

void SSSetTypeCurrencyEx(CSpreadGrid* grid, SpreadCellType* type, int style, int decimals, double min, double max,
                         QChar decimalChar, QChar separatorChar, bool showSeparator, const QString& currencySign)
{
    if (!grid || !type)
        return;
    NumberType(type, CellKind::Currency, style, decimals, min, max, decimalChar, separatorChar, showSeparator);
    // Must follow NumberType, whose reset would wipe the sign.
    type->currencySign = currencySign;
}

void SSSetTypePercentEx(CSpreadGrid* grid, SpreadCellType* type, int style, int decimals, double min, double max,
                        QChar decimalChar)
{
    // Percent cells show no thousands separator; the comma is passed only because NumberType needs
    // a character.
    if (grid && type)
        NumberType(type, CellKind::Percent, style, decimals, min, max, decimalChar, u',', false);
}

void SSSetTypeCheckBox(CSpreadGrid* grid, SpreadCellType* type, int style, const QString& text)
{
    if (!grid || !type)
        return;
    StartType(type, CellKind::CheckBox, style);
    type->caption = text;
}

void SSSetTypeButton(CSpreadGrid* grid, SpreadCellType* type, int style, const QString& caption,
                     const SpreadButtonColors& colors)
{
    if (!grid || !type)
        return;
    StartType(type, CellKind::Button, style);
    type->caption = caption;
    type->buttonFace = colors.face;
    type->buttonBorder = colors.border;
    type->buttonText = colors.text;
    // A border in the face colour makes the button flat. The default colours, face 0xFFFFFF and
    // border 0xB2B2B2, give one that is not flat.
    type->flatButton = colors.border == colors.face;
}

void SSSetCellType(CSpreadGrid* grid, int col, int row, const SpreadCellType* type)
{
    if (grid && type)
        grid->model().setCellType(grid->area(col, row), *type);
}

void SSSetText(CSpreadGrid* grid, int col, int row, const QString& text)
{
    if (!grid)
        return;
    const int r = grid->modelRow(row);
    if (r >= 0)
        grid->model().setText(r, col, text);
}

QString SSGetText(const CSpreadGrid* grid, int col, int row)
{
    if (!grid)
        return {};
    const int r = grid->modelRow(row);
    return r >= 0 ? grid->model().text(r, col) : QString();
}

void SSSetFloat(CSpreadGrid* grid, int col, int row, double value)
{
    if (!grid)
        return;
    const int r = grid->modelRow(row);
    if (r >= 0)
        grid->model().setValue(r, col, value);
}

bool SSGetFloat(const CSpreadGrid* grid, int col, int row, double* value)
{
    // Cleared before the first return, so the caller reads 0 after each failure, a null grid
    // included.
    if (value)
        *value = 0.0;
    if (!grid)
        return false;
    const int r = grid->modelRow(row);
    // The column is checked here too, since modelRow vouches only for the row.
    if (r < 0 || !grid->model().isValidCell(r, col))
        return false;
    // The number is read back from the cell's text by the rules of that cell's own type, so
    // changing the type can change how the same text is read.
    const auto v = GridNumber::Parse(grid->model().text(r, col), grid->model().cellType(r, col));
    // value may be null when the caller only wants to know whether the cell holds a number.
    if (v && value)
        *value = *v;
    return v.has_value();
}

void SSSetCellTag(CSpreadGrid* grid, int col, int row, const QString& tag)
{
    if (!grid)
        return;
    const int r = grid->modelRow(row);
    if (r >= 0)
        grid->model().setTag(r, col, tag);
}

QString SSGetCellTag(const CSpreadGrid* grid, int col, int row)
{
    if (!grid)
        return {};
    const int r = grid->modelRow(row);
    return r >= 0 ? grid->model().tag(r, col) : QString();
}

void SSClearDataRange(CSpreadGrid* grid, int col, int row, int col2, int row2)
{
    if (grid)
        grid->model().clearTexts(grid->area(col, row, col2, row2));
}

void SSCopyRange(CSpreadGrid* grid, int col, int row, int col2, int row2, int destCol, int destRow)
{
    if (!grid)
        return;
    // The target is one cell, not a range, so destRow must resolve to a model row; otherwise
    // nothing is copied.
    const int dest = grid->modelRow(destRow);
    if (dest >= 0)
        grid->model().copyBlock(grid->area(col, row, col2, row2), dest, destCol);
}

void SSMoveRange(CSpreadGrid* grid, int col, int row, int col2, int row2, int destCol, int destRow)
{
    if (!grid)
        return;
    const int dest = grid->modelRow(destRow);
    if (dest >= 0)
        grid->model().moveBlock(grid->area(col, row, col2, row2), dest, destCol);
}
