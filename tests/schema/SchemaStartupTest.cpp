/*
 * Runs the start-up of SchemaCreator in throw-away program folders and checks what it leaves in
 * data.db and in the statistics file syscfg. The fixture holds one folder and two connections;
 * start() runs the start-up on them, and a test that needs a restart closes both and calls it
 * again. Tests of older or damaged files prepare the folder first, some with a folder of their own
 * for each case. The results are read back as row counts, single values, index lists and log
 * lines.
 */
#include "CSysBLL.h"
#include "CUtil.h"
#include "IniFile.h"
#include "SchemaCreator.h"
#include "SchemaFixture.h"
#include "SchemaProbe.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty text, so a missing golden file shows up as a failed
// comparison.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A program folder and its two connections, with the start-up run on
// demand (several times where a test needs that).
class SchemaStartup : public ::testing::Test {
protected:
    // Makes a new SchemaCreator for each run, so nothing but the files and the two connections
    // carries over from one start to the next.
    SchemaStartResult start()
    {
        SchemaCreator creator(db, statsDb, folder.path());
        return creator.RunStartup();
    }
    // Opens data.db without creating anything, to prepare an older state.
    void openOnly() { db.open(folder.file(QStringLiteral("data.db"))); }

    // Members are destroyed in reverse order, so both connections go before the folder that holds
    // their files. Keep the folder declared first.
    TempProgramFolder folder;
    CppSQLite3DB db;
    CppSQLite3DB statsDb;
};

struct SeedCount {
    const char* table;
    int rows;
};

// The list has to stay complete: the fresh-folder test compares its length with the number of
// tables found and its sum with a fixed total. A new table needs a line here, and a new seed row
// changes both its table's count and that total.
const SeedCount kSeedCounts[] = {
    {"Companies", 3},      {"CompPrice", 0},         {"Products", 0},        {"ProdCache", 0},
    {"OnlineProducts", 1}, {"BaseData", 16},         {"AdvancedBaseData", 2}, {"UserSelProdType", 0},
    {"SaleBills", 0},      {"SaleBillItems", 0},     {"PurBills", 0},        {"PurBillItems", 0},
    {"Stocks", 0},         {"Account", 0},           {"AccountMonth", 0},    {"BillCode", 5},
    {"SysSetting", 4},     {"SystemInfo", 1},        {"User", 2},            {"Resource", 71},
    {"UserResource", 15},  {"OnlineUser", 0},        {"SearchHistory", 0},   {"OperateInfo", 0},
    {"ActiveNotes", 0},    {"BillDataImportTemp", 0}, {"SysPrintData", 0},   {"Func", 41},
    {"net_tbshop", 0},     {"net_tbprodjhb", 0},     {"net_tbprod", 0},      {"net_tbbillmain", 0},
    {"net_tbbillitem", 0}, {"net_tbcity", 0},        {"net_tblogst", 0},     {"net_tbaddress", 0},
    {"net_tbrefund", 0},   {"net_billmain", 0},      {"net_billitem", 0},    {"Project", 23},
    {"StyleType", 21},     {"StyleColor", 24},       {"StyleData", 0},       {"StyleTypeSizeRel", 218},
    {"ProdStyleStock", 0}, {"ClthSKUBillItems", 0},  {"StyleSize", 0},       {"SysPrintTestData", 354},
    {"NoteType", 21},      {"NoteCitation", 422},    {"SystemProdType", 111},
};

}  // namespace

TEST_F(SchemaStartup, FreshFolderGetsEveryTableAndExactlyTheSeedRows)
{
    // A script in the folder must not run on a new database.
    QDir(folder.path()).mkpath(QStringLiteral("scripts"));
    // The file is empty, so running it would leave no trace in the data. That is why the test
    // looks at scriptsRan and at the log instead.
    QFile script(folder.file(QStringLiteral("scripts/9.0.0.0.sql")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.close();

    const SchemaStartResult r = start();
    ASSERT_TRUE(r.ok) << r.errorMessage.toStdString();
    EXPECT_FALSE(r.scriptsRan);
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("data.db"))));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("syscfg"))));

    int total = 0;
    for (const SeedCount& c : kSeedCounts) {
        EXPECT_EQ(SchemaProbe::count(db, QString::fromLatin1(c.table)), c.rows) << c.table;
        total += c.rows;
    }
    // Holds the list itself to account: a count edited above to suit a changed seed also has to be
    // carried into this sum.
    EXPECT_EQ(total, 1355);
    // Every table of data.db is in the list above.
    QStringList tables = SchemaProbe::tables(db);
    tables.removeAll(QStringLiteral("sqlite_sequence"));
    // The loop has already counted rows in every listed table, so equal numbers here mean that
    // data.db has no table beyond the list.
    EXPECT_EQ(tables.size(), int(std::size(kSeedCounts)));
    // The 27 of the tables' definitions and the lookup indexes made at every
    // start.
    EXPECT_EQ(SchemaProbe::indexes(db).size(), 34);

    // OperateInfo exists in both databases; in the statistics file it is the only table.
    EXPECT_EQ(SchemaProbe::tables(statsDb), QStringList{QStringLiteral("OperateInfo")});
    // Compared with GetFileVersion() and not with a written number, so the test holds for
    // whichever version is built.
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT Version FROM SystemInfo")), CUtil::GetFileVersion());
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT Field7 FROM SystemInfo")), CUtil::GetFileVersion());
    EXPECT_EQ(db.execScalarStr(QStringLiteral("PRAGMA encoding")), QStringLiteral("UTF-16le"));
    EXPECT_EQ(SchemaProbe::logLines(folder.logText(), QStringLiteral("执行脚本")), 0);
    EXPECT_EQ(SchemaProbe::logLines(folder.logText(), QStringLiteral(" Err:")), 0);
}

