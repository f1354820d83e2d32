// The payables report, its ledger and the container on purchase bills and
// payments worked by hand (the clock on 2026-12-15, the period 本月):
//
//   一号厂  owes 200 from November, a December bill of 300, 150 paid
//   二号厂  a December bill of 100, paid 130: paid more than owed
//   三号厂  a November bill of 60 paid off in November: nothing to list
#include "CPayContainerDlg.h"
#include "CRecDetailDlg.h"
#include "CRecReportDlg.h"
#include "DebtFixture.h"
#include "ShopFixture.h"

#include <CBalloonTip.h>
#include <CCompanyPickerDlg.h>
#include <CMSChart.h>
#include <CCustomerBLL.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>

using R = CRecReportDlg;
using D = CRecDetailDlg;

// Adds three suppliers to the base fixture's shop, whose customers stay in it and so can show up
// by mistake in a supplier report. Every purchase is one unit of tea, so its price is also the
// bill's total.
class PayReportTest : public DebtFixture {
protected:
    void SetUp() override
    {
        DebtFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Turns the fixture from its receivables to the payables; the tests open the page after
        // this.
        side = &PartnerDebtSide::Payables();
        ShopFixture shop(main->m_db);
        const QString tea = QStringLiteral("红茶");
        // Codes of their own: drawn codes follow the customers' sequence
        // and would repeat for suppliers added one after another.
        const char* const suppliers[][2] = {{"一号厂", "GY01"}, {"二号厂", "GY02"}, {"三号厂", "GY03"}};
        for (const auto& [name, code] : suppliers) {
            QString err;
            // The insert returns a value above 0 on success and otherwise leaves its reason in
            // err, which the assertion prints.
            ASSERT_GT(CCustomerBLL().InsertCompany(main->m_db, QString::fromUtf8(name), QString::fromUtf8(name),
                                                   QString::fromUtf8(code), {}, {}, {}, {}, {}, {}, {},
                                                   QStringLiteral("0"), {}, 0, CCustomerBLL::kSupplier, err),
                      0)
                << err.toStdString();
        }
        ASSERT_GT(shop.Purchase({QStringLiteral("一号厂"), QStringLiteral("2026-11-10"), {{tea, 1, 200}}, 0}), 0);
        ASSERT_GT(shop.Purchase({QStringLiteral("一号厂"), QStringLiteral("2026-12-05"), {{tea, 1, 300}}, 0}), 0);
        ASSERT_GT(shop.Payment(QStringLiteral("一号厂"), QStringLiteral("2026-12-08"), 150), 0);
        ASSERT_GT(shop.Purchase({QStringLiteral("二号厂"), QStringLiteral("2026-12-03"), {{tea, 1, 100}}, 0}), 0);
        ASSERT_GT(shop.Payment(QStringLiteral("二号厂"), QStringLiteral("2026-12-10"), 130), 0);
        ASSERT_GT(shop.Purchase({QStringLiteral("三号厂"), QStringLiteral("2026-11-20"), {{tea, 1, 60}}, 0}), 0);
        ASSERT_GT(shop.Payment(QStringLiteral("三号厂"), QStringLiteral("2026-11-25"), 60), 0);
        // Stops when the shop finds something wrong with what was booked, so that a bad seed is
        // not mistaken for a bad report figure.
        ASSERT_TRUE(shop.Problems().isEmpty()) << shop.Problems().join(QLatin1Char('\n')).toStdString();
    }
    // Joins the cells from date to kind with bars. An empty cell leaves two bars side by side,
    // which is how the expected texts show a missing amount.
    [[nodiscard]] QString Line(int row) const { return RowText(Ledger()->Grid(), row, D::kColDate, D::kColKind); }
};

