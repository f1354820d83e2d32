// Every importer of the dialog stores a workbook all or nothing: a row that
// fails far into the workbook, or a cancel half way, leaves the books as
// they were and says that nothing was stored; the walk is told to whoever
// watches its progress, and the progress window's "取消" stops it.
#include "ImportFixture.h"

#include <CImportProgressDlg.h>
#include <CSysBLL.h>
#include <ImportKinds.h>
#include <ImportProgress.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kRows = 600;
constexpr int kFailingRow = 550;  // past any former batch of 500 rows
constexpr int kCancelAfter = 300;

const QString kFailed = QStringLiteral("导入资料失败，请重试！\r\n本次导入的资料均未保存。");
const QString kProductsFailed = QStringLiteral("导入货品资料失败，请重试！\r\n本次导入的资料均未保存。");
const QString kCancelled = QStringLiteral("导入已取消。\r\n本次导入的资料均未保存。");

// Stops the walk after a number of rows; records what it was told.
class StoppingProgress : public ImportProgress {
public:
    explicit StoppingProgress(int stopAfter) : m_stopAfter(stopAfter) {}
    void Begin(int rows) override { begun.append(rows); }
    bool Advance(int walked) override
    {
        last = walked;
        return walked < m_stopAfter;
    }
    void End() override { ++ended; }
    QList<int> begun;
    int last = 0;
    int ended = 0;

private:
    int m_stopAfter;
};

struct Kind {
    int kind;
    const char* failingWrite;  // the write of row kFailingRow, as a trigger's event
    QString failure;
};

class ImportUnitTest : public ImportFixture, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override
    {
        ImportFixture::SetUp();
        AddCustomerAndProducts();
        CSysBLL().InsertBillDataTemp(main->m_db, QStringLiteral("旧"), QStringLiteral("旧货"), {}, {});
    }
    // kRows rows of the kind's workbook under a header; row i (from 1)
    // names "名<i>" and, for prices, has the price i.
    QString Book(int kind)
    {
        QList<QVariantList> rows{{QStringLiteral("表头")}};
        for (int i = 1; i <= kRows; ++i) {
            const QString name = QStringLiteral("名%1").arg(i);
            switch (kind) {
            case ImportKind::kContacts:
                rows.append({QStringLiteral("朋友"), name, QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'))});
                break;
            case ImportKind::kWholesalePrices:
                rows.append({QStringLiteral("老李"), i % 2 ? QStringLiteral("毛巾") : QStringLiteral("牙刷"), QVariant(),
                             double(i)});
                break;
            case ImportKind::kProducts:
            case ImportKind::kSaleBillRows:
            case ImportKind::kPurchaseBillRows:
                rows.append({QStringLiteral("C%1").arg(i), name, QVariant(), QVariant(), 1.0, 2.0});
                break;
            default:
                rows.append({name, QStringLiteral("联系人")});
                break;
            }
        }
        return Workbook(QStringLiteral("book.xlsx"), rows);
    }
    // What the books must be after an import that stored nothing: as they
    // were, but an import of bill lines always empties the staging table.
    QString Untouched(int kind, const QString& before)
    {
        if (kind != ImportKind::kSaleBillRows && kind != ImportKind::kPurchaseBillRows)
            return before;
        CSysBLL().ClearBillDataTemp(main->m_db);
        QString books = Books();
        CSysBLL().InsertBillDataTemp(main->m_db, QStringLiteral("旧"), QStringLiteral("旧货"), {}, {});
        return books;
    }
};

TEST_P(ImportUnitTest, ARowFailingFarIntoTheWorkbookStoresNothing)
{
    const Kind& k = GetParam();
    const QString path = Book(k.kind);
    const QString before = Books();
    const QString expected = Untouched(k.kind, before);
    // The engine ends the whole transaction there, as after an I/O error:
    // the business methods that count a refused write as an invalid row
    // cannot go on past it either.
    main->m_db.execDML(QStringLiteral("create temp trigger injected %1 begin select raise(rollback, 'injected'); end")
                           .arg(QString::fromUtf8(k.failingWrite)));
    EXPECT_EQ(Import(k.kind, path), 0);
    EXPECT_EQ(Books(), expected);
    EXPECT_EQ(Shown(), QStringList{k.failure});
    EXPECT_FALSE(main->m_db.inTransaction());
    EXPECT_FALSE(main->IsBusy());
}

TEST_P(ImportUnitTest, ACancelHalfWayStoresNothing)
{
    const Kind& k = GetParam();
    const QString path = Book(k.kind);
    const QString before = Books();
    const QString expected = Untouched(k.kind, before);
    StoppingProgress stopping(kCancelAfter);
    progress = &stopping;
    EXPECT_EQ(Import(k.kind, path), 0);
    EXPECT_EQ(stopping.begun, QList<int>{kRows});
    EXPECT_EQ(stopping.last, kCancelAfter);
    EXPECT_EQ(stopping.ended, 1);
    EXPECT_EQ(Books(), expected);
    EXPECT_EQ(Shown(), QStringList{kCancelled});
    EXPECT_FALSE(main->m_db.inTransaction());

    // Watched to the end, the same workbook is stored.
    StoppingProgress watching(kRows + 1);
    progress = &watching;
    boxes.shown.clear();
    EXPECT_EQ(Import(k.kind, path), 1);
    EXPECT_EQ(watching.last, kRows);
    EXPECT_NE(Books(), before);
}

// Suppliers go through the customers' importer, with the other company type.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ImportUnitTest,
    ::testing::Values(
        Kind{ImportKind::kCustomers, "before insert on Companies when new.CompanyName='名550'", kFailed},
        Kind{ImportKind::kWholesalePrices, "before update on CompPrice when new.Price=550", kFailed},
        Kind{ImportKind::kProducts, "before insert on Products when new.ProductName='名550'", kProductsFailed},
        Kind{ImportKind::kContacts, "before insert on Companies when new.CompanyName='名550'", kFailed},
        Kind{ImportKind::kSaleBillRows, "before insert on BillDataImportTemp when new.ProdName='名550'", kFailed},
        Kind{ImportKind::kPurchaseBillRows, "before insert on BillDataImportTemp when new.ProdName='名550'",
             kFailed}),
    [](const ::testing::TestParamInfo<Kind>& info) { return "Kind" + std::to_string(info.param.kind); });

