// The receivables report and its container on a shop worked by hand.
#include "CRecContainerDlg.h"
#include "CRecDetailDlg.h"
#include "CRecReportDlg.h"
#include "DebtFixture.h"
#include "GridRowKeys.h"
#include "GridRowSteps.h"
#include "PeriodRules.h"
#include "ShopFixture.h"

#include <CBalloonTip.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QTest>

using R = CRecReportDlg;

// Adds nothing of its own; GoogleTest requires the tests of one suite to share one fixture class,
// and this gives them their own name. Opening the container and reaching the report and the ledger
// come from DebtFixture.
class RecReportTest : public DebtFixture {};

// Closing is opening plus added minus received. 甲商行: 100 + 250 - 80 = 270; 乙商店: 0 - 60 = -60; 丁百货:
// 50 - 20 = 30. The total row adds them up: 150 + 250 - 160 = 240.
TEST_F(RecReportTest, ListsTheCustomersOfThePeriodWithTheTotalRow)
{
    Open();
    CSpreadGrid* g = Report()->Grid();
    EXPECT_EQ(Report()->BeginPicker()->date(), QDate(2026, 12, 1));
    EXPECT_EQ(Report()->EndPicker()->date(), QDate(2026, 12, 15));
    EXPECT_EQ(Report()->DateRange(), QStringLiteral("本月"));
    // Opening, added, received, closing; an amount of 0.00 added or
    // received leaves its cell empty, the paid-off 丙超市 is not listed.
    EXPECT_EQ(RowText(g, 1, R::kColOpening, R::kColClosing), QStringLiteral("150.00|250.00|160.00|240.00"));
    EXPECT_EQ(RowText(g, 2, R::kColName, R::kColClosing), QStringLiteral("甲商行|100.00|250.00|80.00|270.00"));
    EXPECT_EQ(RowText(g, 3, R::kColName, R::kColClosing), QStringLiteral("乙商店|0.00||60.00|-60.00"));
    EXPECT_EQ(RowText(g, 4, R::kColName, R::kColClosing), QStringLiteral("丁百货|50.00||20.00|30.00"));
    // Rows count from 1 with the total in row 1, so 0 stands for a name that was not found.
    EXPECT_EQ(RowOf(QStringLiteral("丙超市")), 0);
    EXPECT_EQ(SSGetText(g, R::kColName, 5), QString());
    EXPECT_EQ(SSGetText(g, R::kColButton, 2), QStringLiteral("明细"));
    // Column 0 is the row header. The total takes the first row, so the numbering runs one behind:
    // row 4 is partner 3.
    EXPECT_EQ(SSGetText(g, 0, 1), QStringLiteral("合计"));
    EXPECT_EQ(SSGetText(g, 0, 4), QStringLiteral("3"));
    // The grid keeps at least 16 rows although four are filled; row 5 and those below it are
    // blank.
    EXPECT_GE(SSGetMaxRows(g), 16);
    EXPECT_EQ(Report()->PartnerIds().size(), 3);
    EXPECT_EQ(Report()->PositiveCount(), 2);  // the receipt-only customer owes nothing
    for (int id : {R::kIdPrint, R::kIdPreview, R::kIdExport})
        EXPECT_TRUE(Report()->Button(id)->isEnabled()) << id;
    EXPECT_TRUE(Report()->ScrollBarShown());
    // The button of the mode in use is the disabled one, so the report has opened as a grid.
    EXPECT_TRUE(Report()->Button(R::kIdChartMode)->isEnabled());
    EXPECT_FALSE(Report()->Button(R::kIdGridMode)->isEnabled());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// The outputs follow the result: with no row found, print, preview and export are disabled, and
// they would come back with the next match.
TEST_F(RecReportTest, TheFilterNarrowsTheRowsAndANoMatchDisablesTheOutputs)
{
    Open();
    struct Case {
        QString filter;
        int rows;
    };
    // The words 全部客户 and an empty edit both mean no filter. " 乙商 " finds 乙商店, so blanks around the
    // text are dropped and part of a name is enough. The case without a match comes last because
    // the checks after the loop look at its grid.
    const Case cases[] = {{QStringLiteral("全部客户"), 3}, {QString(), 3}, {QStringLiteral(" 乙商 "), 1},
                          {QStringLiteral("无此客户"), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        Report()->PartnerEdit()->setText(c.filter);
        QTest::mouseClick(Report()->Button(R::kIdStat), Qt::LeftButton);
        EXPECT_EQ(Report()->PartnerIds().size(), c.rows);
        EXPECT_EQ(Report()->HasRows(), c.rows > 0);
        for (int id : {R::kIdPrint, R::kIdPreview, R::kIdExport})
            EXPECT_EQ(Report()->Button(id)->isEnabled(), c.rows > 0) << id;
    }
    // The total row stays when nothing matches and prints its zeros, whereas a partner's row
    // leaves added and received blank at zero.
    EXPECT_EQ(RowText(Report()->Grid(), 1, R::kColOpening, R::kColClosing), QStringLiteral("0.00|0.00|0.00|0.00"));
    // The partners of the earlier runs must be gone from the grid, not just from the list of ids.
    EXPECT_EQ(SSGetText(Report()->Grid(), R::kColName, 2), QString());
}

// A plain TEST, since the rules work on dates alone. Today is passed in, so the results do not
// depend on the day the test runs.
TEST(PeriodRulesTest, KeepsThePeriodSaneAndInOrder)
{
    const QDate today(2026, 12, 15);
    struct Case {
        // Tells which end was changed. That end alone is corrected in these cases; the other keeps
        // its value.
        bool start;
        QDate begin, end, wantBegin, wantEnd;
    };
    // A start after the end is pulled back to the end, and an end before the start is raised to
    // the start. 1969 and 1960 become today, 1985 and 1990 become 1999-12-31, while 2000-01-01 and
    // 2099 stand.
    const Case cases[] = {
        {true, QDate(2026, 12, 20), QDate(2026, 12, 10), QDate(2026, 12, 10), QDate(2026, 12, 10)},
        {true, QDate(1969, 5, 1), QDate(2026, 12, 31), today, QDate(2026, 12, 31)},
        {true, QDate(1985, 5, 1), QDate(2026, 12, 31), QDate(1999, 12, 31), QDate(2026, 12, 31)},
        {true, QDate(2000, 1, 1), QDate(2026, 12, 31), QDate(2000, 1, 1), QDate(2026, 12, 31)},
        {true, QDate(2099, 6, 1), QDate(2099, 12, 31), QDate(2099, 6, 1), QDate(2099, 12, 31)},
        {false, QDate(2026, 12, 10), QDate(2026, 12, 1), QDate(2026, 12, 10), QDate(2026, 12, 10)},
        {false, QDate(2026, 12, 1), QDate(1960, 1, 1), QDate(2026, 12, 1), today},
        {false, QDate(1999, 12, 31), QDate(1990, 1, 1), QDate(1999, 12, 31), QDate(1999, 12, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begin.toString(Qt::ISODate).toStdString() + " " + c.end.toString(Qt::ISODate).toStdString());
        // The rules change their arguments in place, so they get copies and the table stays as
        // written.
        QDate b = c.begin, e = c.end;
        if (c.start)
            PeriodRules::StartChanged(b, e, today);
        else
            PeriodRules::EndChanged(b, e, today);
        EXPECT_EQ(b, c.wantBegin);
        EXPECT_EQ(e, c.wantEnd);
    }
}

// A picker corrects the period and its label, but the figures wait until the report is run.
TEST_F(RecReportTest, ChangingAPickerAppliesTheRulesWithoutRunningTheReport)
{
    Open();
    // Booked after the report was filled, as a marker: a new run would show 85.00 received for
    // 甲商行, so the 80.00 below proves that there was none.
    ShopFixture(main->m_db).Receipt(QStringLiteral("甲商行"), QStringLiteral("2026-12-14"), 5);
    // The end is 2026-12-15, so a start on the 20th is pulled back to the 15th.
    Report()->BeginPicker()->setDate(QDate(2026, 12, 20));
    EXPECT_EQ(Report()->BeginPicker()->date(), QDate(2026, 12, 15));
    EXPECT_EQ(Report()->DateRange(), QStringLiteral("自定义"));
    EXPECT_EQ(SSGetText(Report()->Grid(), R::kColReceived, 2), QStringLiteral("80.00"));
}

TEST_F(RecReportTest, PrintAndPreviewHandTheReportToItsTemplate)
{
    Open();
    QTest::mouseClick(Report()->Button(R::kIdPrint), Qt::LeftButton);
    ASSERT_EQ(main->calls.size(), 1);
    EXPECT_EQ(main->calls.last(), QStringLiteral("RunPrintTemplate(应收欠款报告,RecBill.ndf,应收欠款报告,3,2,1)"));
    QTest::mouseClick(Report()->Button(R::kIdPreview), Qt::LeftButton);
    EXPECT_EQ(main->lastPrint.mode, PrintTemplateRequest::kModePreview);
    EXPECT_EQ(main->lastPrint.entries, 3);
    // Counted after a print and a preview. Three names and not six show that the rows of one run
    // do not pile up on those of the other.
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("SELECT count(*) FROM SysPrintData WHERE BillType=? AND "
                                                   "KeyWordName='CompanyName';"),
                                    {QStringLiteral("应收欠款报告")}),
              3);
    QTest::mouseClick(Report()->Button(R::kIdExport), Qt::LeftButton);
    ASSERT_EQ(exportUi.dialogs.size(), 1);
    EXPECT_TRUE(exportUi.dialogs[0].contains(QStringLiteral("应收账单"))) << exportUi.dialogs[0].toStdString();
}

// The outputs are hidden, not just disabled, and in the ledger as well as in the report. Running
// the report stays possible.
TEST_F(RecReportTest, WithoutThePrintRightThereIsNoPrintPreviewOrExport)
{
    GrantOnly({QStringLiteral("0601")});
    Open();
    for (int id : {R::kIdPrint, R::kIdPreview, R::kIdExport}) {
        EXPECT_TRUE(Report()->Button(id)->isHidden()) << id;
        // The two dialogs have their own id constants, so the report's id is translated into the
        // ledger's before the lookup.
        EXPECT_TRUE(Ledger()->Button(id == R::kIdPrint ? CRecDetailDlg::kIdPrint
                                     : id == R::kIdPreview ? CRecDetailDlg::kIdPreview
                                                           : CRecDetailDlg::kIdExport)
                        ->isHidden());
    }
    EXPECT_FALSE(Report()->Button(R::kIdStat)->isHidden());
}

TEST_F(RecReportTest, WithoutTheLedgerRightATipAndNoLedger)
{
    GrantOnly({QStringLiteral("0604")});
    Open();
    // Row 2 is a real partner, so it is the missing right and not the choice of row that keeps the
    // ledger closed.
    OpenLedgerAt(2);
    EXPECT_TRUE(Report()->isVisible());
    EXPECT_FALSE(Ledger()->isVisible());
    EXPECT_TRUE(Report()->Tip()->IsShown());
    EXPECT_EQ(Report()->Tip()->Text(), QStringLiteral("您没有查看应收明细账的权限！\r\n"));
}

// The total row belongs to no customer and gets a tip; a partner's row swaps the report for that
// partner's ledger.
TEST_F(RecReportTest, DoubleClickOpensAPartnersLedgerAndTipsOnOtherRows)
{
    Open();
    CSpreadGrid* g = Report()->Grid();
    // The signal is emitted by hand and no mouse is involved, so the active cell has to be set
    // here first.
    SSSetActiveCell(g, R::kColName, 1);
    emit g->DblClick(R::kColName, 1);
    EXPECT_EQ(Report()->Tip()->Text(), QStringLiteral("请选择一个客户！\r\n"));
    EXPECT_FALSE(Ledger()->isVisible());
    SSSetActiveCell(g, R::kColName, 3);
    emit g->DblClick(R::kColName, 3);
    EXPECT_TRUE(Ledger()->isVisible());
    EXPECT_FALSE(Report()->isVisible());
    EXPECT_EQ(Ledger()->PartnerName(), QStringLiteral("乙商店"));
}

TEST_F(RecReportTest, WithoutAnyCustomerADoubleClickOnlyMovesTheCell)
{
    Open();
    // Done after Open, so the grid still shows partners while the database has no customer left in
    // use. The double click then gives no tip, and the active cell goes to the code column.
    main->m_db.execDML(QStringLiteral("UPDATE Companies SET IsDisable=1 WHERE CompanyType=1;"));
    CSpreadGrid* g = Report()->Grid();
    SSSetActiveCell(g, R::kColName, 1);
    emit g->DblClick(R::kColName, 1);
    EXPECT_FALSE(Report()->Tip()->IsShown());
    int col = 0, row = 0;
    SSGetActiveCell(g, &col, &row);
    EXPECT_EQ(col, R::kColCode);
    EXPECT_EQ(row, 1);
}

// The table is dropped after a good first run, so HasRows turning false shows that the old rows do
// not survive a failed one.
TEST_F(RecReportTest, AFailedQueryShowsTheErrorInsteadOfAnEmptyReport)
{
    Open();
    main->m_db.execDML(QStringLiteral("DROP TABLE SaleBills;"));
    QTest::mouseClick(Report()->Button(R::kIdStat), Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("应收"));
    EXPECT_FALSE(boxes.shown[0].text.isEmpty());
    EXPECT_FALSE(Report()->HasRows());
    EXPECT_FALSE(Report()->Button(R::kIdPrint)->isEnabled());
}

TEST_F(RecReportTest, TheContainerRefreshesOnActivationAndSendsTabToTheReport)
{
    Open();
    ASSERT_GT(ShopFixture(main->m_db).Receipt(QStringLiteral("甲商行"), QStringLiteral("2026-12-14"), 5), 0);
    // Hiding and showing the window makes it become active again. The wait below is needed because
    // the window system reports activation later.
    container->hide();
    container->show();
    container->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(container.get()));
    EXPECT_EQ(SSGetText(Report()->Grid(), R::kColReceived, 2), QStringLiteral("85.00"));
    // Puts the focus outside the grid, so that finding it there afterwards is the work of the Tab
    // sent to the container.
    Report()->Button(R::kIdStat)->setFocus();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(container.get(), &tab);
    // The grid may pass the focus on to a widget inside it, so either counts.
    QWidget* f = container->focusWidget();
    EXPECT_TRUE(Report()->Grid()->isAncestorOf(f) || f == Report()->Grid())
        << (f ? f->metaObject()->className() : "none");
}

