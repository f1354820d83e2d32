/*
 * Checks the function catalogue in table Func: which rows are listed for a bookkeeping mode, how
 * flags and use counts change, and how store entries replace or add rows. The set-up notes the
 * codes of the seeded catalogue and then swaps its rows for six known ones, so the other tests
 * work on fixed data. Codes turns a query into a list of codes, and Entry builds the list of texts
 * that both update methods take. Results are mostly read back by plain SQL, apart from the methods
 * under test.
 */
#include "SysDataFixture.h"

namespace {

class CatalogueTest : public SysDataTest {
protected:
    void SetUp() override
    {
        SysDataTest::SetUp();
        // Has to come before the delete, which removes the seeded rows.
        SeedCodes = Codes(bll.GetFuncList(db, QString(), QString(), true));
        // A small catalogue of known rows instead of the shipped one.
        db.execDML(QStringLiteral("delete from Func"));
        // Code, name, type, IsNormal, IsApply, IsUse, OrderNo, release date.
        const struct {
            const char* code;
            const char* name;
            const char* type;
            // IsNormal ties a row to a bookkeeping mode: 1 shows only in mode 1, 0 only in mode 0,
            // and 2 in both. So F1030 and F1020 take turns while the other rows stay.
            int normal, apply, use, order;
            const char* release;
        } rows[] = {
            {"F1030", "销售单", "1", 1, 1, 1, 4, "2011-3-15"},
            {"F1020", "库存流水", "1", 0, 1, 1, 2, "2011-3-15"},
            {"F1010", "资金流水", "1", 2, 1, 1, 1, "2011-3-15"},
            {"F2020", "应收欠款报告", "2", 2, 1, 0, 2, "2011-3-15"},
            {"F3030", "计算器", "3", 2, 1, 0, 68, "2011-3-15"},
            {"F3010", "备忘录", "3", 2, 0, 1, 40, "2011-3-15"},
        };
        // IsHot starts at 1 in each row, so that the use-count test can see the mark being
        // cleared.
        for (const auto& r : rows)
            db.execDML(QStringLiteral("insert into Func(FuncCode,FuncName,FuncType,Desc,IsNormal,IsApply,IsUse,OrderNo,"
                                      "ReleaseDate,IsHot) values(?,?,?,?,?,?,?,?,?,1)"),
                       {r.code, r.name, r.type, QStringLiteral("[%1]说明").arg(QString::fromUtf8(r.name)), r.normal,
                        r.apply, r.use, r.order, r.release});
    }

    // Keeps the order of the query, so comparing with an expected list also checks the sorting.
    QStringList Codes(CppSQLite3Query q)
    {
        QStringList codes;
        for (; !q.eof(); q.nextRow())
            codes.append(q.fieldValue(QStringLiteral("FuncCode")));
        return codes;
    }

    QStringList SeedCodes;  // the shipped catalogue in the seeded mode "1"

    // The 35 texts of a store entry.
    static QStringList Entry(const QString& code, const QString& name, const QString& release)
    {
        // Positions not set below hold 0. The tests depend on 0 for the code, 1 for the name, 3
        // for Desc, 17 for the release date and 34 for priceLabel.
        QStringList entry(CSysBLL::kFuncEntryTexts, QStringLiteral("0"));
        entry[0] = code;
        entry[1] = name;
        entry[2] = QStringLiteral("3");
        // Both kinds of quote, the comma and the percent sign must reach Desc unchanged.
        entry[3] = QStringLiteral("it's \"new\", 100%");
        entry[14] = QStringLiteral("1");
        entry[17] = release;
        entry[34] = QStringLiteral("免费");
        return entry;
    }
};

TEST_F(CatalogueTest, ShippedCatalogueInTheSeededMode)
{
    for (const char* listed : {"F1010", "F1030", "F1040", "F1050", "F1060", "F1070", "F1080", "F3010"})
        EXPECT_TRUE(SeedCodes.contains(QString::fromUtf8(listed))) << listed;
    EXPECT_FALSE(SeedCodes.contains(QStringLiteral("F1020")));
    // Fixes the size of the seeded list, so a change to the seeded rows that affects mode 1 has to
    // be followed here.
    EXPECT_EQ(SeedCodes.size(), 40);
}

TEST_F(CatalogueTest, ListByBookkeepingMode)
{
    const struct {
        const char* mode;
        // Type 4 is not matched against FuncType. It picks the rows with IsApply 1 of any type,
        // which drops only F3010 in mode 1.
        const char* type;
        // A lone quote is an ordinary keyword that finds nothing; it must not break the statement.
        const char* keyword;
        // True lists rows whatever their IsUse. False keeps those with IsUse 1, which drops F2020
        // and F3030 in mode 1.
        bool applied;
        QStringList expected;
    } cases[] = {
        {"1", "", "", true, {"F1010", "F1030", "F2020", "F3010", "F3030"}},
        {"0", "", "", true, {"F1010", "F1020", "F2020", "F3010", "F3030"}},
        {"1", "", "", false, {"F1010", "F1030", "F3010"}},
        {"0", "1", "", false, {"F1010", "F1020"}},
        {"1", "4", "", true, {"F1010", "F1030", "F2020", "F3030"}},  // the shop's applications, every type
        {"1", "3", "", true, {"F3010", "F3030"}},
        {"1", "", "报告", true, {"F2020"}},
        {"1", "3", "计算", true, {"F3030"}},
        {"1", "", "'", true, {}},
    };
    for (const auto& c : cases) {
        // GetFuncList is not given the mode but follows this setting, so it must be written before
        // the call.
        db.execDML(QStringLiteral("update SysSetting set SettingVal=? where SettingType='AccountMode'"), {c.mode});
        EXPECT_EQ(Codes(bll.GetFuncList(db, QString::fromUtf8(c.type), QString::fromUtf8(c.keyword), c.applied)),
                  c.expected)
            << "mode " << c.mode << " type " << c.type << " keyword " << c.keyword << " applied " << c.applied;
    }
    EXPECT_EQ(Codes(bll.GetFuncByName(db, QStringLiteral("备忘录"))), QStringList{"F3010"});
    EXPECT_EQ(Codes(bll.GetFuncByCode(db, QStringLiteral("F3030"))), QStringList{"F3030"});
}

TEST_F(CatalogueTest, FlagsAndUseCounts)
{
    // F3010 lacks only IsApply and F3030 only IsUse. The count of 2 therefore needs each call to
    // set its own flag and leave the other alone.
    EXPECT_EQ(bll.UpdateAppApply(db, QStringLiteral("F3010"), 1), 1);
    EXPECT_EQ(bll.UpdateAppUse(db, QStringLiteral("F3030"), 1), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Func where FuncCode in ('F3010','F3030') "
                                   "and IsApply=1 and IsUse=1")),
              2);
    // A code that matches no row is a failure, -1, and not a silent success.
    EXPECT_EQ(bll.UpdateAppUse(db, QStringLiteral("F9999"), 1), -1);
    EXPECT_EQ(bll.UpdateAppApply(db, QStringLiteral("F9999"), 1), -1);

    const QString name = QStringLiteral("计算器");
    for (int use = 1; use <= 10; ++use)
        ASSERT_EQ(bll.AddUseCount(db, name), 1);
    EXPECT_EQ(bll.GetUseCount(db, name), 10);
    EXPECT_EQ(Count(QStringLiteral("select IsHot from Func where FuncName=?"), {name}), 1) << "ten uses keep the mark";
    bll.AddUseCount(db, name);
    EXPECT_EQ(Count(QStringLiteral("select IsHot from Func where FuncName=?"), {name}), 0) << "the eleventh clears it";
    // The count is already past ten, so the next use clears a mark that was set again by hand,
    // even one of 2.
    EXPECT_EQ(bll.SetHotFlag(db, name, 2), 1);
    bll.AddUseCount(db, name);
    EXPECT_EQ(Count(QStringLiteral("select IsHot from Func where FuncName=?"), {name}), 0);
    EXPECT_EQ(bll.GetUseCount(db, QStringLiteral("没有")), 0);
}

