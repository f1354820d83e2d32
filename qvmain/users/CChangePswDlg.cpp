/*
 * Lets the user pick an operator, prove the old password and set a new one. Choosing an operator
 * decides whether the old-password row or a notice in its place is shown. Confirming checks the
 * inputs in the order of the form, then the old password against the database, and then stores the
 * new one. A refusal leaves the dialog open at the field concerned.
 */
#include "CChangePswDlg.h"

#include "UsersDialogParts.h"

#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinComboBox.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSysBLL.h>
#include <SkinMsgBox.h>

using namespace UsersDialogParts;

CChangePswDlg::CChangePswDlg(CQVMainServices* main, QWidget* parent)
    : CUsersPopupDlg(main, parent, QStringLiteral("确 定"), QStringLiteral("取 消"))
{
    setWindowTitle(QStringLiteral("修改用户密码"));
    setFixedSize(kWidth, kHeight);
    m_lblOperator = Label(QStringLiteral("请选择用户："), this, QRect(20, 46, 96, 22));
    m_cbUser = OperatorList(this, QStringLiteral("operator"), QRect(118, 45, 150, 22));
    m_lblOld = Label(QStringLiteral("请输入旧密码："), this, QRect(20, 80, 96, 22));
    m_edOld = Edit(this, QStringLiteral("oldPassword"), 20, true, QRect(118, 78, 150, 24));
    // Shares the row at y = 80 with the old-password label and box; OnOperatorChanged shows one or
    // the other.
    m_lblNoPassword = Label(QStringLiteral("当前用户还没有密码，请设置新密码："), this, QRect(20, 80, 300, 22));
    m_lblNoPassword->setObjectName(QStringLiteral("noPassword"));
    Label(QStringLiteral("请输入新密码："), this, QRect(20, 114, 96, 22));
    m_edNew = Edit(this, QStringLiteral("newPassword"), 20, true, QRect(118, 112, 150, 24));
    Label(QStringLiteral("1-20个字符"), this, QRect(274, 114, 70, 22));
    Label(QStringLiteral("请再输入一遍："), this, QRect(20, 148, 96, 22));
    m_edRepeat = Edit(this, QStringLiteral("repeatPassword"), 20, true, QRect(118, 146, 150, 24));
    // The old-password box stays in the chain even when it is hidden, because Qt skips hidden
    // widgets on Tab.
    setTabOrder(m_cbUser, m_edOld);
    setTabOrder(m_edOld, m_edNew);
    setTabOrder(m_edNew, m_edRepeat);
    setTabOrder(m_edRepeat, m_btnConfirm);
    setTabOrder(m_btnConfirm, m_btnCancel);
    connect(m_cbUser, &QComboBox::currentIndexChanged, this, &CChangePswDlg::OnOperatorChanged);
}

void CChangePswDlg::OnInitDialog()
{
    if (!Main()) {
        CloseWithoutMain();
        return;
    }
    m_strPreselect = Main()->m_strUserName;
    FillOperators(Main()->m_db, m_cbUser, m_strPreselect);
    m_cbUser->setFont(Main()->PageFont());
    // Called directly, so the row is right even if filling the list did not change the current
    // index.
    OnOperatorChanged();
}

void CChangePswDlg::OnOperatorChanged()
{
    // The test of Main() comes first and guards the database access; without a main object the row
    // is treated as having no password.
    const bool empty = !Main() || PasswordIsEmpty(Main()->m_db, m_cbUser->currentText());
    // A hidden box is emptied: an operator without a password matches only
    // an empty one, and what was typed for another operator must not be
    // refused at a field nobody sees.
    if (empty)
        m_edOld->clear();
    m_lblOld->setVisible(!empty);
    m_edOld->setVisible(!empty);
    m_edOld->setEnabled(!empty);
    m_lblNoPassword->setVisible(empty);
    m_lblNoPassword->RedrawInParent();
    CSkinEdit* focus = empty ? m_edNew : m_edOld;
    focus->setFocus();
    // Undoes any selection that taking the focus may have made.
    focus->deselect();
}

void CChangePswDlg::OnConfirm()
{
    if (!Main())
        return;
    const QString name = m_cbUser->currentText();
    if (name.isEmpty()) {
        Refuse(m_cbUser, QStringLiteral("请选择或输入用户！"));
        return;
    }
    const QString old = SafeText(m_edOld->text());
    // Outer spaces are dropped from both entries, so " abc " is stored as "abc" and matches a
    // repeated "abc"; spaces alone count as empty.
    const QString password = m_edNew->text().trimmed();
    if (password.isEmpty()) {
        Refuse(m_edNew, QStringLiteral("新密码不能为空！"));
        return;
    }
    const QString repeat = m_edRepeat->text().trimmed();
    if (repeat.isEmpty() || repeat != password) {
        Refuse(m_edRepeat, QStringLiteral("新密码和确认新密码不一样,请重新输入！"));
        return;
    }
    CSysBLL bll;
    // Runs last, so the database is asked only once the new password is usable.
    if (!bll.ValidateLogin2(Main()->m_db, name, old)) {
        Refuse(m_edOld, QStringLiteral("请输入正确的旧密码！"));
        m_edOld->deselect();
        return;
    }
    if (bll.ChangePassword(Main()->m_db, name, password)) {
        Message(QStringLiteral("恭喜您！密码修改成功！"), MsgBox::IconPass);
        // Success also ends in reject(), so the result of exec() does not tell whether the
        // password was changed.
        reject();
        return;
    }
    // The dialog stays open with its entries, so the user can try again.
    Message(QStringLiteral("密码修改失败！"), MsgBox::IconWarning);
}
