// printdata.db: schema, seeds, bills, persons, couriers and print fields.
#include <CDBAdapter.h>
#include <IniFile.h>
#include <MsgBoxRecorder.h>
#include <TempProgramFolder.h>

#include <QComboBox>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Runs the CDBAdapter singleton against a real printdata.db in a temporary program folder. Before
// each test the store is opened and its tables are created; afterwards it is closed and the
// instance released, so the next test starts with a new file and a new object. The tests write
// through the store's methods and check the outcome either through its getters or with plain SQL
// by way of scalar(). Many expected numbers rest on the seeded rows, so a change of the seeds has
// to be followed here.
class WaybillStore : public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    void TearDown() override
    {
        // The fixture's members outlive TearDown, so the database is closed while its temporary
        // folder still exists.
        store().CloseDB();
        CDBAdapter::ReleaseInstance();
    }
    // Kept apart from SetUp because the recreate test closes the store and then needs the same two
    // steps again, in this order.
    void Open()
    {
        store().OpenDB();
        store().CreatTable();
    }
    static CDBAdapter& store() { return CDBAdapter::GetInstance(); }
    int scalar(const QString& sql) { return store().Db().execScalar(sql); }
    // Reads the database from outside with the sqlite3 command line tool, so that schema and rows
    // compare as one text. If the tool does not start the result is empty, which a caller must
    // rule out before comparing.
    QString dump() const
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {folder.file(QStringLiteral("printdata.db")), QStringLiteral(".dump")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Gives each caller its own copy to alter. ToState and the other fields not set here keep the
    // record's defaults.
    static WaybillRecord bill()
    {
        WaybillRecord r;
        r.SellerName = QStringLiteral("王五");
        r.SellerPhone = QStringLiteral("0755-1234");
        r.FromState = QStringLiteral("广东省");
        r.FromCity = QStringLiteral("深圳市");
        r.FromDistrict = QStringLiteral("南山区");
        r.BuyerName = QStringLiteral("赵六");
        r.ToCity = QStringLiteral("北京市");
        r.GdsCompany = QStringLiteral("EMS");
        r.DeliverDate = QStringLiteral("2024-3-15");
        return r;
    }
    // Asks for record 1 and keeps the first column of the last row. Without rows the result is a
    // null QString, which Qt compares equal to an empty one, so a caller can't tell "no row" from
    // "empty value".
    QString queryValue(const QString& courier, const QString& cited, bool sample)
    {
        CppSQLite3Query q = store().GetQueryData(courier, cited, 1, -1, sample);
        QString last;
        for (; !q.eof(); q.nextRow())
            last = q.getStringField(0);
        return last;
    }

    TempProgramFolder folder;
};

}  // namespace

TEST_F(WaybillStore, FreshStoreHoldsTheSeeds)
{
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NoteType;")), 11);
    // No courier is the default at first; the tests that import jobs without a courier name build
    // on this.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(IsDefault) FROM NoteType;")), 0);
    EXPECT_EQ(store().GetNoteNameByCode(QStringLiteral("001")), QStringLiteral("EMS"));
    EXPECT_EQ(store().GetNoteNameByCode(QStringLiteral("011")), QStringLiteral("华强物流"));
    EXPECT_EQ(store().GetNoteFileName(QStringLiteral("华强物流")), QStringLiteral("HQWLBill.ndf"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NoteCitation;")), 460);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SysPrintTestData;")), 187);
    int count = 0;
    // The count comes back through the reference, while the query already stands on its first row.
    // The same 23 turns up as the number of print rows stored for one bill.
    CppSQLite3Query q = store().AddKeyWords(QStringLiteral("EMS"), count);
    EXPECT_EQ(count, 23);
    EXPECT_EQ(q.getStringField(QStringLiteral("FCitationName")), QStringLiteral("@寄件人姓名"));
}

