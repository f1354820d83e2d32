/*
 * Tests the operators: logging in, setting and resetting passwords, remembered logins, profile
 * texts and safety contacts. The seed has two of them, the administrator 老板 with ID 1 and 营业员 with
 * ID 2, both with an empty password. ValidateLogin checks a typed password or a remember token
 * against the Password column, and a successful login may rewrite that column as a newer hash.
 * Tokens depend on the stored password and on the secret in the installed keyring, so a test that
 * swaps the keyring must reinstall the fixture's before the old token works again.
 */
#include "PasswordHash.h"
#include "TempProgramFolder.h"
#include "SysDataFixture.h"

namespace {

// Gathers the out-parameters of one login. An id still at -1 shows that a refused login wrote
// nothing.
struct Login {
    bool ok = false;
    int id = -1;
    bool isAdmin = false;
    bool firstUse = false;
};

class UsersTest : public SysDataTest {
protected:
    // A successful login stores remember in IsRemPwd. The default 0 therefore also clears an
    // earlier mark, and with it the use of the token.
    Login LogIn(const QString& name, const QString& password, int remember = 0)
    {
        Login r;
        r.ok = bll.ValidateLogin(db, name, password, r.id, r.isAdmin, r.firstUse, remember);
        return r;
    }
    // Reads the raw column, which can hold an empty text, the clear password of an older database
    // or a hash.
    QString StoredPassword(int id) { return Scalar(QStringLiteral("select Password from [User] where ID=?"), {id}); }
};

TEST_F(UsersTest, FirstLoginOfTheSeededAdministrator)
{
    const Login first = LogIn(QStringLiteral("老板"), QString(), 1);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.id, 1);
    EXPECT_TRUE(first.isAdmin);
    // firstUse reports the state before this login. The login itself clears the column, so the
    // second one gets false.
    EXPECT_TRUE(first.firstUse);
    EXPECT_EQ(Count(QStringLiteral("select IsFirstUse from [User] where ID=1")), 0);
    EXPECT_EQ(Count(QStringLiteral("select IsRemPwd from [User] where ID=1")), 1);

    const Login second = LogIn(QStringLiteral("老板"), QString());
    ASSERT_TRUE(second.ok);
    EXPECT_FALSE(second.firstUse);
    EXPECT_TRUE(bll.IsAdminUser(db, QStringLiteral("老板")));
    EXPECT_FALSE(bll.IsAdminUser(db, QStringLiteral("营业员")));
}

TEST_F(UsersTest, RefusedLoginsWriteNothing)
{
    // Gives the operator a password first; with the seeded empty one the case with an empty text
    // would succeed.
    ASSERT_TRUE(bll.ChangePassword(db, QStringLiteral("营业员"), QStringLiteral("secret")));
    const QString before = StoredPassword(2);
    // An empty name, a blank name, a wrong password, a missing password and an unknown name. All
    // of them ask to be remembered, which must not be stored either.
    const struct {
        const char* name;
        const char* password;
    } cases[] = {{"", ""}, {"   ", "secret"}, {"营业员", "wrong"}, {"营业员", ""}, {"nobody", ""}};
    for (const auto& c : cases) {
        Login r = LogIn(QString::fromUtf8(c.name), QString::fromUtf8(c.password), 1);
        EXPECT_FALSE(r.ok) << c.name << "/" << c.password;
        EXPECT_EQ(r.id, -1) << "out-parameters are written only on success";
    }
    EXPECT_EQ(StoredPassword(2), before);
    // The refused logins did not use up the first use.
    EXPECT_EQ(Count(QStringLiteral("select IsFirstUse from [User] where ID=2")), 1);
}

TEST_F(UsersTest, DisabledOperatorIsRefusedAndHidden)
{
    // The last argument is the disabled flag: 1 locks the operator out and 0 below lets him in
    // again. The empty password is right in both logins, so the flag alone decides.
    ASSERT_EQ(bll.DisableUserByID(db, 2, 1), 1);
    EXPECT_FALSE(LogIn(QStringLiteral("营业员"), QString()).ok);

    QStringList list;
    bll.GetLocalUsers(db, list);
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(list[0].startsWith(QStringLiteral("老板;")));
    // The reminder leaves out disabled operators as well.
    EXPECT_FALSE(bll.GetUserPsw(db).contains(QStringLiteral("营业员")));

    ASSERT_EQ(bll.DisableUserByID(db, 2, 0), 1);
    EXPECT_TRUE(LogIn(QStringLiteral("营业员"), QString()).ok);
}

