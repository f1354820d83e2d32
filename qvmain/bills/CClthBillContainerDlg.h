#pragma once
#include "CBillContainerDlg.h"

// The tab page of the sale ("销售") or purchase ("进货") bills of the
// clothing trade: the clothing entry page and the clothing bill list, one
// on view at a time, swapped as on the ordinary bill page.
class CClthBillContainerDlg : public CBillContainerDlg {
    Q_OBJECT
public:
    CClthBillContainerDlg(CQVMainServices& main, const QString& mode, QWidget* parent = nullptr)
        : CBillContainerDlg(main, mode, true, parent)
    {
    }
};
