/*
 * Builds and drives the common parts of the debt pages: skinned buttons, money grid, drawn scroll
 * bar, printing, keys and focus. The functions are free and keep no state of their own; pages pass
 * in their widgets and keep what comes back. MakeScrollBar has to run before PlaceScrollBar, which
 * is given its three buttons at each layout. Printing goes from RunPrint, which filters out errors
 * and empty results, to RunTemplate. TakePageKey and ListOnFocus are called from a page's event
 * filter, and their true result means the event was dealt with.
 */
#include "DebtPageParts.h"

#include <CBalloonTip.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinDateEdit.h>
#include <CSpreadGrid.h>
#include <GridHelpers.h>
#include <SkinColor.h>
#include <SkinDraw.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>

#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QPainter>

namespace {

constexpr int kArrowHeight = 18;
constexpr int kBarWidth = 15;

// Joins the stem to each file name, so the four names must come in the order normal, on, press,
// disable.
void Four(CSkinBtn* b, const QString& stem, const QString& normal, const QString& on, const QString& press,
          const QString& disable)
{
    b->SetBitmaps(stem + normal, stem + on, stem + press, stem + disable);
}

void One(CSkinBtn* b, const QString& picture) { b->SetBitmaps(picture, picture, picture, picture); }

}  // namespace

// Each case only picks file names. The switch has no default, so a new Skin value needs its own
// case here to get pictures.
CSkinBtn* DebtPageParts::MakeButton(QWidget* parent, const QString& text, Skin skin)
{
    auto* b = new CSkinBtn(text, parent);
    b->setFocusPolicy(Qt::StrongFocus);
    const QString skin2 = QStringLiteral("\\Skin2\\");
    const QString btn = QStringLiteral("\\Skin2\\btn\\");
    switch (skin) {
    case Skin::Plain:
        Four(b, btn, QStringLiteral("btn_normal.bmp"), QStringLiteral("btn_on.bmp"), QStringLiteral("btn_press.bmp"),
             QStringLiteral("btn_disable.bmp"));
        break;
    case Skin::Statistics:
        // The disabled state reuses the normal picture, so a disabled statistics button looks like
        // an enabled one.
        Four(b, skin2, QStringLiteral("btn_statics_normal.bmp"), QStringLiteral("btn_statics_on.bmp"),
             QStringLiteral("btn_statics_press.bmp"), QStringLiteral("btn_statics_normal.bmp"));
        break;
    case Skin::PrintLeft:
    case Skin::PrintRight: {
        const QString half = skin == Skin::PrintLeft ? QStringLiteral("l") : QStringLiteral("r");
        // The file name is spelt "nomal" here, unlike the other skins; changing the spelling would
        // ask for a different picture.
        Four(b, btn, QStringLiteral("btn_print%1_nomal.bmp").arg(half), QStringLiteral("btn_print%1_on.bmp").arg(half),
             QStringLiteral("btn_print%1_press.bmp").arg(half), QStringLiteral("btn_print%1_disable.bmp").arg(half));
        break;
    }
    case Skin::DropArrow:
        Four(b, skin2, QStringLiteral("droparrow_normal.bmp"), QStringLiteral("droparrow_on.bmp"),
             QStringLiteral("droparrow_press.bmp"), QStringLiteral("droparrow_disable.bmp"));
        break;
    case Skin::ChartMode:
    case Skin::GridMode: {
        // Both modes share one folder: GridMode takes \Skin2\chartmode\gridmode_normal.bmp, for
        // example.
        const QString mode = skin == Skin::ChartMode ? QStringLiteral("chartmode") : QStringLiteral("gridmode");
        Four(b, skin2 + QStringLiteral("chartmode\\"), mode + QStringLiteral("_normal.bmp"),
             mode + QStringLiteral("_on.bmp"), mode + QStringLiteral("_press.bmp"), mode + QStringLiteral("_disable.bmp"));
        break;
    }
    }
    return b;
}

CSkinBtn* DebtPageParts::MakeTitle(QWidget* parent, const QString& text)
{
    auto* t = new CSkinBtn(text, parent);
    t->setFocusPolicy(Qt::NoFocus);
    t->SetFontStyle(800, false);
    t->SetTextColors(SkinColor::Rgb(43, 73, 104), SkinColor::Rgb(43, 73, 104));
    t->SetAlignLeft(true);
    return t;
}

// The three pointers are outputs: whatever they held before is overwritten, so call this once per
// page.
void DebtPageParts::MakeScrollBar(QWidget* parent, CSkinBtn*& up, CSkinBtn*& bar, CSkinBtn*& down)
{
    up = new CSkinBtn(QString(), parent);
    bar = new CSkinBtn(QString(), parent);
    down = new CSkinBtn(QString(), parent);
    One(up, QStringLiteral("\\Skin2\\verbar\\verbar_up.bmp"));
    One(bar, QStringLiteral("\\Skin2\\verbar\\verbar.bmp"));
    One(down, QStringLiteral("\\Skin2\\verbar\\verbar_down.bmp"));
    for (CSkinBtn* b : {up, bar, down})
        b->setFocusPolicy(Qt::NoFocus);
}