TEST_F(WaybillStore, CreatingAgainChangesNothingAndRecreateRebuildsTheCouriers)
{
    const QString before = dump();
    // Two empty dumps would be equal too, so the comparison below means something only if the
    // first dump has content.
    ASSERT_FALSE(before.isEmpty());
    store().CreatTable();
    EXPECT_EQ(dump(), before);
    // A second creation must not leave a transaction open, or later writes would hang on a commit
    // that never comes.
    EXPECT_FALSE(store().Db().inTransaction());

    // Changes two things in the EMS row that the rebuild has to undo. Without them the checks
    // after reopening would pass even if the old rows had stayed.
    ASSERT_EQ(store().SetDefaultNoteType(QStringLiteral("EMS")), 1);
    ASSERT_EQ(store().UpdatePrintSetup(QStringLiteral("setup"), 1, 2, 3, QStringLiteral("other"), QStringLiteral("EMS")), 1);
    const QString ini = folder.file(QStringLiteral("WBLMain.ini"));
    IniFile::writeString(ini, QStringLiteral("Setting"), QStringLiteral("RECREATE"), QStringLiteral("1"));
    store().CloseDB();
    Open();
    // The flag is used up by the reopening; if it stayed, each later start would throw the courier
    // settings away again.
    EXPECT_EQ(IniFile::readString(ini, QStringLiteral("Setting"), QStringLiteral("RECREATE")), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NoteType;")), 11);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(IsDefault) FROM NoteType;")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NoteCitation;")), 460);
    CppSQLite3Query setup = store().GetPrintSetup(QStringLiteral("EMS"));
    EXPECT_EQ(setup.getStringField(0), QString());
}

TEST_F(WaybillStore, PersonsAreKeptByNameAndType)
{
    WaybillRecord r = bill();
    // With one name in both roles, only the type (1 sender, 2 receiver) keeps the two persons
    // apart.
    r.BuyerName = r.SellerName;  // the receiver has the sender's name
    ASSERT_EQ(store().InsertExpressBill(r), 0);
    r.SellerPhone = QStringLiteral("13900000000");
    r.GdsCompany = QStringLiteral("圆通速递");
    ASSERT_EQ(store().InsertExpressBill(r), 0);
    // Two bills with two persons each give one row per type, not four rows: the second bill
    // updates the rows of the first.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ExpressUser WHERE Type = 1;")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ExpressUser WHERE Type = 2;")), 1);
    // The later bill wins: its phone replaces 0755-1234, and the person's note holds the courier
    // last used.
    CppSQLite3Query sender = store().GetExpressUserByName(r.SellerName, 1);
    EXPECT_EQ(sender.getStringField(QStringLiteral("Phone")), QStringLiteral("13900000000"));
    EXPECT_EQ(sender.getStringField(QStringLiteral("Note")), QStringLiteral("圆通速递"));
    // Part of the name is enough here: 王 finds 王五, who is also stored as a receiver because of the
    // shared name.
    CppSQLite3Query found = store().GetExpressUserByNameType(QStringLiteral("王"), 2);
    EXPECT_FALSE(found.eof());
}

