/*
 * Gives the two kinds of grid one common look, sets their column widths from shares and reads
 * their cell texts without trailing blanks. Both share routines walk the columns from left to
 * right, raise a shown column to what HeaderTextWidth asks for, and set the filler column last
 * from what is left. The header texts, their fonts and the frozen rows therefore have to be in the
 * model before the widths are set.
 */
#include "GridHelpers.h"

#include "CSpreadGrid.h"
#include "C_Grid.h"
#include "GridModel.h"
#include "GridView.h"
#include "SpreadApi.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

// The standard look's colours.
constexpr COLORREF kWhite = 0xFFFFFF;
// A COLORREF keeps blue in its high byte: 0x643728 is red 40, green 55, blue 100, the same colour
// as ListRowLook::kText.
constexpr COLORREF kText = 0x643728;
constexpr COLORREF kSelBack = 0xFFEBE1;
constexpr COLORREF kHeaderBack = 0xF0F0F0;
constexpr COLORREF kLine = 0xB2B2B2;
constexpr COLORREF kScroll = 0xFFF0E6;
constexpr COLORREF kTipBack = 0xFFFDFA;
constexpr COLORREF kTipText = 0xA50000;

// A cell's text keeps 3 pixels free on the left and 4 on the right.
constexpr int kCellTextMargins = 7;

}  // namespace

// Takes the model's frozen rows as the header and measures what they display, not what they store,
// so button captions and formatted numbers count too.
int HeaderTextWidth(const GridModel& model, const QFont& viewFont, int col)
{
    int widest = 0;
    for (int r = 0; r < std::min(model.frozenRows(), model.rowCount()); ++r) {
        // A hidden row shows nothing and a wrapping cell can break its title, so neither may widen
        // the column.
        if (model.rowHeight(r) <= 0 || model.cellType(r, col).wordWrap())
            continue;
        const GridSpan span = model.spanAt(r, col);
        if (span.cols > 1)
            continue;  // a title over several columns has their room
        const QString text = model.displayText(r, col);
        if (text.trimmed().isEmpty())
            continue;
        // A cell's own font goes before the view's, since a bold or larger title needs more room.
        const QFontMetrics fm(model.font(r, col).value_or(viewFont));
        // A title with line breaks needs only the room of its longest line, so each line is
        // measured alone.
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, fm.horizontalAdvance(line) + kCellTextMargins);
    }
    return widest;
}

namespace {

// Blanks at the front stay, unlike with QString::trimmed; a text of blanks alone becomes empty.
QString TrimRight(QString text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1].isSpace())
        --n;
    text.truncate(n);
    return text;
}

// The shares array must hold count entries. With usable 800 and shares 0.25, -1, 0.5, columns 0
// and 2 get 200 and 400 and column 1 the remaining 200, or less if a header text widened one of
// the others.
void ShareWidths(CSpreadGrid* grid, int usable, int count, const double* shares)
{
    if (!grid || !shares)
        return;
    int sum = 0;
    int filler = -1;
    for (int i = 0; i < count; ++i) {
        const double s = shares[i];
        if (s < 0) {
            // With several negative shares the last one is the filler; the earlier ones keep the
            // width they had.
            filler = i;
            continue;
        }
        // Cut, not rounded, so that rounding alone cannot push the columns past the usable width:
        // 0.333 of 500 gives 166, and the lost half pixel falls to the filler.
        int w = int(std::trunc(s * usable));
        // A shown column keeps its title whole; the filler gives the room.
        if (w > 0)
            w = std::max(w, HeaderTextWidth(grid->model(), grid->view().font(), i));
        SSSetColWidthInPixels(grid, i, w);
        sum += w;
    }
    if (filler > 0)
        SSSetColWidthInPixels(grid, filler, std::max(0, usable - sum));
}

}  // namespace

void InitGrid(CSpreadGrid* grid, bool rowMode, bool boldTotals, const QFont* font)
{
    if (!grid)
        return;
    if (font)
        grid->view().setFont(*font);
    SSSetCursor(grid, SpreadArg::kCursorDefault, QCursor(Qt::ArrowCursor));
    SSSetCursor(grid, SpreadArg::kCursorButton, QCursor(Qt::PointingHandCursor));
    SSSetBool(grid, SpreadArg::kBoolRowMode, rowMode);
    // In row mode the selection colours are left as the grid has them.
    if (!rowMode)
        SSSetSelColor(grid, kSelBack, kText);
    SSSetColor(grid, SpreadArg::kAll, SpreadArg::kAll, kWhite, kText);
    SSSetGrayAreaColor(grid, kWhite, kWhite);
    SSSetBackColorStyle(grid, 1);
    SSSetShadowColor(grid, kHeaderBack, kText, kLine, kHeaderBack);
    SSSetScrollBarColor(grid, kScroll, kScroll);
    SSSetTextTip(grid, 1, 30, kTipBack, kTipText);
    if (boldTotals) {
        QFont bold(QStringLiteral("宋体"));
        bold.setPixelSize(12);
        bold.setWeight(QFont::DemiBold);
        SSSetFont(grid, SpreadArg::kAll, 1, bold);
        SSSetColor(grid, SpreadArg::kAll, 1, kHeaderBack, kTipText);
    }
}