TEST_F(UsersTest, DuplicateNamesAreRefused)
{
    // -2 stands for a name already taken, apart from 1 for success and the -1 that a database
    // failure gives. The row count below proves that nothing was inserted.
    EXPECT_EQ(bll.AddUser(db, QStringLiteral("老板"), QString(), QStringLiteral("男"), QString(), QString()), -2);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from [User]")), 2);
    EXPECT_EQ(bll.UpdateUserByID(db, QStringLiteral("老板"), 2), -2);
    EXPECT_EQ(bll.UpdateUserByID(db, QStringLiteral("营业员"), 2), 1) << "keeping one's own name";

    ASSERT_EQ(bll.AddUser(db, QStringLiteral("会计"), QStringLiteral("a'b"), QStringLiteral("女"),
                          QStringLiteral("123"), QStringLiteral("x@y")),
              1);
    // The database assigned the ID, so it is looked up by name.
    const int id = Count(QStringLiteral("select ID from [User] where UserName='会计'"));
    EXPECT_EQ(bll.GetUserNameByID(db, id), QStringLiteral("会计"));
    EXPECT_TRUE(PasswordHash::IsHash(StoredPassword(id)));
    EXPECT_TRUE(LogIn(QStringLiteral("会计"), QStringLiteral("a'b")).ok);
    EXPECT_EQ(bll.DeleteUserByID(db, id), 1);
    EXPECT_TRUE(bll.GetUserNameByID(db, id).isEmpty());
}

TEST_F(UsersTest, PasswordWithQuotesAndCommasIsStoredHashed)
{
    const QString password = QStringLiteral("o'ne, \"two\"|%");
    ASSERT_TRUE(bll.ChangePassword(db, QStringLiteral("老板"), password));
    const QString stored = StoredPassword(1);
    EXPECT_TRUE(PasswordHash::IsHash(stored));
    // Neither the stored text nor, further down, the log may carry a readable part of the
    // password.
    EXPECT_FALSE(stored.contains(QStringLiteral("\"two\"")));
    EXPECT_FALSE(bll.IsPwdEmpty(db, QStringLiteral("老板")));
    EXPECT_TRUE(bll.IsUserChgPwd(db));

    EXPECT_TRUE(LogIn(QStringLiteral("老板"), password).ok);
    // ValidateLogin2 only confirms a name and password; it takes no remember flag and returns no
    // operator data.
    EXPECT_TRUE(bll.ValidateLogin2(db, QStringLiteral("老板"), password));
    EXPECT_FALSE(LogIn(QStringLiteral("老板"), QStringLiteral("o'ne")).ok);
    EXPECT_FALSE(bll.ValidateLogin2(db, QStringLiteral("老板"), QString()));
    EXPECT_FALSE(folder.logText().contains(QStringLiteral("two")));

    // An empty new password is accepted and means having none, so IsPwdEmpty is true again and an
    // empty text logs in.
    ASSERT_TRUE(bll.ChangePassword(db, QStringLiteral("老板"), QString()));
    EXPECT_TRUE(bll.IsPwdEmpty(db, QStringLiteral("老板")));
    EXPECT_TRUE(LogIn(QStringLiteral("老板"), QString()).ok);
}

TEST_F(UsersTest, OlderClearPasswordIsMigratedAtLogin)
{
    // An older database keeps the safe form of the password in the clear.
    db.execDML(QStringLiteral("update [User] set Password='it*s，me' where ID=2"));
    // The safe form turns the quote into a star and the comma into its full-width form, so it's,me
    // was kept as it*s，me. The text its,me gives its，me instead, is refused and leaves the row
    // alone.
    EXPECT_FALSE(LogIn(QStringLiteral("营业员"), QStringLiteral("its,me")).ok);
    EXPECT_EQ(StoredPassword(2), QStringLiteral("it*s，me"));

    // The typed text matches through its safe form, and this first good login replaces the clear
    // text with a hash.
    ASSERT_TRUE(LogIn(QStringLiteral("营业员"), QStringLiteral("it's,me")).ok);
    const QString migrated = StoredPassword(2);
    EXPECT_TRUE(PasswordHash::IsHash(migrated));
    EXPECT_TRUE(LogIn(QStringLiteral("营业员"), QStringLiteral("it's,me")).ok);
    EXPECT_EQ(StoredPassword(2), migrated) << "a hash is not replaced again";
    EXPECT_FALSE(LogIn(QStringLiteral("营业员"), QStringLiteral("it*s")).ok);
}

