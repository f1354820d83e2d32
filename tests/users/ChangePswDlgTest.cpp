/*
 * Drives the password change dialog through its named boxes and checks what the operator is told
 * and what is stored. The fixture adds 收银 with the password pw1 and a disabled 停用, and makes 收银
 * the logged-in name before a dialog exists. open() clears told, so told.messages holds what the
 * next confirm reports. A refusal shows up as the text of Balloon(), a success arrives in told.
 * Rows of a table share one database, so their order matters where a password gets changed.
 */
#include "CChangePswDlg.h"
#include "PopupTestKit.h"
#include "UsersFixture.h"

#include <CSysBLL.h>
#include <PasswordHash.h>

#include <QTest>

namespace {

class ChangePswDlg : public UsersFixture {
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it is checked here
        // before db and main are used.
        if (HasFatalFailure())
            return;
        addOperator(QStringLiteral("收银"), QStringLiteral("pw1"));
        const int off = addOperator(QStringLiteral("停用"), QStringLiteral("x"));
        db.execDML(QStringLiteral("update [User] set IsDisable=1 where ID=?"), {off});
        // The dialog picks its first operator by this name, so it has to be set before open()
        // runs.
        main->m_strUserName = QStringLiteral("收银");
    }
    std::unique_ptr<CChangePswDlg> open()
    {
        auto dlg = std::make_unique<CChangePswDlg>(main.get());
        told.clear();
        dlg->show();
        return dlg;
    }
    Told told;
};

TEST_F(ChangePswDlg, RefusalsAndOutcomes)
{
    // Rows run top to bottom on one database: " new1 " is stored trimmed as new1, which the next
    // row then needs as its old password. 老板 starts without a password, so an empty old one is
    // accepted there. A row with a balloon text expects a refusal, one with a message a success.
    const struct {
        const char* user;
        const char* old;
        const char* fresh;
        const char* repeat;
        const char* balloon;
        const char* message;
    } cases[] = {
        {"收银", "pw1", "", "", "新密码不能为空！", nullptr},
        {"收银", "pw1", "   ", "   ", "新密码不能为空！", nullptr},
        {"收银", "pw1", "a", "", "新密码和确认新密码不一样,请重新输入！", nullptr},
        {"收银", "pw1", "a", "b", "新密码和确认新密码不一样,请重新输入！", nullptr},
        {"收银", "PW1", "a", "a", "请输入正确的旧密码！", nullptr},
        {"收银", "", "a", "a", "请输入正确的旧密码！", nullptr},
        {"收银", "pw1", " new1 ", "new1", nullptr, "恭喜您！密码修改成功！"},
        {"收银", "new1", "new2", "new2", nullptr, "恭喜您！密码修改成功！"},
        {"老板", "", "boss", "boss", nullptr, "恭喜您！密码修改成功！"},
    };
    for (const auto& c : cases) {
        auto dlg = open();
        Choose(*dlg, QString::fromUtf8(c.user));
        SetText(*dlg, "oldPassword", QString::fromUtf8(c.old));
        SetText(*dlg, "newPassword", QString::fromUtf8(c.fresh));
        SetText(*dlg, "repeatPassword", QString::fromUtf8(c.repeat));
        // Read before the confirm, so a refused row can show that the stored value did not change.
        const QString before = storedPassword(QString::fromUtf8(c.user));
        dlg->OnConfirm();
        const std::string label = std::string(c.user) + "/" + c.old + "/" + c.fresh;
        if (c.balloon) {
            EXPECT_EQ(dlg->Balloon().Text(), QString::fromUtf8(c.balloon)) << label;
            EXPECT_TRUE(told.messages.isEmpty()) << label;
            EXPECT_TRUE(dlg->isVisible()) << label;
            EXPECT_EQ(storedPassword(QString::fromUtf8(c.user)), before) << label;
        } else {
            EXPECT_EQ(told.messages, QStringList{QString::fromUtf8(c.message)}) << label;
            EXPECT_EQ(told.icons, QList<int>{MsgBox::IconPass});
            EXPECT_FALSE(dlg->isVisible()) << label;
            // The stored value is a hash, so the new password is checked with Verify instead of
            // being compared.
            EXPECT_TRUE(PasswordHash::Verify(QString::fromUtf8(c.fresh).trimmed(),
                                             storedPassword(QString::fromUtf8(c.user))))
                << label;
        }
    }
}

