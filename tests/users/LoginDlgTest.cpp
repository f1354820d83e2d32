/*
 * Drives the login dialog through its child widgets, mostly with key presses and mouse clicks, and
 * checks its outcome together with what reached the database and the settings. The fixture adds an
 * operator with a password; a test then prepares the stored state, opens one or more dialogs over
 * it and often checks in a later dialog what an earlier one left behind. Addresses to open and the
 * Caps Lock state pass through callbacks to fixture members, so neither a browser nor the real
 * keyboard state matters. Nested dialogs are handled by WhenModal, which must be armed before the
 * click that opens them.
 */
#include "CFindPswDlg.h"
#include "CSetPswDlg.h"
#include "CUserLoginDlg.h"
#include "ModalHelper.h"
#include "PopupTestKit.h"
#include "UsersFixture.h"
#include "UsersSettings.h"

#include <CBalloonTip.h>
#include <CGrapChexBox.h>
#include <CSkinBtn.h>
#include <CSkinComboBox.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <BllNotifier.h>
#include <CSysBLL.h>
#include <IniFile.h>
#include <PasswordHash.h>

#include <QLineEdit>
#include <QTest>

namespace {

// The tests choose operators by their place in the list: 0 is 老板, the administrator without a
// password, 1 is 营业员, also without one, and 2 is 收银 with the password pw1. Another operator sorted
// in before these would shift the indexes used throughout.
class LoginDlg : public UsersFixture {
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base SetUp leaves only that function. Without the check below,
        // the operator would be added to a fixture that is not ready.
        UsersFixture::SetUp();
        if (HasFatalFailure())
            return;
        clerk = addOperator(QStringLiteral("收银"), QStringLiteral("pw1"));  // index 2
    }

    // Builds a new dialog over the data as it is now, so flags, contacts and the last user have to
    // be stored before the call. It uses show() and not exec(), which lets the test go on and read
    // result() after its clicks. Both callbacks capture the fixture, so the dialog must not
    // outlive the test.
    std::unique_ptr<CUserLoginDlg> open()
    {
        auto dlg = std::make_unique<CUserLoginDlg>(main.get());
        dlg->SetUrlOpener([this](const QString& url) {
            opened << url;
            return 1;
        });
        dlg->SetCapsLockReader([this] { return caps; });
        dlg->show();
        return dlg;
    }
    // Both the object name and the type have to match. EXPECT_NE reports a wrong name but does not
    // leave the function, so the null pointer still reaches the caller.
    template <class T>
    static T* child(const CUserLoginDlg& dlg, const char* name)
    {
        T* w = dlg.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The name is set directly in the line edit, which leaves the chosen index as it was; several
    // tests depend on that difference. The password arrives as key events, so the dialog's
    // handling of typing runs too. The box is cleared first because the keys would otherwise be
    // added to a text already there.
    static void type(CUserLoginDlg& dlg, const QString& user, const QString& password)
    {
        auto* combo = child<CSkinComboBox>(dlg, "user");
        combo->lineEdit()->setText(user);
        auto* edit = child<CSkinEdit>(dlg, "password");
        edit->clear();
        QTest::keyClicks(edit, password);
    }

    // The database ID of 收银, as SetFirstPasswordByID needs it, not the place in the list.
    int clerk = 0;
    Told told;
    // Filled by the opener callback in place of a browser; a test that counts entries has to clear
    // it between steps.
    QStringList opened;
    // Three states: on, off, and empty for a state that cannot be read. The callback reads the
    // member at each call, so a test can change it at any time.
    std::optional<bool> caps = false;
};

// The name is trimmed and the password is compared exactly: " 收银" with pw1 gets in, 收银 with PW1
// does not. An empty password is right only for an operator who has none, so 老板 gets in with
// nothing and is refused with x.
TEST_F(LoginDlg, RightPasswordsLogInAndWrongOnesKeepTheDialogOpen)
{
    const QString hash = storedPassword(QStringLiteral("收银"));
    const struct {
        const char* user;
        const char* password;
        bool ok;
    } cases[] = {
        {"收银", "PW1", false}, {"收银", "", false}, {"没有这人", "pw1", false},
        {"", "", false},        {"收银", "pw1", true}, {" 收银", "pw1", true},
        {"老板", "", true},     {"老板", "x", false},
    };
    for (const auto& c : cases) {
        auto dlg = open();
        // Chosen before the name is typed over it, so that the stored index has a known value:
        // even the login as 老板, whose own place is 0, must leave 2 behind.
        child<CSkinComboBox>(*dlg, "user")->setCurrentIndex(2);
        type(*dlg, QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        QTest::mouseClick(child<CSkinBtn>(*dlg, "login"), Qt::LeftButton);
        if (c.ok) {
            EXPECT_EQ(dlg->result(), QDialog::Accepted) << c.user << "/" << c.password;
            EXPECT_EQ(dlg->m_strUserName, QString::fromUtf8(c.user).trimmed());
            EXPECT_EQ(dlg->m_strUserID, QString::number(operatorId(dlg->m_strUserName)));
            EXPECT_EQ(dlg->m_bIsAdmin, dlg->m_strUserName == QStringLiteral("老板"));
            // The index of the last chosen item, also when a name was typed.
            EXPECT_EQ(UsersSettings::LastUser(), 2);
        } else {
            EXPECT_TRUE(dlg->isVisible()) << c.user << "/" << c.password;
            EXPECT_NE(dlg->result(), QDialog::Accepted);
            // An unknown name, an empty name and a wrong password all get the same text, so the
            // answer does not tell which of the two entries was wrong.
            EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("密码错误！请确认用户身份和密码是否正确?"));
        }
    }
    EXPECT_EQ(storedPassword(QStringLiteral("收银")), hash) << "a hash is never rewritten by a login";
}

TEST_F(LoginDlg, EnterLogsInAndEscapeCancels)
{
    auto dlg = open();
    child<CSkinComboBox>(*dlg, "user")->setCurrentIndex(2);
    type(*dlg, QStringLiteral("收银"), QStringLiteral("pw1"));
    QTest::keyClick(child<CSkinEdit>(*dlg, "password"), Qt::Key_Return);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);