TEST_F(UsersTest, PasswordsAreCheckedAsTypedAndOlderFormsMigrateOnce)
{
    // The quote, the tilde and the caret all become a star, so different passwords share one safe
    // form. That is why it may open an account only until the stored text is migrated.
    const QString typed = QStringLiteral("a'b~c^d");
    const QString normalised = QStringLiteral("a*b*c*d");  // its safe form
    // Makes a hash as if another iteration count were in force, then restores the test factor,
    // which is shared by the whole process.
    const auto hashAt = [](int iterations, const QString& text) {
        PasswordHash::SetWorkFactorForTests(iterations);
        const QString h = PasswordHash::Make(text);
        PasswordHash::SetWorkFactorForTests(TempProgramFolder::kPasswordWorkFactor);
        return h;
    };
    // The iteration count tells older hashes apart. One made with kNormalisedFormIterations is
    // also compared with the safe form; one with 500 iterations holds the password as typed and is
    // only raised to the current factor.
    const struct {
        const char* what;
        QString stored;
        bool normalisedOnce;  // the safe form opens it until the first good login
    } cases[] = {
        {"set by this release", PasswordHash::Make(typed), false},
        {"clear, of an older database", normalised, true},
        {"hash of the safe form, previous release",
         hashAt(PasswordHash::kNormalisedFormIterations, normalised), true},
        {"hash of a lower work factor", hashAt(500, typed), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.execDML(QStringLiteral("update [User] set Password=? where ID=2"), {c.stored});
        EXPECT_FALSE(LogIn(QStringLiteral("营业员"), QStringLiteral("a")).ok);
        EXPECT_EQ(StoredPassword(2), c.stored) << "a refused login changes nothing";
        ASSERT_TRUE(LogIn(QStringLiteral("营业员"), typed).ok);
        const QString now = StoredPassword(2);
        // Whatever the row held before, it now has a hash at the current factor, so later logins
        // leave it unchanged.
        EXPECT_TRUE(now.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(TempProgramFolder::kPasswordWorkFactor)));
        EXPECT_FALSE(PasswordHash::NeedsRehash(now));
        EXPECT_TRUE(PasswordHash::Verify(typed, now)) << "hashed as typed";
        EXPECT_FALSE(LogIn(QStringLiteral("营业员"), normalised).ok) << "the safe form no longer opens it";
        EXPECT_FALSE(bll.ValidateLogin2(db, QStringLiteral("营业员"), normalised));
        EXPECT_TRUE(bll.ValidateLogin2(db, QStringLiteral("营业员"), typed));
        EXPECT_EQ(StoredPassword(2), now);
        if (c.normalisedOnce) {
            // Before any login, the safe form opens it once and migrates it.
            db.execDML(QStringLiteral("update [User] set Password=? where ID=2"), {c.stored});
            // The new hash is made from the text entered at this login, so here the safe form
            // itself becomes the password.
            EXPECT_TRUE(LogIn(QStringLiteral("营业员"), normalised).ok);
            EXPECT_TRUE(PasswordHash::Verify(normalised, StoredPassword(2)));
        }
    }
}

