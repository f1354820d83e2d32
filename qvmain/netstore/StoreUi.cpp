#include "StoreUi.h"

#include <SkinDraw.h>
#include <SkinMsgBox.h>

#include <QApplication>
#include <QCursor>

void ShowReplyFailure(const CStoreProxy::Reply& reply)
{
    QString title;
    QString text;
    if (CStoreProxy::FailureText(reply, title, text))
        SkinMsgBox(title, text, MsgBox::IconError, MsgBox::ButtonsOk);
}

StoreWaitCursor::StoreWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

StoreWaitCursor::~StoreWaitCursor() { QApplication::restoreOverrideCursor(); }

CStorePopupDlg::CStorePopupDlg(const QMargins& backMargins, QWidget* parent) : CCaptionlessDlg(parent)
{
    m_look.backMargins = backMargins;
    m_look.icon = SkinDraw::LoadBitmapFile(QString::fromLatin1(kIcon));
}

CStorePopupDlg::~CStorePopupDlg() = default;
