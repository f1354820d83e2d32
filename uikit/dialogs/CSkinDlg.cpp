/*
 * Changes a few look values after the base constructor; painting stays inherited.
 */
#include "CSkinDlg.h"

CSkinDlg::CSkinDlg(QWidget* parent) : CCaptionlessDlg(parent)
{
    m_look.backMargins = QMargins(5, 5, 5, 5);
    m_look.logo = true;
    m_look.separatorFromBottom = 44;
    m_look.captionRightInset = 60;
}

CSkinDlg::~CSkinDlg() = default;