// Row 0 holds the headings, row 1 the totals, and the suppliers start at row 2. Closing is opening
// plus added minus paid, which can go below zero.
TEST_F(PayReportTest, ListsTheSuppliersWithTheirTotalsAndLeavesTheOverpaidOneUncharted)
{
    Open();
    CSpreadGrid* g = Report()->Grid();
    EXPECT_EQ(Report()->Button(R::kIdTitle)->text(), QStringLiteral("应付欠款报告"));
    EXPECT_EQ(SSGetText(g, R::kColCode, 0), QStringLiteral("供应商代码"));
    EXPECT_EQ(SSGetText(g, R::kColClosing, 0), QStringLiteral("期末应付款"));
    // Opening 200 + 0, added 300 + 100, paid 150 + 130; 200 + 400 - 280 = 320, which is also 350 -
    // 30. The overpaid supplier therefore lowers the total.
    EXPECT_EQ(RowText(g, 1, R::kColOpening, R::kColClosing), QStringLiteral("200.00|400.00|280.00|320.00"));
    EXPECT_EQ(RowText(g, 2, R::kColName, R::kColClosing), QStringLiteral("一号厂|200.00|300.00|150.00|350.00"));
    EXPECT_EQ(RowText(g, 3, R::kColName, R::kColClosing), QStringLiteral("二号厂|0.00|100.00|130.00|-30.00"));
    // RowOf gives 0 for a name that is not listed. This supplier's 60 was bought and paid in
    // November, so it has neither an opening amount nor a movement in December.
    EXPECT_EQ(RowOf(QStringLiteral("三号厂")), 0);
    EXPECT_EQ(RowOf(QStringLiteral("甲商行")), 0);  // customers are not suppliers
    EXPECT_EQ(Report()->PartnerIds().size(), 2);
    // Both suppliers are listed, but only the 350 is above zero; the -30 does not count as owing.
    EXPECT_EQ(Report()->PositiveCount(), 1);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// 80 + 0 - 30 = 50. The zero in the middle has to read "0.00" and not come out as an empty cell
// when no bill falls in the period.
TEST_F(PayReportTest, NothingAddedInThePeriodReadsAsMoneyLikeTheOtherAmounts)
{
    // 四号厂: owed 80 from November, 30 paid in December, no December bill.
    QString err;
    ASSERT_GT(CCustomerBLL().InsertCompany(main->m_db, QStringLiteral("四号厂"), QStringLiteral("四号厂"),
                                           QStringLiteral("GY04"), {}, {}, {}, {}, {}, {}, {}, QStringLiteral("0"),
                                           {}, 0, CCustomerBLL::kSupplier, err),
              0)
        << err.toStdString();
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.Purchase({QStringLiteral("四号厂"), QStringLiteral("2026-11-12"), {{QStringLiteral("红茶"), 1, 80}}, 0}),
              0);
    ASSERT_GT(shop.Payment(QStringLiteral("四号厂"), QStringLiteral("2026-12-09"), 30), 0);
    Open();
    const int row = RowOf(QStringLiteral("四号厂"));
    // Without this check a missing supplier would give row 0, and the comparison below would read
    // the headings.
    ASSERT_GT(row, 0);
    EXPECT_EQ(RowText(Report()->Grid(), row, R::kColName, R::kColClosing),
              QStringLiteral("四号厂|80.00|0.00|30.00|50.00"));
}
// The balance starts from the opening 200 and runs 200 + 300 = 500, then 500 - 150 = 350. The last
// cell tells the rows apart: -1 for the opening, 1 for the bill and 2 for the payment.
TEST_F(PayReportTest, TheLedgerNotesBillsWithoutRemarkAndRunsTheBalance)
{
    Open();
    OpenLedgerAt(RowOf(QStringLiteral("一号厂")));
    ASSERT_TRUE(Ledger()->isVisible());
    EXPECT_EQ(Ledger()->Button(D::kIdTitle)->text(), QStringLiteral("应付欠款报告>>供应商 “一号厂” 的明细账"));
    EXPECT_EQ(Line(2), QStringLiteral("2026-12-01||期初结存|||200.00|-1|"));
    // Only the part from the remark on is compared, because the bill's number stands before it in
    // the row.
    EXPECT_TRUE(Line(3).contains(QStringLiteral("|购进货品|300.00||500.00|"))) << Line(3).toStdString();
    EXPECT_TRUE(Line(3).endsWith(QStringLiteral("|1"))) << Line(3).toStdString();
    // A payment leaves the owed cell empty, hence the two bars before 150.00.
    EXPECT_TRUE(Line(4).contains(QStringLiteral("||150.00|350.00|"))) << Line(4).toStdString();
    EXPECT_TRUE(Line(4).endsWith(QStringLiteral("|2"))) << Line(4).toStdString();
    EXPECT_EQ(Ledger()->Balance(), QStringLiteral("350.00"));
    QTest::mouseClick(Ledger()->Button(D::kIdExport), Qt::LeftButton);
    // The export's file dialog is recorded by the fixture, so its proposed name can be read back:
    // the report's title, then the supplier.
    ASSERT_EQ(exportUi.dialogs.size(), 1);
    EXPECT_TRUE(exportUi.dialogs[0].contains(QStringLiteral("应付欠款报告明细_一号厂")))
        << exportUi.dialogs[0].toStdString();
}

TEST_F(PayReportTest, TheReportPrintsOnItsOwnTemplateAndExportsUnderItsTitle)
{
    Open();
    QTest::mouseClick(Report()->Button(R::kIdPreview), Qt::LeftButton);
    ASSERT_FALSE(main->calls.isEmpty());
    // The services record their calls instead of printing; the last one is the one the click made.
    EXPECT_TRUE(main->calls.last().contains(QStringLiteral("PayBill.ndf"))) << main->calls.last().toStdString();
    EXPECT_TRUE(main->calls.last().contains(QStringLiteral("应付欠款报告打印"))) << main->calls.last().toStdString();
    QTest::mouseClick(Report()->Button(R::kIdExport), Qt::LeftButton);
    ASSERT_EQ(exportUi.dialogs.size(), 1);
    EXPECT_TRUE(exportUi.dialogs[0].contains(QStringLiteral("应付欠款报告"))) << exportUi.dialogs[0].toStdString();
}

