/*
 * Drives the rename dialog against a real test database, comparing the balloon or message box with
 * the name stored afterwards. The fixture adds a clerk, a disabled operator and a deleted one,
 * whose names show what counts as taken. Each dialog opens through open(), which sets the
 * preselected name and forgets earlier messages.
 */
#include "CRenameUserDlg.h"
#include "PopupTestKit.h"
#include "UsersFixture.h"

#include <CSysBLL.h>

namespace {

class RenameUserDlg : public UsersFixture {
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for before its objects are used.
        if (HasFatalFailure())
            return;
        clerk = addOperator(QStringLiteral("收银"), QStringLiteral("pw1"));
        const int off = addOperator(QStringLiteral("停用的"), QString());
        db.execDML(QStringLiteral("update [User] set IsDisable=1 where ID=?"), {off});
        const int gone = addOperator(QStringLiteral("删除的"), QString());
        db.execDML(QStringLiteral("update [User] set IsDisable=1, IsDelete=1 where ID=?"), {gone});
        main->m_strUserName = QStringLiteral("老板");
    }
    std::unique_ptr<CRenameUserDlg> open(const QString& preselect)
    {
        auto dlg = std::make_unique<CRenameUserDlg>(main.get());
        // The preselection is set before show(), so it is in place when the dialog first appears.
        dlg->m_strName = preselect;
        told.clear();
        dlg->show();
        return dlg;
    }
    [[nodiscard]] QString nameOf(int id) { return CSysBLL().GetUserNameByID(db, id); }

    int clerk = 0;
    Told told;
};

TEST_F(RenameUserDlg, RefusalsAndRenames)
{
    const struct {
        const char* name;
        const char* password;
        const char* balloon;
        const char* stored;  // the clerk's name afterwards
    } cases[] = {
        {"收银", "pw1", "请输入新用户的名称！不能和旧用户名称相同！", "收银"},
        {" 收银 ", "pw1", "请输入新用户的名称！不能和旧用户名称相同！", "收银"},
        {"营业员", "pw1", "该用户名已存在！请重新输入新用户。", "收银"},
        {" 营业员", "pw1", "该用户名已存在！请重新输入新用户。", "收银"},
        {"前台", "PW1", "密码不正确！", "收银"},
        {"前台", "", "密码不正确！", "收银"},
        {"   ", "pw1", "请输入正确的新用户名称！不能和旧用户名称相同！", "收银"},
        // Held by a disabled operator: taken as well.
        {"停用的", "pw1", "该用户名已存在！请重新输入新用户。", "收银"},
        {" 停用的", "pw1", "该用户名已存在！请重新输入新用户。", "收银"},
        {"删除的", "pw1", nullptr, "删除的"},  // held only by a deleted operator
        {"小'王,", "pw1", nullptr, "小*王，"},
    };
    // The rows build on each other: nameOf() reads the clerk's current name, so after the row that
    // renames him to 删除的, the last row starts from that name.
    for (const auto& c : cases) {
        auto dlg = open(nameOf(clerk));
        SetText(*dlg, "newName", QString::fromUtf8(c.name));
        SetText(*dlg, "password", QString::fromUtf8(c.password));
        dlg->OnConfirm();
        if (c.balloon) {
            EXPECT_EQ(dlg->Balloon().Text(), QString::fromUtf8(c.balloon)) << c.name;
            EXPECT_TRUE(dlg->isVisible());
        } else {
            EXPECT_EQ(dlg->result(), QDialog::Accepted) << c.name;
            EXPECT_EQ(told.messages, QStringList{QStringLiteral("恭喜您！用户修改成功！")});
            // The dialog hands back the name as stored, not as typed: in the last row the quote
            // becomes an asterisk and the comma a full-width one.
            EXPECT_EQ(dlg->m_strName, QString::fromUtf8(c.stored));
        }
        // Checked for refusals too, where the stored name must still be the old one.
        EXPECT_EQ(nameOf(clerk), QString::fromUtf8(c.stored)) << c.name;
    }
    // The main window's user name follows a rename of the logged-in operator; these rows renamed
    // the clerk.
    EXPECT_EQ(main->m_strUserName, QStringLiteral("老板")) << "another operator was renamed";
}

TEST_F(RenameUserDlg, TheLoggedInOperatorWithoutPassword)
{
    auto dlg = open(QStringLiteral("老"));
    EXPECT_EQ(Child<CSkinComboBox>(*dlg, "operator")->currentText(), QStringLiteral("老板")) << "prefix choice";
    // SetUp logs in 老板, so choosing that operator hides the password box and the rename goes
    // through without one.
    EXPECT_FALSE(Child<QWidget>(*dlg, "password")->isVisible());
    SetText(*dlg, "newName", QStringLiteral("店长"));
    dlg->OnConfirm();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(main->m_strUserName, QStringLiteral("店长"));
    // The temporary dialog lives until the end of the whole statement, so the combo box is still
    // valid when its text is read.
    EXPECT_EQ(Child<CSkinComboBox>(*open(QStringLiteral("收")), "operator")->currentText(), QStringLiteral("收银"));
    EXPECT_EQ(Child<CSkinComboBox>(*open(QStringLiteral("无此人")), "operator")->currentIndex(), -1);
}

}  // namespace
