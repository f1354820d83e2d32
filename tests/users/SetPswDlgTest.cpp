/*
 * Exercises the dialog that gives an operator a first password, and the administrator's safe email
 * address with it. A test opens it by operator name, fills the boxes, confirms, then compares the
 * balloon or message box with the stored hash and address. Refused input shows a balloon and
 * changes nothing, while an attempt that gets further ends in a message box.
 */
#include "CSetPswDlg.h"
#include "PopupTestKit.h"
#include "UsersFixture.h"

#include <CSkinLabel.h>
#include <CSysBLL.h>
#include <PasswordHash.h>

namespace {

class SetPswDlg : public UsersFixture {
protected:
    std::unique_ptr<CSetPswDlg> open(const QString& name)
    {
        auto dlg = std::make_unique<CSetPswDlg>(main.get());
        // The operator is set before show(), because the email row and the caption depend on who
        // it is.
        dlg->SetOperator(operatorId(name), name);
        told.clear();
        dlg->show();
        return dlg;
    }
    // A missing address reads as an empty string, so before and after can be compared without a
    // null case.
    [[nodiscard]] QString safeEmail() { return db.execScalarStr(QStringLiteral("select ifnull(SafeEmail,'') from SystemInfo")); }
    Told told;
};

TEST_F(SetPswDlg, RefusalsAndOutcomes)
{
    addOperator(QStringLiteral("收银"), QStringLiteral("pw1"));
    // The order of rows matters: a success stores a password, and an operator who has one is
    // refused, as the last row shows. The refusals for 营业员 and 老板 therefore come before their
    // successes.
    const struct {
        const char* user;
        const char* fresh;
        const char* repeat;
        const char* email;
        const char* balloon;
        const char* message;
    } cases[] = {
        {"营业员", "  ", "  ", "", "新密码不能为空！", nullptr},
        {"营业员", "a", "b", "", "两次密码输入不一样,请重新输入！", nullptr},
        {"营业员", "a", "", "", "两次密码输入不一样,请重新输入！", nullptr},
        {"老板", "boss", "boss", "", "Email邮箱格式不正确，请重新输入！", nullptr},
        {"老板", "boss", "boss", "boss@shop", "Email邮箱格式不正确，请重新输入！", nullptr},
        {"营业员", " clerk ", "clerk", "ignored", nullptr, "恭喜您！密码设置成功！"},
        {"老板", "boss", "boss", "boss@shop.example", nullptr, "恭喜您！密码设置成功！"},
        // An operator who has a password already: never replaced here.
        {"收银", "mine", "mine", "", nullptr, "密码设置失败！"},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.user);
        // Read before each dialog opens, since earlier rows may have changed the stored values.
        const QString before = storedPassword(name);
        const QString emailBefore = safeEmail();
        auto dlg = open(name);
        SetText(*dlg, "newPassword", QString::fromUtf8(c.fresh));
        SetText(*dlg, "repeatPassword", QString::fromUtf8(c.repeat));
        SetText(*dlg, "email", QString::fromUtf8(c.email));
        dlg->OnConfirm();
        // Several rows share an operator, so the label adds the password typed, as in "营业员/a".
        const std::string label = std::string(c.user) + "/" + c.fresh;
        if (c.balloon) {
            // A balloon row must raise no message box, and the dialog must leave both stored
            // values alone.
            EXPECT_EQ(dlg->Balloon().Text(), QString::fromUtf8(c.balloon)) << label;
            EXPECT_TRUE(told.messages.isEmpty()) << label;
            EXPECT_EQ(storedPassword(name), before) << label;
            EXPECT_EQ(safeEmail(), emailBefore) << label;
            continue;
        }
        EXPECT_EQ(told.messages, QStringList{QString::fromUtf8(c.message)}) << label;
        if (QString::fromUtf8(c.message) == QStringLiteral("密码设置失败！")) {
            EXPECT_EQ(told.icons, QList<int>{MsgBox::IconWarning});
            EXPECT_EQ(storedPassword(name), before) << "the stored hash is unchanged";
            EXPECT_TRUE(dlg->isVisible());
        } else {
            // The password is trimmed before it is compared and hashed: " clerk " matches the
            // repeat "clerk", and the stored hash verifies against "clerk".
            EXPECT_TRUE(PasswordHash::Verify(QString::fromUtf8(c.fresh).trimmed(), storedPassword(name))) << label;
            EXPECT_FALSE(dlg->isVisible());
        }
    }
    // The address from the administrator's successful row is still there after the refused row for
    // 收银.
    EXPECT_EQ(safeEmail(), QStringLiteral("boss@shop.example")) << "a clerk's hidden box is ignored";
}

TEST_F(SetPswDlg, OnlyAnAdministratorSeesTheEmailRow)
{
    // Stored before the dialogs open, because the administrator's email box is filled from the
    // database.
    setSafeContacts(QStringLiteral("old@shop.example"), {});
    auto clerk = open(QStringLiteral("营业员"));
    EXPECT_FALSE(Child<QWidget>(*clerk, "email")->isVisible());
    EXPECT_EQ(Child<CSkinLabel>(*clerk, "operator")->text(), QStringLiteral("  当前用户：   营业员"));
    auto boss = open(QStringLiteral("老板"));
    EXPECT_TRUE(Child<QWidget>(*boss, "email")->isVisible());
    EXPECT_EQ(Child<CSkinEdit>(*boss, "email")->text(), QStringLiteral("old@shop.example"));
    // Confirming with the stored address unchanged stores it again.
    SetText(*boss, "newPassword", QStringLiteral("b1"));
    // The email box is left untouched, so confirming validates and stores the address it was
    // opened with.
    SetText(*boss, "repeatPassword", QStringLiteral("b1"));
    boss->OnConfirm();
    EXPECT_EQ(told.messages, QStringList{QStringLiteral("恭喜您！密码设置成功！")});
    EXPECT_EQ(safeEmail(), QStringLiteral("old@shop.example"));
}

TEST_F(SetPswDlg, WithoutTheMainWindowItClosesAtOnce)
{
    // With the services gone and a null parent, exec() has to return Rejected by itself; a dialog
    // that stayed open would block the test here.
    main.reset();
    CSetPswDlg dlg(nullptr);
    dlg.SetOperator(1, QStringLiteral("老板"));
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
}

}  // namespace
