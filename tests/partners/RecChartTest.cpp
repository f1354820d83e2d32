// The chart view of the receivables report. On top of the shop of
// DebtFixture, 乙商店 buys for 100, so three customers owe:
// 甲商行 270, 乙商店 40, 丁百货 30.
#include "CRecContainerDlg.h"
#include "CRecDetailDlg.h"
#include "CRecReportDlg.h"
#include "DebtFixture.h"
#include "ShopFixture.h"

#include <CMSChart.h>
#include <CQueryCondListDlg.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QTest>

using R = CRecReportDlg;

// Before the extra sale 乙商店 has paid 60 with nothing owed and stands at -60; the sale of 100
// brings it to 40 and so into the chart.
class RecChartTest : public DebtFixture {
protected:
    void SetUp() override
    {
        DebtFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_GT(ShopFixture(main->m_db).Sale({QStringLiteral("乙商店"), QStringLiteral("2026-12-10"),
                                                {{QStringLiteral("绿茶"), 1, 100}}, 0}),
                  0);
    }
    // Picks a count the way the drop-down list does, by committing its text. The assertion ends
    // only this helper, so a test goes on after a failure here.
    void ChooseCount(const QString& text)
    {
        Report()->OpenTopList();
        ASSERT_NE(Report()->CondList(), nullptr);
        Report()->CondList()->Commit(text, {}, {});
    }
    // Labels and values keep the chart's own order, so comparing whole lists also checks the
    // sorting.
    [[nodiscard]] QStringList Labels() const
    {
        QStringList out;
        for (const ChartRow& r : Report()->Chart()->GetChartData())
            out << r.label;
        return out;
    }
    [[nodiscard]] QList<double> Values() const
    {
        QList<double> out;
        for (const ChartRow& r : Report()->Chart()->GetChartData())
            out << r.value;
        return out;
    }
};

// The count is an upper limit: 20 asked with 3 owing gives 3 bars and no empty places. Choosing it
// in the grid view only stores it; the button then swaps grid for chart, and the button of the
// current view goes off.
TEST_F(RecChartTest, TwentyAskedThreeOwingDrawsThreeBarsLargestFirst)
{
    Open();
    ChooseCount(QStringLiteral("20"));
    EXPECT_EQ(Report()->TopN(), 20);
    EXPECT_TRUE(Report()->Chart()->isHidden());  // still the grid view
    QTest::mouseClick(Report()->Button(R::kIdChartMode), Qt::LeftButton);
    ASSERT_TRUE(Report()->ChartMode());
    CMSChart* chart = Report()->Chart();
    EXPECT_FALSE(chart->isHidden());
    EXPECT_TRUE(Report()->Grid()->isHidden());
    EXPECT_FALSE(Report()->ScrollBarShown());
    EXPECT_FALSE(Report()->Button(R::kIdChartMode)->isEnabled());
    EXPECT_TRUE(Report()->Button(R::kIdGridMode)->isEnabled());
    EXPECT_EQ(chart->GetChartType(), CMSChart::kBar2d);
    EXPECT_EQ(Labels(), (QStringList{QStringLiteral("[甲商行]"), QStringLiteral("[乙商店]"), QStringLiteral("[丁百货]")}));
    EXPECT_EQ(Values(), (QList<double>{270, 40, 30}));
    EXPECT_EQ(chart->pointLabelTexts(), (QStringList{QStringLiteral("270.00"), QStringLiteral("40.00"), QStringLiteral("30.00")}));
    // Six controls, 0 to 5, make up the chart row.
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(Report()->ChartRowControl(i)->isHidden()) << i;
}

// The name has seven characters, so six remain with dots after them, inside the brackets. The sale
// of 500 tops the 270 of 甲商行 and puts the name first.
TEST_F(RecChartTest, ALongNameIsCutToSixCharacters)
{
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.AddCustomer(QStringLiteral("七个字的客户名")), 0);
    ASSERT_GT(shop.Sale({QStringLiteral("七个字的客户名"), QStringLiteral("2026-12-11"), {{QStringLiteral("绿茶"), 1, 500}}, 0}), 0);
    Open();
    Report()->ToggleChartMode();
    EXPECT_EQ(Labels().value(0), QStringLiteral("[七个字的客户...]"));
}

// Tells two refreshes apart. The mark in the grid shows whether the rows were refilled, while a
// sale booked behind the report's back shows whether the amounts were counted anew.
TEST_F(RecChartTest, PieRedrawsWithoutRefillingTheGrid)
{
    Open();
    Report()->ToggleChartMode();
    // A row written into the grid stays: the pie does not refill it.
    SSSetText(Report()->Grid(), R::kColName, 2, QStringLiteral("记号"));
    ShopFixture(main->m_db).Sale({QStringLiteral("丁百货"), QStringLiteral("2026-12-13"), {{QStringLiteral("绿茶"), 1, 1000}}, 0});
    QTest::mouseClick(static_cast<QWidget*>(Report()->ChartRowControl(5)), Qt::LeftButton);
    EXPECT_EQ(Report()->Chart()->GetChartType(), CMSChart::kPie2d);
    EXPECT_EQ(SSGetText(Report()->Grid(), R::kColName, 2), QStringLiteral("记号"));
    EXPECT_EQ(Labels().value(0), QStringLiteral("[丁百货]"));  // a fresh count and chart
    // 30 owed before and 1000 just sold make 1030, which also moves 丁百货 from last place to first.
    EXPECT_EQ(Values().value(0), 1030.0);
    QTest::mouseClick(static_cast<QWidget*>(Report()->ChartRowControl(4)), Qt::LeftButton);
    EXPECT_EQ(Report()->Chart()->GetChartType(), CMSChart::kBar2d);
    EXPECT_EQ(SSGetText(Report()->Grid(), R::kColName, 2), QStringLiteral("记号"));
}

