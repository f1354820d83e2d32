// The stock report's grid read on a worker: its progress, the cells it
// leaves (as a fill through the rows piece on the window thread writes
// them), and its cancel.
#include "CStockContainerDlg.h"
#include "CStockReportDlg.h"
#include "StockReportFixture.h"
#include "StockReportNames.h"
#include "StockReportRows.h"

#include <CSkinBtn.h>
#include <CSpreadGrid.h>
#include <CStocksBLL.h>
#include <CppSQLite3Query.h>
#include <GridModel.h>
#include <SpreadApi.h>
#include <TaskProgress.h>
#include <TaskSteps.h>

#include <QApplication>
#include <gtest/gtest.h>

namespace {

using R = CStockReportDlg;

class StockReportFillTest : public StockReportFixture {
protected:
    // Every row of the grid: columns 0..kColButton as the cells hold them,
    // then whether 明细 is a button.
    [[nodiscard]] QStringList Cells() const
    {
        QStringList rows;
        CSpreadGrid* grid = Report()->Grid();
        for (int r = 1; r <= SSGetMaxRows(grid); ++r)
            rows << Row(r, [&](int c) { return SSGetText(grid, c, r); }, IsButton(r));
        return rows;
    }

    [[nodiscard]] bool IsButton(int r) const
    {
        CSpreadGrid* grid = Report()->Grid();
        return grid->model().cellType(grid->modelRow(r), R::kColButton).kind == CellKind::Button;
    }

    template <typename Text>
    static QString Row(int, Text text, bool button)
    {
        QStringList cells;
        for (int c = 0; c <= R::kColButton; ++c)
            cells << text(c);
        return (cells << (button ? QStringLiteral("B") : QStringLiteral("-"))).join(u'|');
    }

    // The grid as a fill on the window thread writes it: the lines of the
    // rows piece, the ids and 明细, the numbered rows below, the totals.
    [[nodiscard]] QStringList Expected() const
    {
        long total = 0;
        CppSQLite3Query q = CStocksBLL().GetStocks(main->m_db, Report()->Keyword(), Report()->StartText(),
                                                   Report()->EndText(), total, Report()->Category());
        StockReportRows lines(StockReportFormat::Of(*main));
        // The grid's rows are the page's least (its height) or the lines.
        QStringList rows(qMax(SSGetMaxRows(Report()->Grid()), int(total) + 1));
        QStringList texts;
        int n = 0;
        for (; !q.eof(); q.nextRow()) {
            ++n;
            lines.Line(q, n, texts);
            texts << q.getStringField(QStringLiteral("ProductID")) << StockReportNames::kDetail;
            rows[n] = Row(n + 1, [&](int c) { return texts[c]; }, true);
        }
        for (int r = n + 2; r <= rows.size(); ++r)
            rows[r - 1] = Row(r, [&](int c) { return c == 0 ? QString::number(r - 1) : QString(); }, false);
        lines.Totals(texts);
        texts << QString() << QString();
        rows[0] = Row(1, [&](int c) { return texts[c]; }, false);
        return rows;
    }

    // The list's empty look: 合计, numbered rows, no figures, no buttons.
    [[nodiscard]] QStringList Empty() const
    {
        QStringList rows;
        rows << Row(1, [](int c) { return c == 0 ? QStringLiteral("合计") : QString(); }, false);
        for (int r = 2; r <= SSGetMaxRows(Report()->Grid()); ++r)
            rows << Row(r, [&](int c) { return c == 0 ? QString::number(r - 1) : QString(); }, false);
        return rows;
    }
};

TEST_F(StockReportFillTest, TheReadNamesItsStepAndCountsEveryProduct)
{
    Open();
    RunStatistics();  // costed first
    TaskProgress progress;
    StockReportList list;
    const StockReportFilter filter{QString(), Report()->StartText(), Report()->EndText(), QString()};
    ASSERT_TRUE(StockReportList::Read(main->m_db.path(), filter, StockReportFormat::Of(*main), true, progress, list));
    const TaskProgress::Seen seen = progress.Look();
    EXPECT_EQ(seen.step, TaskSteps::kReadingData);
    EXPECT_EQ(seen.total, 3);
    EXPECT_EQ(seen.done, 3);
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.cells.rows(), 3);
    EXPECT_EQ(list.chartRows, 3);
}

TEST_F(StockReportFillTest, AFilteredReadCountsTheLinesItListedAsTheCountedStatementDoes)
{
    Open();
    RunStatistics();
    const QString name =
        main->m_db.execScalarStr(QStringLiteral("SELECT ProductName FROM Products ORDER BY ProductID LIMIT 1;"));
    ASSERT_FALSE(name.isEmpty());
    const StockReportFilter filter{name, Report()->StartText(), Report()->EndText(), QString()};
    long counted = -1;
    (void)CStocksBLL().GetStocks(main->m_db, filter.keyword, filter.start, filter.end, counted, filter.category);
    ASSERT_GT(counted, 0);
    TaskProgress progress;
    StockReportList list;
    ASSERT_TRUE(StockReportList::Read(main->m_db.path(), filter, StockReportFormat::Of(*main), true, progress, list));
    // The bar ends on the lines read, not on the products it first ran against.
    const TaskProgress::Seen seen = progress.Look();
    EXPECT_EQ(list.count, counted);
    EXPECT_EQ(list.cells.rows(), counted);
    EXPECT_EQ(seen.total, counted);
    EXPECT_EQ(seen.done, counted);
}

TEST_F(StockReportFillTest, TheGridHoldsEveryCellAsAFillOnTheWindowThreadWroteIt)
{
    Open();
    RunStatistics();
    const QStringList expected = Expected();
    ASSERT_GT(expected.size(), 4);
    EXPECT_EQ(Cells(), expected) << Cells().join(u'\n').toStdString();
    EXPECT_TRUE(Report()->HasData());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(StockReportFillTest, ACancelledReadLeavesTheListEmptyAndSilentAndTheNextRunFillsIt)
{
    Open();
    RunStatistics();
    const QStringList full = Cells();
    ASSERT_EQ(full, Expected());

    TaskOptions cancelled;
    cancelled.cancelAt = 1;
    Report()->SetFillTaskOptions(cancelled);
    RunStatistics();
    ASSERT_EQ(SSGetMaxRows(Report()->Grid()), full.size());
    EXPECT_EQ(Cells(), Empty()) << Cells().join(u'\n').toStdString();
    EXPECT_FALSE(Report()->HasData());
    for (int id : {R::kIdPrint, R::kIdPreview, R::kIdExport})
        EXPECT_FALSE(Report()->Button(id)->isEnabled()) << id;
    EXPECT_TRUE(Report()->ScrollBarShown());
    EXPECT_TRUE(boxes.shown.isEmpty());

    Report()->SetFillTaskOptions({});
    RunStatistics();
    EXPECT_EQ(Cells(), full);
    EXPECT_TRUE(Report()->HasData());
}

}  // namespace