TEST_F(UsersTest, RememberTokensNeedTheKeyringOfThisInstallation)
{
    ASSERT_TRUE(bll.ChangePassword(db, QStringLiteral("老板"), QStringLiteral("boss-pw")));
    ASSERT_TRUE(LogIn(QStringLiteral("老板"), QStringLiteral("boss-pw"), 1).ok);
    // Takes the middle field of the first entry, name;token;remembered. value() gives an empty
    // text for a missing entry or field, so a missing token does not crash the test.
    const auto tokenOfBoss = [this] {
        QStringList list;
        bll.GetLocalUsers(db, list);
        return list.value(0).split(QLatin1Char(';')).value(1);
    };
    const QString token = tokenOfBoss();
    ASSERT_TRUE(PasswordHash::IsRememberToken(token));

    // The same data.db on another installation (a backup restored
    // elsewhere): its keyring has another secret, the token opens nothing.
    MemorySecretStore other;
    // The token is computed from the stored hash and the keyring's secret. Another secret gives a
    // different text for the same row, and the old token is refused.
    SecretStore::Install(&other);
    EXPECT_NE(tokenOfBoss(), token);
    EXPECT_FALSE(LogIn(QStringLiteral("老板"), token, 1).ok);

    // No keyring: no token; the box is left to type in and the password
    // logs in as ever, remembered or not.
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "a keyring that refuses" : "no keyring");
        MemorySecretStore refusing(true);
        SecretStore::Install(installed ? &refusing : nullptr);
        EXPECT_EQ(tokenOfBoss(), QString());
        EXPECT_FALSE(LogIn(QStringLiteral("老板"), token, 1).ok);
        EXPECT_TRUE(LogIn(QStringLiteral("老板"), QStringLiteral("boss-pw"), 1).ok);
        // The mark stays set although no token can be made, which lets the old token work again
        // once the keyring is back.
        EXPECT_EQ(Count(QStringLiteral("select count(*) from [User] where ID=1 and IsRemPwd=1")), 1);
        // Removes the local store before it is destroyed at the end of this pass.
        SecretStore::Install(nullptr);
        EXPECT_EQ(tokenOfBoss(), QString());
    }
    // A missing or refusing keyring is not reported to the operator; he just has to type the
    // password.
    EXPECT_TRUE(notifier.messages.isEmpty());

    // This installation's keyring again: the token works again.
    SecretStore::Install(&keyring);
    // The same hash and the same secret give the same token. This holds only because the logins
    // above did not rehash the password, as a new salt would have changed it.
    EXPECT_EQ(tokenOfBoss(), token);
    EXPECT_TRUE(LogIn(QStringLiteral("老板"), token, 1).ok);
}

TEST_F(UsersTest, LoginListCarriesARememberTokenNotThePassword)
{
    ASSERT_TRUE(bll.ChangePassword(db, QStringLiteral("老板"), QStringLiteral("boss-pw")));
    ASSERT_TRUE(LogIn(QStringLiteral("老板"), QStringLiteral("boss-pw"), 1).ok);

    QStringList list;
    bll.GetLocalUsers(db, list);
    ASSERT_EQ(list.size(), 2);
    // An entry has three fields: name, token and remember mark.
    const QStringList boss = list[0].split(QLatin1Char(';'));
    ASSERT_EQ(boss.size(), 3);
    EXPECT_EQ(boss[0], QStringLiteral("老板"));
    EXPECT_EQ(boss[2], QStringLiteral("1"));
    const QString token = boss[1];
    EXPECT_TRUE(PasswordHash::IsRememberToken(token));
    // The list must not hand out the stored hash in place of a token.
    EXPECT_NE(token, StoredPassword(1));
    EXPECT_EQ(list[1], QStringLiteral("营业员;;0")) << "no password, not remembered";

    EXPECT_TRUE(LogIn(QStringLiteral("老板"), token, 1).ok);
    EXPECT_FALSE(bll.ValidateLogin2(db, QStringLiteral("老板"), token)) << "confirming takes the typed password";
    // Unticking "remember" retires the token; so does a new password.
    ASSERT_TRUE(LogIn(QStringLiteral("老板"), token, 0).ok);
    EXPECT_FALSE(LogIn(QStringLiteral("老板"), token, 1).ok);
    ASSERT_TRUE(LogIn(QStringLiteral("老板"), QStringLiteral("boss-pw"), 1).ok);
    ASSERT_TRUE(bll.ChangePassword(db, QStringLiteral("老板"), QStringLiteral("new-pw")));
    // The token belongs to the hash it was made from, and the new password has replaced that hash.
    EXPECT_FALSE(LogIn(QStringLiteral("老板"), token, 1).ok);
}

