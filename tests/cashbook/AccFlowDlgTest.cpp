// The journal page: the fill with its opening and running balances, the
// expense chart, the period rules and the links.
#include "CashbookFixture.h"

#include "CAccFlowDlg.h"
#include "CBalloonTip.h"
#include "CMSChart.h"
#include "CMarluneSkinTab.h"
#include "CQueryCondListDlg.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "DebtPageParts.h"
#include "ShopFixture.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QDateEdit>
#include <QTest>

namespace {

class AccFlowDlgTest : public CashbookFixture {};

TEST_F(AccFlowDlgTest, APeriodWithoutRecordsShowsTheTotalsAndTheOpeningRow)
{
    ShopFixture shop(main->m_db);
    // The entry lies in March, before the period, so it may show only in the opening balance.
    ASSERT_GT(shop.Entry(QStringLiteral("收入"), QStringLiteral("2024-03-10"), QStringLiteral("房租收入"), 120.5), 0);
    CAccFlowDlg& dlg = OpenPage();
    Query(QDate(2024, 5, 1), QDate(2024, 5, 31));

    // Nothing came in or went out in the period, so both sums are 0.00, while the balance still
    // carries the 120.50 from before it.
    EXPECT_EQ(RowTexts(CAccFlowDlg::kTotalsRow),
              (QStringList{"", "", "", "", "", "0.00", "0.00", "120.50"}));
    EXPECT_EQ(RowTexts(CAccFlowDlg::kOpeningRow),
              (QStringList{"2024-05-01", "", "期初结存", "", "", "", "", "120.50"}));
    // UsedRows counts the totals row and the opening row too, so 2 means no records.
    EXPECT_EQ(dlg.UsedRows(), 2);
    // The grid is filled up with empty rows below the used ones; the loop below checks that these
    // are numbered but blank.
    ASSERT_GE(dlg.VisibleRows(), 13);
    EXPECT_EQ(dlg.CellText(0, CAccFlowDlg::kTotalsRow), QStringLiteral("合计"));
    for (int row = CAccFlowDlg::kOpeningRow; row <= dlg.VisibleRows(); ++row) {
        // The totals row has a word in its header, so the numbers start one row later: the opening
        // row shows 1.
        EXPECT_EQ(dlg.CellText(0, row), QString::number(row - 1)) << row;
        if (row >= CAccFlowDlg::kFirstRecordRow) {
            EXPECT_EQ(RowTexts(row).join(QString()), QString()) << row;
        }
    }
}

// Closed months count from their totals, the start month from its bills and
// entries before the start day (the day itself belongs to the period).
TEST_F(AccFlowDlgTest, OpeningBalanceRunningBalanceAndTotals)
{
    ShopFixture shop(main->m_db);
    // The product must be there before the bills below can name it.
    ASSERT_GT(shop.AddProduct(QStringLiteral("绿茶"), QStringLiteral("T1"), 100, 2), 0);
    ASSERT_GT(shop.Entry(QStringLiteral("收入"), QStringLiteral("2024-04-15"), QStringLiteral("房租收入"), 500), 0);
    ASSERT_GT(shop.Entry(QStringLiteral("支出"), QStringLiteral("2024-04-20"), QStringLiteral("水电费"), 120), 0);
    // Ten pieces at 10 are paid in full, so 100 comes into the cash box. The purchase after it
    // takes out 10 x 3 = 30.
    ASSERT_GE(shop.Sale({{}, QStringLiteral("2024-05-05"), {{QStringLiteral("绿茶"), 10, 10}}, 100}), 0);
    ASSERT_GE(shop.Purchase({{}, QStringLiteral("2024-05-09"), {{QStringLiteral("绿茶"), 10, 3}}, 30}), 0);
    // This day is in the start month but before the 10th, so the entry goes into the opening
    // balance and gets no row of its own.
    ASSERT_GT(shop.Entry(QStringLiteral("支出"), QStringLiteral("2024-05-03"), QStringLiteral("水电费"), 10), 0);
    // In the period: a sale on the start day, an expense the same day, an
    // income two days later.
    ASSERT_GE(shop.Sale({{}, QStringLiteral("2024-05-10"), {{QStringLiteral("绿茶"), 2, 10}}, 20}), 0);
    ASSERT_GT(shop.Entry(QStringLiteral("支出"), QStringLiteral("2024-05-10"), QStringLiteral("水电费"), 5), 0);
    ASSERT_GT(shop.Entry(QStringLiteral("收入"), QStringLiteral("2024-05-12"), QStringLiteral("房租收入"), 7), 0);
    // Faults in the test data stop the test here, before they could look like a wrong balance on
    // the page.
    ASSERT_TRUE(shop.Problems().isEmpty()) << shop.Problems().join('\n').toStdString();

    CAccFlowDlg& dlg = OpenPage();
    Query(QDate(2024, 5, 10), QDate(2024, 5, 31));

    // 500 - 120 + 100 - 30 - 10
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColBalance, CAccFlowDlg::kOpeningRow), QStringLiteral("440.00"));
    // Totals row, opening row and three records.
    ASSERT_EQ(dlg.UsedRows(), 5);
    const int r = CAccFlowDlg::kFirstRecordRow;
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColItem, r), QStringLiteral("销售收入"));
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColIncome, r), QStringLiteral("20.00"));
    // With two money decimals the column that does not apply stays blank; with three it shows a
    // zero, as a later test checks.
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColExpense, r), QString());
    // Each balance builds on the row above: 440 + 20 = 460, then 460 - 5 = 455, then 455 + 7 =
    // 462.
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColBalance, r), QStringLiteral("460.00"));
    // Type 1 marks the row as coming from a sale; the user's own entries are stored with type 3.
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColProjectType, r), QStringLiteral("1"));
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColItem, r + 1), QStringLiteral("水电费"));
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColIncome, r + 1), QString());
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColExpense, r + 1), QStringLiteral("5.00"));
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColBalance, r + 1), QStringLiteral("455.00"));
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColAccountType, r + 1), QStringLiteral("支出"));
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColDate, r + 2), QStringLiteral("2024-05-12"));
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColBalance, r + 2), QStringLiteral("462.00"));
    // The sums cover the period alone, 20 + 7 = 27 in and 5 out, but the balance includes the
    // opening one: 440 + 27 - 5 = 462.
    EXPECT_EQ(RowTexts(CAccFlowDlg::kTotalsRow), (QStringList{"", "", "", "", "", "27.00", "5.00", "462.00"}));
    EXPECT_EQ(dlg.ErrorText(), QString());
}

