// Spread function interface: colours, borders, fonts, cursors, properties.
#include "SpreadApi.h"

namespace {

// Changes one field of the grid's look.
template <typename F>
void EditLook(CSpreadGrid* grid, F change)
{
    if (!grid)
        return;
    // Works on a copy and hands it back through setLook, so the view receives a change of several
    // fields in one call and the fields not touched keep their values.
    GridLook look = grid->view().look();
    change(look);
    grid->view().setLook(look);
}

}  // namespace

void SSSetColor(CSpreadGrid* grid, int col, int row, COLORREF back, COLORREF fore)
{
    // A single cell is a block whose corners are the same, so -1 and kSpreadColorIgnore work here
    // as they do for a range.
    SSSetColorRange(grid, col, row, col, row, back, fore);
}

void SSSetColorRange(CSpreadGrid* grid, int col, int row, int col2, int row2, COLORREF back, COLORREF fore)
{
    if (!grid)
        return;
    const GridArea a = grid->area(col, row, col2, row2);
    // Each colour is tested by itself: back kSpreadColorIgnore with fore 0x0000FF changes the text
    // to red and leaves the background. The marker cannot clash with a real RGB colour, which uses
    // the low 24 bits only.
    if (back != kSpreadColorIgnore)
        grid->model().setBackColor(a, back);
    if (fore != kSpreadColorIgnore)
        grid->model().setForeColor(a, fore);
}

void SSGetColor(const CSpreadGrid* grid, int col, int row, COLORREF* back, COLORREF* fore)
{
    // With a null grid both outputs stay as they were, so the caller should give them a value
    // beforehand.
    if (!grid)
        return;
    const GridModel& m = grid->model();
    const GridLook& look = grid->view().look();
    const int r = grid->modelRow(row);
    // The row is tested first, so isHeaderCell is not asked about a negative row; such a row
    // counts as a data row in the fallbacks below.
    const bool header = r >= 0 && m.isHeaderCell(r, col);
    // A colour set in the model wins; the look supplies one only where the model has none, and
    // header cells fall back on other colours than data cells.
    if (back)
        *back = m.backColor(r, col).value_or(header ? look.headerBack : look.cellBack);
    if (fore)
        *fore = m.foreColor(r, col).value_or(header ? look.headerText : look.cellText);
}

void SSSetBorder(CSpreadGrid* grid, int col, int row, int kinds, int style, COLORREF color)
{
    // The style is stored in one byte. Clamping turns 300 into 255 and -1 into 0, where a bare
    // cast would wrap 256 round to 0.
    if (grid)
        grid->model().setBorder(grid->area(col, row), kinds, GridBorderSide{std::uint8_t(std::clamp(style, 0, 255)), color});
}

void SSSetFont(CSpreadGrid* grid, int col, int row, const QFont& font)
{
    if (grid)
        grid->model().setFont(grid->area(col, row), font);
}

void SSSetCursor(CSpreadGrid* grid, int kind, const QCursor& cursor)
{
    // A kind other than these two leaves both cursors as they are.
    EditLook(grid, [&](GridLook& l) {
        if (kind == SpreadArg::kCursorButton)
            l.buttonCursor = cursor;
        else if (kind == SpreadArg::kCursorDefault)
            l.cellCursor = cursor;
    });
}

void SSSetSelColor(CSpreadGrid* grid, COLORREF back, COLORREF fore)
{
    EditLook(grid, [&](GridLook& l) {
        l.selBack = back;
        l.selText = fore;
    });
}

void SSSetShadowColor(CSpreadGrid* grid, COLORREF back, COLORREF text, COLORREF dark, COLORREF light)
{
    Q_UNUSED(light);
    if (!grid)
        return;
    // The header colours go to the model as well as the look. SSGetColor asks the model first and
    // the look second, so changing only one of them could make the reported colour differ from the
    // one set here.
    grid->model().setHeaderColors(back, text);
    EditLook(grid, [&](GridLook& l) {
        l.headerBack = back;
        l.headerText = text;
        l.headerLine = dark;
    });
}

void SSSetGrayAreaColor(CSpreadGrid* grid, COLORREF back, COLORREF fore)
{
    Q_UNUSED(fore);
    EditLook(grid, [&](GridLook& l) { l.grayArea = back; });
}

void SSSetGridColor(CSpreadGrid* grid, COLORREF color)
{
    EditLook(grid, [&](GridLook& l) { l.gridLine = color; });
}

void SSSetBackColorStyle(CSpreadGrid* grid, int style)
{
    // Backgrounds are always painted under the grid lines.
    Q_UNUSED(grid);
    Q_UNUSED(style);
}

void SSSetScrollBarColor(CSpreadGrid* grid, COLORREF back, COLORREF handle)
{
    EditLook(grid, [&](GridLook& l) {
        // Equal colours give a handle 15 percent darker than the bar: on white, each channel drops
        // from 255 to about 222.
        l.scrollBack = back;
        // The same colour twice still needs a handle that can be seen.
        l.scrollHandle = handle == back ? SkinColor::FromQColor(SkinColor::ToQColor(back).darker(115)) : handle;
    });
}

void SSSetTextTip(CSpreadGrid* grid, int status, int delayMs, COLORREF back, COLORREF fore)
{
    EditLook(grid, [&](GridLook& l) {
        l.textTips = status != 0;
        l.textTipDelayMs = delayMs;
        l.tipBack = back;
        l.tipText = fore;
    });
}

void SSSetBool(CSpreadGrid* grid, int index, bool value)
{
    // The index comes from the caller and the array has a fixed size, so an index outside it is
    // dropped here and reads as false in SSGetBool.
    if (!grid || index < 0 || index >= int(std::size(grid->boolProperty)))
        return;
    grid->boolProperty[index] = value;
    // Row mode is held twice: boolProperty answers SSGetBool, and the view gets its copy through
    // the look. Writing the array directly would leave the look behind.
    if (index == SpreadArg::kBoolRowMode)
        EditLook(grid, [&](GridLook& l) { l.rowMode = value; });
}

bool SSGetBool(const CSpreadGrid* grid, int index)
{
    if (!grid || index < 0 || index >= int(std::size(grid->boolProperty)))
        return false;
    return grid->boolProperty[index];
}

void SSSetRedraw(CSpreadGrid* grid, bool on)
{
    // Nothing here turns drawing back on, so a caller that passes false must also pass true on
    // each way out.
    if (grid)
        grid->view().setRedraw(on);
}