TEST_F(CatalogueTest, StoreEntriesByName)
{
    // Not newer than the stored release: nothing changes, still 1.
    EXPECT_EQ(bll.UpdateFuncByName(db, Entry(QStringLiteral("F7777"), QStringLiteral("计算器"), QStringLiteral("2011-3-15"))), 1);
    // Code and text are read together: neither F7777 nor the new description may have got in.
    EXPECT_EQ(Scalar(QStringLiteral("select FuncCode || Desc from Func where FuncName='计算器'")),
              QStringLiteral("F3030[计算器]说明"));

    // A newer release replaces the texts but keeps the code and in-use mark.
    EXPECT_EQ(bll.UpdateFuncByName(db, Entry(QStringLiteral("F7777"), QStringLiteral("计算器"), QStringLiteral("2011-4-01"))), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select Desc from Func where FuncName='计算器'")),
              QStringLiteral("it's \"new\", 100%"));
    // The row is still F3030 and still not in use, while the new price label has arrived.
    EXPECT_EQ(Scalar(QStringLiteral("select FuncCode || '/' || IsUse || '/' || priceLabel from Func where FuncName='计算器'")),
              QStringLiteral("F3030/0/免费"));

    // An unknown name adds a row, which takes the code of the entry and starts as in use. That
    // makes seven rows with the six of the set-up.
    EXPECT_EQ(bll.UpdateFuncByName(db, Entry(QStringLiteral("F4000"), QStringLiteral("新应用"), QStringLiteral("2012-1-1"))), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select FuncCode || '/' || IsUse from Func where FuncName='新应用'")),
              QStringLiteral("F4000/1"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Func")), 7);
}

TEST_F(CatalogueTest, StoreEntriesByCode)
{
    // The release date is older than the stored 2011-3-15, yet the name is replaced, and no second
    // F3010 row appears.
    EXPECT_EQ(bll.UpdateFunc(db, Entry(QStringLiteral("F3010"), QStringLiteral("记事本"), QStringLiteral("2000-1-1"))), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Func where FuncCode='F3010'")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select FuncName || '/' || IsUse from Func where FuncCode='F3010'")),
              QStringLiteral("记事本/1")) << "by code, whatever the release date";

    QStringList shortEntry = Entry(QStringLiteral("F5000"), QStringLiteral("残缺"), QStringLiteral("2012-1-1"));
    // One text short of the full entry. Such a list, like an empty one, is refused with 0 before
    // anything is written.
    shortEntry.removeLast();
    EXPECT_EQ(bll.UpdateFunc(db, shortEntry), 0);
    EXPECT_EQ(bll.UpdateFuncByName(db, {}), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Func")), 6);

    db.execDML(QStringLiteral("drop table Func"));
    // A database failure also answers 0, so only the log tells it from a short entry. The flag
    // methods answer -1 instead, and the look-up throws.
    EXPECT_EQ(bll.UpdateFunc(db, Entry(QStringLiteral("F3010"), QStringLiteral("x"), QStringLiteral("1"))), 0);
    EXPECT_TRUE(folder.logText().contains(QStringLiteral(" UpdateFun() Err")));
    EXPECT_EQ(bll.UpdateAppUse(db, QStringLiteral("F3010"), 1), -1);
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("UpdateAppUse Err:")));
    EXPECT_THROW((void)bll.GetFuncByCode(db, QStringLiteral("F3010")), CppSQLite3Exception);
}

}  // namespace
