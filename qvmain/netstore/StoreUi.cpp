/*
 * Shows the store dialogs' message boxes, holds the wait cursor and sets up the pop-up frame. A
 * derived dialog adds its close button once and places it again when its width changes, while key
 * presses pass a filter that can hold back Enter and Escape.
 */
#include "StoreUi.h"

#include <CSkinBtn.h>
#include <SkinDraw.h>
#include <SkinMsgBox.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>

void ShowReplyFailure(const CStoreProxy::Reply& reply)
{
    QString title;
    QString text;
    if (CStoreProxy::FailureText(reply, title, text))
        SkinMsgBox(title, text, MsgBox::IconError, MsgBox::ButtonsOk);
}

bool AskCancelReading()
{
    return SkinMsgBox(QStringLiteral("提示信息"), QStringLiteral("正在读取淘宝网店中的数据，您确认取消读取操作?"),
                      MsgBox::IconQuestion, MsgBox::ButtonsYesNo) == MsgBox::ResultOk;
}

// Qt keeps override cursors on a stack, so guards may nest as long as each is undone once.
StoreWaitCursor::StoreWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

StoreWaitCursor::~StoreWaitCursor() { QApplication::restoreOverrideCursor(); }

CStorePopupDlg::CStorePopupDlg(const QMargins& backMargins, QWidget* parent) : CCaptionlessDlg(parent)
{
    m_look.backMargins = backMargins;
    m_look.icon = SkinDraw::LoadBitmapFile(QString::fromLatin1(kIcon));
}

CStorePopupDlg::~CStorePopupDlg() = default;

CSkinBtn* CStorePopupDlg::AddButton(const QString& text, const QString& stem, const QString& name)
{
    auto* b = new CSkinBtn(text, this);
    b->setObjectName(name);
    b->SetBitmaps(stem + QStringLiteral("normal.bmp"), stem + QStringLiteral("on.bmp"),
                  stem + QStringLiteral("press.bmp"), stem + QStringLiteral("disable.bmp"));
    return b;
}

CSkinBtn* CStorePopupDlg::AddCloseButton(const QString& name)
{
    m_close = AddButton(QString(), QStringLiteral("\\Skin2\\dialog\\btn_close_"), name);
    m_close->setFocusPolicy(Qt::NoFocus);
    return m_close;
}

void CStorePopupDlg::PlaceCloseButton()
{
    // The position comes from the current width, for example a left edge of 921 at width 960, so a
    // resize needs a new call. Before AddCloseButton this does nothing.
    if (m_close)
        m_close->setGeometry(FromLTRB(width() - 39, 0, width(), 24));
}

void CStorePopupDlg::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Accepted without reaching the base class, so the key press does not go on to a parent widget
    // either.
    if (m_swallowKeys && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        event->accept();
        return;
    }
    CCaptionlessDlg::keyPressEvent(event);
}