// What was typed as the old password of one operator never stays behind in
// the hidden box of an operator without a password.
TEST_F(ChangePswDlg, TheHiddenOldPasswordBoxIsEmptied)
{
    // Leaving 收银 empties the box, so coming back shows it empty and the confirm is refused
    // although pw1 was typed before. In the second row the box stays hidden, and text left in it
    // would not match the empty password of 老板.
    const struct {
        const char* name;
        QStringList chosen;  // after "pw1" was typed for 收银
        bool boxShown;
        const char* message;  // after a confirm with the new password "n1"
        const char* balloon;
    } cases[] = {
        // (First: the last one gives 老板 a password.)
        {"there and back", {QStringLiteral("老板"), QStringLiteral("收银")}, true, nullptr, "请输入正确的旧密码！"},
        {"operator without password", {QStringLiteral("老板")}, false, "恭喜您！密码修改成功！", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dlg = open();
        Choose(*dlg, QStringLiteral("收银"));
        SetText(*dlg, "oldPassword", QStringLiteral("pw1"));
        for (const QString& user : c.chosen)
            Choose(*dlg, user);
        auto* old = Child<CSkinEdit>(*dlg, "oldPassword");
        EXPECT_EQ(old->isVisible(), c.boxShown);
        EXPECT_TRUE(old->text().isEmpty());
        SetText(*dlg, "newPassword", QStringLiteral("n1"));
        SetText(*dlg, "repeatPassword", QStringLiteral("n1"));
        dlg->OnConfirm();
        EXPECT_EQ(told.messages, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        if (c.balloon) {
            EXPECT_EQ(dlg->Balloon().Text(), QString::fromUtf8(c.balloon));
        }
    }
}

TEST_F(ChangePswDlg, ListsEnabledOperatorsAndFollowsTheChoice)
{
    auto dlg = open();
    auto* list = Child<CSkinComboBox>(*dlg, "operator");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->findText(QStringLiteral("停用")), -1);
    EXPECT_EQ(list->currentText(), QStringLiteral("收银")) << "the logged-in operator";
    EXPECT_TRUE(Child<CSkinEdit>(*dlg, "oldPassword")->isVisible());
    EXPECT_FALSE(Child<QWidget>(*dlg, "noPassword")->isVisible());
    Choose(*dlg, QStringLiteral("营业员"));
    EXPECT_FALSE(Child<CSkinEdit>(*dlg, "oldPassword")->isVisible());
    EXPECT_TRUE(Child<QWidget>(*dlg, "noPassword")->isVisible());

    // The hidden box keeps its text: then the empty password does not match.
    SetText(*dlg, "oldPassword", QStringLiteral("left over"));
    SetText(*dlg, "newPassword", QStringLiteral("n"));
    SetText(*dlg, "repeatPassword", QStringLiteral("n"));
    dlg->OnConfirm();
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("请输入正确的旧密码！"));

    // No operator has this name, so a new dialog starts with index -1, and the confirm asks for a
    // user before it looks at the empty password boxes.
    main->m_strUserName = QStringLiteral("没有");
    auto none = open();
    EXPECT_EQ(Child<CSkinComboBox>(*none, "operator")->currentIndex(), -1);
    none->OnConfirm();
    EXPECT_EQ(none->Balloon().Text(), QStringLiteral("请选择或输入用户！"));
}

TEST_F(ChangePswDlg, EnterActsOnButtonsOnlyAndEscapeDoesNothing)
{
    auto dlg = open();
    SetText(*dlg, "oldPassword", QStringLiteral("pw1"));
    SetText(*dlg, "newPassword", QStringLiteral("k"));
    SetText(*dlg, "repeatPassword", QStringLiteral("k"));
    auto* repeat = Child<CSkinEdit>(*dlg, "repeatPassword");
    // A QDialog by default presses its default button on Return and rejects on Escape; here both
    // keys, sent to an edit box, must leave the dialog open and report nothing.
    repeat->setFocus();
    QTest::keyClick(repeat, Qt::Key_Return);
    QTest::keyClick(repeat, Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(told.messages.isEmpty());
    auto* confirm = Child<QWidget>(*dlg, "confirm");
    confirm->setFocus();
    // The boxes still hold pw1 and k, so this one key stroke on the button changes the password.
    QTest::keyClick(confirm, Qt::Key_Return);
    EXPECT_EQ(told.messages, QStringList{QStringLiteral("恭喜您！密码修改成功！")});

    auto second = open();
    auto* cancel = Child<QWidget>(*second, "cancel");
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(second->isVisible());
}

}  // namespace
