#include "CSetPswDlg.h"

#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSysBLL.h>
#include <InputChecks.h>

namespace {

QString safeText(const CSkinEdit* edit)
{
    QString text = edit->text().trimmed();
    CSysBLL::GetSafeString(text);
    return text;
}

CSkinLabel* label(const QString& text, QWidget* parent, const QRect& at)
{
    auto* l = new CSkinLabel(text, parent);
    l->setGeometry(at);
    return l;
}

CSkinEdit* edit(QWidget* parent, const QString& name, int maxChars, bool password, const QRect& at)
{
    auto* e = new CSkinEdit(parent);
    e->setObjectName(name);
    e->SetMaxChars(maxChars);
    if (password)
        e->setEchoMode(QLineEdit::Password);
    e->setGeometry(at);
    return e;
}

}  // namespace

CSetPswDlg::CSetPswDlg(CQVMainServices* main, QWidget* parent)
    : CUsersPopupDlg(main, parent, QStringLiteral("确 定"), QStringLiteral("取 消"))
{
    setWindowTitle(QStringLiteral("设置用户密码"));
    setFixedSize(kWidth, kHeight);
    m_lblOperator = label(QStringLiteral("当前操作员："), this, QRect(20, 42, 300, 20));
    m_lblOperator->setObjectName(QStringLiteral("operator"));
    label(QStringLiteral("请输入新密码："), this, QRect(20, 74, 96, 22));
    m_edNew = edit(this, QStringLiteral("newPassword"), 20, true, QRect(118, 72, 140, 24));
    label(QStringLiteral("1-20个字符"), this, QRect(264, 74, 70, 22));
    label(QStringLiteral("请再输入一遍："), this, QRect(20, 108, 96, 22));
    m_edRepeat = edit(this, QStringLiteral("repeatPassword"), 20, true, QRect(118, 106, 140, 24));
    m_lblEmail = label(QStringLiteral("   Email邮箱："), this, QRect(20, 142, 96, 22));
    m_edEmail = edit(this, QStringLiteral("email"), 50, false, QRect(118, 140, 140, 24));
    m_lblEmailHint = label(QStringLiteral("用于找回密码"), this, QRect(264, 142, 72, 22));
    m_edEmail->setObjectName(QStringLiteral("email"));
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
    const QString password = safeText(m_edNew);
    if (password.isEmpty()) {
        Refuse(m_edNew, QStringLiteral("新密码不能为空！"));
        return;
    }
    const QString repeat = safeText(m_edRepeat);
    if (repeat.isEmpty() || repeat != password) {
        Refuse(m_edRepeat, QStringLiteral("两次密码输入不一样,请重新输入！"));
        return;
    }
    CSysBLL bll;
    CppSQLite3DB& db = Main()->m_db;
    if (IsAdmin()) {
        const QString email = safeText(m_edEmail);
        if (email.isEmpty() || !IsValidEmail(email)) {
            Refuse(m_edEmail, QStringLiteral("Email邮箱格式不正确，请重新输入！"));
            return;
        }
        bll.UpdateSafeEmail(db, email);
    }
    // Only the operator the login dialog chose, and only while it still has
    // no password: a name typed in the login's combo box never reaches here.
    if (bll.SetFirstPasswordByID(db, m_nUserID, password) == 1) {
        Message(QStringLiteral("恭喜您！密码设置成功！"), kIconPass);
        reject();
        return;
    }
    Message(QStringLiteral("密码设置失败！"), kIconWarning);
}