TEST_F(SchemaStartup, ColumnsTypesAndDefaultsMatchTheGoldenFile)
{
    ASSERT_TRUE(start().ok);
    // Both databases go into one text, with a line "syscfg" marking where the statistics file
    // begins.
    const QString actual = SchemaProbe::tableInfo(db) + QStringLiteral("syscfg\n") + SchemaProbe::tableInfo(statsDb);
    const QString golden = QString::fromLatin1(QV_SCHEMA_GOLDEN);
    // With the variable set, even to an empty value, the file is rewritten first and then compared
    // with what was just written. Such a run accepts whatever the schema now is, so the changed
    // golden file has to be read by a person.
    if (qEnvironmentVariableIsSet("QV_UPDATE_GOLDEN")) {
        // The file object lives only inside this block: its destructor flushes and closes the file
        // before readText() opens it again below.
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(actual.toUtf8());
    }
    EXPECT_EQ(actual.toStdString(), readText(golden).toStdString());
}

TEST_F(SchemaStartup, SeedRowsHoldTheirValues)
{
    ASSERT_TRUE(start().ok);
    // Each query joins several columns into one text, so one comparison covers a whole row. A null
    // in any joined column would make the whole text null, and quote() makes an empty text visible
    // as two quote marks. Many values run together without a separator: "1老板''男1112010-06-07" is
    // ID 1, the name, an empty password, the sex, three flags of 1 and the date.
    struct Probe {
        const char* sql;
        const char* expected;
    };
    // A handful of rows per table, each read as one text.
    const Probe probes[] = {
        {"SELECT CompanyName||'|'||CompanyCode||'|'||SearchCode||'|'||CompanyType||'|'||ContactGroup||'|'||IsSystem"
         "||'|'||CurAmount FROM Companies WHERE CompanyID=2", "零售客户|LS001|LSKH|1|客户|1|0"},
        {"SELECT group_concat(CompanyName,',') FROM (SELECT CompanyName FROM Companies ORDER BY CompanyID)", "零散供应商,零售客户,批发客户"},
        {"SELECT ProductName||Spec||UnitName||TypeName||quote(Remark) FROM OnlineProducts", "T602kg台电子''"},
        {"SELECT BaseName||'|'||SearchCode||'|'||BaseType||'|'||quote(UserID)||'|'||CreateDate FROM BaseData WHERE ID=1",
         "其他类别|QTLB|1|''|1970-01-01"},
        {"SELECT BaseName||SearchCode FROM BaseData WHERE ID=16", "支z"},
        {"SELECT ID||BaseName||ParentID||Level||Remark FROM AdvancedBaseData WHERE ID=2", "2其他类别11自定义类别"},
        {"SELECT ParentID||','||Level FROM AdvancedBaseData WHERE ID=1", "-1,0"},
        {"SELECT group_concat(BillType||PreCode||YearMonth||LastNO,',') FROM BillCode",
         "XSDXSD2010040,JHDJHD2010040,SKDSKD2010040,FKDFKD2010040,SZDSZD2010040"},
        {"SELECT group_concat(SettingType||'='||SettingVal,',') FROM SysSetting",
         "PriceDecimalDot=2,CountDecimalDot=2,MoneyDecimalDot=2,AccountMode=1"},
        {"SELECT Area||Age||Degree||Sex||IsIncludeNet||TotalHour||quote(Industry) FROM SystemInfo",
         "广东30-40中等教育男10''"},
        {"SELECT ID||UserName||quote(Password)||Sex||IsRemPwd||IsAdmin||IsFirstUse||CreateDate FROM User WHERE ID=1",
         "1老板''男1112010-06-07"},
        {"SELECT ID||UserName||IsRemPwd||IsAdmin FROM User WHERE ID=2", "2营业员00"},
        {"SELECT count(*) FROM Resource WHERE Level=1", "17"},
        {"SELECT ResCode||ParentResCode||ResName||Level||OrderID||IsLeaf FROM Resource WHERE ResCode='1009'",
         "10091000打印/预览2351"},
        {"SELECT ID||ResName||OrderID||IsLeaf||quote(ParentResCode) FROM Resource WHERE ResCode='0100'",
         "1查看进货价/成本价101''"},
        {"SELECT ResCode||OrderID FROM Resource WHERE ID=71", "170015"},
        {"SELECT group_concat(ResCode,',') FROM UserResource WHERE UserName='2'",
         "0300,0301,0302,0303,0304,1000,1001,1006,1007,1008,1100,1101,1200,1201,1500"},
        {"SELECT FuncName||'|'||FuncId||'|'||FuncType||'|'||ResCode||'|'||IsNormal||'|'||IsNetStore||'|'||IsApply"
         "||'|'||IsUse||'|'||OrderNo||'|'||FuncStyle||'|'||Rating||'|'||SmallIcon||'|'||BigIcon||'|'||LimitVersion"
         "||'|'||ReleaseDate||'|'||quote(Width)||'|'||quote(FuncURL) FROM Func WHERE FuncCode='F1030'",
         "销售单|103|1|0300|1|0|1|1|4|1|9|F1030_S.bmp|F1030_B.bmp|2.0.0.0|2011-3-15|''|''"},
        {"SELECT Price||Width||'x'||Height||IsHot||FuncStyle FROM Func WHERE FuncCode='F3060'", "50x025"},
        {"SELECT Width||'x'||Height||ReleaseDate||StartDate||SmallIcon FROM Func WHERE FuncCode='F3240'",
         "725x5202011-11-012011-11-01F3240_S.png"},
        {"SELECT ReleaseDate||','||StartDate FROM Func WHERE FuncCode='F3130'", "2011-6-28,2011-3-15"},
        {"SELECT count(*) FROM Func WHERE IsNetStore=0", "9"},
        {"SELECT Desc FROM Func WHERE FuncCode='F3010'", "电子记事本，并可以设置备忘提醒。"},
        {"SELECT ProjectID||ProjectName||ProjectType||AccountType||SearchCode||IsSystem||CreateDate FROM Project"
         " WHERE ProjectID=3", "3收订金/欠款2收入sqk11970-01-01"},
        {"SELECT ProjectID||ProjectName||ProjectType||quote(AccountType)||SearchCode FROM Project WHERE ProjectID=23",
         "23同学6''TX"},
        {"SELECT ID||CName||SearchCode||SortID FROM StyleColor WHERE ID=8", "8深卡其布色SKQBS8"},
        {"SELECT STName||SearchCode||SortID FROM StyleType WHERE ID=2", "女裤(S-L)NV2"},
        {"SELECT StyleName||StyleSearchCode||SizeName||SortID FROM StyleTypeSizeRel WHERE SortID=11",
         "女裤(S-L)NKXS11"},
        {"SELECT group_concat(SizeName,',') FROM (SELECT SizeName FROM StyleTypeSizeRel WHERE StyleName='文胸'"
         " ORDER BY SortID LIMIT 8)", "70AA,70A,70B,70C,70D,70E,70F以上,75AA"},
        {"SELECT StyleName||SizeName||SortID FROM StyleTypeSizeRel WHERE ID=218", "童鞋36218"},
        {"SELECT count(*) FROM StyleTypeSizeRel WHERE StyleName='男裤(27-42)'", "16"},
        {"SELECT ID||TypeName||ParentID||Code||CreateDate FROM SystemProdType WHERE ID=2", "2服装鞋帽0021970-01-01"},
        {"SELECT ID||TypeName||SearchCode||ParentID||Code FROM SystemProdType WHERE Code='0302'",
         "39彩妆/香水/美发HFYP140302"},
        {"SELECT ID||ParentID||Code FROM SystemProdType WHERE ID=111", "111121212"},
        {"SELECT FID||FCode||FNoteTypeName||FNoteFileName||FSmallIcon||FBigIcon||FOrderNO||FInUse||FIsEdited"
         " FROM NoteType WHERE FID=17", "17019资金统计报告AccReportBill.ndfF2040_S.bmpF2010_B.bmp1610"},
        {"SELECT FNoteType||FCode||FCitationName||FInEntry||FIsMoney FROM NoteCitation WHERE FID=21",
         "023RowNo@行号10"},
        {"SELECT count(*) FROM NoteCitation WHERE FNoteType='001'", "35"},
        {"SELECT group_concat(FCode,',') FROM (SELECT FCode FROM NoteCitation WHERE FNoteType='002' ORDER BY FID"
         " DESC LIMIT 4)", "BillAmountRMB,ItemRemark,Amount,Price"},
        {"SELECT FCode||FCitationName||FInEntry||FIsMoney FROM NoteCitation WHERE FNoteType='001' AND FCode='Amount'",
         "Amount@金额11"},
        {"SELECT count(*) FROM NoteCitation WHERE FNoteType IN ('004','011')", "32"},
        {"SELECT RecordNo||EntryNo||KeyWordName||KeyWordValue||BillType||KeyWordType FROM SysPrintTestData"
         " WHERE rowid=22", "0-1StoreName(打印测试数据)销售单列表varchar"},
        {"SELECT count(*) FROM SysPrintTestData WHERE BillType='库存统计明细'", "27"},
        {"SELECT KeyWordValue||'|'||typeof(KeyWordValue)||'|'||KeyWordType FROM SysPrintTestData"
         " WHERE BillType='资金流水' AND KeyWordName='SumOutAmount'", "0.00|text|varMoneyfloat"},
        {"SELECT KeyWordType FROM SysPrintTestData WHERE BillType='客户利润明细' AND KeyWordName='SalePrice'",
         "varCountfloat"},
        {"SELECT SearchCode FROM SystemProdType WHERE ID=2", "FZXM"},
        {"SELECT FuncURL FROM Func WHERE FuncCode='F3030'", "http://www.junhengbu.invalid/apps/F3030.html"},
        {"SELECT CreateDate GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'"
         " FROM SystemInfo", "1"},
    };
    // The queries hold Chinese names, so they are read as UTF-8; fromLatin1() would garble them
    // and the conditions would match no row.
    for (const Probe& p : probes)
        EXPECT_EQ(db.execScalarStr(QString::fromUtf8(p.sql)).toStdString(), p.expected) << p.sql;
    // Search codes are the names' initials, the one fixed code aside.
    CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT TypeName, SearchCode FROM SystemProdType WHERE ID <> 39"));
    for (; !q.eof(); q.nextRow()) {
        // Declared inside the loop, so each name starts with an empty text for GetFirstPY() to
        // fill. Row 39 is left out by the query because its code, HFYP, is set by hand and does
        // not follow the name.
        QString initials;
        CSysBLL::GetFirstPY(q.fieldValue(0), initials);
        EXPECT_EQ(q.fieldValue(1), initials) << q.fieldValue(0).toStdString();
    }
    // The query object outlives its loop, so its statement is ended here before dump() reads the
    // same connection.
    q.finalize();
    // No placeholder of the seed files is left in any row.
    EXPECT_FALSE(SchemaProbe::dump(db).contains(QLatin1Char('{')));
    // Every seeded print kind has sample rows, so the designer opens it.
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT count(*) FROM NoteType WHERE FNoteTypeName NOT IN"
                                           " (SELECT BillType FROM SysPrintTestData)")),
              0);
}