TEST_F(RecReportTest, UpAndDownStepTheMarkedRowRoundTheGridInTheActiveColumn)
{
    Open();
    SSSetActiveCell(Report()->Grid(), R::kColName, 1);
    // The marked row is read through a function, because it has to be asked for anew after each
    // step.
    ExpectRowStepsRoundTheGrid(Report()->Grid(), [this] { return Report()->HighlightRow(); }, R::kColCode);
}

// A partner's row by key: Enter opens the ledger as 明细 does, Tab reaches
// 明细 and then leaves the grid; the row has no delete button, so Delete
// does nothing, and the 合计 row has no button at all.
TEST_F(RecReportTest, EnterOpensTheLedgerAndTabReachesTheRowsButton)
{
    // Lists for a row the columns that Tab has to stop at. The same list decides below whether
    // Enter opens the ledger.
    const struct {
        int row;
        std::vector<int> buttons;
    } rows[] = {{2, {R::kColButton}}, {1, {}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        // Opened anew for each row, because Enter on the partner's row leaves the ledger in place
        // of the report.
        Open();
        CSpreadGrid* grid = Report()->Grid();
        GridRowKeys::PressAt(grid, R::kColName, r.row, Qt::Key_Delete);
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_TRUE(Report()->isVisible());

        GridRowKeys::ExpectTabWalk(grid, R::kColName, r.row, r.buttons);

        GridRowKeys::PressAt(grid, R::kColName, r.row, Qt::Key_Return);
        EXPECT_EQ(Ledger()->isVisible(), !r.buttons.empty());
        EXPECT_EQ(Report()->isVisible(), r.buttons.empty());
    }
}