// A sale at 09:00, a purchase paid at 10:00 and an own income at 11:00 of
// one day show in that order in both views, each with the balance the cash
// box held after it.
TEST_F(AccFlowDlgTest, OneDaysRowsShowInTheOrderEntered)
{
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.AddProduct(QStringLiteral("绿茶"), QStringLiteral("T1"), 100, 2), 0);
    // The paid amount is left out here, and the 50.00 expected below shows that 5 x 10 counts as
    // paid in full.
    ASSERT_GT(shop.Sale({{}, QStringLiteral("2024-05-10"), {{QStringLiteral("绿茶"), 5, 10}}}), 0);
    ASSERT_GT(shop.Purchase({{}, QStringLiteral("2024-05-10"), {{QStringLiteral("绿茶"), 3, 10}}}), 0);
    // The ID is kept because the update below has to tell this entry from the journal row of the
    // sale, which is an income as well.
    const int entry = shop.Entry(QStringLiteral("收入"), QStringLiteral("2024-05-10"), QStringLiteral("房租收入"), 20);
    ASSERT_GT(entry, 0);
    CppSQLite3DB& db = main->m_db;
    // The bills were all stored within moments of each other, so fixed times are written to give
    // the order something definite to follow. No WHERE is needed with one sale and one purchase.
    db.execDML(QStringLiteral("UPDATE SaleBills SET CreateDate='2024-05-10 09:00:00';"));
    db.execDML(QStringLiteral("UPDATE PurBills SET CreateDate='2024-05-10 10:00:00';"));
    // The order of the CASE matters. The own entry is matched by its ID first, since by its type
    // it would get the sale's 09:00; the row left over is the purchase's.
    db.execDML(QStringLiteral("UPDATE Account SET CreateDate=CASE WHEN AccountID=? THEN '2024-05-10 11:00:00' "
                              "WHEN AccountType='收入' THEN '2024-05-10 09:00:00' ELSE '2024-05-10 10:00:00' END;"),
               {entry});

    CAccFlowDlg& dlg = OpenPage();
    Query(QDate(2024, 5, 10), QDate(2024, 5, 31));
    // The page opens in the detailed view, so the toggle runs just once, before the second pass.
    for (const bool detailed : {true, false}) {
        SCOPED_TRACE(detailed);
        if (dlg.IsDetailed() != detailed)
            dlg.OnCommand(CAccFlowDlg::kCmdToggleDetail);
        ASSERT_EQ(dlg.UsedRows(), 5);
        QStringList shown;
        // Each row becomes one text, with an amount that is blank showing as two bars side by
        // side. A failure then prints whole rows.
        for (int row = CAccFlowDlg::kFirstRecordRow; row <= dlg.UsedRows(); ++row)
            shown << QStringList{dlg.CellText(CAccFlowDlg::kColItem, row), dlg.CellText(CAccFlowDlg::kColIncome, row),
                                 dlg.CellText(CAccFlowDlg::kColExpense, row),
                                 dlg.CellText(CAccFlowDlg::kColBalance, row)}
                         .join(u'|');
        // The balances follow the order of entry: 50, then 50 - 30 = 20, then 20 + 20 = 40.
        // Another order would change them even though the last one stayed 40.
        EXPECT_EQ(shown, (QStringList{QStringLiteral("销售收入|50.00||50.00"), QStringLiteral("进货支出||30.00|20.00"),
                                      QStringLiteral("房租收入|20.00||40.00")}));
    }
}

