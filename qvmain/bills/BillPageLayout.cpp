/*
 * Places, dresses and orders the controls shared by the bill entry pages. The layout functions
 * compute fixed-size rectangles from the page's width and height, so they have to run again
 * whenever either changes, and the foot also when the bill switches between sale and purchase.
 * FitColumns is plain arithmetic on column widths and touches no widget. NextTabStop walks the
 * list that TabStops builds and judges each stop by its present visibility, enabled state and
 * size, so the result follows the last layout. Null controls are tolerated throughout.
 */
#include "BillPageLayout.h"

#include "CSkinBtn.h"

#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// The rectangles are given by their edges, as the page layouts are.
void Place(QWidget* w, int left, int top, int right, int bottom)
{
    // A page may leave out a control by keeping its pointer null.
    if (w)
        w->setGeometry(left, top, right - left, bottom - top);
}

QString Skin(const QString& name) { return QStringLiteral("\\Skin2\\") + name; }

// The four state pictures "<stem>normal.bmp", "on", "press" and, when
// given, "disable".
void Pictures(QWidget* w, const QString& stem, bool withDisabled)
{
    // The cast gives null for a null pointer as well as for a widget of another class, so both are
    // passed over.
    auto* b = qobject_cast<CSkinBtn*>(w);
    if (!b)
        return;
    b->SetBitmaps(Skin(stem + QStringLiteral("normal.bmp")), Skin(stem + QStringLiteral("on.bmp")),
                  Skin(stem + QStringLiteral("press.bmp")),
                  withDisabled ? Skin(stem + QStringLiteral("disable.bmp")) : QString());
}

}  // namespace

namespace BillPageLayout {

void DressButtons(const BillPageWidgets& w, bool purchase)
{
    // The print pair's pictures are spelt "nomal" for the normal state.
    for (const auto& [button, stem] : {std::pair{w.print, "btn\\btn_printl_"}, std::pair{w.preview, "btn\\btn_printr_"}})
        if (auto* b = qobject_cast<CSkinBtn*>(button)) {
            const QString s = QString::fromLatin1(stem);
            b->SetBitmaps(Skin(s + QStringLiteral("nomal.bmp")), Skin(s + QStringLiteral("on.bmp")),
                          Skin(s + QStringLiteral("press.bmp")), Skin(s + QStringLiteral("disable.bmp")));
        }
    Pictures(w.partnerDrop, QStringLiteral("droparrow_"), true);
    Pictures(w.clear, QStringLiteral("btn\\btn_"), false);
    Pictures(w.history, QStringLiteral("btn\\btn_"), false);
    Pictures(w.saveNew, QStringLiteral("dialog\\btn_h_"), true);
    // These pictures follow another naming scheme, e.g. "paymoney.bmp", "paymoney_focus.bmp" and
    // "paymoney_press.bmp", which Pictures() can't build; no disabled picture is given.
    if (auto* paid = qobject_cast<CSkinBtn*>(w.paidButton)) {
        const QString stem = purchase ? QStringLiteral("paymoney") : QStringLiteral("salemoney");
        paid->SetBitmaps(Skin(stem + QStringLiteral(".bmp")), Skin(stem + QStringLiteral("_focus.bmp")),
                         Skin(stem + QStringLiteral("_press.bmp")), QString());
    }
    Pictures(w.cashier, QStringLiteral("alipay_"), false);
    if (auto* cashier = qobject_cast<CSkinBtn*>(w.cashier))
        cashier->SetToolTipText(QStringLiteral("扫码收款"));
}

// The title and the two kind buttons keep fixed distances from the left edge; everything else is
// measured back from W and moves with the right edge. The drop arrow starts at W - 200, exactly
// where the partner field ends, so a change to one must be made to the other.
void LayOutHead(const BillPageWidgets& w, int W)
{
    Place(w.title, 15, 5, 75, 29);
    // A bill code ("XSD2026120001") takes about 95 pixels of the page font.
    Place(w.codeLabel, W - 300, 5, W - 240, 29);
    Place(w.code, W - 239, 5, W - 129, 29);
    Place(w.history, W - 119, 5, W - 19, 30);
    Place(w.out, 5, 45, 75, 69);
    Place(w.ret, 80, 45, 150, 69);
    Place(w.partnerLabel, W - 495, 47, W - 455, 71);
    Place(w.partner, W - 450, 42, W - 200, 66);
    Place(w.partnerDrop, W - 200, 42, W - 182, 66);
    Place(w.dateLabel, W - 172, 42, W - 132, 66);
    Place(w.date, W - 127, 42, W - 17, 66);
}

// Rows are measured up from H and stay at the bottom of the page. The remark stretches between its
// label and the right margin; the other fields keep their widths.
void LayOutFoot(const BillPageWidgets& w, int W, int H, bool purchase)
{
    Place(w.remarkLabel, 5, H - 105, 85, H - 80);
    Place(w.remark, 85, H - 105, W - 16, H - 80);
    Place(w.dueLabel, 5, H - 69, 85, H - 44);
    Place(w.due, 85, H - 69, 205, H - 44);
    Place(w.rateLabel, 215, H - 69, 255, H - 44);
    Place(w.rate, 256, H - 69, 336, H - 44);
    Place(w.percent, 337, H - 69, 377, H - 44);
    // Without the cashier, the pay button and the paid field sit 25 pixels further right, which is
    // the width the cashier takes on a sale (W - 40 to W - 15).
    if (purchase) {
        Place(w.paidButton, W - 206, H - 69, W - 137, H - 44);
        Place(w.paid, W - 136, H - 69, W - 16, H - 44);
        if (w.cashier)
            w.cashier->hide();
    } else {
        Place(w.paidButton, W - 231, H - 69, W - 162, H - 44);
        Place(w.paid, W - 161, H - 69, W - 41, H - 44);
        Place(w.cashier, W - 40, H - 69, W - 15, H - 44);
        // Needed when the same page was last laid out for a purchase, which hid the button.
        if (w.cashier)
            w.cashier->show();
    }
    // Left and right are equal, so this control gets no width.
    Place(w.printOnSave, W - 310, H - 25, W - 310, H);
    Place(w.saveNew, W - 300, H - 25, W - 210, H);
    Place(w.print, W - 200, H - 25, W - 140, H);
    Place(w.preview, W - 140, H - 25, W - 100, H);
    Place(w.clear, W - 90, H - 25, W - 15, H);
}

// Example with room 169, a name column (wanted 100, least 60) and two narrowing ones (80/40 and
// 60/40): the others want 140, so the name drops to 60 and 31 pixels are still too many. The spare
// is 40 + 20 = 60, the cuts are 31*40/60 = 20 and 31*20/60 = 10, and the pixel left over comes off
// the first. The result is 60, 59 and 50, which is 169 again.
std::vector<int> FitColumns(const std::vector<FitColumn>& columns, int nameColumn, int room)
{
    std::vector<int> widths;
    widths.reserve(columns.size());
    int others = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        widths.push_back(columns[i].wanted);
        if (int(i) != nameColumn)
            others += columns[i].wanted;
    }
    // With no valid name column nothing can absorb the difference, so the wanted widths are
    // returned whatever the room.
    if (nameColumn < 0 || nameColumn >= int(columns.size()))
        return widths;
    const int nameLeast = columns[std::size_t(nameColumn)].least;
    widths[std::size_t(nameColumn)] = std::max(nameLeast, room - others);
    // What is still too wide with the name column at its least. At zero or below, the name column
    // has already taken exactly the remaining room.
    int excess = others + nameLeast - room;
    if (excess <= 0)
        return widths;
    int spare = 0;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].narrows && int(i) != nameColumn)
            spare += std::max(0, columns[i].wanted - columns[i].least);
    // Also keeps the division below from dividing by zero; the row then stays wider than the room.
    if (spare <= 0)
        return widths;
    // Capping at the spare keeps each cut within its column's own slack; a page too narrow even
    // for the least widths gets a row that overruns it.
    excess = std::min(excess, spare);
    // Each in proportion, then what rounding left one pixel at a time.
    int taken = 0;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].narrows && int(i) != nameColumn) {
            // Widened to 64 bits because the product is formed before the division. A column that
            // wants less than its least counts as 0 here and is never widened.
            const int cut = int(qint64(excess) * std::max(0, columns[i].wanted - columns[i].least) / spare);
            widths[i] -= cut;
            taken += cut;
        }
    // One pass is enough: each share loses less than a pixel to rounding, and a column that lost a
    // fraction is still above its least.
    for (std::size_t i = 0; taken < excess && i < columns.size(); ++i)
        if (columns[i].narrows && int(i) != nameColumn && widths[i] > columns[i].least) {
            --widths[i];
            ++taken;
        }
    return widths;
}

