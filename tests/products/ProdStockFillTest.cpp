// The products and stock page's fill read on a worker: its progress, its
// cancel, and the grid it leaves, cell by cell as the fill on the window
// thread left it.
#include "CProdStockDlg.h"
#include "ProdStockPageFixture.h"
#include "ProdStockRows.h"

#include <CSpreadGrid.h>
#include <GridModel.h>
#include <SpreadApi.h>
#include <TaskProgress.h>
#include <TaskSteps.h>

#include <gtest/gtest.h>

namespace {

using Dlg = CProdStockDlg;

class ProdStockFillTest : public ProdStockPageFixture {
protected:
    void SetUp() override
    {
        ProdStockPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        AddCategory(QStringLiteral("浓缩汁"), QStringLiteral("果汁"));
        AddProduct(QStringLiteral("甲正"), QStringLiteral("饮料"), 5, QStringLiteral("A01"), QStringLiteral("2.675"),
                   QStringLiteral("甲的备注"));
        AddProduct(QStringLiteral("乙零"), QStringLiteral("果汁"), 0, QStringLiteral("B02"));
        AddProduct(QStringLiteral("丙负"), QStringLiteral("浓缩汁"), -3.5, QStringLiteral("C03"), QStringLiteral("12"));
        AddProduct(QStringLiteral("丁微"), QStringLiteral("食品"), 0.004, QStringLiteral("D04"));
    }

    // Every row of the grid: its texts of columns 1..kColCount as the cells
    // hold them (but the hidden ID), then the kinds of the tick, 删除 and
    // 修改 cells.
    [[nodiscard]] QStringList Cells() const
    {
        QStringList rows;
        CSpreadGrid* grid = dlg->Grid();
        for (int r = 1; r <= SSGetMaxRows(grid); ++r) {
            QStringList cells;
            for (int c = 1; c <= Dlg::kColCount; ++c)
                cells << (c == Dlg::kColId ? QStringLiteral("id") : SSGetText(grid, c, r));
            for (int c : {Dlg::kColTick, Dlg::kColDelete, Dlg::kColEdit})
                cells << QString::number(int(grid->model().cellType(grid->modelRow(r), c).kind));
            rows << cells.join(u'|');
        }
        return rows;
    }
};

// The four products of every category, as the fill on the window thread
// wrote them.
const QStringList kAll = {
    QStringLiteral("|D04|丁微|DW|食品|个|0.00|1.00|2.00|3.00||id|||0.00||5|6|6"),
    QStringLiteral("|C03|丙负|BF|浓缩汁|个|-3.50|12.00|2.00|3.00||id|||0.00||5|6|6"),
    QStringLiteral("|A01|甲正|JZ|饮料|个|5.00|2.67|2.00|3.00||id|||0.00|甲的备注|5|6|6"),
    QStringLiteral("|B02|乙零|YL|果汁|个|0.00|1.00|2.00|3.00||id|||0.00||5|6|6"),
};

TEST_F(ProdStockFillTest, TheReadNamesItsStepAndCountsEveryProductItReads)
{
    ProdStockFilter filter;
    filter.category = QStringLiteral("全部类别");
    filter.showAll = false;
    filter.fields.resize(Dlg::kColCount + 1);
    filter.fields[Dlg::kColName] = QStringLiteral("ProductName");
    filter.fields[Dlg::kColStock] = QStringLiteral("CurStock");
    TaskProgress progress;
    ProdStockRows rows;
    ASSERT_TRUE(ProdStockRows::Read(main->m_db.path(), filter, progress, rows)) << rows.failure.toStdString();
    const TaskProgress::Seen seen = progress.Look();
    EXPECT_EQ(seen.step, TaskSteps::kReadingData);
    // The list leaves out zero stock; what rounds to zero is left out after
    // the read, counted all the same.
    EXPECT_EQ(seen.total, 3);
    EXPECT_EQ(seen.done, 3);
    EXPECT_EQ(rows.read, 3);
    ASSERT_EQ(rows.cells.rows(), 2);
    QStringList names{rows.cells.at(0, Dlg::kColName - 1), rows.cells.at(1, Dlg::kColName - 1)};
    names.sort();
    QStringList expected{QStringLiteral("甲正"), QStringLiteral("丙负")};
    expected.sort();
    EXPECT_EQ(names, expected);
}

TEST_F(ProdStockFillTest, TheGridHoldsEveryCellAsBefore)
{
    Open();
    ASSERT_EQ(dlg->LoadedRows(), 4);
    const QStringList cells = Cells();
    ASSERT_EQ(cells.size(), dlg->PageRows());
    EXPECT_EQ(cells.mid(0, 4), kAll) << cells.mid(0, 4).join(u'\n').toStdString();
    EXPECT_EQ(cells.mid(4), QStringList(cells.size() - 4, cells.value(4)));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ProdStockFillTest, ACancelledFillLeavesTheGridEmptyAndSilent)
{
    Open();
    ASSERT_EQ(dlg->LoadedRows(), 4);
    const QStringList empty = Cells().mid(4, 1);
    ASSERT_EQ(empty.size(), 1);
    TaskOptions cancelled;
    cancelled.cancelAt = 1;
    dlg->SetFillTaskOptions(cancelled);
    dlg->OnButtonFind();
    EXPECT_EQ(dlg->LoadedRows(), 0);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(Cells(), QStringList(dlg->PageRows(), empty[0]));

    dlg->SetFillTaskOptions({});
    dlg->OnButtonFind();
    EXPECT_EQ(Cells().mid(0, 4), kAll);
}

}  // namespace
