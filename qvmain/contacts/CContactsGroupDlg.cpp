/*
 * Takes a group name, checks it and stores it as a new group or as the new name of an existing
 * one. The first show copies m_strName to m_strOldName, and OnSave reads that copy to choose
 * between adding and renaming. OnSave runs from the save button or from Enter, turns blank and
 * reserved names away before touching the database, and writes inside one transaction. A rename
 * leaves the new name in m_strName for the creator to read after exec().
 */
#include "CContactsGroupDlg.h"

#include "ContactDialogParts.h"
#include "ContactNames.h"

#include <CBalloonTip.h>
#include <CCustomerBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CppSQLite3Exception.h>
#include <ScopedTransaction.h>

#include <QKeyEvent>

using namespace ContactNames;

CContactsGroupDlg::CContactsGroupDlg(QWidget* parent, CQVMainServices* main) : CSkinDlg(parent), m_main(main)
{
    setFixedSize(kWidth, kHeight);
    m_lblName = new CSkinLabel(QStringLiteral("组名："), this);
    m_edName = new CSkinEdit(this);
    m_edName->setObjectName(QStringLiteral("ctl_2466"));
    m_edName->SetMaxChars(kMaxGroupChars);
    m_btnSave = new CSkinBtn(QStringLiteral("保存(&S)"), this);
    m_btnSave->setObjectName(QStringLiteral("ctl_2080"));
    m_btnCancel = new CSkinBtn(QStringLiteral("取消(&C)"), this);
    m_btnCancel->setObjectName(QStringLiteral("ctl_1890"));
    m_btnClose = new CSkinBtn(this);
    m_btnClose->setObjectName(QStringLiteral("ctl_1503"));
    ContactDialogParts::SkinCloseButton(m_btnClose);
    ContactDialogParts::SkinHeavyButton(m_btnSave);
    ContactDialogParts::SkinLightButton(m_btnCancel);
    if (m_main)
        m_edName->setFont(m_main->PageFont());
    m_tip = new CBalloonTip(this);
    setTabOrder(m_edName, m_btnSave);
    setTabOrder(m_btnSave, m_btnCancel);
    connect(m_btnSave, &QPushButton::clicked, this, &CContactsGroupDlg::OnSave);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

CContactsGroupDlg::~CContactsGroupDlg() = default;

void CContactsGroupDlg::showEvent(QShowEvent* event)
{
    CSkinDlg::showEvent(event);
    // A dialog can be shown more than once; filling the field again would overwrite what was
    // typed.
    if (!m_initDone)
        OnInitDialog();
}

void CContactsGroupDlg::OnInitDialog()
{
    m_initDone = true;
    setWindowTitle(QStringLiteral("通讯录-新增联系人组"));
    // OnSave writes each stored name to m_strName, so the mode must hang on this copy; otherwise
    // the second add in a row would turn into a rename of the first.
    m_strOldName = m_strName;
    m_edName->SetText(m_strName);
    m_edName->setFocus();
}

void CContactsGroupDlg::OnSave()
{
    if (!m_main)
        return;
    const QString name = Safe(m_edName->text()).trimmed();
    if (name.isEmpty()) {
        ShowTip(QStringLiteral("组名不可以为空！"));
        m_edName->setFocus();
        return;
    }
    const QString taken = QStringLiteral("组名已经存在，请重新输入！");
    // The group tree uses this text for its root and reads it as no group, so a group of that name
    // could not be chosen.
    if (name == kAllGroups) {
        ShowTip(taken);
        m_edName->selectAll();
        m_edName->setFocus();
        return;
    }
    CCustomerBLL customers;
    int result = -1;
    try {
        // A rename moves the group's contacts too: both or neither.
        ScopedTransaction tx(m_main->m_db);
        // Both calls answer 0 for stored, 1 for a name already in use and a negative number for a
        // failure; 0 alone commits.
        result = m_strOldName.isEmpty() ? customers.AddContactsGroup(m_main->m_db, name)
                                        : customers.UpdateContactsGroup(m_main->m_db, m_strOldName, name);
        if (result == 0)
            tx.commit();
    } catch (const CppSQLite3Exception& e) {
        ShowTip(e.errorMessage());
        return;
    }
    if (result == 1) {
        ShowTip(taken);
        m_edName->selectAll();
        m_edName->setFocus();
        return;
    }
    if (result < 0) {
        // A failed write is not a saved group: the typed name stays.
        ShowTip(QStringLiteral("保存失败！"));
        return;
    }
    m_strName = name;
    if (!m_strOldName.isEmpty()) {
        accept();
        return;
    }
    // The transaction has ended by now, so a slot on GroupAdded that reads the groups again finds
    // the new one.
    m_edName->clear();
    m_edName->setFocus();
    emit GroupAdded();
}

void CContactsGroupDlg::ShowTip(const QString& text)
{
    ContactDialogParts::TipAtField(m_tip, m_edName, text);
}

void CContactsGroupDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == m_btnCancel)
            reject();
        else
            OnSave();
        return;
    // Returning here keeps Escape from QDialog, which would close the dialog.
    case Qt::Key_Escape:
        return;
    default:
        CSkinDlg::keyPressEvent(event);
    }
}

// Qt holds the resize event of a hidden widget back until it is shown, so the controls exist by
// then although the constructor sets the size first. At width 300 save runs from 126 to 203 and
// cancel from 213 to 290.
void CContactsGroupDlg::resizeEvent(QResizeEvent* event)
{
    CSkinDlg::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_btnClose->setGeometry(w - 39, 0, 39, 24);
    m_lblName->setGeometry(FromLTRB(20, 50, 70, 72));
    m_edName->setGeometry(FromLTRB(72, 50, w - 20, 72));
    m_btnCancel->setGeometry(FromLTRB(w - 87, h - 35, w - 10, h - 10));
    m_btnSave->setGeometry(FromLTRB(w - 174, h - 35, w - 97, h - 10));
}