// More records than the grid shows: the grid takes every record and only
// those, each row numbered, with the running balance to the last row; a
// shorter period after it leaves no rows of the longer one behind.
TEST_F(AccFlowDlgTest, ALongPeriodFillsOneRowPerRecordAndAShorterOneCutsTheGrid)
{
    ShopFixture shop(main->m_db);
    constexpr int kDays = 30;
    constexpr int kPerDay = 3;
    // The day is padded to two digits, 5 becoming "05", to keep the dates in the yyyy-MM-dd form.
    // The amount 1.25 is exact in binary, so adding it 90 times brings no rounding error.
    for (int day = 1; day <= kDays; ++day)
        for (int k = 0; k < kPerDay; ++k)
            ASSERT_GT(shop.Entry(QStringLiteral("收入"), QStringLiteral("2024-04-%1").arg(day, 2, 10, QLatin1Char('0')),
                                 QStringLiteral("房租收入"), 1.25),
                      0);
    CAccFlowDlg& dlg = OpenPage();
    // If all 90 records fitted into the visible rows, the grid would not have to grow and the test
    // would prove nothing.
    ASSERT_LT(dlg.VisibleRows(), kDays * kPerDay);
    struct Case {
        QDate end;
        int records;
    };
    // The long period has to come first, so that the second query of 6 records has rows to remove.
    for (const Case& c : {Case{QDate(2024, 4, 30), kDays * kPerDay}, Case{QDate(2024, 4, 2), 2 * kPerDay}}) {
        Query(QDate(2024, 4, 1), c.end);
        // The totals and opening rows are added to the records: 90 + 2 = 92 rows, then 6 + 2 = 8.
        const int used = c.records + 2;
        EXPECT_EQ(dlg.UsedRows(), used);
        // The grid never has fewer rows than the page can show, so the short period ends at
        // VisibleRows when that is more than 8.
        const int rows = std::max(used, dlg.VisibleRows());
        ASSERT_EQ(SSGetMaxRows(dlg.Grid()), rows);
        for (int row = CAccFlowDlg::kOpeningRow; row <= rows; ++row)
            ASSERT_EQ(dlg.CellText(0, row), QString::number(row - 1)) << row;
        // Nothing was entered before April, so the opening balance is zero and the last balance
        // equals the income total: 112.50 for 90 records, 7.50 for 6.
        EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColBalance, used), QString::number(1.25 * c.records, 'f', 2));
        EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColIncome, CAccFlowDlg::kTotalsRow),
                  QString::number(1.25 * c.records, 'f', 2));
        EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColItem, used), QStringLiteral("房租收入"));
        // Text left over from the longer period would turn up in these rows. When the records fill
        // the grid exactly, the loop has nothing to do.
        for (int row = used + 1; row <= rows; ++row)
            EXPECT_EQ(RowTexts(row).join(QString()), QString()) << row;
    }
}

