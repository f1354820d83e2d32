// The login list of the operators and the first password by ID.
#include "LoginOperators.h"
#include "UsersFixture.h"

#include <CSysBLL.h>
#include <PasswordHash.h>

namespace {

// The last field is the flag, the one before it the token, and everything further left is the
// name. So "a;b;c;;0" gives flag 0, an empty token and the name "a;b;c", while "老板;1" has one
// separator too few and is refused.
TEST(LoginOperatorEntry, IsReadFromItsEnd)
{
    const struct {
        const char* entry;
        bool ok;
        const char* name;
        const char* token;
        int flag;
    } cases[] = {
        {"老板;#rem:abc;1", true, "老板", "#rem:abc", 1},
        {"营业员;;0", true, "营业员", "", 0},
        {"a;b;c;;0", true, "a;b;c", "", 0},  // a name with ';' keeps it
        {";;0", true, "", "", 0},
        {"老板;1", false, "", "", 0},
        {"老板", false, "", "", 0},
        {"老板;x;", false, "", "", 0},
    };
    for (const auto& c : cases) {
        LoginOperator op;
        // Stops at the first wrong verdict, because the fields compared below mean something only
        // for an entry that was accepted.
        ASSERT_EQ(LoginOperators::ParseEntry(QString::fromUtf8(c.entry), op), c.ok) << c.entry;
        if (!c.ok)
            continue;
        EXPECT_EQ(op.name, QString::fromUtf8(c.name));
        EXPECT_EQ(op.token, QString::fromUtf8(c.token));
        EXPECT_EQ(op.remember, c.flag);
    }
}

class Operators : public UsersFixture {};

TEST_F(Operators, LoginListHoldsIdsAndTokensNeverPasswords)
{
    // The name contains the separator of the list entries and must still come back whole.
    const int clerk = addOperator(QStringLiteral("张;三"), QStringLiteral("secret1"));
    setRemember(QStringLiteral("张;三"), 1);
    const int off = addOperator(QStringLiteral("停用"), QStringLiteral("x"));
    db.execDML(QStringLiteral("update [User] set IsDisable=1 where ID=?"), {off});

    const std::vector<LoginOperator> list = LoginOperators::Load(main->m_db);
    // Two operators were there before, the clerk makes three, and the disabled one is left out.
    // ASSERT is needed because list[2] would otherwise be read beyond the end.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, QStringLiteral("老板"));
    EXPECT_EQ(list[0].token, QString()) << "no password, nothing to remember";
    // The flag is set although there is no token, so the flag alone does not mean that a login can
    // be remembered.
    EXPECT_EQ(list[0].remember, 1);
    EXPECT_EQ(list[2].id, clerk);
    EXPECT_EQ(list[2].name, QStringLiteral("张;三"));
    EXPECT_TRUE(PasswordHash::IsRememberToken(list[2].token));
    EXPECT_FALSE(list[2].token.contains(QStringLiteral("secret1")));
    int id = 0;
    bool admin = false;
    bool first = false;
    // The token is passed where a password would go and has to lead to the same operator's ID.
    EXPECT_TRUE(CSysBLL().ValidateLogin(main->m_db, list[2].name, list[2].token, id, admin, first, 1));
    EXPECT_EQ(id, clerk);
}

TEST_F(Operators, FirstPasswordIsSetOnlyWhereThereIsNone)
{
    const int boss = operatorId(QStringLiteral("老板"));
    const int clerk = addOperator(QStringLiteral("收银"), QStringLiteral("old-pass"));
    // Has no password either, so being disabled is the only reason for its 0 below.
    const int off = addOperator(QStringLiteral("停用"), QString());
    db.execDML(QStringLiteral("update [User] set IsDisable=1 where ID=?"), {off});
    const QString clerkBefore = storedPassword(QStringLiteral("收银"));

    // The rows run in order on one database: "again" is refused only because the row before it has
    // given 老板 a password.
    const struct {
        int id;
        const char* password;
        int result;
    } cases[] = {
        {clerk, "new-pass", 0},  // has one: never replaced here
        {off, "new-pass", 0},    // disabled
        {9999, "new-pass", 0},   // unknown
        {boss, "   ", 0},        // blanks only
        {boss, " pass'1 ", 1},
        {boss, "again", 0},      // has one now
    };
    CSysBLL bll;
    for (const auto& c : cases)
        EXPECT_EQ(bll.SetFirstPasswordByID(main->m_db, c.id, QString::fromUtf8(c.password)), c.result) << c.password;
    // The returned 0 is not enough; the stored values show that nothing was written for the
    // refused operators.
    EXPECT_EQ(storedPassword(QStringLiteral("收银")), clerkBefore);
    EXPECT_TRUE(storedPassword(QStringLiteral("停用")).isEmpty());
    // Stored as typed (ends trimmed): its safe form is another password.
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("pass'1"), storedPassword(QStringLiteral("老板"))));
    EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("pass*1"), storedPassword(QStringLiteral("老板"))));
}

}  // namespace