void DebtPageParts::PlaceScrollBar(CSkinBtn* up, CSkinBtn* bar, CSkinBtn* down, int width, int top, int bottom,
                                   bool shown)
{
    up->setGeometry(width - kBarWidth, top, kBarWidth, kArrowHeight);
    // The bar fills what the two arrows leave: top 80 and bottom 500 give 420 - 36 = 384 pixels
    // from y 98. Under 36 pixels of room the height stays at 0 instead of going negative.
    bar->setGeometry(width - kBarWidth, top + kArrowHeight, kBarWidth, qMax(0, bottom - top - 2 * kArrowHeight));
    down->setGeometry(width - kBarWidth, bottom - kArrowHeight, kBarWidth, kArrowHeight);
    for (CSkinBtn* b : {up, bar, down}) {
        b->setVisible(shown);
        // The buttons are siblings of the page's other controls, so they are raised to avoid being
        // covered by them.
        if (shown)
            b->raise();
    }
}

QDateEdit* DebtPageParts::MakePicker(QWidget* parent, const QFont& font)
{
    auto* p = new CSkinDateEdit(parent);
    p->setFont(font);
    return p;
}

// One cell type serves all columns from firstCol to lastCol, both included; if firstCol is the
// larger, nothing is set.
void DebtPageParts::SetMoneyCells(CSpreadGrid* grid, int firstCol, int lastCol, int decimals)
{
    SpreadCellType t;
    SSSetTypeCurrencyEx(grid, &t, 0, decimals, -999999999999.0, 999999999999.0, u'.', u',', true, QString(QChar(0xFFE5)));
    for (int c = firstCol; c <= lastCol; ++c)
        SSSetCellType(grid, c, SpreadArg::kAll, &t);
}

void DebtPageParts::NumberRows(CSpreadGrid* grid, int lastRow)
{
    // Row 1 is the total row and gets no number, so row 2 shows 1 and row 5 shows 4. A lastRow
    // below 2 writes nothing.
    for (int r = 2; r <= lastRow; ++r)
        SSSetText(grid, 0, r, QString::number(r - 1));
}

void DebtPageParts::MarkRow(CSpreadGrid* grid, int row, int lastCol)
{
    // All rows are reset before the one is coloured, so the previously marked row need not be
    // known. In the reverse order the reset would wipe out the highlight.
    SSSetColorRange(grid, 1, 1, lastCol, SSGetMaxRows(grid), ListRowLook::kBack, ListRowLook::kText);
    SSSetColorRange(grid, 1, row, lastCol, row, ListRowLook::kActiveBack, ListRowLook::kText);
}

void DebtPageParts::ShowCellTip(CBalloonTip* tip, CSpreadGrid* grid, const QString& text, int col, int row)
{
    QRect cell;
    // The tip points at a single pixel inside the cell, in the coordinates of the grid's view:
    // left 100 and bottom 200 give the point 120, 190.
    if (SSGetCellRect(grid, col, row, &cell))
        tip->ShowAtRect(&grid->view(), QRect(cell.left() + 20, cell.bottom() - 10, 1, 1), text);
    else
        tip->ShowAtWidget(grid, text);
}

int DebtPageParts::VisibleRows(int pageHeight, bool smallScreen, int gridRows)
{
    // The 80 and 23 equal kGridTop and kRowHeight of CRecReportDlg, so a change there must be
    // repeated here. A height of 600 gives 458 / 23 = 19, plus 1, so 20 rows.
    int rows = (pageHeight - 10 - 80 - 52) / 23 + 1;
    if (smallScreen)
        rows = qMax(rows - 2, 15);
    else
        rows = qMax(rows, 16);
    // With more grid rows than fit, one extra is counted: 20 becomes 21 for a grid of 50. At 16 or
    // fewer nothing is added, and the result can exceed gridRows.
    if (rows < gridRows && rows > 16)
        ++rows;
    return rows;
}

int DebtPageParts::StepRow(const CSpreadGrid* grid, int step)
{
    int col = 1, row = 1;
    SSGetActiveCell(grid, &col, &row);
    return StepRow(row, step, SSGetMaxRows(grid));
}

// Passing an end lands on the opposite end and does not carry the remainder: row 9 of 10 with step
// 3 gives 1, not 2.
int DebtPageParts::StepRow(int row, int step, int lastRow)
{
    row += step;
    if (row > lastRow)
        return 1;
    if (row < 1)
        return lastRow;
    return row;
}

