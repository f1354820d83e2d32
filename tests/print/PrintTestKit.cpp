/*
 * Builds a shop in a test database, logs in, and wires a note, a database binding and a binder
 * together for one print kind. Tests then change settings or write rows, directly with Put or
 * through the business classes, and read the outcome from the binder or a print. All helpers work
 * on the same main services and database. Tests that need another kind call Bind again, which
 * replaces the binder but keeps the note and the binding.
 */
#include "PrintTestKit.h"

#include "NoteTestKit.h"

#include "ShopFixture.h"

#include <CAccountBLL.h>
#include <CSaleBLL.h>
#include <CSysBLL.h>

// Each step needs the one before: the services log in on open databases, the binding refers to
// them, and the binder refers to note and binding.
void PrintFixture::SetUp()
{
    SchemaFixture::SetUp();
    main = std::make_unique<HeadlessMainServices>();
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    note = std::make_unique<CNote>();
    binding = std::make_unique<MainPrintBinding>(*main);
    Bind(QStringLiteral("销售单"));
}

// Users go before what they use: the binder refers to the note and the binding, and the binding to
// the main services.
void PrintFixture::TearDown()
{
    binder.reset();
    note.reset();
    binding.reset();
    main.reset();
}

void PrintFixture::Bind(const QString& kind)
{
    // Dropped first because make_unique alone would build the new binder while the old one was
    // still attached to the same note.
    binder.reset();
    binder = std::make_unique<CPrintNoteBinder>(*note, *binding, host, kind);
}

void PrintFixture::Put(const QString& kind, int entry, const QString& code, const QString& value, const QString& type,
                       bool sample)
{
    // A table name cannot be a bound parameter, so it is put into the text; the values are bound
    // in the order of the columns, which differs from the order of the arguments.
    main->m_db.execDML(QStringLiteral("insert into %1 (RecordNo,EntryNo,KeyWordName,KeyWordValue,BillType,KeyWordType) "
                                      "values (0,?,?,?,?,?)")
                           .arg(sample ? QStringLiteral("SysPrintTestData") : QStringLiteral("SysPrintData")),
                       {entry, code, value, kind, type});
}

void PrintFixture::Setting(const QString& key, const QString& value)
{
    CSysBLL().UpdateSysSetting(main->m_db, key, value);
    // Reloads what the services hold in memory after the write to the database.
    main->LoadSysSetting();
}

void PrintFixture::Industry(const QString& industry)
{
    main->m_db.execDML(QStringLiteral("update SystemInfo set Industry = ?"), {industry});
    main->LoadSysSetting();
}

QString PrintFixture::PutSaleBillRows(long& lines)
{
    ShopFixture shop(main->m_db);
    shop.AddCustomer(QStringLiteral("老王"));
    shop.AddProduct(QStringLiteral("绿茶"), QStringLiteral("T1"), 10, 2.5);
    shop.AddProduct(QStringLiteral("牙刷"), QStringLiteral("T2"), 10, 1);
    const int id = shop.Sale({QStringLiteral("老王"),
                              QStringLiteral("2024-03-05"),
                              {{QStringLiteral("绿茶"), 2, 8.25}, {QStringLiteral("牙刷"), 3, 4}},
                              -1});
    // EXPECT is used because gtest's ASSERT macros need a void function; callers check
    // HasFailure() before they go on.
    EXPECT_GT(id, 0);
    EXPECT_TRUE(shop.Problems().isEmpty()) << shop.Problems().join(';').toStdString();
    // The sale returns an id, but the print rows are requested by bill code, so the code is looked
    // up.
    const QString code =
        main->m_db.execScalarStr(QStringLiteral("select BillCode from SaleBills where SaleID = %1").arg(id));
    QString err;
    EXPECT_EQ(CSaleBLL().InsertPrintData(main->m_db, code, 0, lines, err), 0) << err.toStdString();
    return code;
}

long PrintFixture::PutJournalRows()
{
    ShopFixture shop(main->m_db);
    // Added first because the income entry below names this customer.
    shop.AddCustomer(QStringLiteral("老李"));
    EXPECT_GT(shop.Entry(QStringLiteral("支出"), QStringLiteral("2024-03-05"), QStringLiteral("房租"), 1500), 0);
    EXPECT_GT(shop.Entry(QStringLiteral("收入"), QStringLiteral("2024-03-06"), QStringLiteral("销售收入"), 320.5,
                         QStringLiteral("老李")),
              0);
    long count = 0;
    QString err;
    // The range covers both entries, on 5 and 6 March. Success is judged by an empty error text
    // here, not by a return code.
    CAccountBLL().InsertPrintData(main->m_db, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), 0, 0,
                                  QStringLiteral("资金流水"), count, err);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    return count;
}

QString PrintFixture::Answer(const QString& field, long entry, long noteNo)
{
    // A field the binder leaves unanswered keeps the "?", which tells it apart from an empty
    // answer.
    QString value = QStringLiteral("?");
    long type = 0;
    binder->OnNoteGetData(field, noteNo, entry, &value, &type);
    return value;
}

QString PrintFixture::ShippedTemplate(const QString& file)
{
    return QStringLiteral(QV_PROGRAM_FOLDER) + QStringLiteral("/BackupNoteFiles/") + file;
}