TEST_F(AccFlowDlgTest, WithThreeMoneyDecimalsTheOtherColumnShowsItsZero)
{
    ShopFixture shop(main->m_db);
    // 7.125 is exact in binary and needs all three decimals, so a column cut to two would show.
    ASSERT_GT(shop.Entry(QStringLiteral("收入"), QStringLiteral("2024-05-12"), QStringLiteral("房租收入"), 7.125), 0);
    // The setting is made before the page opens and fills its grid.
    main->m_nMoneyDecimals = 3;
    CAccFlowDlg& dlg = OpenPage();
    Query(QDate(2024, 5, 1), QDate(2024, 5, 31));
    const int r = CAccFlowDlg::kFirstRecordRow;
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColIncome, r), QStringLiteral("7.125"));
    // The same column is blank with two decimals, so code that tests for an empty expense must
    // allow for "0.000" as well.
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColExpense, r), QStringLiteral("0.000"));
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColBalance, r), QStringLiteral("7.125"));
    // The opening balance keeps two decimals.
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColBalance, CAccFlowDlg::kOpeningRow), QStringLiteral("0.00"));
}

// The summary view (command 1635) lists the journal's own rows: the day's
// sales as one row instead of one row per bill.
TEST_F(AccFlowDlgTest, TheSummaryViewShowsTheDayRowOfTheSales)
{
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.AddProduct(QStringLiteral("绿茶"), QStringLiteral("T1"), 100, 2), 0);
    // Two sales on one day are needed: only then do the detailed and the summary view differ in
    // their number of rows.
    ASSERT_GE(shop.Sale({{}, QStringLiteral("2024-05-05"), {{QStringLiteral("绿茶"), 1, 10}}, 10}), 0);
    ASSERT_GE(shop.Sale({{}, QStringLiteral("2024-05-05"), {{QStringLiteral("绿茶"), 2, 10}}, 20}), 0);
    CAccFlowDlg& dlg = OpenPage();
    Query(QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_TRUE(dlg.IsDetailed());
    // Two fixed rows and one for each bill.
    EXPECT_EQ(dlg.UsedRows(), 4);
    dlg.OnCommand(CAccFlowDlg::kCmdToggleDetail);
    EXPECT_FALSE(dlg.IsDetailed());
    // The toggle fills the grid again by itself. The two bills are now one row, 10 + 20 = 30, and
    // the total stays the same.
    ASSERT_EQ(dlg.UsedRows(), 3);
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColIncome, CAccFlowDlg::kFirstRecordRow), QStringLiteral("30.00"));
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColIncome, CAccFlowDlg::kTotalsRow), QStringLiteral("30.00"));
}

