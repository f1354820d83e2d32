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