    auto second = open();
    QTest::keyClick(second.get(), Qt::Key_Escape);
    EXPECT_EQ(second->result(), QDialog::Rejected);
    // Rejected is also what result() gives for a dialog that is still open, so this check is what
    // shows that Escape closed it.
    EXPECT_FALSE(second->isVisible());
    auto third = open();
    QTest::mouseClick(child<CSkinBtn>(*third, "close"), Qt::LeftButton);
    EXPECT_EQ(third->result(), QDialog::Rejected);
}

TEST_F(LoginDlg, OperatorWithoutPasswordSeesTheHintAndTheLink)
{
    // Written to the ini file directly and not through UsersSettings, which ties the test to the
    // file, section and key that the dialog really reads. Index 1 is 营业员, who has no password.
    IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("SYSCONFIG"),
                         QStringLiteral("LASTUSER"), QStringLiteral("1"));
    auto dlg = open();
    EXPECT_EQ(child<CSkinComboBox>(*dlg, "user")->currentText(), QStringLiteral("营业员"));
    auto* hint = child<CSkinLabel>(*dlg, "hint");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("用户\"营业员\"还没有设置密码"));
    EXPECT_TRUE(child<CSkinBtn>(*dlg, "setPassword")->isVisible());
    EXPECT_FALSE(child<CSkinEdit>(*dlg, "password")->isVisible());
    EXPECT_FALSE(child<CGrapChexBox>(*dlg, "remember")->isVisible());
    EXPECT_FALSE(child<CSkinBtn>(*dlg, "findPassword")->isVisible()) << "no safety contact stored";

    // A change of selection alone has to swap the two sets of widgets: the hint and its link go,
    // the password box comes back, all in the same open dialog.
    child<CSkinComboBox>(*dlg, "user")->setCurrentIndex(2);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_TRUE(child<CSkinEdit>(*dlg, "password")->isVisible());
    EXPECT_FALSE(child<CSkinBtn>(*dlg, "setPassword")->isVisible());
    EXPECT_EQ(dlg->LastUserIndex(), 2);

    // The contact is stored while the dialog is open, and the change of index that follows makes
    // the dialog update its links. 老板 has no password either, so the link depends on the contact
    // and not on the operator's password.
    setSafeContacts({}, QStringLiteral("12345"));
    child<CSkinComboBox>(*dlg, "user")->setCurrentIndex(0);
    EXPECT_TRUE(child<CSkinBtn>(*dlg, "findPassword")->isVisible()) << "shown whenever a contact is stored";
}

TEST_F(LoginDlg, LastUserBeyondTheListSelectsNobody)
{
    // The list has places 0 to 2, so 9 is out of range. The dialog must then select nobody instead
    // of falling back to the first operator, and the hint shows an empty name between its quotes.
    UsersSettings::SetLastUser(9);
    auto dlg = open();
    EXPECT_EQ(child<CSkinComboBox>(*dlg, "user")->currentIndex(), -1);
    EXPECT_EQ(child<CSkinComboBox>(*dlg, "user")->currentText(), QString());
    EXPECT_TRUE(child<CSkinLabel>(*dlg, "hint")->isVisible());
    EXPECT_EQ(child<CSkinLabel>(*dlg, "hint")->text(), QStringLiteral("用户\"\"还没有设置密码"));
}

