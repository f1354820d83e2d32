#pragma once
#include "CBillListDlg.h"

// The list of the saved sale or purchase bills of the clothing trade: the
// ordinary bill list over the clothing queries, so a colour, style or size
// name finds the bills with such a line, a delete gives the variant stock
// back, and the detail export carries the colour, style and size columns.
class CClthBillListDlg : public CBillListDlg {
    Q_OBJECT
public:
    // kind: "销售" or "进货".
    CClthBillListDlg(CQVMainServices& main, const QString& kind, QWidget* parent = nullptr)
        : CBillListDlg(main, kind, parent, true)
    {
    }
};