int DebtPageParts::ActiveCol(const CSpreadGrid* grid)
{
    int col = 1, row = 1;
    SSGetActiveCell(grid, &col, &row);
    return col;
}

int DebtPageParts::StepActiveRow(CSpreadGrid* grid, int step, int minCol)
{
    const int row = StepRow(grid, step);
    // The default minCol of INT_MIN leaves the column as it is.
    SSSetActiveCell(grid, qMax(ActiveCol(grid), minCol), row);
    return row;
}

// Only leading spaces go, before the comparison with the prompt; a prompt followed by a space
// therefore counts as typed text.
QString DebtPageParts::SearchText(const QString& typed, const QString& prompt)
{
    QString search = typed;
    while (!search.isEmpty() && search.front().isSpace())
        search.remove(0, 1);
    return search == prompt ? QString() : search;
}

QString DebtPageParts::UnlessZero(const QString& formatted)
{
    // This compares text, not a number, so "0.000" or a zero with a currency sign stays as it is.
    return formatted == QLatin1String("0.00") ? QString() : formatted;
}

void DebtPageParts::RunPrint(CQVMainServices& main, const QString& errorTitle, const QString& error, long entries,
                             const QString& type, const QString& templateFile, const QString& caption, int mode)
{
    // A failure is said even when it left nothing to print.
    if (!error.isEmpty()) {
        SkinMsgBox(errorTitle, error, MsgBox::IconWarning, MsgBox::ButtonsOk);
        return;
    }
    if (entries <= 0)
        return;
    RunTemplate(main, entries, type, templateFile, caption, mode);
}

void DebtPageParts::RunTemplate(CQVMainServices& main, long entries, const QString& type, const QString& templateFile,
                                const QString& caption, int mode)
{
    PrintTemplateRequest request;
    request.type = type;
    request.templateFile = templateFile;
    request.caption = caption;
    request.entries = entries;
    request.mode = mode;
    (void)main.RunPrintTemplate(request);
}

bool DebtPageParts::TakePageKey(QObject* watched, const QEvent* event, const QObject* noClick,
                                std::initializer_list<const QObject*> passOn)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    // Escape is checked before passOn, so it is taken even from the controls listed there.
    if (key == Qt::Key_Escape)
        return true;
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    for (const QObject* o : passOn)
        if (watched == o)
            return false;
    // Enter on noClick is still taken, just without a click; controls that are not a QPushButton
    // swallow it too.
    if (watched != noClick)
        if (auto* b = qobject_cast<QPushButton*>(watched))
            b->click();
    return true;
}

bool DebtPageParts::FocusBefore(const QWidget* field)
{
    if (!field)
        return false;
    const QWidget* window = field->window();
    // The focus chain is a ring, so coming back to the field means that no other stop exists.
    // Hidden, disabled and proxied widgets are skipped, as are those in another window or without
    // Tab focus.
    for (QWidget* w = field->previousInFocusChain(); w && w != field; w = w->previousInFocusChain()) {
        if (w->window() != window || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window) ||
            !w->isEnabled() || w->focusProxy())
            continue;
        w->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

bool DebtPageParts::ListOnFocus(const QObject* watched, const QEvent* event, const QObject* edit, QWidget* drop,
                                const std::function<void()>& open, const QWidget* shownList)
{
    if (watched != edit || event->type() != QEvent::FocusIn)
        return false;
    // Shift+Tab passes the edit by: its drop button, next in the chain,
    // would send it straight back.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    // If no earlier stop exists, Shift+Tab falls through and is treated like any other focus.
    if (reason == Qt::BacktabFocusReason && FocusBefore(qobject_cast<const QWidget*>(edit)))
        return true;
    // A list that took the focus hands it back as it closes, and the window
    // coming back gives it back: on to the button, the list not opened again.
    const bool listOpen = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
                          (shownList && shownList->isVisible());
    // The list's state is read before the focus moves, since that move could change it. The focus
    // moves before open runs, so a list that takes the focus keeps it.
    drop->setFocus();
    if (!listOpen)
        open();
    return true;
}

void DebtPageParts::PaintPage(QWidget* page, const QImage& titleStrip)
{
    QPainter p(page);
    // The white ground has to come first, as the strip and the line are drawn over it. The line at
    // y 79 lies just above a grid that starts at 80.
    p.fillRect(page->rect(), Qt::white);
    if (!titleStrip.isNull())
        SkinDraw::DrawStretchH(p, titleStrip, QRect(0, 0, page->width(), 33), SkinColor::Rgb(255, 0, 255), 255, 0);
    p.setPen(QColor(178, 178, 178));
    p.drawLine(0, 79, page->width(), 79);
}