TEST_F(SchemaStartup, WebToolAddressesFollowTheSetting)
{
    // The setting has to be in place before start(), which writes the addresses into Func. The
    // host ends in a slash here, and the finished address has just one slash in front of "apps".
    ASSERT_TRUE(IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("Server"),
                                     QStringLiteral("WebHost"), QStringLiteral("http://127.0.0.1:8080/")));
    ASSERT_TRUE(start().ok);
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT FuncURL FROM Func WHERE FuncCode='F3020'")),
              QStringLiteral("http://127.0.0.1:8080/apps/F3020.html"));
}

TEST_F(SchemaStartup, SecondStartChangesNothing)
{
    ASSERT_TRUE(start().ok);
    // The dump covers the schema and every row, so a second start that rewrote a single value or
    // added an index would show, even with all row counts unchanged.
    const QString first = SchemaProbe::dump(db);
    // Both connections are closed so that the second start opens the files anew, as a restarted
    // program does.
    db.close();
    statsDb.close();
    ASSERT_TRUE(start().ok);
    EXPECT_EQ(SchemaProbe::dump(db).toStdString(), first.toStdString());
}

TEST_F(SchemaStartup, AnOlderShopGetsTheLookupIndexesAtItsNextStart)
{
    ASSERT_TRUE(start().ok);
    // Takes the database back to a state without these nine indexes; the tables and their rows
    // stay.
    for (const char* index :
         {"net_tbprod_item", "net_tbprodjhb_item", "ClthSKUBillItems_bill", "ProdStyleStock_prod", "Stocks_changed",
          "SaleBills_INDEX_Date", "PurBills_Date", "Stocks_sale_date", "Account_date"})
        db.execDML(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(index)));
    // 34 less the nine dropped. Checking it here shows that the indexes were really gone before
    // the second start brings the number back to 34.
    ASSERT_EQ(SchemaProbe::indexes(db).size(), 25);
    db.close();
    statsDb.close();
    ASSERT_TRUE(start().ok);
    EXPECT_EQ(SchemaProbe::indexes(db).size(), 34);
    // Pairs a query with the index that SQLite has to choose for it. An index that exists but does
    // not suit its query would pass the count above and fail here. With INDEXED BY, SQLite refuses
    // the statement outright if the named index cannot be used.
    struct Lookup {
        const char* sql;
        const char* index;
    } lookups[] = {{"DELETE FROM net_tbprod WHERE num_iid='1' AND sku_id='2'", "net_tbprod_item"},
                   {"SELECT COUNT(*) FROM ProdStyleStock WHERE ProdID=1 AND SKUID='2' AND IsDisable=0",
                    "ProdStyleStock_prod"},
                   {"SELECT EXISTS(SELECT 1 FROM Stocks WHERE IsCale2<>1)", "Stocks_changed"},
                   {"SELECT DISTINCT ProductID FROM Stocks WHERE IsCale2<>1 AND IsCale<>1 ORDER BY ProductID",
                    "Stocks_changed"},
                   {"SELECT 1 FROM SaleBills INDEXED BY SaleBills_INDEX_Date WHERE BillDate >= '2024'",
                    "SaleBills_INDEX_Date"},
                   {"SELECT 1 FROM PurBills INDEXED BY PurBills_Date WHERE BillDate >= '2024'", "PurBills_Date"},
                   {"SELECT sum(OutCount) FROM Stocks WHERE BillType='出货' AND BillDate >= '2024-12-01' AND "
                    "BillDate <= '2024-12-31'",
                    "Stocks_sale_date"},
                   {"SELECT sum(InAmount) FROM Account WHERE AccountDate BETWEEN '2024-12-01' AND '2024-12-31'",
                    "Account_date"}};
    for (const Lookup& l : lookups) {
        // A plan can have several rows, for example one for a subquery, so their details are
        // joined before the index name is looked for.
        QString plan;
        // EXPLAIN QUERY PLAN only describes the statement, so the DELETE in the list removes
        // nothing.
        for (CppSQLite3Query q = db.execQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(l.sql));
             !q.eof(); q.nextRow())
            plan += q.getStringField(QStringLiteral("detail"));
        EXPECT_TRUE(plan.contains(QString::fromLatin1(l.index))) << l.sql << ": " << plan.toStdString();
    }
}

