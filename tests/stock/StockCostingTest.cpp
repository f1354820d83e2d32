/*
 * Checks that a costing run can be cancelled from its progress window and finished by a later run.
 * The database is filled with thousands of uncosted sales so that the run lasts, and a timer
 * presses cancel while RunStatistics is still working. The number of products still due, taken
 * before and after each run, shows how far it got.
 */
#include "StockReportFixture.h"

#include "CStockContainerDlg.h"
#include "CStockReportDlg.h"

#include <CSkinBtn.h>
#include <CStocksBLL.h>
#include <CTaskProgressDlg.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QTimer>

namespace {

// Enough products with a sale to cost that the run outlasts the moment its
// progress window shows (each product is costed and logged on its own).
constexpr int kBusyProducts = 6000;

class StockCostingTest : public StockReportFixture {
protected:
    void AddBusyProducts()
    {
        // One transaction around the 12000 inserts spares a commit for each row.
        main->m_db.execDML(QStringLiteral("begin transaction;"));
        for (int p = 1000; p < 1000 + kBusyProducts; ++p) {
            main->m_db.execDML(QStringLiteral("INSERT INTO Stocks(BillType,BillDate,ProductID,LastCount,LastPrice,"
                                              "LastAmount,IsSystem,IsCale,SortID) "
                                              "VALUES('期初','1970-01-01',?,5,2,10,1,1,1);"),
                               {p});
            // The sale carries no price or amount and has IsCale 0, so its cost is left for the
            // run to work out.
            main->m_db.execDML(QStringLiteral("INSERT INTO Stocks(BillType,BillDate,BillCode,ProductID,OutCount,"
                                              "IsSystem,IsCale) VALUES('出货','2026-12-02','XS',?,1,0,0);"),
                               {p});
        }
        main->m_db.execDML(QStringLiteral("commit transaction;"));
    }

    [[nodiscard]] int Due()
    {
        QStringList ids;
        CStocksBLL().GetProductIDs(main->m_db, ids);
        return int(ids.size());
    }
};

}  // namespace

TEST_F(StockCostingTest, TheRunShowsItsProgressAndACancelListsNothingUntilTheNextStatistics)
{
    AddBusyProducts();
    Open();
    // Taken before the run, as the figure the cancelled run is measured against.
    const int due = Due();
    QString step;
    bool busyMeanwhile = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<CTaskProgressDlg*>(w);
            // Once step is filled the cancel has been pressed, so later ticks leave the window
            // alone.
            if (!progress || !progress->isVisible() || !step.isEmpty())
                continue;
            step = progress->StepText();
            busyMeanwhile = main->IsBusy();
            progress->CancelButton()->click();
        }
    });
    watch.start();
    RunStatistics();
    watch.stop();

    EXPECT_EQ(step, QStringLiteral("正在计算成本……"));
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_FALSE(main->IsBusy());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(Report()->HasData());
    EXPECT_EQ(CStocksBLL().IsHaveNewData(main->m_db), 1);
    // A count strictly between 0 and due shows that the products costed before the cancel stay
    // costed.
    const int left = Due();
    EXPECT_GT(left, 0);
    EXPECT_LT(left, due);

    // The next 统计 costs the rest and lists the figures of a whole run.
    RunStatistics();
    EXPECT_EQ(Due(), 0);
    EXPECT_TRUE(Report()->HasData());
    EXPECT_EQ(SSGetText(Report()->Grid(), CStockReportDlg::kColLastAmount, RowOf(QStringLiteral("绿茶"))).toStdString(),
              "54.40");
}
