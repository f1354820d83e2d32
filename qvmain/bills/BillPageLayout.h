#pragma once
#include <vector>

class QWidget;

// The head and the foot that the ordinary and the clothing bill entry
// pages share: the same controls in the same places and with the same
// pictures, laid out from the page's width and height (the grid between
// them is each page's own).
struct BillPageWidgets {
    // Head: title badge, bill number, history, bill kind, partner, date.
    QWidget* title = nullptr;
    QWidget* codeLabel = nullptr;
    QWidget* code = nullptr;
    QWidget* history = nullptr;
    QWidget* out = nullptr;
    QWidget* ret = nullptr;
    QWidget* partnerLabel = nullptr;
    QWidget* partner = nullptr;
    QWidget* partnerDrop = nullptr;
    QWidget* dateLabel = nullptr;
    QWidget* date = nullptr;
    // Foot: remark, amount after discount, rate, paid now, the buttons.
    QWidget* remarkLabel = nullptr;
    QWidget* remark = nullptr;
    QWidget* dueLabel = nullptr;
    QWidget* due = nullptr;
    QWidget* rateLabel = nullptr;
    QWidget* rate = nullptr;
    QWidget* percent = nullptr;
    QWidget* paidButton = nullptr;
    QWidget* paid = nullptr;
    QWidget* cashier = nullptr;
    QWidget* printOnSave = nullptr;
    QWidget* saveNew = nullptr;
    QWidget* print = nullptr;
    QWidget* preview = nullptr;
    QWidget* clear = nullptr;
};

namespace BillPageLayout {

// The buttons' pictures: print and preview as one pair, the history and
// clear buttons, save-and-new, the partner's drop arrow, the pay-in-full
// button of the mode (收款 on a sale, 付款 on a purchase) and the cashier.
void DressButtons(const BillPageWidgets& w, bool purchase);

void LayOutHead(const BillPageWidgets& w, int width);
// A purchase bill has no cashier button; its paid amount takes the room.
void LayOutFoot(const BillPageWidgets& w, int width, int height, bool purchase);

// The page's Tab stops in the order they stand, the way Tab runs round
// them: 客户, the date, the grid, the foot's remark, amount after discount,
// rate, pay-in-full and paid amount, the cashier, the bottom row's buttons
// (import, when the page has one), then the head's history and bill kind
// and 客户 again. Drop arrows, labels and the totals are no stops.
[[nodiscard]] std::vector<QWidget*> TabStops(const BillPageWidgets& w, QWidget* grid, QWidget* import);
// The stop that Tab (next) or Shift+Tab leads to from the one holding
// focus (from the partner when its drop arrow holds it, else from the grid,
// as for the totals bar), passing over stops hidden, disabled or laid out
// at no size; null when no stop can take the focus. The Tab keys stay
// within the page, so the window around it is never reached.
[[nodiscard]] QWidget* NextTabStop(const BillPageWidgets& w, QWidget* grid, QWidget* import, QWidget* focus,
                                   bool next);

// A column of a bill grid as its row shares the grid's width: the width it
// is given when there is room, the least it keeps (a hidden column wants
// and keeps 0) and whether it may be narrowed below what it wants.
struct FitColumn {
    int wanted = 0;
    int least = 0;
    bool narrows = false;
};
// The widths of a row of columns in room pixels: the name column takes
// what the others leave, so the grid reaches its right edge; on a narrow
// page it gives way first, down to its least, and only then do the columns
// that narrow give the rest, each in proportion to what it has above its
// least. No column goes below its least.
[[nodiscard]] std::vector<int> FitColumns(const std::vector<FitColumn>& columns, int nameColumn, int room);

}  // namespace BillPageLayout