TEST_F(SchemaStartup, MissingResourceComesBackAloneWithItsSeedRows)
{
    ASSERT_TRUE(start().ok);
    // Leaves one seeded right, user 2 with 0300. Together with the row added next, the table then
    // differs from its seed in both directions, and reseeding it would show.
    db.execDML(QStringLiteral("DELETE FROM UserResource WHERE ResCode <> '0300'"));
    db.execDML(QStringLiteral("INSERT INTO UserResource VALUES ('3', '0100')"));
    db.execDML(QStringLiteral("DROP TABLE Resource"));
    // An amount that no seed row has, to show later that Companies was not filled again.
    db.execDML(QStringLiteral("UPDATE Companies SET CurAmount = 12.5 WHERE CompanyID = 2"));
    db.close();
    statsDb.close();

    ASSERT_TRUE(start().ok);
    EXPECT_EQ(SchemaProbe::count(db, QStringLiteral("Resource")), 71);
    // The two rows read as user 2 with 0300 and user 3 with 0100. Resource came back with its 71
    // rows, but the rights given to users were neither completed nor replaced.
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT group_concat(UserName||ResCode, ',') FROM UserResource")),
              QStringLiteral("20300,30100"));
    EXPECT_EQ(SchemaProbe::count(db, QStringLiteral("Companies")), 3);
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT CurAmount FROM Companies WHERE CompanyID = 2")),
              QStringLiteral("12.5"));
}

