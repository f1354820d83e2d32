/*
 * Tests the rights of operators. Resource is the catalogue, a tree of modules with their actions,
 * and UserResource holds a row for each right granted. The tree queries return catalogue entries
 * with an IsOK flag for one operator, the Set and Del methods change the grant rows, and
 * HasPrivilege answers for one right by its name and its parent's. Failures must not change what
 * is held: a failed grant keeps the old rows, and a failed check answers 0.
 */
#include "SysDataFixture.h"

namespace {

using RightsTest = SysDataTest;

// The ID of the seeded operator 营业员 as text. The UserName column of UserResource holds this ID,
// not the name.
const QString kAssistant = QStringLiteral("2");

TEST_F(RightsTest, TreeOfAnOperatorInCatalogueOrderWithGrantedFlags)
{
    // The rights the seed grants this operator, in code order so that they compare directly with
    // the collected list. In 0300 to 0304 the first code is the module and the others are its
    // actions.
    const QStringList granted = {"0300", "0301", "0302", "0303", "0304", "1000", "1001", "1006",
                                 "1007", "1008", "1100", "1101", "1200", "1201", "1500"};
    QStringList codes;
    QStringList held;
    for (CppSQLite3Query q = bll.GetUserResc(db, kAssistant); !q.eof(); q.nextRow()) {
        codes.append(q.fieldValue(QStringLiteral("ResCode")));
        if (q.getIntField(QStringLiteral("IsOK")) == 1)
            held.append(q.fieldValue(QStringLiteral("ResCode")));
    }
    // All 71 catalogue entries are returned, granted or not; comparing with a sorted copy proves
    // the order by code.
    ASSERT_EQ(codes.size(), 71);
    QStringList sorted = codes;
    sorted.sort();
    EXPECT_EQ(codes, sorted);
    EXPECT_EQ(held, granted);

    // The top level in display order, then one branch.
    QStringList top;
    // Parent 0 selects the top level. Its order is not that of the codes, as 1700 comes second.
    for (CppSQLite3Query q = bll.GetUserRescByPID(db, kAssistant, 0); !q.eof(); q.nextRow())
        top.append(q.fieldValue(QStringLiteral("ResCode")));
    EXPECT_EQ(top, (QStringList{"0100", "1700", "0200", "0300", "0400", "0500", "0600", "0700", "1600", "0800",
                                "1500", "0900", "1000", "1100", "1200", "1300", "1400"}));
    // Counts the top level only, the 17 codes listed above, and not all 71 entries.
    EXPECT_EQ(bll.GetRescTreeNum(db), 17);

    const int saleId = Count(QStringLiteral("select ID from Resource where ResCode='0300'"));
    EXPECT_EQ(bll.GetResCodeByID(db, saleId), QStringLiteral("0300"));
    // Name and ID must belong to the same entry; the next check pairs this ID with another
    // module's name and gets an empty text.
    EXPECT_EQ(bll.GetResCode(db, QStringLiteral("销售单"), saleId), QStringLiteral("0300"));
    EXPECT_TRUE(bll.GetResCode(db, QStringLiteral("进货单"), saleId).isEmpty());
    EXPECT_TRUE(bll.GetResCodeByID(db, 0).isEmpty());
    QStringList children;
    for (CppSQLite3Query q = bll.GetUserRescByPID(db, kAssistant, saleId); !q.eof(); q.nextRow()) {
        children.append(q.fieldValue(QStringLiteral("ResCode")));
        EXPECT_EQ(q.getIntField(QStringLiteral("IsLeaf")), 1);
        EXPECT_EQ(q.getIntField(QStringLiteral("IsOK")), 1);
    }
    EXPECT_EQ(children, (QStringList{"0301", "0302", "0303", "0304"}));
}

TEST_F(RightsTest, GrantingAndWithdrawingSingleRights)
{
    const QString held = QStringLiteral("select count(*) from UserResource where UserName='2' and ResCode=?");
    EXPECT_EQ(bll.SetUserResc(db, kAssistant, QStringLiteral("0300"), 1), 1);
    EXPECT_EQ(bll.SetUserResc(db, kAssistant, QStringLiteral("0300"), 1), 1);
    EXPECT_EQ(Count(held, {"0300"}), 1) << "granting twice leaves one row";

    const int before = Count(QStringLiteral("select count(*) from UserResource"));
    // Withdrawing a right that is not held still returns 1, so the result means success and not
    // the number of rows removed.
    EXPECT_EQ(bll.SetUserResc(db, kAssistant, QStringLiteral("0100"), 0), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from UserResource")), before);

    EXPECT_EQ(bll.SetUserResc(db, kAssistant, QStringLiteral("0300"), 0), 1);
    EXPECT_EQ(Count(held, {"0300"}), 0);

    // Some rights are held already, so exactly 71 rows show that none was doubled.
    EXPECT_EQ(bll.SetUserAllResc(db, kAssistant), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from UserResource where UserName='2'")), 71);
    int rows = 0;
    for (CppSQLite3Query q = bll.GetUserPriv(db, kAssistant); !q.eof(); q.nextRow())
        ++rows;
    EXPECT_EQ(rows, 71);
    EXPECT_EQ(bll.DelUserAllResc(db, kAssistant), 1);
    // No grant row is left at all. The administrator needs none: HasPrivilege gives him even a
    // right the catalogue lacks.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from UserResource")), 0);
}

TEST_F(RightsTest, ARightThatFailsToGrantIsNotLost)
{
    // Deletes still work while every insert aborts. A grant that first removes the old row must
    // therefore be rolled back as a whole, or the operator would lose a right he held.
    db.execDML(QStringLiteral("CREATE TRIGGER no_grant BEFORE INSERT ON UserResource BEGIN SELECT RAISE(ABORT,'no'); END"));
    EXPECT_EQ(bll.SetUserResc(db, kAssistant, QStringLiteral("0301"), 1), -1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from UserResource where UserName='2' and ResCode='0301'")), 1);
    EXPECT_EQ(bll.SetUserAllResc(db, kAssistant), -1);
    // Still the 15 rights of the seed, neither none nor part of the catalogue.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from UserResource where UserName='2'")), 15);
    const QString log = folder.logText();
    EXPECT_TRUE(log.contains(QStringLiteral("SetUserRes error")));
    EXPECT_TRUE(log.contains(QStringLiteral("SetUserAllResc error")));
}

TEST_F(RightsTest, PrivilegeByNames)
{
    // An empty parent asks for a top-level right; otherwise parent names the module that the
    // action belongs to.
    const struct {
        const char* user;
        const char* name;
        const char* parent;
        int expected;
    } cases[] = {
        {"2", "新增/修改", "销售单", 1},  // granted
        {"2", "删除", "进货单", 0},       // defined, not granted
        {"2", "销售单", "", 1},           // a granted top-level right
        {"2", "报价", "", 0},             // a top-level right not granted
        {"2", "打折", "销售单", 0},       // not in the catalogue: refused
        {"2", "删除", "没有的模块", 0},   // unknown parent: refused
        {"1", "打折", "销售单", 1},       // the administrator holds every right
        {"1", "删除", "进货单", 1},
        {"9", "打折", "销售单", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bll.HasPrivilege(db, QString::fromUtf8(c.user), QString::fromUtf8(c.name), QString::fromUtf8(c.parent)),
                  c.expected)
            << c.user << " " << c.name << "/" << c.parent;
    // A right missing from the catalogue is refused and also logged as parent/name, so a misspelt
    // name in a caller can be found.
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("HasPrivilege(): 未定义的权限[销售单/打折]")));

    db.execDML(QStringLiteral("drop table UserResource"));
    // This right was granted above; when the query fails the answer is still no.
    EXPECT_EQ(bll.HasPrivilege(db, kAssistant, QStringLiteral("新增/修改"), QStringLiteral("销售单")), 0);
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("HasPrivilege()执行语句异常！")));
}

}  // namespace
