/*
 * Asks for a size name and stores it for one style type. The caller sets m_strStyleName before the
 * first show, which copies it to the label; saving reads the label and the edit, cleans both texts
 * and writes them in one transaction. The result code then decides between closing with
 * m_strSizeName filled, a tip at the edit and a message box. Cancel, the close button and Esc
 * share one way out, which leaves m_strSizeName untouched.
 */
#include "CAddSizeDlg.h"

#include "StyleSizeNames.h"
#include "StyleSizeSkin.h"

#include <CBalloonTip.h>
#include <CClothingBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSysBLL.h>
#include <CppSQLite3Exception.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>

#include <QKeyEvent>

CAddSizeDlg::CAddSizeDlg(QWidget* parent, CQVMainServices* main)
    : CSkinDlg(parent), m_main(main ? main : g_pMainDlg)
{
    setFixedSize(kWidth, kHeight);
    m_lblStyle = new CSkinLabel(QStringLiteral("新增尺码到款型："), this);
    m_lblStyle->setObjectName(QStringLiteral("ctl_2422"));
    m_lblStyle->SetAlignRight(true);
    m_lblStyleName = new CSkinLabel(this);
    m_lblStyleName->setObjectName(QStringLiteral("ctl_1587"));
    m_lblSize = new CSkinLabel(QStringLiteral("请输入新尺码名称："), this);
    m_lblSize->setObjectName(QStringLiteral("ctl_1530"));
    m_lblSize->SetAlignRight(true);
    m_edSize = new CSkinEdit(this);
    m_edSize->setObjectName(QStringLiteral("ctl_2423"));
    m_edSize->SetMaxChars(kMaxNameChars);
    m_btnSave = MakeSkinButton(QStringLiteral("保存(&S)"), "ctl_2080", QStringLiteral("dialog"), QStringLiteral("btn_h"), this);
    m_btnCancel = MakeSkinButton(QStringLiteral("取消(&C)"), "ctl_1890", QStringLiteral("btn"), QStringLiteral("btn"), this);
    m_btnClose = MakeCloseButton("ctl_1503", this);
    // With neither a main argument nor g_pMainDlg the dialog still opens, but in its default font,
    // and OnSave does nothing.
    if (m_main)
        m_edSize->setFont(m_main->PageFont());
    m_tip = new CBalloonTip(this);
    setTabOrder(m_edSize, m_btnSave);
    setTabOrder(m_btnSave, m_btnCancel);
    connect(m_btnSave, &QPushButton::clicked, this, &CAddSizeDlg::OnSave);
    connect(m_btnCancel, &QPushButton::clicked, this, &CAddSizeDlg::OnCancel);
    connect(m_btnClose, &QPushButton::clicked, this, &CAddSizeDlg::OnCancel);
}

CAddSizeDlg::~CAddSizeDlg() = default;

void CAddSizeDlg::showEvent(QShowEvent* event)
{
    CSkinDlg::showEvent(event);
    // A dialog can be shown more than once; the set-up runs the first time only, so a style name
    // changed later does not reach the label.
    if (!m_initDone)
        OnInitDialog();
}

void CAddSizeDlg::OnInitDialog()
{
    m_initDone = true;
    setWindowTitle(QStringLiteral("尺码－新增"));
    m_lblStyleName->setText(m_strStyleName);
    m_edSize->setFocus();
}

void CAddSizeDlg::OnSave()
{
    if (!m_main)
        return;
    QString style = m_lblStyleName->text();
    QString size = m_edSize->text();
    CSysBLL::GetSafeString(style);
    CSysBLL::GetSafeString(size);
    // Tested after the cleaning, so a text that the cleaning empties is refused as well.
    if (size.isEmpty()) {
        ShowTip(QStringLiteral("请输入尺码！"));
        m_edSize->setFocus();
        return;
    }
    CppSQLite3DB& db = m_main->m_db;
    CClothingBLL clothing;
    QString error;
    // Stays -1 unless the size call returns, so an exception counts as a failure.
    int result = -1;
    // A style type made for this size goes again when the size cannot be
    // stored.
    ScopedTransaction tx(db);
    try {
        // The style type may well exist, so this result is not looked at. Its message is cleared
        // before the next call, or it could be shown as the size's error.
        clothing.AddStyleType(db, style, 0, error);  // 2: the style type is there already
        error.clear();
        result = clothing.AddStyleTypeSizeRel(db, 0, style, QString(), size, QString(), error);
        if (result == 0 || result == 1)
            tx.commit();
        else
            tx.rollback();
    } catch (const CppSQLite3Exception& e) {
        // Undoes a style type added above, so a failed save leaves no style type without the size.
        tx.rollback();
        error = e.errorMessage();
        result = -1;
    }
    if (result == 0 || result == 1) {
        // The cleaned name goes out, the same text that was stored, not the raw input.
        m_strSizeName = size;
        FreeSkin();
        accept();
        return;
    }
    // Result 2 is something the user can put right by typing another name, so a tip at the edit is
    // enough; other failures get a box to confirm.
    if (result == 2)
        ShowTip(error);
    else
        SkinMsgBox(StyleSizeNames::kSizeCaption, error, MsgBox::IconWarning, MsgBox::ButtonsOk);
    m_edSize->setFocus();
    // With the old name selected, typing replaces it.
    m_edSize->selectAll();
}

void CAddSizeDlg::OnCancel()
{
    FreeSkin();
    reject();
}

void CAddSizeDlg::ShowTip(const QString& text)
{
    // The point lies inside the edit near its lower left corner: for an edit 25 high it is (10,
    // 15), turned into screen coordinates.
    m_tip->ShowHelpTooltip(m_edSize->mapToGlobal(QPoint(10, m_edSize->height() - 10)), text);
}

void CAddSizeDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter follows the focus: cancel and close leave, save and the edit store. With the focus
        // elsewhere it does nothing, and the base class never sees the key.
        if (focusWidget() == m_btnCancel || focusWidget() == m_btnClose)
            OnCancel();
        else if (focusWidget() == m_btnSave || focusWidget() == m_edSize)
            OnSave();
        return;
    case Qt::Key_Escape:
        OnCancel();
        return;
    default:
        CSkinDlg::keyPressEvent(event);
    }
}

void CAddSizeDlg::mousePressEvent(QMouseEvent* event)
{
    // A click on the dialog puts away a tip left from the last failed save.
    if (m_tip->IsShown())
        m_tip->HideTooltip();
    CSkinDlg::mousePressEvent(event);
}

void CAddSizeDlg::resizeEvent(QResizeEvent* event)
{
    CSkinDlg::resizeEvent(event);
    const int w = width();
    m_lblStyle->setGeometry(FromLTRB(22, 50, 142, 75));
    // Right edges follow the width: at 340 the style name runs from 142 to 330.
    m_lblStyleName->setGeometry(FromLTRB(142, 50, w - 10, 75));
    m_lblSize->setGeometry(FromLTRB(10, 85, 130, 110));
    m_edSize->setGeometry(FromLTRB(130, 85, w - 10, 110));
    PlaceDialogButtons(this, m_btnClose, m_btnSave, m_btnCancel);
}