// The decimals are set before the page opens, and the bar labels have to follow them: 270 reads
// "270.000".
TEST_F(RecChartTest, ThreeMoneyDecimalsGiveThreeDecimalLabels)
{
    main->m_nMoneyDecimals = 3;
    Open();
    Report()->ToggleChartMode();
    ASSERT_FALSE(Report()->Chart()->pointLabelTexts().isEmpty());
    EXPECT_EQ(Report()->Chart()->pointLabelTexts().value(0), QStringLiteral("270.000"));
}

// The edit narrows the report to a customer who owes nothing, and entering the chart view counts
// with that text. The row and the grid button must stay, or there would be no way back.
TEST_F(RecChartTest, NobodyOwingHidesTheChartButKeepsTheRow)
{
    Open();
    Report()->PartnerEdit()->setText(QStringLiteral("丙超市"));
    Report()->ToggleChartMode();
    EXPECT_EQ(Report()->PositiveCount(), 0);
    EXPECT_TRUE(Report()->Chart()->isHidden());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(Report()->ChartRowControl(i)->isHidden()) << i;
    EXPECT_FALSE(Report()->Button(R::kIdGridMode)->isHidden());
}

TEST_F(RecChartTest, EnteringTheChartViewRefillsTheGridAndANewCountRedraws)
{
    Open();
    // A mark that must vanish: unlike the change to the pie, entering the chart view fills the
    // grid again and restores the name.
    SSSetText(Report()->Grid(), R::kColName, 2, QStringLiteral("记号"));
    Report()->ToggleChartMode();
    EXPECT_EQ(SSGetText(Report()->Grid(), R::kColName, 2), QStringLiteral("甲商行"));
    EXPECT_EQ(Labels().size(), 3);  // 5 asked, 3 owing
    ChooseCount(QStringLiteral("10"));
    ChooseCount(QStringLiteral("5"));
    EXPECT_EQ(Labels().size(), 3);
    // Clears what 丁百货 owes directly in the database, so the next choice can drop from 3 bars to 2
    // only by counting afresh.
    main->m_db.execDML(QStringLiteral("UPDATE SaleBills SET OweAmount=0 WHERE CompanyName='丁百货';"));
    ChooseCount(QStringLiteral("10"));
    EXPECT_EQ(Report()->TopN(), 10);
    EXPECT_EQ(Labels().size(), 2);
}

// The 20 customers here and the 3 already owing make 23 rows. The way into the chart and back must
// not bring up the drawn scroll bar, which was hidden to begin with.
TEST_F(RecChartTest, BackToTheGridWithMoreRowsThanFitKeepsTheDrawnBarHidden)
{
    ShopFixture shop(main->m_db);
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("客户%1").arg(i);
        ASSERT_GT(shop.AddCustomer(name), 0);
        ASSERT_GT(shop.Sale({name, QStringLiteral("2026-12-11"), {{QStringLiteral("绿茶"), 1, 10.0 + i}}, 0}), 0);
    }
    Open();
    EXPECT_FALSE(Report()->ScrollBarShown());
    Report()->ToggleChartMode();
    Report()->ToggleChartMode();
    EXPECT_FALSE(Report()->ChartMode());
    EXPECT_FALSE(Report()->Grid()->isHidden());
    EXPECT_TRUE(Report()->Chart()->isHidden());
    EXPECT_FALSE(Report()->ScrollBarShown());
}

// The count and the chart type belong to the chart alone. 乙商店 is the middle one of the three rows,
// so both browse buttons are on only if the ledger still has the neighbours on either side.
TEST_F(RecChartTest, AfterAChartChangeTheLedgerStillBrowsesTheReportsRows)
{
    Open();
    Report()->ToggleChartMode();
    Report()->ChoosePie(true);
    ChooseCount(QStringLiteral("15"));
    Report()->ToggleChartMode();
    EXPECT_EQ(Report()->PartnerIds().size(), 3);
    OpenLedgerAt(RowOf(QStringLiteral("乙商店")));
    ASSERT_TRUE(Ledger()->isVisible());
    EXPECT_TRUE(Ledger()->Button(CRecDetailDlg::kIdPrev)->isEnabled());
    EXPECT_TRUE(Ledger()->Button(CRecDetailDlg::kIdNext)->isEnabled());
}

TEST_F(RecChartTest, TheCountEditHandsItsFocusToItsButtonAndAChosenCountLeavesTheListClosed)
{
    Open();
    Report()->ToggleChartMode();
    QWidget* countEdit = Report()->ChartRowControl(1);
    QWidget* countButton = Report()->Button(R::kIdTopButton);
    countEdit->setFocus();
    // Lets pending events run, so that the hand-over of the focus and the opening of the list are
    // finished before the checks.
    QApplication::processEvents();
    EXPECT_TRUE(countButton->hasFocus());
    ASSERT_NE(Report()->CondList(), nullptr);
    EXPECT_TRUE(Report()->CondList()->isVisible());
    // The list hands the focus back to the edit as it closes.
    Report()->CondList()->Commit(QStringLiteral("10"), {}, {});
    QApplication::processEvents();
    EXPECT_EQ(Report()->TopN(), 10);
    EXPECT_TRUE(countButton->hasFocus());
    // The returning focus passes through the edit to the button once more, and this time must not
    // open the list again.
    EXPECT_FALSE(Report()->CondList()->isVisible());
}