TEST_F(AccFlowDlgTest, ChartLabels)
{
    // Names of up to six characters are kept whole. The one with eight is cut to its first six
    // with "..." after them, inside the brackets.
    const struct {
        const char16_t* name;
        const char16_t* label;
    } cases[] = {{u"水电费", u"[水电费]"}, {u"员工工资奖", u"[员工工资奖]"}, {u"办公用品费", u"[办公用品费]"},
                 {u"店面装修材料", u"[店面装修材料]"}, {u"店面装修材料运费", u"[店面装修材料...]"}};
    for (const auto& c : cases)
        EXPECT_EQ(CAccFlowDlg::ChartLabel(QString::fromUtf16(c.name)), QString::fromUtf16(c.label));
    // The argument is the number of money decimals, so the values on the chart follow the same
    // setting as the grid.
    EXPECT_EQ(CAccFlowDlg::ChartValueFormat(2), QStringLiteral("0.00"));
    EXPECT_EQ(CAccFlowDlg::ChartValueFormat(3), QStringLiteral("0.000"));
}

TEST_F(AccFlowDlgTest, ChartOfTheExpensesWithBarAndPie)
{
    ShopFixture shop(main->m_db);
    // The smaller expense is entered first and has the earlier date, so the order of the bars
    // checked below can come only from the amounts.
    ASSERT_GT(shop.Entry(QStringLiteral("支出"), QStringLiteral("2024-05-03"), QStringLiteral("水电费"), 10), 0);
    ASSERT_GT(shop.Entry(QStringLiteral("支出"), QStringLiteral("2024-05-04"), QStringLiteral("店面装修材料运费"), 80),
              0);
    // The income is larger than both expenses and would lead the chart if the kinds were not kept
    // apart.
    ASSERT_GT(shop.Entry(QStringLiteral("收入"), QStringLiteral("2024-05-04"), QStringLiteral("房租收入"), 300), 0);
    CAccFlowDlg& dlg = OpenPage();
    Query(QDate(2024, 5, 1), QDate(2024, 5, 31));
    // 1193 changes to the chart, which takes the place of the grid; 1192 at the end of the test
    // brings the grid back.
    Click(Child<QWidget>(QStringLiteral("ctl_1193")));
    ASSERT_TRUE(dlg.IsChartView());
    EXPECT_FALSE(dlg.Grid()->isVisible());
    ASSERT_TRUE(dlg.Chart()->isVisible());
    EXPECT_EQ(dlg.Chart()->GetChartType(), CMSChart::kBar2d);
    const QList<ChartRow>& rows = dlg.Chart()->GetChartData();
    // Two expenses give two points, the larger one first.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].label, QStringLiteral("[店面装修材料...]"));
    EXPECT_DOUBLE_EQ(rows[0].value, 80);
    EXPECT_EQ(rows[1].label, QStringLiteral("[水电费]"));
    // The point labels carry the amounts with the two decimals of the money setting.
    EXPECT_EQ(dlg.Chart()->pointLabelTexts(), (QStringList{"80.00", "10.00"}));

    // 1448 chooses the pie and 1447 the bars again.
    Click(Child<QWidget>(QStringLiteral("ctl_1448")));
    EXPECT_TRUE(dlg.IsPieChart());
    EXPECT_EQ(dlg.Chart()->GetChartType(), CMSChart::kPie2d);
    Click(Child<QWidget>(QStringLiteral("ctl_1447")));
    EXPECT_EQ(dlg.Chart()->GetChartType(), CMSChart::kBar2d);

    // A period without expenses hides the chart.
    Query(QDate(2024, 6, 1), QDate(2024, 6, 30));
    // The query runs while the chart view is on, so it has to update the chart and not just the
    // grid.
    EXPECT_EQ(dlg.ChartPoints(), 0);
    EXPECT_FALSE(dlg.Chart()->isVisible());

    Click(Child<QWidget>(QStringLiteral("ctl_1192")));
    EXPECT_FALSE(dlg.IsChartView());
    EXPECT_TRUE(dlg.Grid()->isVisible());
}