// The rights are cut down before the page opens. The double click or key on a supplier must then
// leave the ledger hidden and say why in the report's tip, without a message box being needed.
TEST_F(PayReportTest, WithoutTheLedgerRightATipAndNoLedger)
{
    GrantOnly({QStringLiteral("0704")});
    Open();
    OpenLedgerAt(2);
    EXPECT_FALSE(Ledger()->isVisible());
    EXPECT_EQ(Report()->Tip()->Text(), QStringLiteral("您没有查看明细账的权限！\r\n"));
}

TEST_F(PayReportTest, TheReceivablesPrintRightDoesNotShowThePayablesOutputs)
{
    GrantOnly({QStringLiteral("0604"), QStringLiteral("0701")});
    Open();
    // isHidden asks whether the button itself was hidden, so the check does not pass merely
    // because a parent is not shown.
    for (int id : {R::kIdPrint, R::kIdPreview, R::kIdExport})
        EXPECT_TRUE(Report()->Button(id)->isHidden()) << id;
}

// Builds the container by hand in place of Open, since the focus it sets on being shown is what is
// tested. The wait comes first because there is no focus widget to ask for until the window is
// active.
TEST_F(PayReportTest, TheContainerFocusesTheReportAndBacktabMovesForward)
{
    container = std::make_unique<CPayContainerDlg>(*main);
    container->resize(900, 560);
    container->show();
    container->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(container.get()));
    // The report page hands its focus on to its grid.
    QWidget* f = QApplication::focusWidget();
    // The focus may sit on the grid or on a widget inside it, so both are accepted.
    EXPECT_TRUE(Report()->Grid()->isAncestorOf(f) || f == Report()->Grid())
        << (f ? f->metaObject()->className() : "none");
    Report()->Button(R::kIdStat)->setFocus();
    QWidget* before = QApplication::focusWidget();
    ASSERT_EQ(before, Report()->Button(R::kIdStat));
    QTest::keyClick(Report()->Button(R::kIdStat), Qt::Key_Tab);
    QWidget* afterTab = QApplication::focusWidget();
    // Starts again from the same button, so that the two keys are compared from one place.
    Report()->Button(R::kIdStat)->setFocus();
    QTest::keyClick(Report()->Button(R::kIdStat), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), afterTab);
    // Rules out the case where neither key moves the focus, which would also make the two landing
    // places equal.
    EXPECT_NE(afterTab, before);
}

// The controls are placed from the right edge, so the expected x values follow the report's width.
// Control 3 starts at w - 60 and is 50 wide, which leaves 10 to the edge; control 2 ends at w - 80
// + 18 = w - 62, 2 short of it.
TEST_F(PayReportTest, TheChartRowSitsFurtherLeftForTheLongerTail)
{
    Open();
    const int w = Report()->width();
    EXPECT_EQ(Report()->ChartRowControl(3)->geometry(), QRect(w - 60, 86, 50, 22));
    EXPECT_EQ(Report()->ChartRowControl(2)->geometry(), QRect(w - 80, 86, 18, 22));
    EXPECT_EQ(Report()->ChartRowControl(0)->geometry(), QRect(w - 145, 86, 40, 22));
    EXPECT_EQ(Report()->ChartRowControl(5)->geometry(), QRect(w - 200, 90, 45, 22));
    EXPECT_EQ(Report()->ChartRowControl(4)->geometry(), QRect(w - 265, 90, 60, 22));
}

// Of 350 and -30 only the first gets a bar. Leaving the chart view must still find both suppliers
// in the report, since the chart's selection is not the grid's.
TEST_F(PayReportTest, TheChartLeavesOutTheOverpaidSupplier)
{
    Open();
    Report()->ToggleChartMode();
    ASSERT_FALSE(Report()->Chart()->isHidden());
    ASSERT_EQ(Report()->Chart()->GetChartData().size(), 1);
    EXPECT_EQ(Report()->Chart()->GetChartData()[0].label, QStringLiteral("[一号厂]"));
    EXPECT_EQ(Report()->Chart()->GetChartData()[0].value, 350.0);
    Report()->ToggleChartMode();
    EXPECT_EQ(Report()->PartnerIds().size(), 2);
}

// The edit holds a text that fits one supplier only. The button has to ignore it and offer the
// whole list, still without customers.
TEST_F(PayReportTest, EnterOnTheDropDownButtonListsAllSuppliers)
{
    Open();
    Report()->PartnerEdit()->setText(QStringLiteral("一号"));
    QWidget* drop = Report()->Button(R::kIdPartnerDrop);
    drop->setFocus();
    QTest::keyClick(drop, Qt::Key_Return);
    CCompanyPickerDlg* picker = Report()->PartnerPicker();
    ASSERT_NE(picker, nullptr);
    QStringList names;
    // Gathers the first three cells of each row, so the check does not depend on which column
    // carries the name.
    for (int r = 0; r < picker->List()->model()->rowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            names << picker->CellText(r, c);
    for (const char* name : {"一号厂", "二号厂", "三号厂"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name << " in " << names.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("甲商行")));
}
