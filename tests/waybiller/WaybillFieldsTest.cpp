// The field table of the waybills against printdata.db: the CREATE declares
// its columns in its order, every place that moves a bill carries every
// field, and an older store gets the columns it lacks.
#include <CDBAdapter.h>
#include <TempProgramFolder.h>
#include <WaybillFields.h>
#include <WaybillListModel.h>
#include <WaybillRowReader.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using WaybillFields::kFields;

// Holds kFields against the table's columns, the store's writes, the job import and the list
// model. The helpers loop over that table instead of naming fields, so a new field is covered
// without a change here.
class WaybillFieldTable : public ::testing::Test {
protected:
    // gtest destroys the fixture after this, so the database is closed before folder goes.
    void TearDown() override
    {
        store().CloseDB();
        CDBAdapter::ReleaseInstance();
    }
    // Called by the tests and not from SetUp, because one test must first put an older
    // printdata.db in the folder.
    static void Open()
    {
        store().OpenDB();
        store().CreatTable();
    }
    static CDBAdapter& store() { return CDBAdapter::GetInstance(); }
    static int scalar(const QString& sql) { return store().Db().execScalar(sql); }

    // Each column after ID as "name declaration", the way the table writes it.
    static QStringList Declared()
    {
        QStringList out;
        // table_info gives the columns in table order with ID first, so callers strip or count it.
        // It reports the primary key in a column of its own, not read here, which is why ID comes
        // out as just "ID INTEGER NOT NULL".
        for (CppSQLite3Query q = store().Db().execQuery(QStringLiteral("PRAGMA table_info(ExpressBill);")); !q.eof();
             q.nextRow()) {
            QString d = q.getStringField(QStringLiteral("name")) + u' ' + q.getStringField(QStringLiteral("type"));
            if (q.getIntField(QStringLiteral("notnull")) != 0)
                d += QStringLiteral(" NOT NULL");
            // SQLite gives a default as SQL text: an empty-string default comes as two quotes and
            // is written out, while a column without a default gives NULL and adds nothing.
            const QString value = q.getStringField(QStringLiteral("dflt_value"));
            if (!value.isEmpty())
                d += QStringLiteral(" DEFAULT ") + value;
            out << d;
        }
        return out;
    }
    static QString DeclarationOf(const WaybillFields::Field& f)
    {
        return QString::fromUtf8(f.column) + u' ' + QString::fromUtf8(f.declaration);
    }
    // A value of its own in every field.
    static WaybillRecord EveryField(const QString& stem)
    {
        WaybillRecord r;
        // The column name makes each value unique, so two swapped fields show up, and the stem
        // tells one write from the next: "a-" gives "a-BuyerName" for the BuyerName column.
        for (const WaybillFields::Field& f : kFields)
            r.*(f.member) = stem + QString::fromUtf8(f.column);
        return r;
    }
    static void ExpectSame(const WaybillRecord& got, const WaybillRecord& want)
    {
        for (const WaybillFields::Field& f : kFields)
            EXPECT_EQ(got.*(f.member), want.*(f.member)) << f.column;
    }
    static WaybillRecord Stored(const QString& id)
    {
        CppSQLite3Query q = store().GetExpressBillByID(id);
        // ASSERT cannot be used in a function that returns a value, so a missing row is reported
        // here and an empty record returned instead of reading past the end.
        EXPECT_FALSE(q.eof());
        return q.eof() ? WaybillRecord() : WaybillRowReader(q).Record(q);
    }
    static QString LastId() { return QString::number(scalar(QStringLiteral("SELECT MAX(ID) FROM ExpressBill;"))); }

    TempProgramFolder folder;
};

TEST_F(WaybillFieldTable, TheCreateDeclaresTheFieldsInTheirOrder)
{
    Open();
    QStringList fields;
    for (const WaybillFields::Field& f : kFields)
        fields << DeclarationOf(f);
    // The bill's own state besides its fields.
    QStringList declared = Declared();
    // takeFirst and removeAll check the two columns outside kFields and drop them as well. IsPrint
    // may stand anywhere, but what is left must match in order.
    ASSERT_EQ(declared.takeFirst(), QStringLiteral("ID INTEGER NOT NULL"));
    ASSERT_EQ(declared.removeAll(QStringLiteral("IsPrint INTEGER DEFAULT 0")), 1);
    EXPECT_EQ(declared, fields);
}

