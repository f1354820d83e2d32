#include "StoreUi.h"

#include <SkinDraw.h>
#include <SkinMsgBox.h>

#include <QApplication>
#include <QCursor>

void ShowReplyFailure(const CStoreProxy::Reply& reply)
{
    using Outcome = CStoreProxy::Outcome;
    switch (reply.outcome) {
    case Outcome::LoginExpired:
        SkinMsgBox(StoreTexts::kTitle, StoreTexts::kLoginExpired, MsgBox::IconError, MsgBox::ButtonsOk);
        break;
    case Outcome::ProxyError:
        SkinMsgBox(reply.message, reply.message, MsgBox::IconError, MsgBox::ButtonsOk);
        break;
    case Outcome::Unreadable:
        SkinMsgBox(StoreTexts::kTitle, StoreTexts::kUnreadable, MsgBox::IconError, MsgBox::ButtonsOk);
        break;
    case Outcome::Unusable:
    case Outcome::Ok:
        break;
    }
}

StoreWaitCursor::StoreWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

StoreWaitCursor::~StoreWaitCursor() { QApplication::restoreOverrideCursor(); }

CStorePopupDlg::CStorePopupDlg(const QMargins& backMargins, QWidget* parent) : CCaptionlessDlg(parent)
{
    m_look.backMargins = backMargins;
    m_look.icon = SkinDraw::LoadBitmapFile(QString::fromLatin1(kIcon));
}

CStorePopupDlg::~CStorePopupDlg() = default;