TEST_F(UsersTest, ConfirmingNeedsExactlyOneMatchingOperator)
{
    ASSERT_TRUE(bll.ChangePassword(db, QStringLiteral("营业员"), QStringLiteral("pw")));
    EXPECT_TRUE(bll.ValidateLogin2(db, QStringLiteral("营业员"), QStringLiteral("pw")));
    // Copies the name and the hash into a second row with plain SQL, because AddUser refuses a
    // name already taken. Both rows now match, and confirming must not pick one of them.
    db.execDML(QStringLiteral("insert into [User](UserName,Password) select UserName,Password from [User] where ID=2"));
    EXPECT_FALSE(bll.ValidateLogin2(db, QStringLiteral("营业员"), QStringLiteral("pw")));
    // An empty name confirms nobody, although 老板 still has an empty password here.
    EXPECT_FALSE(bll.ValidateLogin2(db, QString(), QString()));
}

TEST_F(UsersTest, ReminderGivesWorkingTemporaryPasswords)
{
    // One operator has a hashed password and the other a clear one; the reminder must replace both
    // and reveal neither.
    ASSERT_TRUE(bll.ChangePassword(db, QStringLiteral("老板"), QStringLiteral("forgotten")));
    db.execDML(QStringLiteral("update [User] set Password='old-clear' where ID=2"));

    // This call also writes. For an operator with a password it stores the hash of a new temporary
    // one and returns that password in a line of its own, so the old password stops working.
    const QString text = bll.GetUserPsw(db);
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    const QString prefix = QStringLiteral(" 的密码是：\"");
    const QStringList names = {QStringLiteral("老板"), QStringLiteral("营业员")};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(lines[i].startsWith(names[i] + prefix)) << lines[i].toStdString();
        ASSERT_TRUE(lines[i].endsWith(QLatin1Char('"')));
        // Cuts off the name, the prefix and the closing quote, which leaves the temporary password
        // between the quotes.
        const QString temporary = lines[i].mid(names[i].size() + prefix.size()).chopped(1);
        EXPECT_GE(temporary.size(), 8);
        // The lines come in the order of the IDs, so line i belongs to operator i + 1.
        EXPECT_TRUE(PasswordHash::IsHash(StoredPassword(i + 1)));
        EXPECT_TRUE(LogIn(names[i], temporary).ok) << temporary.toStdString();
    }
    EXPECT_FALSE(LogIn(QStringLiteral("老板"), QStringLiteral("forgotten")).ok);
    EXPECT_FALSE(LogIn(QStringLiteral("营业员"), QStringLiteral("old-clear")).ok);
    EXPECT_FALSE(text.contains(QStringLiteral("forgotten")));

    ASSERT_TRUE(bll.ChangePassword(db, QStringLiteral("营业员"), QString()));
    EXPECT_TRUE(bll.GetUserPsw(db).contains(QStringLiteral("营业员 的密码是：\"\"\r\n")))
        << "an operator without a password keeps none";
}

