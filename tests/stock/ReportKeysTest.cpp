// The report pages by keyboard: Tab walks the filters, 统计 and the grid
// (the container of the stock report included), and the field the focus is
// in takes what is typed or committed by an input method.
#include "CProfitReportDlg.h"
#include "CStockContainerDlg.h"
#include "CStockReportDlg.h"
#include "StockReportFixture.h"

#include <CCompanyPickerDlg.h>
#include <CProdTypeDropDlg.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <FocusKeys.h>

#include <QApplication>
#include <QDateEdit>
#include <QTest>

namespace {

using namespace FocusKeys;

// The stop's name for a failing expectation.
struct Stop {
    QWidget* widget;
    const char* name;
};

bool IsAt(QWidget* widget)
{
    QWidget* f = Focus();
    return f && widget && (f == widget || widget->isAncestorOf(f));
}

class ReportKeysTest : public StockReportFixture {
protected:
    void TearDown() override
    {
        profit.reset();
        StockReportFixture::TearDown();
    }
    void OpenProfit()
    {
        AddProfitSales();
        profit = std::make_unique<CProfitReportDlg>(*main);
        profit->resize(1000, 600);
        profit->show();
        QApplication::setActiveWindow(profit.get());
        Settle();
    }
    std::unique_ptr<CProfitReportDlg> profit;
};

TEST_F(ReportKeysTest, ProfitReportTabWalksGroupingCustomerDatesStatAndGrid)
{
    OpenProfit();
    using D = CProfitReportDlg;
    profit->Button(D::kIdGroupDrop)->setFocus();
    Settle();
    const Stop stops[] = {
        {profit->FilterEdit(), "customer"},         {profit->Button(D::kIdRangeButton), "period"},
        {profit->BeginPicker(), "from"},            {profit->EndPicker(), "to"},
        {profit->Button(D::kIdStat), "统计"},        {profit->Button(D::kIdDetail), "明细账"},
        {profit->Button(D::kIdChartMode), "chart"}, {profit->Grid(), "grid"},
        {profit->Button(D::kIdGroupDrop), "grouping"},
    };
    for (const Stop& stop : stops) {
        Press(Qt::Key_Tab);
        EXPECT_TRUE(IsAt(stop.widget)) << stop.name;
    }
    // The customer field's arrow never holds the focus.
    EXPECT_EQ(profit->Button(D::kIdFilterDrop)->focusPolicy(), Qt::NoFocus);
}

TEST_F(ReportKeysTest, TheCustomerFieldReachedByTabTakesTypedAndCommittedText)
{
    OpenProfit();
    profit->Button(CProfitReportDlg::kIdGroupDrop)->setFocus();
    Settle();
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focus(), profit->FilterEdit());
    Type(QStringLiteral("甲"));
    EXPECT_EQ(profit->FilterEdit()->text(), QStringLiteral("甲"));
    auto* list = profit->findChild<CCompanyPickerDlg*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->CellText(list->CurrentRow(), 1), QStringLiteral("甲商行"));
    Press(Qt::Key_Return);
    EXPECT_EQ(profit->FilterEdit()->text(), QStringLiteral("甲商行"));
    EXPECT_EQ(Focus(), profit->FilterEdit());
}

TEST_F(ReportKeysTest, StockReportTabGoesRoundItsFiltersAndGridInsideTheContainer)
{
    Open();
    Settle();
    CStockReportDlg* report = Report();
    using R = CStockReportDlg;
    ASSERT_TRUE(IsAt(report->Grid()));
    // The category field opens its tree with the focus in it; Tab takes the
    // category and closes it, on the field's arrow, and goes on.
    auto inTree = [] { return Focus() && qobject_cast<CProdTypeDropDlg*>(Focus()->window()); };
    Press(Qt::Key_Tab);
    EXPECT_TRUE(inTree());
    const Stop stops[] = {
        {report->Button(R::kIdCategoryDrop), "category"}, {report->ProductEdit(), "product"}, {report->Button(R::kIdRangeButton), "period"},
        {report->BeginPicker(), "from"},    {report->EndPicker(), "to"},
        {report->Button(R::kIdStat), "统计"},
    };
    for (const Stop& stop : stops) {
        Press(Qt::Key_Tab);
        EXPECT_TRUE(IsAt(stop.widget)) << stop.name;
    }
    EXPECT_TRUE(report->CategoryEdit()->text().isEmpty());
    // The product field reached by Tab takes the keys.
    report->ProductEdit()->setFocus(Qt::TabFocusReason);
    Settle();
    Type(QStringLiteral("x"));
    EXPECT_EQ(report->ProductEdit()->text(), QStringLiteral("x"));
    // Shift+Tab walks back past the list fields, which hand their focus on
    // to their buttons, and never stops on the container itself.
    report->Button(R::kIdStat)->setFocus(Qt::TabFocusReason);
    Settle();
    const Stop back[] = {
        {report->EndPicker(), "to"},
        {report->BeginPicker(), "from"},
        {report->Button(R::kIdRangeButton), "period"},
        {report->ProductEdit(), "product"},
    };
    for (const Stop& stop : back) {
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(IsAt(stop.widget)) << stop.name;
    }
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(IsAt(report->Button(R::kIdCategoryDrop)) || inTree());
    EXPECT_NE(Focus(), static_cast<QWidget*>(container.get()));
}

}  // namespace