TEST_F(LoginDlg, RememberedLoginUsesTheTokenNeverThePassword)
{
    // The flag and the index have to be stored before open(), because the token is expected in the
    // box without any further action.
    setRemember(QStringLiteral("收银"), 1);
    UsersSettings::SetLastUser(2);
    auto dlg = open();
    auto* edit = child<CSkinEdit>(*dlg, "password");
    EXPECT_TRUE(PasswordHash::IsRememberToken(edit->text()));
    EXPECT_NE(edit->text(), QStringLiteral("pw1"));
    EXPECT_EQ(child<CGrapChexBox>(*dlg, "remember")->GetCheck(), 1);

    // Another operator: the box empties, the flag follows the operator.
    child<CSkinComboBox>(*dlg, "user")->setCurrentIndex(0);
    // Leaving the operator and coming back must offer the token again, although the box was
    // emptied in between.
    child<CSkinComboBox>(*dlg, "user")->setCurrentIndex(2);
    EXPECT_TRUE(PasswordHash::IsRememberToken(edit->text()));

    // Typing starts a password of its own.
    edit->setFocus();
    // The first key replaces the whole token instead of extending it, so the box holds just p. The
    // rest follows separately to make that moment visible, and together the keys give pw1.
    QTest::keyClicks(edit, QStringLiteral("p"));
    EXPECT_EQ(edit->text(), QStringLiteral("p"));
    QTest::keyClicks(edit, QStringLiteral("w1"));
    QTest::mouseClick(child<CSkinBtn>(*dlg, "login"), Qt::LeftButton);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);

    // The token itself logs in while the flag is set; unticking the box
    // ends it.
    auto again = open();
    auto* box = child<CGrapChexBox>(*again, "remember");
    EXPECT_EQ(box->GetCheck(), 1);
    // Unticking leaves the token in the box, so the login just below still succeeds without
    // typing. Its effect is seen in the third dialog, which opens with an empty box and no tick.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(box->GetCheck(), 0);
    QTest::mouseClick(child<CSkinBtn>(*again, "login"), Qt::LeftButton);
    EXPECT_EQ(again->result(), QDialog::Accepted);
    auto third = open();
    EXPECT_TRUE(child<CSkinEdit>(*third, "password")->text().isEmpty());
    EXPECT_EQ(child<CGrapChexBox>(*third, "remember")->GetCheck(), 0);
}

TEST_F(LoginDlg, WithoutAKeyringTheRememberBoxSaysSoAndStaysUnticked)
{
    const QString kNoKeyring = QStringLiteral("系统没有可用的密钥环，密码不会被记住。");
    for (const bool refusing : {false, true}) {
        SCOPED_TRACE(refusing ? "a keyring that refuses" : "no keyring");
        // Installed by address and destroyed at the end of each pass, so it must not stay
        // installed after the loop. It stands for a store that is present but refuses, while the
        // other pass has no store at all; the dialog has to treat both alike.
        MemorySecretStore refuses(true);
        SecretStore::Install(refusing ? &refuses : nullptr);
        // The database says "remember" although no token can be made. That conflict is what brings
        // up the message and the empty tick.
        setRemember(QStringLiteral("收银"), 1);
        UsersSettings::SetLastUser(2);
        auto dlg = open();
        auto* edit = child<CSkinEdit>(*dlg, "password");
        auto* box = child<CGrapChexBox>(*dlg, "remember");
        EXPECT_TRUE(edit->text().isEmpty()) << "no token without the installation's secret";
        EXPECT_EQ(box->GetCheck(), 0);
        EXPECT_TRUE(dlg->Balloon().IsShown());
        EXPECT_EQ(dlg->Balloon().Text(), kNoKeyring);
        // Ticked again: it stays unticked, and the dialog does not repeat
        // itself.
        dlg->findChild<CBalloonTip*>()->HideTooltip();
        // The balloon was hidden just before, so one that is visible after this click could only
        // be a new message.
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EQ(box->GetCheck(), 0);
        EXPECT_FALSE(dlg->Balloon().IsShown());
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("pw1"));
        QTest::mouseClick(child<CSkinBtn>(*dlg, "login"), Qt::LeftButton);
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        // The flag was 1 before the login and is written back as 0, which is why the next dialog
        // opens without the message.
        EXPECT_EQ(db.execScalar(QStringLiteral("select IsRemPwd from [User] where UserName='收银'")), 0);
        auto again = open();
        EXPECT_TRUE(child<CSkinEdit>(*again, "password")->text().isEmpty());
        EXPECT_EQ(child<CGrapChexBox>(*again, "remember")->GetCheck(), 0);
        EXPECT_FALSE(again->Balloon().IsShown()) << "nothing was promised this time";
    }
    // Puts the fixture's keyring back in place of the local store that is already gone. The loop
    // uses only EXPECT checks, which do not leave the test, so this line is reached even when one
    // of them fails.
    SecretStore::Install(&keyring);
}