TEST_F(UsersTest, ProfileTextsOfAnOperator)
{
    // While no mood is set, this prompt is returned in its place. Saving the prompt itself gives 0
    // and leaves the column empty, so it cannot be mistaken for a mood.
    EXPECT_EQ(bll.GetUserEmotion(db, QStringLiteral("老板")), QStringLiteral("点击设置心情"));
    EXPECT_EQ(bll.SaveUserEmotion(db, QStringLiteral("老板"), QStringLiteral("点击设置心情")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select Emotion from [User] where ID=1")), QString());
    EXPECT_EQ(bll.SaveUserEmotion(db, QStringLiteral("老板"), QStringLiteral("开心")), 1);
    EXPECT_EQ(bll.GetUserEmotion(db, QStringLiteral("老板")), QStringLiteral("开心"));
    EXPECT_TRUE(bll.GetUserEmotion(db, QStringLiteral("nobody")).isEmpty());

    // A picture below the program folder is stored as a relative path and made absolute when read,
    // so the database still fits after the folder has moved.
    EXPECT_EQ(bll.SaveHeadPic(db, QStringLiteral("老板"), folder.file(QStringLiteral("skin/head/3.png"))), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select HeadPic from [User] where ID=1")), QStringLiteral("skin/head/3.png"));
    EXPECT_EQ(bll.GetHeadPic(db, QStringLiteral("老板")), folder.file(QStringLiteral("skin/head/3.png")));
    // An absolute path from another folder, with backslashes, is read as the same picture below
    // the current program folder.
    db.execDML(QStringLiteral("update [User] set HeadPic='C:\\old\\skin\\head\\1.bmp' where ID=2"));
    EXPECT_EQ(bll.GetHeadPic(db, QStringLiteral("营业员")), folder.file(QStringLiteral("skin/head/1.bmp")));

    EXPECT_TRUE(bll.ChangeUsername(db, QStringLiteral("营业员"), QStringLiteral("店员")));
    EXPECT_EQ(bll.GetUserNameByID(db, 2), QStringLiteral("店员"));
    // A blank new name is refused, so an operator cannot end up without a visible name.
    EXPECT_FALSE(bll.ChangeUsername(db, QStringLiteral("店员"), QStringLiteral("  ")));

    QString name, id;
    bool isAdmin = false, firstUse = false;
    // Needs no password, yet it uses up the first use as a login does: firstUse is true and the
    // column is 0 afterwards.
    bll.GetDefaultUserInfo(db, name, id, isAdmin, firstUse);
    EXPECT_EQ(name, QStringLiteral("老板"));
    EXPECT_EQ(id, QStringLiteral("1"));
    EXPECT_TRUE(isAdmin);
    EXPECT_TRUE(firstUse);
    EXPECT_EQ(Count(QStringLiteral("select IsFirstUse from [User] where ID=1")), 0);
}

TEST_F(UsersTest, SafetyContactsServeThePasswordDialog)
{
    EXPECT_EQ(bll.IsHaveSafeEmailQQ(db), 0);
    // No contact is stored yet, and an empty entry must not count as matching it.
    EXPECT_EQ(bll.ValidateSafeEmail(db, QString()), 0);
    // The address is trimmed before it is stored. One contact is enough for IsHaveSafeEmailQQ to
    // give 1.
    EXPECT_EQ(bll.UpdateSafeEmail(db, QStringLiteral(" boss@shop.cn ")), 1);
    EXPECT_EQ(bll.GetSafeEmail(db), QStringLiteral("boss@shop.cn"));
    EXPECT_EQ(bll.IsHaveSafeEmailQQ(db), 1);
    EXPECT_EQ(bll.UpdateSafeQQ(db, QStringLiteral("10001")), 1);
    EXPECT_EQ(bll.GetSafeQQ(db), QStringLiteral("10001"));
    EXPECT_EQ(bll.ValidateSafeEmail(db, QStringLiteral("boss@shop.cn")), 1);
    // Either contact is accepted here, the mail address or the number saved by UpdateSafeQQ.
    EXPECT_EQ(bll.ValidateSafeEmail(db, QStringLiteral("10001")), 1);
    EXPECT_EQ(bll.ValidateSafeEmail(db, QStringLiteral("other@shop.cn")), 0);
}

TEST_F(UsersTest, DatabaseFailuresUseTheirHandlers)
{
    // With the table gone each call fails in its own way, and callers rely on the difference: the
    // login returns false and shows one message, AddUser gives -1, ChangePassword gives false, and
    // GetUserPsw returns an empty text and logs the error. IsPwdEmpty passes the exception on, so
    // its callers must catch it.
    db.execDML(QStringLiteral("drop table [User]"));
    Login r = LogIn(QStringLiteral("老板"), QString());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(notifier.messages.size(), 1) << "the login shows the wrapper's message";
    EXPECT_EQ(bll.AddUser(db, QStringLiteral("x"), QString(), QString(), QString(), QString()), -1);
    EXPECT_FALSE(bll.ChangePassword(db, QStringLiteral("x"), QStringLiteral("pw")));
    EXPECT_TRUE(bll.GetUserPsw(db).isEmpty());
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("GetUserPsw Error:")));
    EXPECT_THROW((void)bll.IsPwdEmpty(db, QStringLiteral("x")), CppSQLite3Exception);
}

}  // namespace