class ImportProgressDlgTest : public ImportFixture {};

TEST_F(ImportProgressDlgTest, ShownForLongWalksOnlyAndEscStops)
{
    CImportProgressDlg dlg;
    dlg.Begin(CImportProgressDlg::kShownFromRows - 1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.Advance(1));
    dlg.End();

    dlg.Begin(4000);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.isModal());
    EXPECT_TRUE(dlg.Advance(1000));
    EXPECT_EQ(dlg.Percent(), 25);
    EXPECT_EQ(dlg.CountText(), QStringLiteral("已处理1000条，共4000条"));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.Cancelled());
    EXPECT_FALSE(dlg.Advance(1001));
    dlg.End();
    EXPECT_FALSE(dlg.isVisible());
}

// The dialog's own progress window, its "取消" clicked with the mouse once
// the walk is under way.
TEST_F(ImportProgressDlgTest, CancelClickedDuringTheImportStoresNothing)
{
    const int rows = CImportProgressDlg::kShownFromRows + 500;
    QList<QVariantList> book{{QStringLiteral("货品代码")}};
    for (int i = 1; i <= rows; ++i)
        book.append({QStringLiteral("C%1").arg(i), QStringLiteral("名%1").arg(i), 1.0, 2.0});
    const QString path = Workbook(QStringLiteral("bill.xlsx"), book);
    QPointer<CImportProgressDlg> seen;
    int percentAtClick = -1;
    // Runs on every pass of the event loop, which the window's progress
    // makes during the walk.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dlg = qobject_cast<CImportProgressDlg*>(w);
            if (dlg && dlg->isVisible() && dlg->Percent() >= 40) {
                watch.stop();
                seen = dlg;
                percentAtClick = dlg->Percent();
                QTest::mouseClick(dlg->findChild<QAbstractButton*>(QStringLiteral("cancel")), Qt::LeftButton);
                return;
            }
        }
    });
    watch.start();
    EXPECT_EQ(Import(ImportKind::kSaleBillRows, path), 0);
    EXPECT_GE(percentAtClick, 40);
    EXPECT_LT(percentAtClick, 100);
    EXPECT_EQ(Shown(), QStringList{kCancelled});
    EXPECT_EQ(Value(QStringLiteral("select count(*) from BillDataImportTemp")), QStringLiteral("0"));
    EXPECT_TRUE(seen.isNull());  // the window went with the import
}

}  // namespace