TEST_F(AccFlowDlgTest, TheLinksOpenTheReportAndTheItemsPage)
{
    OpenPage();
    Click(Child<QWidget>(QStringLiteral("ctl_1935")));
    Click(Child<QWidget>(QStringLiteral("ctl_2003")));
    // The whole list is compared, so the page may make no other recorded call, neither while it
    // opens nor for the clicks.
    EXPECT_EQ(main->calls,
              (QStringList{"OpenFunction(4,资金统计报告,1)", "OpenFunction(4,收支项目,1)"}));
}

TEST_F(AccFlowDlgTest, PeriodRules)
{
    CAccFlowDlg& dlg = OpenPage();
    // The page starts with the current month: from the 1st up to 2024-05-20, the end date that the
    // corrections below run into.
    EXPECT_EQ(dlg.PeriodLabel(), QStringLiteral("本月"));
    EXPECT_EQ(dlg.PeriodStart(), QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    // Kept to show later that changed dates leave the grid alone until the query is asked for.
    const QString shownStart = dlg.CellText(CAccFlowDlg::kColDate, CAccFlowDlg::kOpeningRow);
    EXPECT_EQ(shownStart, QStringLiteral("2024-05-01"));

    // Dates before 1999-12-31 are raised to that day, in the stored period and in the picker
    // alike. A date changed by hand also turns the label into "自定义".
    dlg.StartPicker()->setDate(QDate(1995, 3, 1));
    EXPECT_EQ(dlg.PeriodStart(), QDateTime(QDate(1999, 12, 31), QTime(0, 0)));
    EXPECT_EQ(dlg.StartPicker()->date(), QDate(1999, 12, 31));
    EXPECT_EQ(dlg.PeriodLabel(), QStringLiteral("自定义"));

    // A start after the end is pulled back to the end: 9 June becomes 20 May.
    dlg.StartPicker()->setDate(QDate(2024, 6, 9));
    EXPECT_EQ(dlg.PeriodStart().date(), QDate(2024, 5, 20));  // the end
    // The start is 20 May by now, so an end of 1 May is moved up to it. The period can shrink to
    // one day but never turns round.
    dlg.EndPicker()->setDate(QDate(2024, 5, 1));
    EXPECT_EQ(dlg.PeriodEnd().date(), QDate(2024, 5, 20));  // the start
    // No query runs until "统计".
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColDate, CAccFlowDlg::kOpeningRow), shownStart);
    // 1051 is "统计"; only now does the opening row take the new start.
    Click(Child<QWidget>(QStringLiteral("ctl_1051")));
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColDate, CAccFlowDlg::kOpeningRow), QStringLiteral("2024-05-20"));
}

TEST_F(AccFlowDlgTest, ThePeriodListSetsBothDatesAndTheLabelWithoutAQuery)
{
    CAccFlowDlg& dlg = OpenPage();
    EXPECT_EQ(dlg.PeriodList(), nullptr);  // nothing opened it on the way in
    // The list is created by the first click, so its pointer is null until then and has to be
    // checked before use.
    Click(Child<QWidget>(QStringLiteral("ctl_1492")));
    ASSERT_NE(dlg.PeriodList(), nullptr);
    ASSERT_TRUE(dlg.PeriodList()->isVisible());
    // Commit stands in for a choice in the list and hands over the label with both dates. The list
    // is checked for being closed after the pending events have run.
    dlg.PeriodList()->Commit(QStringLiteral("本年"), QDate(2024, 1, 1), QDate(2024, 5, 20));
    QApplication::processEvents();
    EXPECT_FALSE(dlg.PeriodList()->isVisible());
    EXPECT_EQ(dlg.PeriodLabel(), QStringLiteral("本年"));
    EXPECT_EQ(dlg.PeriodStart().date(), QDate(2024, 1, 1));
    EXPECT_EQ(dlg.PeriodEnd().date(), QDate(2024, 5, 20));
    // The period now starts on 1 January, but the grid still shows the old query.
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColDate, CAccFlowDlg::kOpeningRow), QStringLiteral("2024-05-01"));
}