TEST_F(SchemaStartup, OldIndustryCatalogueIsRebuiltAndACurrentOneKept)
{
    struct Case {
        const char* name;
        const char* change;  // applied to a seeded catalogue
        int rowsAfter;
        bool rebuilt;
    };
    // The first two changes leave no trade named 服装鞋帽, and the catalogue is rebuilt to 111 rows.
    // The third keeps that row and removes IDs 101 to 111, and the remaining 100 rows stay as they
    // are, so a short catalogue alone is no reason to rebuild.
    const Case cases[] = {
        {"renamed clothing trade", "UPDATE SystemProdType SET TypeName = '服装' WHERE ID = 2", 111, true},
        {"empty catalogue", "DELETE FROM SystemProdType", 111, true},
        {"current, rows removed", "DELETE FROM SystemProdType WHERE ID > 100", 100, false},
    };
    for (const Case& c : cases) {
        // Each case has its own folder and connections, so no change reaches the next case. The
        // first start seeds the catalogue, and the second is the one under test.
        TempProgramFolder own;
        CppSQLite3DB main;
        CppSQLite3DB stats;
        ASSERT_TRUE(SchemaCreator(main, stats, own.path()).RunStartup().ok);
        // The shop's chosen trade and its own product type lie in other tables; both are checked
        // at the end, since a rebuild must not touch them.
        main.execDML(QStringLiteral("UPDATE SystemInfo SET Industry = '服装'"));
        main.execDML(QStringLiteral("INSERT INTO UserSelProdType (TypeName, Industry) VALUES ('女装', '服装')"));
        main.execDML(QString::fromUtf8(c.change));
        main.close();
        stats.close();

        ASSERT_TRUE(SchemaCreator(main, stats, own.path()).RunStartup().ok) << c.name;
        EXPECT_EQ(SchemaProbe::count(main, QStringLiteral("SystemProdType")), c.rowsAfter) << c.name;
        EXPECT_EQ(main.execScalar(QStringLiteral("SELECT count(*) FROM SystemProdType WHERE TypeName='服装鞋帽'")), 1)
            << c.name;
        if (c.rebuilt) {
            // The numbering has to begin at 1 again and not run on after the old rows; row 13
            // below then confirms that IDs and names pair up as in the seed.
            EXPECT_EQ(main.execScalar(QStringLiteral("SELECT min(ID) FROM SystemProdType")), 1) << c.name;
            EXPECT_EQ(main.execScalarStr(QStringLiteral("SELECT TypeName FROM SystemProdType WHERE ID=13")),
                      QStringLiteral("零食/糖果/坚果/特产"))
                << c.name;
        }
        EXPECT_EQ(main.execScalarStr(QStringLiteral("SELECT Industry FROM SystemInfo")), QStringLiteral("服装"));
        EXPECT_EQ(SchemaProbe::count(main, QStringLiteral("UserSelProdType")), 1) << c.name;
    }
}

