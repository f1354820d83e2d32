/*
 * Creates a hidden widget for which Qt draws no background.
 */
#include "CBlankPanelDlg.h"

CBlankPanelDlg::CBlankPanelDlg(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

CBlankPanelDlg::~CBlankPanelDlg() = default;