TEST_F(LoginDlg, ANewPasswordEndsTheRememberedLogin)
{
    // Three ways in which a stored password is replaced. GetUserPsw belongs here despite its name:
    // after the call the dialog must no longer offer the token.
    const struct {
        const char* way;
        std::function<void()> change;
    } ways[] = {
        {"changed", [&] { ASSERT_TRUE(CSysBLL().ChangePassword(db, QStringLiteral("收银"), QStringLiteral("pw2"))); }},
        {"reminder", [&] { ASSERT_FALSE(CSysBLL().GetUserPsw(db).isEmpty()); }},
        {"first password", [&] {
             // A first password can only be set where there is none, so the old one is emptied
             // first. That change already ends the remembered login, so the flag is set again to
             // give the next call something to end.
             ASSERT_TRUE(CSysBLL().ChangePassword(db, QStringLiteral("收银"), QString()));
             setRemember(QStringLiteral("收银"), 1);
             ASSERT_EQ(CSysBLL().SetFirstPasswordByID(db, clerk, QStringLiteral("pw3")), 1);
         }},
    };
    UsersSettings::SetLastUser(2);
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // Every pass starts from pw1, because the one before left another password. The flag has
        // to be set after this call, since changing the password would clear it again.
        ASSERT_TRUE(CSysBLL().ChangePassword(db, QStringLiteral("收银"), QStringLiteral("pw1")));
        setRemember(QStringLiteral("收银"), 1);
        // Proves that a token was offered before the change; without it, the empty box further
        // down would prove nothing. The dialog is a temporary and is gone at the end of this
        // statement.
        ASSERT_TRUE(PasswordHash::IsRememberToken(child<CSkinEdit>(*open(), "password")->text()));
        // An ASSERT that fails inside one of the lambdas leaves only the lambda, so the checks
        // below still run for that way.
        w.change();
        auto dlg = open();
        EXPECT_TRUE(child<CSkinEdit>(*dlg, "password")->text().isEmpty());
        EXPECT_EQ(child<CGrapChexBox>(*dlg, "remember")->GetCheck(), 0);
    }
}

TEST_F(LoginDlg, SetPasswordLinkActsOnTheSelectedOperatorOnly)
{
    UsersSettings::SetLastUser(1);
    const QString clerkHash = storedPassword(QStringLiteral("收银"));
    auto dlg = open();
    ASSERT_TRUE(child<CSkinBtn>(*dlg, "setPassword")->isVisible());
    // Another operator's name typed over the selection.
    child<CSkinComboBox>(*dlg, "user")->lineEdit()->setText(QStringLiteral("收银"));
    // Stays 0 if the nested dialog never appears, so the comparison of the IDs fails in that case
    // too.
    int seenId = 0;
    QString seenName;
    // Armed before the click because the click returns only when the nested dialog has closed. The
    // locals captured by reference are therefore still alive when the callback runs.
    WhenModal<CSetPswDlg>([&](CSetPswDlg* set) {
        seenId = set->OperatorId();
        seenName = set->OperatorName();
        set->findChild<CSkinEdit*>(QStringLiteral("newPassword"))->setText(QStringLiteral("mine"));
        set->findChild<CSkinEdit*>(QStringLiteral("repeatPassword"))->setText(QStringLiteral("mine"));
        set->OnConfirm();
        // If the confirmation was refused, the dialog is still open and its loop would keep the
        // click from returning; rejecting it lets the test go on to its checks.
        if (set->isVisible())
            set->reject();
    });
    QTest::mouseClick(child<CSkinBtn>(*dlg, "setPassword"), Qt::LeftButton);
    // The ID comes from the chosen item, 营业员, and not from 收银 typed over it. Going by the text
    // would have set a password for the wrong operator.
    EXPECT_EQ(seenId, operatorId(QStringLiteral("营业员")));
    EXPECT_EQ(seenName, QStringLiteral("营业员"));
    EXPECT_EQ(storedPassword(QStringLiteral("收银")), clerkHash);
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("mine"), storedPassword(QStringLiteral("营业员"))));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(uses(QStringLiteral("323")), 1);
    // The reload shows the new state.
    EXPECT_TRUE(child<CSkinEdit>(*dlg, "password")->isVisible());
}