TEST_F(SchemaStartup, FailingStatementUndoesTheWholeCoreRunAndTheOtherCreatorsGoOn)
{
    // An index of that name elsewhere makes the ledger's index fail half-way
    // through the core tables.
    openOnly();
    db.execDML(QStringLiteral("CREATE TABLE Blocker (x)"));
    // SQLite keeps index names unique across the whole database, not per table, so this one blocks
    // the same name on Stocks.
    db.execDML(QStringLiteral("CREATE INDEX stocks_index ON Blocker(x)"));
    db.close();

    const SchemaStartResult r = start();
    const QString log = folder.logText();
    // Just one line: the failure is logged once for the whole run, and the line after this checks
    // that the log also holds the failing statement.
    EXPECT_EQ(SchemaProbe::logLines(log, QStringLiteral("CreateTable Err:")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("CREATE INDEX stocks_index"))) << log.toStdString();
    // The core tables stand or fall together, so none of these may remain, whichever side of the
    // failing statement it is made on.
    for (const char* undone : {"AdvancedBaseData", "Companies", "Products", "Stocks", "SystemInfo", "StyleType",
                               "StyleTypeSizeRel", "net_billmain"})
        EXPECT_FALSE(db.tableExists(QString::fromLatin1(undone))) << undone;
    // These tables come from the other creators, which run on their own after the core run has
    // been undone.
    for (const char* made : {"Project", "SysPrintTestData", "NoteType", "NoteCitation", "SystemProdType"})
        EXPECT_TRUE(db.tableExists(QString::fromLatin1(made))) << made;
    // The statistics table lies in another file, so undoing the work in data.db does not reach it.
    EXPECT_TRUE(statsDb.tableExists(QStringLiteral("OperateInfo")));
    // Without SystemInfo the version query fails; the start-up reports it.
    EXPECT_FALSE(r.ok);
    // The message names the missing table. failedFile stays empty because it names a database that
    // could not be opened, and here both could.
    EXPECT_TRUE(r.errorMessage.contains(QStringLiteral("SystemInfo"))) << r.errorMessage.toStdString();
    EXPECT_TRUE(r.failedFile.isEmpty());
}