TEST_F(WaybillFieldTable, EveryFieldGoesThroughTheStoreTheJobAndTheList)
{
    Open();
    const WaybillRecord first = EveryField(QStringLiteral("a-"));
    ASSERT_EQ(store().InsertExpressBill(first), 0);
    const QString id = LastId();
    ExpectSame(Stored(id), first);

    // Every value differs from the first round, so a field left out of the UPDATE would still read
    // "a-".
    const WaybillRecord second = EveryField(QStringLiteral("b-"));
    ASSERT_EQ(store().UpdateExpressBill(second, id), 0);
    ExpectSame(Stored(id), second);

    // A print job names the fields by their columns.
    const WaybillRecord job = EveryField(QStringLiteral("job-"));
    QJsonObject item;
    for (const WaybillFields::Field& f : kFields)
        item.insert(QString::fromUtf8(f.column), job.*(f.member));
    const QJsonObject data{{QStringLiteral("Items"), QJsonArray{item}}};
    const QString text = QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("Jsondata"), data}}).toJson(QJsonDocument::Compact));
    // The import gets plain text and has to store the one object in Items as a new row, which
    // LastId then finds.
    ASSERT_EQ(store().ParseJsonData2DB(text), 0);
    const QString jobId = LastId();
    ExpectSame(Stored(jobId), job);

    WaybillListModel model;
    CppSQLite3Query all = store().GetExpressBillforPrint(true);
    model.Load(all);
    ASSERT_NE(model.Find(id), nullptr);
    ASSERT_NE(model.Find(jobId), nullptr);
    ExpectSame(model.Find(id)->bill, second);
    ExpectSame(model.Find(jobId)->bill, job);
}

TEST_F(WaybillFieldTable, ThePrintDataHoldsEveryCitationOfTheBill)
{
    Open();
    const WaybillRecord r = EveryField(QStringLiteral("p-"));
    store().InsertPrintData(r, 1);
    // With a single record in the table this count rules out extra or doubled rows, so the keyword
    // alone is enough to find a value below.
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SysPrintData;")), int(WaybillFields::kCitations.size()));
    for (const WaybillFields::Citation& c : WaybillFields::kCitations) {
        EXPECT_EQ(
            store().Db().execScalarStr(QStringLiteral("SELECT KeyWordValue FROM SysPrintData WHERE KeyWordName = ?;"),
                                       {QString::fromUtf8(c.keyword)}),
            r.*(c.field))
            << c.keyword;
    }
}

TEST_F(WaybillFieldTable, AnOlderStoreGetsTheColumnsItLacksAndKeepsItsRows)
{
    {
        // ExpressBill as a store made before the note and the date were fields.
        CppSQLite3DB old;
        old.open(folder.file(QStringLiteral("printdata.db")));
        QStringList columns{QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT")};
        for (const WaybillFields::Field& f : kFields) {
            if (f.member != &WaybillRecord::Note && f.member != &WaybillRecord::DeliverDate)
                columns << DeclarationOf(f);
        }
        columns << QStringLiteral("IsPrint INTEGER DEFAULT 0");
        old.execDML(QStringLiteral("CREATE TABLE ExpressBill (%1);").arg(columns.join(QStringLiteral(", "))));
        // IsPrint 2 is neither the default 0 nor the 1 of a printed bill, so a reset would show.
        old.execDML(QStringLiteral("INSERT INTO ExpressBill (SellerName, BuyerName, GdsCompany, IsPrint) "
                                   "VALUES ('老寄件人', '老收件人', 'EMS', 2);"));
    }
    Open();
    QStringList declared = Declared();
    EXPECT_TRUE(declared.contains(QStringLiteral("Note VARCHAR(300) DEFAULT ''")));
    EXPECT_TRUE(declared.contains(QStringLiteral("DeliverDate VARCHAR(30) DEFAULT ''")));
    EXPECT_EQ(declared.size(), int(kFields.size()) + 2);
    EXPECT_FALSE(store().Db().inTransaction());

    WaybillRecord kept;
    kept.SellerName = QStringLiteral("老寄件人");
    kept.BuyerName = QStringLiteral("老收件人");
    kept.GdsCompany = QStringLiteral("EMS");
    // The fields the old INSERT left out, and the two columns just added, must read as empty
    // strings, as in the default record.
    ExpectSame(Stored(QStringLiteral("1")), kept);
    EXPECT_EQ(store().GetExpressBillByID(QStringLiteral("1")).getIntField(QStringLiteral("IsPrint")), 2);
    const WaybillRecord added = EveryField(QStringLiteral("n-"));
    ASSERT_EQ(store().InsertExpressBill(added), 0);
    ExpectSame(Stored(LastId()), added);

    // Once it has them all, preparing the store again changes no schema.
    const int version = scalar(QStringLiteral("PRAGMA schema_version;"));
    // SQLite raises schema_version with each change to the schema, so an equal number after
    // reopening means no column was added again.
    store().CloseDB();
    Open();
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA schema_version;")), version);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ExpressBill;")), 2);
}

// The same check on a store whose table came from CreatTable itself and not from an upgrade.
TEST_F(WaybillFieldTable, AStoreWithEveryColumnIsLeftAsItIs)
{
    Open();
    ASSERT_EQ(store().InsertExpressBill(EveryField(QStringLiteral("k-"))), 0);
    const int version = scalar(QStringLiteral("PRAGMA schema_version;"));
    const QStringList declared = Declared();
    store().CloseDB();
    Open();
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA schema_version;")), version);
    EXPECT_EQ(Declared(), declared);
    ExpectSame(Stored(LastId()), EveryField(QStringLiteral("k-")));
}

}  // namespace