TEST_F(WaybillStore, OneDefaultCourierListedFirst)
{
    // An empty name and one of blanks are both refused with -1, and the sum below shows that
    // neither touched a row.
    EXPECT_EQ(store().SetDefaultNoteType(QString()), -1);
    EXPECT_EQ(store().SetDefaultNoteType(QStringLiteral("  ")), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(IsDefault) FROM NoteType;")), 0);
    EXPECT_EQ(store().SetDefaultNoteType(QStringLiteral("EMS")), 1);
    EXPECT_EQ(store().SetDefaultNoteType(QStringLiteral("圆通速递")), 1);
    // The sum stays 1 after two calls, so choosing 圆通速递 also took the mark from EMS.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(IsDefault) FROM NoteType;")), 1);
    QString name, code;
    EXPECT_EQ(store().GetDefaultNoteType(name, code), 1);
    EXPECT_EQ(name, QStringLiteral("圆通速递"));
    EXPECT_EQ(code, QStringLiteral("005"));
    QComboBox box;
    // A leftover entry shows whether the box is emptied before filling: 11 items are expected, not
    // 12.
    box.addItem(QStringLiteral("old"));
    store().InitGdsComBox(&box);
    EXPECT_EQ(box.count(), 11);
    EXPECT_EQ(box.itemText(0), QStringLiteral("圆通速递"));
}

TEST_F(WaybillStore, PrintedBillsCountAndLeaveTheUnprintedList)
{
    ASSERT_EQ(store().InsertExpressBill(bill()), 0);
    // The highest ID has to be read before the second insert; afterwards it would name the other
    // bill.
    const QString id = QString::number(scalar(QStringLiteral("SELECT MAX(ID) FROM ExpressBill;")));
    ASSERT_EQ(store().InsertExpressBill(bill()), 0);
    store().IncreasePrintCount(id);
    store().IncreasePrintCount(id);
    CppSQLite3Query row = store().GetExpressBillByID(id);
    // IsPrint is a counter rather than a flag: two calls leave 2. The unprinted list therefore has
    // to drop the bill for values above 1 as well.
    EXPECT_EQ(row.getIntField(QStringLiteral("IsPrint")), 2);
    int unprinted = 0;
    for (CppSQLite3Query q = store().GetExpressBillforPrint(false); !q.eof(); q.nextRow()) {
        EXPECT_NE(q.getStringField(QStringLiteral("ID")), id);
        ++unprinted;
    }
    EXPECT_EQ(unprinted, 1);
    CppSQLite3Query all = store().GetExpressBillforPrint(true);
    EXPECT_NE(all.getStringField(QStringLiteral("ID")), id) << "printed bills come last";
    // An empty ID matches no bill and changes 0 rows; with the real ID exactly one bill changes,
    // although two are stored.
    EXPECT_EQ(store().UpdateBillCourier(QStringLiteral("顺丰速运"), QStringLiteral("SF1"), QString()), 0);
    EXPECT_EQ(store().UpdateBillCourier(QStringLiteral("顺丰速运"), QStringLiteral("SF1"), id), 1);
    EXPECT_EQ(store().DeleteExpressBill(id), 1);
}

TEST_F(WaybillStore, QuotesAndCommasRoundTrip)
{
    WaybillRecord r = bill();
    // The sender's name also goes into the person table, so the quote is tried on both inserts
    // and, at the end, on a lookup by name.
    r.SellerName = QStringLiteral("O'Neil, Ltd");
    r.SellerCompany = QStringLiteral("O'Neil, Ltd");
    r.Note = QStringLiteral("it's \"fine\"; DROP TABLE x;--");
    ASSERT_EQ(store().InsertExpressBill(r), 0);
    const QString id = QString::number(scalar(QStringLiteral("SELECT MAX(ID) FROM ExpressBill;")));
    CppSQLite3Query row = store().GetExpressBillByID(id);
    EXPECT_EQ(row.getStringField(QStringLiteral("SellerName")), r.SellerName);
    EXPECT_EQ(row.getStringField(QStringLiteral("Note")), r.Note);
    // The update builds its own statement, so it needs a value with a quote and a comma of its
    // own.
    r.BuyerCompany = QStringLiteral("B'x, y");
    ASSERT_EQ(store().UpdateExpressBill(r, id), 0);
    EXPECT_EQ(store().GetExpressBillByID(id).getStringField(QStringLiteral("BuyerCompany")), r.BuyerCompany);
    EXPECT_FALSE(store().GetExpressUserByName(QStringLiteral("O'Neil, Ltd"), 1).eof());
}

TEST_F(WaybillStore, PrintFieldsOfABillAndOfTheSamples)
{
    store().InsertPrintData(bill(), 1);
    // One bill becomes one row per print field, 23 in all, under the record number 1 that
    // queryValue() asks for.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SysPrintData;")), 23);
    // The place of origin is filled from FromCity, not from the province or the district.
    EXPECT_EQ(queryValue(QStringLiteral("EMS"), QStringLiteral("@始发地"), false), QStringLiteral("深圳市"));
    // The field is found without its leading @ too, and the date comes back as it was given, with
    // no zero added to the month.
    EXPECT_EQ(queryValue(QStringLiteral("EMS"), QStringLiteral("寄件日期"), false), QStringLiteral("2024-3-15"));
    // With the sample flag the value comes from the seeded test data, so the bill's own sender 王五
    // must not appear.
    EXPECT_EQ(queryValue(QStringLiteral("EMS"), QStringLiteral("@寄件人姓名"), true), QStringLiteral("张三(打印测试数据)"));
    EXPECT_EQ(queryValue(QStringLiteral("顺丰速运"), QStringLiteral("@始发地"), false), QString()) << "another courier's";
    EXPECT_EQ(store().DeleteSysPrintData(), 23);
}

TEST_F(WaybillStore, AreasComeFromTheDeliveredFile)
{
    {
        // The inner block ends the life of this connection before the store reads the file.
        CppSQLite3DB area;
        area.open(folder.file(QStringLiteral("area.db")));
        area.execDML(QStringLiteral("CREATE TABLE net_tbcity (id TEXT, name TEXT, parent_id TEXT, type TEXT);"));
        // The first row names its array type so that the type of the whole list can be deduced.
        // Parent ids form the tree: 中国 holds the two provinces, and 广东省 (2) holds 深圳市.
        for (const auto& row : {std::array<const char*, 4>{"1", "中国", "0", "0"}, {"2", "广东省", "1", "1"},
                                {"3", "北京市", "1", "1"}, {"4", "深圳市", "2", "2"}})
            area.execDML(QStringLiteral("INSERT INTO net_tbcity VALUES (?, ?, ?, ?);"), {row[0], row[1], row[2], row[3]});
    }
    store().InitAreaInfo();
    // The second call must not import again: 4 rows are expected, not 8.
    store().InitAreaInfo();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM City;")), 4);
    QStringList provinces;
    // An empty name lists the provinces, without the country above them or the city below.
    for (CppSQLite3Query q = store().GetCityInfo(QString()); !q.eof(); q.nextRow())
        provinces << q.getStringField(QStringLiteral("name"));
    EXPECT_EQ(provinces, (QStringList{QStringLiteral("广东省"), QStringLiteral("北京市")}));
    CppSQLite3Query cities = store().GetCityInfo(QStringLiteral("广东省"));
    EXPECT_EQ(cities.getStringField(QStringLiteral("name")), QStringLiteral("深圳市"));
    // An update replaces the areas instead of adding to them, so the count is still 4.
    EXPECT_EQ(store().UpdateAreaInfo(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM City;")), 4);
}

TEST_F(WaybillStore, PrintJobsAreStoredWholeOrNotAtAll)
{
    // Each case gives the job text, the bills stored afterwards, the return value and the number
    // of message boxes. An empty list is a success without rows, while a missing list is the one
    // failure that is also shown to the user.
    struct Case {
        const char* name;
        const char* json;
        int rows;
        int result;
        int boxes;
    };
    const Case cases[] = {
        {"two items",
         R"({"Jsondata":{"num":"2","Items":[{"SellerName":"甲","BuyerName":"乙","GdsCompany":"EMS"},)"
         R"({"SellerName":"丙","BuyerName":"丁","GdsCompany":"EMS"}]}})",
         2, 0, 0},
        {"empty list", R"({"Jsondata":{"Items":[]}})", 0, 0, 0},
        {"no list", R"({"Jsondata":{}})", 0, -1, 1},
        {"no json", "abc", 0, -1, 0},
        {"root no object", R"([{"Jsondata":{"Items":[]}}])", 0, -1, 0},
        {"data no object", R"({"Jsondata":"x"})", 0, -1, 0},
        {"item no object", R"({"Jsondata":{"Items":[{"SellerName":"甲"},"x"]}})", 0, -1, 0},
        {"value no string", R"({"Jsondata":{"Items":[{"SellerName":"甲"},{"SellerName":7}]}})", 0, -1, 0},
        {"items no array", R"({"Jsondata":{"Items":{"SellerName":"甲"}}})", 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so bills of the case before would spoil the row count. In the
        // two cases whose first item is good and second is bad, 0 rows prove that the first was
        // not kept.
        store().Db().execDML(QStringLiteral("DELETE FROM ExpressBill;"));
        MsgBoxRecorder boxes;
        EXPECT_EQ(store().ParseJsonData2DB(QString::fromUtf8(c.json)), c.result);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ExpressBill;")), c.rows);
        // This has to be an ASSERT, since the code below reads the first box.
        ASSERT_EQ(boxes.shown.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(boxes.shown[0].text, QStringLiteral("当前没有需要打印的快递单!"));
            EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("快递单打印提示"));
        }
    }
}

TEST_F(WaybillStore, JobItemsAreStoredInArrayOrder)
{
    ASSERT_EQ(store().ParseJsonData2DB(QStringLiteral(R"({"Jsondata":{"Items":[{"SellerName":"甲","BuyerName":"乙"},)"
                                                      R"({"SellerName":"甲","BuyerName":"丁","SellerPhone":"2"}]}})")),
              0);
    CppSQLite3Query q = store().Db().execQuery(QStringLiteral("SELECT BuyerName FROM ExpressBill ORDER BY ID;"));
    EXPECT_EQ(q.getStringField(0), QStringLiteral("乙"));
    // The later one is listed first among the unprinted.
    EXPECT_EQ(store().GetExpressBillforPrint(false).getStringField(QStringLiteral("BuyerName")), QStringLiteral("丁"));
    // Both items name 甲 as sender, so one person row remains, and it takes the phone that only the
    // second item brings.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ExpressUser WHERE Type = 1;")), 1);
    EXPECT_EQ(store().GetExpressUserByName(QStringLiteral("甲"), 1).getStringField(QStringLiteral("Phone")),
              QStringLiteral("2"));
}

TEST_F(WaybillStore, JobKeepsItsOrderItsCharactersAndTheDefaultCourier)
{
    // The first character lies outside the Basic Multilingual Plane and takes two UTF-16 units;
    // the quote would end an SQL literal if it were pasted in unescaped.
    const QString rare = QStringLiteral("𠀀氹€ O'Neil");
    const QString job = QStringLiteral(R"({"Jsondata":{"Items":[{"SellerName":"%1","BuyerName":"乙"},)"
                                       R"({"SellerName":"丙","BuyerName":"丁"}]}})")
                            .arg(rare);
    ASSERT_EQ(store().ParseJsonData2DB(job), 0);
    CppSQLite3Query q = store().Db().execQuery(QStringLiteral("SELECT SellerName, GdsCompany FROM ExpressBill ORDER BY ID;"));
    EXPECT_EQ(q.getStringField(0), rare);
    EXPECT_EQ(q.getStringField(1), QString()) << "no default courier";
    q.nextRow();
    EXPECT_EQ(q.getStringField(0), QStringLiteral("丙"));
    // From here on an item without a courier gets the default one. The bills imported before are
    // still stored, so the check picks its row by the sender 戊.
    ASSERT_EQ(store().SetDefaultNoteType(QStringLiteral("顺丰速运")), 1);
    ASSERT_EQ(store().ParseJsonData2DB(QStringLiteral(R"({"Jsondata":{"Items":[{"SellerName":"戊"}]}})")), 0);
    EXPECT_EQ(store().Db().execScalarStr(QStringLiteral("SELECT GdsCompany FROM ExpressBill WHERE SellerName = '戊';")),
              QStringLiteral("顺丰速运"));
}