TEST_F(SchemaStartup, FailingPrintCatalogueLeavesNeitherTable)
{
    // A view of that name is no table, so the creator tries to make one.
    openOnly();
    // Tables and views share one set of names in SQLite, so CREATE TABLE NoteType fails while the
    // view exists.
    db.execDML(QStringLiteral("CREATE VIEW NoteType AS SELECT 1 AS FID"));
    db.close();

    // The start-up still reports success: a failure in this creator is written to the log and does
    // not stop the program.
    ASSERT_TRUE(start().ok);
    EXPECT_EQ(SchemaProbe::logLines(folder.logText(), QStringLiteral("CreatPrintTable Err:")), 1);
    // The failure over NoteType also leaves no NoteCitation behind, so there are no field names
    // without the kinds they belong to.
    EXPECT_FALSE(db.tableExists(QStringLiteral("NoteCitation")));
    // The creator after it still ran.
    EXPECT_EQ(SchemaProbe::count(db, QStringLiteral("SystemProdType")), 111);
}

TEST_F(SchemaStartup, ExistingTablesAreNeverAlteredOrReseeded)
{
    // Opens data.db and fills it by hand before the first start, so that start() meets tables it
    // did not make.
    openOnly();
    // Older forms of a few tables, with user rows.
    db.execDML(QStringLiteral("CREATE TABLE SysPrintData (RecordNo INTEGER DEFAULT 0, EntryNo INTEGER DEFAULT 0,"
                              " KeyWordName VARCHAR(50) DEFAULT '', KeyWordValue VARCHAR(50) DEFAULT '',"
                              " BillType VARCHAR(30) DEFAULT '')"));
    db.execDML(QStringLiteral("CREATE TABLE NoteType (FID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,"
                              " FCode VARCHAR(10) NOT NULL, FNoteTypeName VARCHAR(30) NOT NULL, FIsEdited INTEGER)"));
    // The edited flag marks the row as the user's; it has to read 1 again after the start.
    db.execDML(QStringLiteral("INSERT INTO NoteType (FCode, FNoteTypeName, FIsEdited) VALUES ('001', '销售单', 1)"));
    db.execDML(QStringLiteral("CREATE TABLE Project (ProjectID INTEGER PRIMARY KEY, ProjectName TEXT)"));
    db.execDML(QStringLiteral("INSERT INTO Project (ProjectName) VALUES ('我的项目')"));
    db.close();

    ASSERT_TRUE(start().ok);
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT count(*) FROM pragma_table_info('SysPrintData')"
                                           " WHERE name='KeyWordType'")),
              0);
    EXPECT_EQ(SchemaProbe::count(db, QStringLiteral("NoteType")), 1);
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT FIsEdited FROM NoteType")), 1);
    // NoteCitation was missing and is made with all its rows, although the old NoteType beside it
    // keeps its single one. Each table is judged by itself.
    EXPECT_EQ(SchemaProbe::count(db, QStringLiteral("NoteCitation")), 422);
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT group_concat(ProjectName) FROM Project")),
              QStringLiteral("我的项目"));
}

TEST_F(SchemaStartup, ClothingSeedsFollowTheSizeTableOnly)
{
    // The fields colours and sizes are the row counts expected in StyleColor and StyleTypeSizeRel
    // after the start.
    struct Case {
        const char* name;
        const char* prepare;
        int colours;
        int sizes;
    };
    // The size table decides for both. Without it, both tables are filled, with 24 colours and 218
    // sizes, and the user's colour is gone. With it, even empty, neither is filled.
    const Case cases[] = {
        // A new size table replaces the user's colours by the seed list.
        {"user colours, no sizes",
         "CREATE TABLE StyleColor (ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, CName VARCHAR(30) NULL,"
         " SearchCode VARCHAR(30) NULL, SortID INTEGER DEFAULT 0, IsDisable INTEGER DEFAULT 0,"
         " IsDelete INTEGER DEFAULT 0); INSERT INTO StyleColor (CName) VALUES ('我的颜色')",
         24, 218},
        // An existing size table: the missing colours table is made empty.
        {"sizes, no colours",
         "CREATE TABLE StyleTypeSizeRel (ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, SortID INTEGER DEFAULT 0,"
         " StyleName VARCHAR(30) NULL, StyleSearchCode VARCHAR(30) NULL, SizeName VARCHAR(30) NULL,"
         " SizeSearchCode VARCHAR(30) NULL, IsDisable INTEGER DEFAULT 0, IsDelete INTEGER DEFAULT 0)",
         0, 0},
    };
    for (const Case& c : cases) {
        TempProgramFolder own;
        CppSQLite3DB main;
        CppSQLite3DB stats;
        main.open(own.file(QStringLiteral("data.db")));
        // The statements are run one at a time, cut at each semicolon, so no text inside a prepare
        // string may contain one.
        for (const QString& sql : QString::fromUtf8(c.prepare).split(QLatin1Char(';')))
            main.execDML(sql);
        main.close();
        ASSERT_TRUE(SchemaCreator(main, stats, own.path()).RunStartup().ok) << c.name;
        EXPECT_EQ(SchemaProbe::count(main, QStringLiteral("StyleColor")), c.colours) << c.name;
        EXPECT_EQ(SchemaProbe::count(main, QStringLiteral("StyleTypeSizeRel")), c.sizes) << c.name;
        EXPECT_EQ(main.execScalar(QStringLiteral("SELECT count(*) FROM StyleColor WHERE CName='我的颜色'")), 0)
            << c.name;
    }
}