TEST_F(LoginDlg, FindPasswordLinkOpensItsDialog)
{
    setSafeContacts(QStringLiteral("boss@shop.example"), {});
    auto dlg = open();
    ASSERT_TRUE(child<CSkinBtn>(*dlg, "findPassword")->isVisible());
    // Remains false if the dialog does not appear while WhenModal is polling, so a dead link fails
    // the test.
    bool seen = false;
    WhenModal<CFindPswDlg>([&](CFindPswDlg* find) {
        seen = find->windowTitle() == QStringLiteral("钧衡簿-找回登录密码");
        QTest::keyClick(find, Qt::Key_Escape);
    });
    QTest::mouseClick(child<CSkinBtn>(*dlg, "findPassword"), Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(uses(QStringLiteral("303")), 1);
}

TEST_F(LoginDlg, AFailedLoginWriteLogsInNobody)
{
    struct Notes : IBllNotifier {
        void ShowMessage(const QString& text) override { shown << text; }
        QStringList shown;
    } notes;
    // Install hands back the notifier used so far. It has to be restored before notes, a local
    // object, goes out of scope.
    IBllNotifier* before = BllNotifier::Install(&notes);
    auto dlg = open();
    child<CSkinComboBox>(*dlg, "user")->setCurrentIndex(2);
    type(*dlg, QStringLiteral("收银"), QStringLiteral("pw1"));
    // Reading still works, the login's write fails: the library reports it.
    main->m_db.execDML(QStringLiteral("PRAGMA query_only = 1"));
    // Name and password are right, so the refused write is the only reason left for this login to
    // fail.
    QTest::mouseClick(child<CSkinBtn>(*dlg, "login"), Qt::LeftButton);
    main->m_db.execDML(QStringLiteral("PRAGMA query_only = 0"));
    BllNotifier::Install(before);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    // The failure has to be reported exactly once, neither swallowed nor repeated.
    EXPECT_EQ(notes.shown.size(), 1);
}

TEST_F(LoginDlg, CapsLockHintOnlyWhereTheStateIsKnown)
{
    // An unknown state counts like "off": the hint may appear only when the reader really returned
    // true.
    const struct {
        std::optional<bool> state;
        bool shown;
    } cases[] = {{true, true}, {false, false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        caps = c.state;
        auto dlg = open();
        child<CSkinComboBox>(*dlg, "user")->setCurrentIndex(2);
        auto* timer = dlg->findChild<QTimer*>(QStringLiteral("capsTimer"));
        ASSERT_NE(timer, nullptr);
        // Raises the timer's signal by hand, so the connected check runs at once within this call
        // and the test need not wait for the interval.
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        EXPECT_EQ(dlg->Balloon().Text() == QStringLiteral("键盘为Caps Lock大写状态！"), c.shown);
    }
}

TEST_F(LoginDlg, AddressesFromSettingsOpenOnlyWhenTheyAreWebPages)
{
    const QString adv = folder.file(QStringLiteral("QVAdv.ini"));
    const struct {
        const char* url;
        bool opened;
    } cases[] = {{"https://ad.example/x", true}, {"file:///etc/passwd", false}, {"/usr/bin/xterm", false}};
    for (const auto& c : cases) {
        // Emptied in every pass, so the count below is 1 or 0 for this address alone and does not
        // add up over the cases.
        opened.clear();
        IniFile::writeString(adv, QStringLiteral("SYSCONFIG"), QStringLiteral("ADURL"), QString::fromUtf8(c.url));
        auto dlg = open();
        QTest::mouseClick(dlg->findChild<CSkinBtn*>(QStringLiteral("picture")), Qt::LeftButton);
        EXPECT_EQ(opened.size(), c.opened ? 1 : 0) << c.url;
        // A login is tried with the boxes as they are: 老板 has no password.
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
    }
    // Each of the three clicks is counted as a use, also the two whose address was not opened.
    EXPECT_EQ(uses(QStringLiteral("324")), 3);
    opened.clear();
    auto dlg = open();
    QTest::keyClick(dlg.get(), Qt::Key_F1);
    // The comparison with the whole list also requires that F1 opened exactly one address.
    EXPECT_EQ(opened, QStringList{QStringLiteral("http://www.junhengbu.invalid/zhinan/")});
}

}  // namespace