void InitGridStyle(C_Grid* grid, bool skin)
{
    Q_UNUSED(skin);  // the skin library's per-window call has no equivalent
    if (!grid)
        return;
    // The null check comes before this, so no path leaves the redraw switched off.
    grid->SetRedraw(false);
    grid->SetDefaultRowHeight(25);
    if (grid->GetRows() > 0)
        grid->SetRowHeight(0, 26);
    grid->SetFixedBackColor(kHeaderBack);
    grid->SetFixedSelBackColor(kSelBack);
    grid->SetTextColor(kText);
    grid->SetBorderColor(kLine);
    grid->SetBackColor(kWhite);
    grid->SetGridLineColor(kLine);
    grid->model().setHeaderColors(kHeaderBack, kText);
    grid->SetRedraw(true);
    grid->Refresh();
}

void SetGridColWidths(CSpreadGrid* grid, int width, int count, const double* shares)
{
    ShareWidths(grid, width - 16, count, shares);
}

void SetGridColWidthsEx(CSpreadGrid* grid, int width, int count, const double* shares, int extra)
{
    ShareWidths(grid, width - extra, count, shares);
}

void CopyGridColWidths(CSpreadGrid* to, const CSpreadGrid* from, int count)
{
    if (!to || !from)
        return;
    for (int i = 0; i < count; ++i)
        SSSetColWidthInPixels(to, i, SSGetColWidthInPixels(from, i));
}

// The shares are taken of the full width here; the room for frame and scroll bar comes out of the
// filler alone.
void SetCGridColWidths(C_Grid* grid, int width, int count, const double* shares)
{
    if (!grid || !shares)
        return;
    int sum = 0;
    int filler = -1;
    for (int i = 0; i < count; ++i) {
        if (shares[i] < 0) {
            filler = i;
            continue;
        }
        // Hundredths rounded, not cut: 0.29 is 29 per cent of the width.
        int w = int(std::lround(shares[i] * 100.0)) * width / 100;
        // A shown column keeps its title whole; the filler gives the room.
        if (w > 0)
            w = std::max(w, HeaderTextWidth(grid->model(), grid->view().font(), i));
        grid->Column(i).SetWidth(w);
        sum += w;
    }
    // Without a filler the widths stand as set, whether or not they fill the grid.
    if (filler < 0)
        return;
    const int rows = grid->GetRows();
    // Row 0 counts with its own height and the others are all taken to be as tall as row 1: 11
    // rows of 25 under a header of 26 make 10 * 25 + 26 = 276 pixels.
    const int content = rows > 0 ? (rows - 1) * grid->GetRowHeight(1) + grid->GetRowHeight(0) : 0;
    const bool scrollBar = grid->height() < content;
    // With a width of 600 and 400 already given away, the filler gets 181 pixels beside a scroll
    // bar and 198 without one.
    grid->Column(filler).SetWidth(std::max(80, width - sum - (scrollBar ? 19 : 2)));
}

void SetGridHeaderFont(CSpreadGrid* grid, int row, unsigned back, unsigned fore)
{
    SSSetColor(grid, SpreadArg::kAll, row, back, fore);
}

void SetGridFont(CSpreadGrid* grid, int col, int row, unsigned back, unsigned fore)
{
    SSSetColor(grid, col, row, back, fore);
}

QString GetGridCellText(const CSpreadGrid* grid, int col, int row)
{
    return TrimRight(SSGetText(grid, col, row));
}

QString GetGridCellTag(const CSpreadGrid* grid, int col, int row)
{
    return TrimRight(SSGetCellTag(grid, col, row));
}

// Takes the row before the column, while the two reads above take the column first.
QString GetCGridCellText(C_Grid* grid, int row, int col)
{
    return grid ? TrimRight(grid->Cell(row, col).Text()) : QString();
}

SpreadButtonColors FlatButtonColors(COLORREF text)
{
    SpreadButtonColors c;
    c.face = 0xFFFFFF;
    c.highlight = 0xFFFFFF;
    c.shadow = 0xFFFFFF;
    c.text = text;
    return c;
}