TEST_F(SchemaStartup, DatabaseThatCannotBeOpenedIsReported)
{
    // One file is spoiled at a time. In the second round data.db can be opened and only the
    // statistics file fails, which failedFile has to tell apart.
    for (const char* name : {"data.db", "syscfg"}) {
        TempProgramFolder own;
        const QString file = own.file(QString::fromLatin1(name));
        QFile junk(file);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        // These bytes lack the header of a SQLite file. SQLite reads the header only at the first
        // access, so the error may come after the opening call itself.
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        CppSQLite3DB main;
        CppSQLite3DB stats;
        const SchemaStartResult r = SchemaCreator(main, stats, own.path()).RunStartup();
        EXPECT_FALSE(r.ok) << name;
        EXPECT_EQ(r.failedFile, file);
        EXPECT_FALSE(r.errorMessage.isEmpty());
        // The message given to the caller also has to be in the log, word for word.
        EXPECT_TRUE(own.logText().contains(r.errorMessage)) << own.logText().toStdString();
        // No creator ran, and the junk file is left as it was.
        EXPECT_FALSE(main.isOpen() && main.tableExists(QStringLiteral("Companies"))) << name;
        // The size written above, so the start-up neither replaced the file nor added to it.
        EXPECT_EQ(QFileInfo(file).size(), 4096);
    }
}

TEST_F(SchemaStartup, UnusableStatisticsConnectionIsPassedOverSilently)
{
    openOnly();
    // statsDb stays closed: its step fails, without a log line.
    SchemaCreator creator(db, statsDb, folder.path());
    // CreateTable() is called directly because RunStartup() would open the statistics connection
    // as well.
    EXPECT_TRUE(creator.CreateTable());
    // This is the OperateInfo of data.db. The failed step concerns only the table of the same name
    // in the statistics file and does not undo the core tables.
    EXPECT_TRUE(db.tableExists(QStringLiteral("OperateInfo")));
    EXPECT_TRUE(db.tableExists(QStringLiteral("Companies")));
    EXPECT_EQ(SchemaProbe::logLines(folder.logText(), QStringLiteral("Err")), 0);
}

TEST_F(SchemaStartup, CreatorsNestInsideACallersTransaction)
{
    openOnly();
    // SQLite refuses a second BEGIN inside an open transaction, so a creator called from here has
    // to work within the caller's and leave the end of it to the caller.
    db.execDML(QStringLiteral("begin transaction;"));
    SchemaCreator creator(db, statsDb, folder.path());
    EXPECT_TRUE(creator.CreatProjectTable());
    // Still open after the creator returned, so it neither committed nor rolled back.
    EXPECT_TRUE(db.inTransaction());
    // The rollback has to take the Project table with it, which shows that the table was made
    // inside the caller's transaction.
    db.execDML(QStringLiteral("rollback transaction;"));
    EXPECT_FALSE(db.tableExists(QStringLiteral("Project")));
}

// Adds nothing to SchemaFixture; it gives the test below a suite name of its own.
class SchemaFixtureUse : public SchemaFixture {};

TEST_F(SchemaFixtureUse, GivesTheSeededDatabases)
{
    // The same 41 rows as in the list of seed counts: the shared fixture hands out a database that
    // has been through the seeding, not an empty one.
    EXPECT_EQ(SchemaProbe::count(db, QStringLiteral("Func")), 41);
    EXPECT_TRUE(statsDb.tableExists(QStringLiteral("OperateInfo")));
    EXPECT_EQ(db.path(), folder.file(QStringLiteral("data.db")));
}
