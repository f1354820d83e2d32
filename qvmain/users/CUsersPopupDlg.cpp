/*
 * Gives its derived dialogs their buttons, refusal balloon and keyboard rules. The constructor
 * builds the three buttons and wires confirm to the virtual OnConfirm and the other two to reject.
 * The first show event runs OnInitDialog, by which time the derived object is complete. Key
 * presses then end in OnConfirm, reject or nothing, and every resize puts the buttons back at the
 * edges.
 */
#include "CUsersPopupDlg.h"

#include <CBalloonTip.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <ProgramFolder.h>
#include <SkinMsgBox.h>

#include <QKeyEvent>
#include <QMetaObject>

namespace {

// Loads the four state pictures that share the stem, so "btn_h_" gives btn_h_normal.bmp,
// btn_h_on.bmp and so on.
void buttonPictures(CSkinBtn* b, const QString& stem)
{
    const QString base = ProgramFolder::path() + stem;
    b->SetBitmaps(base + QStringLiteral("normal.bmp"), base + QStringLiteral("on.bmp"),
                  base + QStringLiteral("press.bmp"), base + QStringLiteral("disable.bmp"));
    // Enter is the dialog's to decide (keyPressEvent).
    b->setAutoDefault(false);
    b->setDefault(false);
}

}  // namespace

CUsersPopupDlg::CUsersPopupDlg(CQVMainServices* main, QWidget* parent, const QString& confirmText,
                               const QString& cancelText)
    : CSkinDlg(parent), m_main(main ? main : g_pMainDlg)
{
    m_look.captionRightInset = 120;
    m_balloon = new CBalloonTip(this);
    m_btnConfirm = new CSkinBtn(confirmText, this);
    m_btnConfirm->setObjectName(QStringLiteral("confirm"));
    m_btnCancel = new CSkinBtn(cancelText, this);
    m_btnCancel->setObjectName(QStringLiteral("cancel"));
    m_btnClose = new CSkinBtn(this);
    m_btnClose->setObjectName(QStringLiteral("close"));
    buttonPictures(m_btnConfirm, QStringLiteral("\\Skin2\\dialog\\btn_h_"));
    buttonPictures(m_btnCancel, QStringLiteral("\\Skin2\\dialog\\btn_l_"));
    buttonPictures(m_btnClose, QStringLiteral("\\Skin2\\dialog\\btn_close_"));
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    connect(m_btnConfirm, &QPushButton::clicked, this, [this] { OnConfirm(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

CUsersPopupDlg::~CUsersPopupDlg() = default;

bool CUsersPopupDlg::ConfirmsOnEnter(const QWidget* focus) const { return focus == m_btnConfirm; }

// The point is in the field's own coordinates and is mapped to the screen for the balloon.
void CUsersPopupDlg::Refuse(QWidget* field, const QString& text, QPoint at)
{
    m_balloon->ShowHelpTooltip(field->mapToGlobal(at), text);
    field->setFocus();
}

void CUsersPopupDlg::Message(const QString& text, int iconStyle)
{
    SkinMsgBox(QStringLiteral("提示信息"), text, iconStyle, MsgBox::ButtonsOk);
}

void CUsersPopupDlg::CloseWithoutMain()
{
    // The show event comes before exec() enters its event loop, so a direct reject() would have no
    // loop to end. Queued, it runs inside that loop.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void CUsersPopupDlg::showEvent(QShowEvent* event)
{
    CSkinDlg::showEvent(event);
    if (m_initDone)
        return;
    // Set before the call, so that a show event arriving during OnInitDialog does not run it
    // again.
    m_initDone = true;
    OnInitDialog();
}

void CUsersPopupDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_bEscapeCloses)
            reject();
        // Returns even when Esc may not close, because QDialog's own handler would reject.
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QWidget* focus = focusWidget();
        if (ConfirmsOnEnter(focus))
            OnConfirm();
        else if (focus == m_btnCancel || focus == m_btnClose)
            reject();
        return;
    }
    default:
        CSkinDlg::keyPressEvent(event);
    }
}

void CUsersPopupDlg::resizeEvent(QResizeEvent* event)
{
    CSkinDlg::resizeEvent(event);
    // At width 400 confirm spans 240 to 310 and cancel 320 to 390, leaving 10 pixels between and
    // beside them.
    const int w = width();
    const int h = height();
    m_btnClose->setGeometry(w - 39, 0, 39, 24);
    m_btnConfirm->setGeometry(w - 160, h - 35, 70, 25);
    m_btnCancel->setGeometry(w - 80, h - 35, 70, 25);
}