std::vector<QWidget*> TabStops(const BillPageWidgets& w, QWidget* grid, QWidget* import)
{
    std::vector<QWidget*> stops = {
        w.partner, w.date, grid,                                   // the head's fields, the lines
        w.remark, w.due, w.rate, w.paidButton, w.paid, w.cashier,  // the foot's fields
        import, w.saveNew, w.print, w.preview, w.clear,            // the bottom row
        w.history, w.out, w.ret,                                   // the head's buttons
    };
    // NextTabStop calls methods on each entry without a null check, so absent controls must go
    // here.
    stops.erase(std::remove(stops.begin(), stops.end(), nullptr), stops.end());
    return stops;
}

QWidget* NextTabStop(const BillPageWidgets& w, QWidget* grid, QWidget* import, QWidget* focus, bool next)
{
    const std::vector<QWidget*> stops = TabStops(w, grid, import);
    // A stop also holds the focus when a child widget has it, such as an editor open inside the
    // grid.
    const auto holds = [focus](QWidget* stop) { return stop == focus || stop->isAncestorOf(focus); };
    auto at = std::find_if(stops.begin(), stops.end(), holds);
    if (at == stops.end()) {
        QWidget* from = w.partnerDrop && holds(w.partnerDrop) ? w.partner : grid;
        at = std::find(stops.begin(), stops.end(), from);
    }
    if (at == stops.end())
        return nullptr;
    const int n = int(stops.size());
    const int start = int(at - stops.begin());
    // Steps 1 to n - 1 visit the other stops once each and never the starting one. Going back adds
    // n - step instead of subtracting, so the index stays non-negative: with 17 stops, Shift+Tab
    // from stop 0 gives (0 + 16) % 17 = 16, the last one.
    for (int step = 1; step < n; ++step) {
        QWidget* stop = stops[size_t((start + (next ? step : n - step)) % n)];
        if (stop->isVisible() && stop->isEnabled() && stop->focusPolicy() != Qt::NoFocus && stop->width() > 0 &&
            stop->height() > 0)
            return stop;
    }
    return nullptr;
}

}  // namespace BillPageLayout
