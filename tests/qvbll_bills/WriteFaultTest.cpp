// Each unit of work of the bills, run with a failing write at every point
// it writes (disk full, I/O error; once, or from that write on): it either
// changes nothing and says so, or completes, and the books hold.
#include "BillsFixture.h"
#include "FaultVfs.h"

#include <functional>
#include <sqlite3.h>

namespace {

const QString kDate = QStringLiteral("2024-03-05");

ShopFixture::Bill saleBill()
{
    return {QStringLiteral("张三"), kDate,
            {{QStringLiteral("绿茶"), 2, 8, QStringLiteral("T1")}, {QStringLiteral("红茶"), 1, 12.5}}, 10};
}

ShopFixture::Bill purchaseBill()
{
    return {QStringLiteral("王五"), kDate,
            {{QStringLiteral("绿茶"), 5, 4.5, QStringLiteral("T1")}, {QStringLiteral("花茶"), 2, 3}}, 6};
}

struct Unit {
    const char* name;
    // The unit on the shop; true when its result reports success.
    std::function<bool(CppSQLite3DB&, ShopFixture&)> run;
};

void PrintTo(const Unit& unit, std::ostream* os) { *os << unit.name; }

struct Fault {
    const char* name;
    int code;
    FaultVfs::Mode mode;
};

const Fault kFaults[] = {
    {"disk full once", SQLITE_FULL, FaultVfs::Mode::Once},
    {"I/O error once", SQLITE_IOERR_WRITE, FaultVfs::Mode::Once},
    {"disk full from then on", SQLITE_FULL, FaultVfs::Mode::FromThenOn},
    {"I/O error from then on", SQLITE_IOERR_WRITE, FaultVfs::Mode::FromThenOn},
};

// The newest row's identifier.
int newest(CppSQLite3DB& db, const char* sql) { return db.execScalar(QString::fromUtf8(sql)); }

// A unit writes a few dozen times; a sweep that gets this far never ends.
constexpr int kMostWrites = 400;

class WriteFaultTest : public BillsTest, public ::testing::WithParamInterface<Unit> {
protected:
    void SetUp() override
    {
        BillsTest::SetUp();
        shop.AddProduct(QStringLiteral("绿茶"), QStringLiteral("T1"), 50, 4);
        ASSERT_GT(shop.AddCustomer(QStringLiteral("张三"), 100), 0);
        ASSERT_GT(shop.AddSupplier(QStringLiteral("王五"), 40), 0);
        // Bills to edit and delete: one for each run that completes.
        for (int i = 0; i < int(std::size(kFaults)) + 1; ++i) {
            ASSERT_GT(shop.Sale(saleBill()), 0) << shop.lastError().toStdString();
            ASSERT_GT(shop.Purchase(purchaseBill()), 0) << shop.lastError().toStdString();
            ASSERT_GT(shop.Receipt(QStringLiteral("张三"), kDate, 20), 0) << shop.lastError().toStdString();
            ASSERT_GT(shop.Entry(QStringLiteral("支出"), kDate, QStringLiteral("房租"), 300), 0);
        }
        db.close();
        db.open(folder.file(QStringLiteral("data.db")), FaultVfs::name());
    }
    void TearDown() override
    {
        FaultVfs::disarm();
        BillsTest::TearDown();
    }
};

TEST_P(WriteFaultTest, EachRunChangesNothingOrCompletes)
{
    const Unit& unit = GetParam();
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        ExpectBooksHold();
        int faultedRuns = 0;
        QByteArray before = Fingerprint();
        for (int n = 1;; ++n) {
            ASSERT_LE(n, kMostWrites) << "the unit never completed";
            SCOPED_TRACE(n);
            bool success = false;
            QString thrown;
            FaultVfs::arm(n, fault.code, fault.mode);
            try {
                success = unit.run(db, shop);
            } catch (const CppSQLite3Exception& e) {
                thrown = e.errorMessage();
            }
            FaultVfs::disarm();
            const bool faulted = FaultVfs::failures() > 0;

            EXPECT_FALSE(db.inTransaction());
            EXPECT_FALSE(db.transactionLost());
            const QByteArray after = Fingerprint();
            if (success) {
                EXPECT_NE(after, before) << "reported as done, changed nothing";
            } else {
                EXPECT_EQ(after, before) << "reported as failed, changed the books: "
                                         << shop.lastError().toStdString();
                // A failure has a text; an I/O error, which always costs the
                // whole transaction, is named in it (a full disk may cost
                // only the statement, whose caller then says what failed).
                const QString text = thrown.isEmpty() ? shop.lastError() : thrown;
                EXPECT_FALSE(text.isEmpty());
                if (fault.code != SQLITE_FULL) {
                    EXPECT_TRUE(text.contains(QLatin1String("I/O"))) << text.toStdString();
                }
            }
            // Rows that did not change still hold; a changed file is checked whole.
            if (after != before || fault.mode == FaultVfs::Mode::FromThenOn) {
                EXPECT_EQ(Text(QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
            }
            if (after != before) {
                ExpectBooksHold();
                ExpectBillsWhole();
            }
            if (HasFailure())
                return;
            if (!faulted) {
                EXPECT_TRUE(success) << shop.lastError().toStdString();
                break;
            }
            ++faultedRuns;
            before = after;
        }
        // The sweep went through the unit's writes.
        EXPECT_GT(faultedRuns, 3);
    }
}

const Unit kUnits[] = {
    {"SaleSave", [](CppSQLite3DB&, ShopFixture& shop) { return shop.Sale(saleBill()) > 0; }},
    {"PurchaseSave", [](CppSQLite3DB&, ShopFixture& shop) { return shop.Purchase(purchaseBill()) > 0; }},
    {"SaleEdit",
     [](CppSQLite3DB& db, ShopFixture& shop) {
         ShopFixture::Bill b = saleBill();
         b.lines.push_back({QStringLiteral("咖啡"), 1, 30, QStringLiteral("K1")});
         b.paid = 0;
         return shop.EditSale(newest(db, "SELECT max(SaleID) FROM SaleBills WHERE IsSystem=0"),
                              b) > 0;
     }},
    {"PurchaseEdit",
     [](CppSQLite3DB& db, ShopFixture& shop) {
         ShopFixture::Bill b = purchaseBill();
         b.paid = 1;
         return shop.EditPurchase(newest(db, "SELECT max(PurID) FROM PurBills WHERE IsSystem=0"),
                                  b) > 0;
     }},
    {"SaleDelete",
     [](CppSQLite3DB& db, ShopFixture& shop) {
         return shop.DeleteSale(newest(db, "SELECT max(SaleID) FROM SaleBills WHERE IsSystem=0")) > 0;
     }},
    {"PurchaseDelete",
     [](CppSQLite3DB& db, ShopFixture& shop) {
         return shop.DeletePurchase(newest(db, "SELECT max(PurID) FROM PurBills WHERE IsSystem=0")) > 0;
     }},
    {"Receipt", [](CppSQLite3DB&, ShopFixture& shop) { return shop.Receipt(QStringLiteral("张三"), kDate, 35) > 0; }},
    {"Payment", [](CppSQLite3DB&, ShopFixture& shop) { return shop.Payment(QStringLiteral("王五"), kDate, 15) > 0; }},
    {"ReceiptEdit",
     [](CppSQLite3DB& db, ShopFixture& shop) {
         const int id = newest(db, "SELECT max(AccountID) FROM Account WHERE ProjectType=2 AND AccountType='收入'");
         return shop.EditReceipt(id, QStringLiteral("张三"), QStringLiteral("2024-04-02"), 12) > 0;
     }},
    {"JournalEntry",
     [](CppSQLite3DB&, ShopFixture& shop) {
         return shop.Entry(QStringLiteral("支出"), kDate, QStringLiteral("水电煤气"), 88) > 0;
     }},
    {"JournalEntryDelete",
     [](CppSQLite3DB& db, ShopFixture& shop) {
         return shop.DeleteEntry(newest(db, "SELECT max(AccountID) FROM Account WHERE ProjectType=3")) == 0;
     }},
};

INSTANTIATE_TEST_SUITE_P(BillUnits, WriteFaultTest, ::testing::ValuesIn(kUnits),
                         [](const ::testing::TestParamInfo<Unit>& info) { return std::string(info.param.name); });

}  // namespace
