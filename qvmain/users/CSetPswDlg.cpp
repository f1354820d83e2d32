/*
 * Gives an operator a first password, and for an administrator also stores the recovery e-mail
 * address. The caller must use SetOperator before the dialog runs: the name decides what is shown
 * and whether the address is asked for, while the ID selects the account that is written.
 * OnConfirm checks all input before it writes, and a refused field leaves the dialog open.
 */
#include "CSetPswDlg.h"

#include "UsersDialogParts.h"

#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSysBLL.h>
#include <SkinMsgBox.h>
#include <InputChecks.h>

using namespace UsersDialogParts;

CSetPswDlg::CSetPswDlg(CQVMainServices* main, QWidget* parent)
    : CUsersPopupDlg(main, parent, QStringLiteral("确 定"), QStringLiteral("取 消"))
{
    setWindowTitle(QStringLiteral("设置用户密码"));
    setFixedSize(kWidth, kHeight);
    m_lblOperator = Label(QStringLiteral("当前操作员："), this, QRect(20, 42, 300, 20));
    m_lblOperator->setObjectName(QStringLiteral("operator"));
    Label(QStringLiteral("请输入新密码："), this, QRect(20, 74, 96, 22));
    m_edNew = Edit(this, QStringLiteral("newPassword"), 20, true, QRect(118, 72, 140, 24));
    Label(QStringLiteral("1-20个字符"), this, QRect(264, 74, 70, 22));
    Label(QStringLiteral("请再输入一遍："), this, QRect(20, 108, 96, 22));
    m_edRepeat = Edit(this, QStringLiteral("repeatPassword"), 20, true, QRect(118, 106, 140, 24));
    m_lblEmail = Label(QStringLiteral("   Email邮箱："), this, QRect(20, 142, 96, 22));
    m_edEmail = Edit(this, QStringLiteral("email"), 50, false, QRect(118, 140, 140, 24));
    m_lblEmailHint = Label(QStringLiteral("用于找回密码"), this, QRect(264, 142, 72, 22));
    setTabOrder(m_edNew, m_edRepeat);
    setTabOrder(m_edRepeat, m_edEmail);
    setTabOrder(m_edEmail, m_btnConfirm);
    setTabOrder(m_btnConfirm, m_btnCancel);
}

void CSetPswDlg::SetOperator(int id, const QString& name)
{
    m_nUserID = id;
    m_strUserName = name;
}

// Asks the database each time by name, so OnInitDialog and OnConfirm share no stored flag.
bool CSetPswDlg::IsAdmin() const { return Main() && CSysBLL().IsAdminUser(Main()->m_db, m_strUserName); }

void CSetPswDlg::OnInitDialog()
{
    m_lblOperator->setText(QStringLiteral("  当前用户：   %1").arg(m_strUserName));
    m_lblOperator->RedrawInParent();
    if (!Main()) {
        CloseWithoutMain();
        return;
    }
    m_edEmail->setText(CSysBLL().GetSafeEmail(Main()->m_db));
    const bool admin = IsAdmin();
    m_lblEmail->setVisible(admin);
    m_edEmail->setVisible(admin);
    m_lblEmailHint->setVisible(admin);
    m_edNew->setFocus();
}

void CSetPswDlg::OnConfirm()
{
    if (!Main())
        return;
    // Both entries go through SafeText before they are tested, so a password that is empty after
    // that step is refused and the comparison uses the text that will be set.
    const QString password = SafeText(m_edNew->text());
    if (password.isEmpty()) {
        Refuse(m_edNew, QStringLiteral("新密码不能为空！"));
        return;
    }
    const QString repeat = SafeText(m_edRepeat->text());
    if (repeat.isEmpty() || repeat != password) {
        Refuse(m_edRepeat, QStringLiteral("两次密码输入不一样,请重新输入！"));
        return;
    }
    CSysBLL bll;
    CppSQLite3DB& db = Main()->m_db;
    if (IsAdmin()) {
        const QString email = SafeText(m_edEmail->text());
        // Returns before either write, so a bad address leaves the password unset too.
        if (email.isEmpty() || !IsValidEmail(email)) {
            Refuse(m_edEmail, QStringLiteral("Email邮箱格式不正确，请重新输入！"));
            return;
        }
        bll.UpdateSafeEmail(db, email);
    }
    // Only the operator the login dialog chose, and only while it still has
    // no password: a name typed in the login's combo box never reaches here.
    if (bll.SetFirstPasswordByID(db, m_nUserID, password) == 1) {
        Message(QStringLiteral("恭喜您！密码设置成功！"), MsgBox::IconPass);
        // Success ends with reject() as well, so a caller cannot tell it from cancel by the result
        // code and has to read the operator's state again.
        reject();
        return;
    }
    Message(QStringLiteral("密码设置失败！"), MsgBox::IconWarning);
}
