// The stock-flow list's fill read on a worker: its progress, its cancel,
// and the grid it leaves, cell by cell as the fill on the window thread
// left it.
#include "CStockFlowListDlg.h"
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"
#include "SchemaFixture.h"
#include "ShopFixture.h"
#include "StockFlowRows.h"

#include <CSpreadGrid.h>
#include <GridModel.h>
#include <SpreadApi.h>
#include <TaskProgress.h>
#include <TaskSteps.h>

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

using L = CStockFlowListDlg;

class StockFlowFillTest : public SchemaFixture {
protected:
    void SetUp() override
    {
        SchemaFixture::SetUp();
        if (HasFatalFailure())
            return;
        main = std::make_unique<HeadlessMainServices>();
        main->OpenDatabases();
        main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        ShopFixture shop(main->m_db);
        shop.AddProduct(QStringLiteral("苹果"), QStringLiteral("A1"), 50);
        shop.AddProduct(QStringLiteral("梨"), QStringLiteral("P1"), 50);
        shop.AddProduct(QStringLiteral("葡萄"), QStringLiteral("G1"), 50);
        shop.AddCustomer(QStringLiteral("张三"));
        shop.AddCustomer(QStringLiteral("李四"));
        shop.AddSupplier(QStringLiteral("果园"));
        // A sale left owing, a paid one of the next day and a purchase whose
        // second line has equal count and price.
        ASSERT_GT(shop.Sale({QStringLiteral("张三"),
                             QStringLiteral("2024-03-05"),
                             {{QStringLiteral("苹果"), 2, 5, QStringLiteral("A1")},
                              {QStringLiteral("梨"), 3, 4.5, QStringLiteral("P1")}},
                             5}),
                  0);
        ASSERT_GT(shop.Sale({QStringLiteral("李四"),
                             QStringLiteral("2024-03-06"),
                             {{QStringLiteral("葡萄"), 1.5, 10, QStringLiteral("G1")}}}),
                  0);
        ASSERT_GT(shop.Purchase({QStringLiteral("果园"),
                                 QStringLiteral("2024-03-05"),
                                 {{QStringLiteral("苹果"), 10, 2.5, QStringLiteral("A1")},
                                  {QStringLiteral("梨"), 4, 4, QStringLiteral("P1")}}}),
                  0);
        list = std::make_unique<L>(*main);
        list->resize(1000, 500);
        list->show();
        list->ArrangeLayout();
        list->m_strStart = QStringLiteral("2024-03-01");
        list->m_strEnd = QStringLiteral("2024-03-31");
        QApplication::processEvents();
    }
    void TearDown() override
    {
        list.reset();
        main.reset();
    }

    // Every row of the grid: its texts of columns 1..kColLast as the cells
    // hold them, then which of 删除 and 修改 are buttons.
    [[nodiscard]] QStringList Cells() const
    {
        QStringList rows;
        CSpreadGrid* grid = list->Grid();
        for (int r = 1; r <= SSGetMaxRows(grid); ++r) {
            QStringList cells;
            for (int c = 1; c <= L::kColLast; ++c)
                cells << SSGetText(grid, c, r);
            for (int c : {L::kColDelete, L::kColEdit})
                cells << (grid->model().cellType(grid->modelRow(r), c).kind == CellKind::Button ? QStringLiteral("B")
                                                                                               : QStringLiteral("-"));
            rows << cells.join(u'|');
        }
        return rows;
    }

    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<L> list;
    MsgBoxRecorder boxes;
};

// The five lines of the month, as the fill on the window thread wrote them.
const QStringList kMonth = {
    QStringLiteral("4|销售|2024-03-06|G1|葡萄|个|1.50|10.00|15.00|XSD2024030002|15.00|李四|||||销售||B|B"),
    QStringLiteral("2|进货|2024-03-05|A1|苹果|个|10.00|2.50|25.00|JHD2024030001|41.00|果园|||||进货||B|B"),
    QStringLiteral("2|||P1|梨|个|4.00|4.00|16.00|JHD2024030001|||||||进货||-|-"),
    QStringLiteral("3|销售|2024-03-05|A1|苹果|个|2.00|5.00|10.00|XSD2024030001|23.50|(有欠款)张三|||||销售||B|B"),
    QStringLiteral("3|||P1|梨|个|3.00|4.50|13.50|XSD2024030001|||||||销售||-|-"),
};

// A row of the list's empty look.
QString EmptyRow()
{
    QStringList cells;
    for (int c = 1; c <= L::kColLast; ++c)
        cells << QString();
    return (cells << QStringLiteral("-") << QStringLiteral("-")).join(u'|');
}

StockFlowFilter Month()
{
    StockFlowFilter filter;
    filter.kind = L::kKindBoth;
    filter.start = QStringLiteral("2024-03-01");
    filter.end = QStringLiteral("2024-03-31");
    return filter;
}

TEST_F(StockFlowFillTest, TheReadNamesItsStepAndCountsEveryLineOfTheList)
{
    TaskProgress progress;
    StockFlowRows rows;
    ASSERT_TRUE(StockFlowRows::Read(main->m_db.path(), Month(), progress, rows)) << rows.failure.toStdString();
    const TaskProgress::Seen seen = progress.Look();
    EXPECT_EQ(seen.step, TaskSteps::kReadingData);
    EXPECT_EQ(seen.total, 5);
    EXPECT_EQ(seen.done, 5);
    EXPECT_EQ(rows.count, 5);
    EXPECT_EQ(rows.cells.rows(), 5);
    // The first line of each of the three bills.
    EXPECT_EQ(rows.heads, (std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(rows.failure.isEmpty());
}

TEST_F(StockFlowFillTest, TheGridHoldsEveryCellAsBefore)
{
    ASSERT_EQ(list->FillList(), 5);
    const QStringList cells = Cells();
    ASSERT_EQ(cells.size(), list->VisibleRows());
    EXPECT_EQ(cells.mid(0, 5), kMonth) << cells.mid(0, 5).join(u'\n').toStdString();
    EXPECT_EQ(cells.mid(5), QStringList(cells.size() - 5, EmptyRow()));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(StockFlowFillTest, ACancelledReadStopsAtItsLineAndLeavesTheListEmptyAndSilent)
{
    TaskProgress progress;
    progress.CancelAt(2);
    StockFlowRows rows;
    EXPECT_FALSE(StockFlowRows::Read(main->m_db.path(), Month(), progress, rows));
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_EQ(rows.cells.rows(), 2);  // the line read when 取消 came is the last
    EXPECT_TRUE(rows.failure.isEmpty());

    // A full list first, then a fill cancelled at its second line.
    ASSERT_EQ(list->FillList(), 5);
    TaskOptions cancelled;
    cancelled.cancelAt = 2;
    list->SetFillTaskOptions(cancelled);
    EXPECT_EQ(list->FillList(), 0);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(Cells(), QStringList(list->VisibleRows(), EmptyRow()));
    EXPECT_TRUE(list->ScrollPicturesShown());

    // The next fill shows the list again.
    list->SetFillTaskOptions({});
    EXPECT_EQ(list->FillList(), 5);
    EXPECT_EQ(Cells().mid(0, 5), kMonth);
}

TEST_F(StockFlowFillTest, AFailedReadShowsTheDatabasesOwnMessage)
{
    main->m_db.execDML(QStringLiteral("ALTER TABLE SaleBillItems RENAME TO SaleBillItemsGone"));
    EXPECT_EQ(list->FillList(), 0);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("SaleBillItems"))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(Cells(), QStringList(list->VisibleRows(), EmptyRow()));
}

}  // namespace