TEST_F(AccFlowDlgTest, ArrowsWrapAroundTheGridAndEscapeKeepsThePage)
{
    CAccFlowDlg& dlg = OpenPage();
    dlg.Grid()->view().setFocus();
    QApplication::processEvents();
    // The focus may end up on a widget inside the view, and the keys have to go to the one that
    // really has it.
    QWidget* pane = QApplication::focusWidget();
    ASSERT_NE(pane, nullptr);
    int col = 0;
    int row = 0;
    // Two presses take the active cell past the top row and on to the last one; Down from there
    // lands on row 1.
    Key(pane, Qt::Key_Up);
    Key(pane, Qt::Key_Up);
    SSGetActiveCell(dlg.Grid(), &col, &row);
    EXPECT_EQ(row, SSGetMaxRows(dlg.Grid()));
    Key(pane, Qt::Key_Down);
    SSGetActiveCell(dlg.Grid(), &col, &row);
    EXPECT_EQ(row, 1);
    // A plain QDialog closes on Escape by default; the page must stay open in its tab.
    Key(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(AccFlowDlgTest, ActivationQueriesAgainAndDeactivationHidesTheTip)
{
    CAccFlowDlg& dlg = OpenPage();
    ShopFixture shop(main->m_db);
    // The entry is stored after the page has made its first query, so the grid still has two rows
    // until the page is activated.
    ASSERT_GT(shop.Entry(QStringLiteral("收入"), QStringLiteral("2024-05-12"), QStringLiteral("房租收入"), 7), 0);
    EXPECT_EQ(dlg.UsedRows(), 2);
    QEvent activated(CMarluneSkinTab::PageActivatedEvent());
    // sendEvent delivers at once, so the event can live on the stack and the new row can be
    // checked without processing events.
    QApplication::sendEvent(&dlg, &activated);
    EXPECT_EQ(dlg.UsedRows(), 3);
    // The tip is shown by hand first; otherwise its being hidden at the end would prove nothing.
    dlg.Tip()->ShowHelpTooltip(dlg.mapToGlobal(QPoint(50, 50)), QStringLiteral("提示"));
    QEvent deactivated(CMarluneSkinTab::PageDeactivatedEvent());
    QApplication::sendEvent(&dlg, &deactivated);
    EXPECT_FALSE(dlg.Tip()->IsShown());
}

}  // namespace

// 打印 and 预览 are the print pair every list page shows, in its pictures.
TEST_F(AccFlowDlgTest, PrintAndPreviewWearThePrintPairsPictures)
{
    CAccFlowDlg& dlg = OpenPage();
    QWidget parent;
    // Each button is paired with the skin it should wear: the left half for printing, the right
    // half for the preview.
    for (const auto& [button, skin] : {std::pair{dlg.PrintButton(), DebtPageParts::Skin::PrintLeft},
                                       std::pair{dlg.PreviewButton(), DebtPageParts::Skin::PrintRight}}) {
        SCOPED_TRACE(button->text().toStdString());
        CSkinBtn* pair = DebtPageParts::MakeButton(&parent, button->text(), skin);
        // Size and enabled state both change how a button is drawn, so they are copied before the
        // pictures are compared.
        pair->resize(button->size());
        pair->setEnabled(button->isEnabled());
        // The images are compared pixel by pixel. Neither the parent nor the new button is shown,
        // but grab draws a hidden widget too.
        EXPECT_EQ(button->grab().toImage(), pair->grab().toImage());
    }
}
