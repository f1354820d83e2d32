/*
 * Lets the user pick an operator, type a new name and confirm it with that operator's password.
 * OnInitDialog fills the list, each change of selection shows or hides the password row, and
 * OnConfirm runs its checks in order and stops at the first that fails, leaving the dialog open.
 * Only after the database has taken the name are m_strName and, if needed, the main window's
 * operator changed.
 */
#include "CRenameUserDlg.h"

#include "UsersDialogParts.h"

#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinComboBox.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSysBLL.h>
#include <SkinMsgBox.h>

using namespace UsersDialogParts;

CRenameUserDlg::CRenameUserDlg(CQVMainServices* main, QWidget* parent)
    : CUsersPopupDlg(main, parent, QStringLiteral("确  定"), QStringLiteral("取  消"))
{
    setWindowTitle(QStringLiteral("修改用户名称"));
    setFixedSize(kWidth, kHeight);
    Label(QStringLiteral("请选择您要修改的用户名称："), this, QRect(24, 40, 290, 20));
    m_cbUser = OperatorList(this, QStringLiteral("operator"), QRect(24, 62, 200, 22));
    Label(QStringLiteral("请输入用户新的名称(1-20个字符)："), this, QRect(24, 94, 290, 20));
    m_edName = Edit(this, QStringLiteral("newName"), 20, false, QRect(24, 116, 200, 24));
    m_lblPassword = Label(QStringLiteral("请输入该用户密码："), this, QRect(24, 150, 290, 20));
    m_edPassword = Edit(this, QStringLiteral("password"), 20, true, QRect(24, 172, 200, 24));
    setTabOrder(m_cbUser, m_edName);
    setTabOrder(m_edName, m_edPassword);
    setTabOrder(m_edPassword, m_btnConfirm);
    setTabOrder(m_btnConfirm, m_btnCancel);
    connect(m_cbUser, &QComboBox::currentIndexChanged, this, &CRenameUserDlg::OnOperatorChanged);
}

void CRenameUserDlg::OnInitDialog()
{
    if (!Main()) {
        CloseWithoutMain();
        return;
    }
    m_edName->setFont(Main()->PageFont());
    m_cbUser->setFont(Main()->PageFont());
    FillOperators(Main()->m_db, m_cbUser, m_strName);
    // Called directly, so the password row fits the selection even if filling the list sent no
    // index change.
    OnOperatorChanged();
    m_edName->setFocus();
    m_edName->selectAll();
}

bool CRenameUserDlg::ConfirmsOnEnter(const QWidget* focus) const
{
    return focus == m_btnConfirm || focus == m_edName || focus == m_edPassword;
}

void CRenameUserDlg::OnOperatorChanged()
{
    // Without a main window the row is hidden just as for an operator who has no password.
    const bool empty = !Main() || PasswordIsEmpty(Main()->m_db, m_cbUser->currentText());
    m_lblPassword->setVisible(!empty);
    m_edPassword->setVisible(!empty);
}

void CRenameUserDlg::OnConfirm()
{
    if (!Main())
        return;
    CppSQLite3DB& db = Main()->m_db;
    const QString oldName = m_cbUser->currentText();
    const QString newName = m_edName->text();
    // Names are compared in the form they are stored in, so " 老板" can
    // neither pass for a new name nor slip past another operator's name.
    QString stored = newName;
    // Changes its argument in place, which is why newName keeps the text as typed.
    CSysBLL::GetSafeString(stored);
    if (stored == oldName) {
        Refuse(m_edName, QStringLiteral("请输入新用户的名称！不能和旧用户名称相同！"));
        return;
    }
    CSysBLL bll;
    // A disabled operator's name is taken too: two operators of one name
    // could no longer be told apart once that one is enabled again.
    bool taken = false;
    for (CppSQLite3Query q = bll.GetLocalUsers(db, 1); !q.eof() && !taken; q.nextRow())
        taken = !stored.isEmpty() && q.getIntField(QStringLiteral("IsDelete")) != 1 &&
                q.fieldValue(QStringLiteral("UserName")) == stored;
    if (taken) {
        Refuse(m_edName, QStringLiteral("该用户名已存在！请重新输入新用户。"));
        m_edName->selectAll();
        return;
    }
    // An empty list gives an empty old name, which is refused before the database is asked.
    if (oldName.isEmpty() || !bll.ValidateLogin2(db, oldName, m_edPassword->text())) {
        Refuse(m_edPassword, QStringLiteral("密码不正确！"));
        m_edPassword->selectAll();
        return;
    }
    if (!bll.ChangeUsername(db, oldName, newName)) {
        Refuse(m_edName, QStringLiteral("请输入正确的新用户名称！不能和旧用户名称相同！"));
        return;
    }
    m_strName = stored;
    // oldName was copied before the change, so it can still be compared with the logged-in name.
    if (oldName == Main()->m_strUserName)
        Main()->m_strUserName = stored;
    // The dialog is off screen while the message is up, and comes back only to be closed by
    // accept().
    hide();
    Message(QStringLiteral("恭喜您！用户修改成功！"), MsgBox::IconPass);
    show();
    accept();
}
