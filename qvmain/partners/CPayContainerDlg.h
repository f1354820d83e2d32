#pragma once
#include "CRecContainerDlg.h"
#include "PartnerDebtSide.h"

// The tab page of the payables report: the receivables container and its
// pages on the suppliers' side.
class CPayContainerDlg : public CRecContainerDlg {
public:
    explicit CPayContainerDlg(CQVMainServices& main, QWidget* parent = nullptr)
        : CRecContainerDlg(main, PartnerDebtSide::Payables(), parent)
    {
    }
};
