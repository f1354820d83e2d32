#include "BillPageLayout.h"

#include <QWidget>

namespace {

// The rectangles are given by their edges, as the page layouts are.
void Place(QWidget* w, int left, int top, int right, int bottom)
{
    if (w)
        w->setGeometry(left, top, right - left, bottom - top);
}

}  // namespace

namespace BillPageLayout {

void LayOutHead(const BillPageWidgets& w, int W)
{
    Place(w.title, 15, 5, 75, 29);
    Place(w.codeLabel, W - 270, 5, W - 210, 29);
    Place(w.code, W - 209, 5, W - 129, 29);
    Place(w.history, W - 119, 5, W - 19, 30);
    Place(w.out, 5, 45, 75, 69);
    Place(w.ret, 80, 45, 150, 69);
    Place(w.partnerLabel, W - 495, 47, W - 455, 71);
    Place(w.partner, W - 450, 42, W - 200, 66);
    Place(w.partnerDrop, W - 200, 42, W - 182, 66);
    Place(w.dateLabel, W - 172, 42, W - 132, 66);
    Place(w.date, W - 127, 42, W - 17, 66);
}

void LayOutFoot(const BillPageWidgets& w, int W, int H, bool purchase)
{
    Place(w.remarkLabel, 5, H - 105, 85, H - 80);
    Place(w.remark, 85, H - 105, W - 16, H - 80);
    Place(w.dueLabel, 5, H - 69, 85, H - 44);
    Place(w.due, 85, H - 69, 205, H - 44);
    Place(w.rateLabel, 215, H - 69, 255, H - 44);
    Place(w.rate, 256, H - 69, 336, H - 44);
    Place(w.percent, 337, H - 69, 377, H - 44);
    if (purchase) {
        Place(w.paidButton, W - 206, H - 69, W - 137, H - 44);
        Place(w.paid, W - 136, H - 69, W - 16, H - 44);
        if (w.cashier)
            w.cashier->hide();
    } else {
        Place(w.paidButton, W - 231, H - 69, W - 162, H - 44);
        Place(w.paid, W - 161, H - 69, W - 41, H - 44);
        Place(w.cashier, W - 40, H - 69, W - 15, H - 44);
        if (w.cashier)
            w.cashier->show();
    }
    Place(w.printOnSave, W - 310, H - 25, W - 310, H);
    Place(w.saveNew, W - 300, H - 25, W - 210, H);
    Place(w.print, W - 200, H - 25, W - 140, H);
    Place(w.preview, W - 140, H - 25, W - 100, H);
    Place(w.clear, W - 90, H - 25, W - 15, H);
}

}  // namespace BillPageLayout
