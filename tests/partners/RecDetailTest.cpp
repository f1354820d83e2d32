// The receivables ledger of one customer, opened from the report.
#include "CRecContainerDlg.h"
#include "CRecDetailDlg.h"
#include "CRecReportDlg.h"
#include "DebtFixture.h"
#include "ShopFixture.h"

#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QTest>

using D = CRecDetailDlg;

// Works on the shop of the base fixture as it stands: 甲商行 opens at 100, buys for 250 and pays 80;
// 乙商店 has only paid 60; 丁百货 owes 30. The report lists them in that order, and the ledger browses
// by it.
class RecDetailTest : public DebtFixture {
protected:
    [[nodiscard]] QString Line(int row) const { return RowText(Ledger()->Grid(), row, D::kColDate, D::kColKind); }
    [[nodiscard]] QString Title() const { return Ledger()->Button(D::kIdTitle)->text(); }
};

// Row 1 holds the totals, row 2 the opening balance, and the entries follow from row 3. The
// balance runs 100 + 250 = 350, then 350 - 80 = 270.
TEST_F(RecDetailTest, StatementRunsFromTheOpeningRowWithTotals)
{
    Open();
    OpenLedgerAt(RowOf(QStringLiteral("甲商行")));
    ASSERT_TRUE(Ledger()->isVisible());
    // Report and ledger take turns: opening the one hides the other.
    EXPECT_FALSE(Report()->isVisible());
    EXPECT_EQ(Title(), QStringLiteral("应收欠款报告>>客户 “甲商行” 的明细账"));
    EXPECT_EQ(Line(2), QStringLiteral("2026-12-01||期初结存|||100.00|-1|"));
    EXPECT_TRUE(Line(3).startsWith(QStringLiteral("2026-12-05|XSD"))) << Line(3).toStdString();
    EXPECT_TRUE(Line(3).endsWith(QStringLiteral("|销售货品|250.00||350.00|1|1")) ||
                Line(3).contains(QStringLiteral("|250.00||350.00|")))
        << Line(3).toStdString();
    EXPECT_TRUE(Line(4).contains(QStringLiteral("||80.00|270.00|"))) << Line(4).toStdString();
    EXPECT_TRUE(Line(4).endsWith(QStringLiteral("|2"))) << Line(4).toStdString();
    // The owed total is the period's 250 alone; the opening 100 enters only through the balance,
    // 100 + 250 - 80 = 270.
    EXPECT_EQ(RowText(Ledger()->Grid(), 1, D::kColOwe, D::kColBalance), QStringLiteral("250.00|80.00|270.00"));
    EXPECT_EQ(SSGetText(Ledger()->Grid(), 0, 1), QStringLiteral("合计"));
    // Eight empty cells give seven bars: nothing is written after the last entry.
    EXPECT_EQ(Line(5), QStringLiteral("|||||||"));
    EXPECT_EQ(Ledger()->Balance(), QStringLiteral("270.00"));
    EXPECT_EQ(Ledger()->DateRange(), QStringLiteral("本月"));
    EXPECT_TRUE(Ledger()->ScrollBarShown());
}

// Same figures as the statement with two decimals, with the setting changed before the page opens
// so that report and ledger both use it.
TEST_F(RecDetailTest, TheRunningBalanceIsCarriedInTheMoneyDecimals)
{
    main->m_nMoneyDecimals = 3;
    Open();
    OpenLedgerAt(RowOf(QStringLiteral("甲商行")));
    // With three decimals a zero amount no longer reads "0.00" and is written.
    EXPECT_TRUE(Line(2).endsWith(QStringLiteral("期初结存|||100.000|-1|"))) << Line(2).toStdString();
    EXPECT_TRUE(Line(3).contains(QStringLiteral("|250.000|0.000|350.000|"))) << Line(3).toStdString();
    EXPECT_TRUE(Line(4).contains(QStringLiteral("|0.000|80.000|270.000|"))) << Line(4).toStdString();
    EXPECT_EQ(RowText(Ledger()->Grid(), 1, D::kColOwe, D::kColBalance), QStringLiteral("250.000|80.000|270.000"));
}

// The three customers have the indexes 0 to 2. Each end switches off the button that would lead
// past it, and only the middle one has both on.
TEST_F(RecDetailTest, BrowsingStopsAtTheEndsWithoutWrapping)
{
    Open();
    OpenLedgerAt(RowOf(QStringLiteral("甲商行")));
    CSkinBtn* prev = Ledger()->Button(D::kIdPrev);
    CSkinBtn* next = Ledger()->Button(D::kIdNext);
    EXPECT_FALSE(prev->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(Ledger()->PartnerName(), QStringLiteral("乙商店"));
    EXPECT_TRUE(prev->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    // 乙商店 starts from nothing, so its payment of 60 takes the balance to -60.
    EXPECT_TRUE(Line(3).contains(QStringLiteral("|60.00|-60.00|"))) << Line(3).toStdString();
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(Ledger()->PartnerName(), QStringLiteral("丁百货"));
    EXPECT_FALSE(next->isEnabled());
    // Calls the handler directly, since a click on the disabled button would not reach it and
    // would prove nothing about the handler's own limit.
    Ledger()->OnNextPartner();  // no wrap to the first
    EXPECT_EQ(Ledger()->PartnerName(), QStringLiteral("丁百货"));
    EXPECT_EQ(Ledger()->PartnerIndex(), 2);
    QTest::mouseClick(prev, Qt::LeftButton);
    QTest::mouseClick(prev, Qt::LeftButton);
    EXPECT_EQ(Ledger()->PartnerName(), QStringLiteral("甲商行"));
    EXPECT_FALSE(prev->isEnabled());
    EXPECT_EQ(Title(), QStringLiteral("应收欠款报告>>客户 “甲商行” 的明细账"));
}

// Disabling the button that has the focus makes Qt move the focus on, and a period field that gets
// it could open its list. The test takes the last step by key, with the focus on the button, to
// bring that about.
TEST_F(RecDetailTest, StepsOntoTheLastCustomerLeaveThePeriodListClosed)
{
    Open();
    // Focus checks mean nothing until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Ledger()->window()));
    OpenLedgerAt(RowOf(QStringLiteral("甲商行")));
    CSkinBtn* next = Ledger()->Button(D::kIdNext);
    // Looks for the list by class name among all the ledger's descendants at the time of the call,
    // so it also works when no list was ever created.
    const auto periodListShown = [this] {
        for (const QWidget* w : Ledger()->findChildren<QWidget*>(QString(), Qt::FindChildrenRecursively))
            if (w->inherits("CQueryCondListDlg") && w->isVisible())
                return true;
        return false;
    };
    // By the mouse and by Enter on the focused button: the button goes off
    // at the last customer, and the focus must not fall on the period word.
    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_EQ(Ledger()->PartnerName(), QStringLiteral("乙商店"));
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Return);
    ASSERT_EQ(Ledger()->PartnerName(), QStringLiteral("丁百货"));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(periodListShown());
    QWidget* focus = QApplication::focusWidget();
    // The grid or a widget inside it may hold the focus.
    EXPECT_TRUE(focus && (focus == Ledger()->Grid() || Ledger()->Grid()->isAncestorOf(focus)))
        << (focus ? focus->metaObject()->className() : "none");
    // Asked again on the last customer, nothing happens at all.
    const QWidget* focused = QApplication::focusWidget();
    // Kept for comparison: a ledger filled again with other rows would show up in this line.
    const QString line = Line(3);
    Ledger()->OnNextPartner();
    EXPECT_EQ(Ledger()->PartnerIndex(), 2);
    EXPECT_EQ(Line(3), line);
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_FALSE(periodListShown());
    EXPECT_TRUE(Ledger()->Button(D::kIdPrev)->isEnabled());
}

TEST_F(RecDetailTest, ASingleCustomerDisablesBothBrowseButtons)
{
    Open();
    // Part of a name is enough to narrow the report to 丁百货. Its single index 0 is both the first
    // and the last, so neither direction is open.
    Report()->PartnerEdit()->setText(QStringLiteral("丁百"));
    QTest::mouseClick(Report()->Button(CRecReportDlg::kIdStat), Qt::LeftButton);
    ASSERT_EQ(Report()->PartnerIds().size(), 1);
    OpenLedgerAt(2);
    EXPECT_FALSE(Ledger()->Button(D::kIdPrev)->isEnabled());
    EXPECT_FALSE(Ledger()->Button(D::kIdNext)->isEnabled());
}

TEST_F(RecDetailTest, BackShowsTheReportAndRunsItAgain)
{
    Open();
    OpenLedgerAt(RowOf(QStringLiteral("甲商行")));
    // Booked while the ledger is up, so the report can show 80 + 5 = 85 received only if going
    // back runs it again.
    ASSERT_GT(ShopFixture(main->m_db).Receipt(QStringLiteral("甲商行"), QStringLiteral("2026-12-14"), 5), 0);
    QTest::mouseClick(Ledger()->Button(D::kIdBack), Qt::LeftButton);
    EXPECT_TRUE(Report()->isVisible());
    EXPECT_FALSE(Ledger()->isVisible());
    EXPECT_EQ(SSGetText(Report()->Grid(), CRecReportDlg::kColReceived, RowOf(QStringLiteral("甲商行"))),
              QStringLiteral("85.00"));
}

// Neither output leaves the test: the services record the print call and the fixture records the
// export dialog, whose proposed name ends with the customer.
TEST_F(RecDetailTest, PrintAndExportOfTheStatement)
{
    Open();
    OpenLedgerAt(RowOf(QStringLiteral("甲商行")));
    QTest::mouseClick(Ledger()->Button(D::kIdPreview), Qt::LeftButton);
    ASSERT_FALSE(main->calls.isEmpty());
    EXPECT_EQ(main->calls.last(), QStringLiteral("RunPrintTemplate(应收欠款明细,RecItemBill.ndf,应收欠款明细,3,4,1)"));
    QTest::mouseClick(Ledger()->Button(D::kIdExport), Qt::LeftButton);
    ASSERT_EQ(exportUi.dialogs.size(), 1);
    EXPECT_TRUE(exportUi.dialogs[0].contains(QStringLiteral("应收欠款报告明细_甲商行")))
        << exportUi.dialogs[0].toStdString();
}

// A company coded with the customer's name, and a receipt of a third
// company booked without a code: neither belongs in the customer's ledger,
// on screen or in print.
TEST_F(RecDetailTest, OnlyTheCustomersOwnRowsOnScreenAndInPrint)
{
    // Sets up the two mix-ups. 乙商店 carries the name 甲商行 as its code in both tables, and the
    // account rows of 丁百货 lose theirs, so a ledger that matched code against name, or accepted an
    // empty code, would take in foreign rows.
    CppSQLite3DB& db = main->m_db;
    db.execDML(QStringLiteral("UPDATE Companies SET CompanyCode=? WHERE CompanyName=?;"),
               {QStringLiteral("甲商行"), QStringLiteral("乙商店")});
    db.execDML(QStringLiteral("UPDATE Account SET CompanyCode=? WHERE CompanyName=?;"),
               {QStringLiteral("甲商行"), QStringLiteral("乙商店")});
    db.execDML(QStringLiteral("UPDATE Account SET CompanyCode='' WHERE CompanyName=?;"), {QStringLiteral("丁百货")});
    Open();
    const int row = RowOf(QStringLiteral("甲商行"));
    ASSERT_GT(row, 0);
    OpenLedgerAt(row);
    // The ledger must have taken the code from the report row it was opened on.
    EXPECT_EQ(Ledger()->PartnerCode(), SSGetText(Report()->Grid(), CRecReportDlg::kColCode, row));
    EXPECT_TRUE(Line(2).contains(QStringLiteral("|100.00|"))) << Line(2).toStdString();
    // An entry here would show a 0 in its date alone, so none means that the ledger ends at row 4.
    EXPECT_FALSE(Line(5).contains(QStringLiteral("0"))) << Line(5).toStdString();
    EXPECT_EQ(RowText(Ledger()->Grid(), 1, D::kColOwe, D::kColBalance), QStringLiteral("250.00|80.00|270.00"));

    QTest::mouseClick(Ledger()->Button(D::kIdPrint), Qt::LeftButton);
    // Three entries agree with rows 2 to 4 on the screen: opening, sale and receipt.
    EXPECT_EQ(main->lastPrint.entries, 3);
    // The printed sum is read back from the table the print was prepared in, where it is stored
    // with eight decimals; a foreign row would move it away from 270.
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT KeyWordValue FROM SysPrintData WHERE BillType=? AND "
                                              "KeyWordName='SumAmount';"),
                               {QStringLiteral("应收欠款明细")}),
              QStringLiteral("270.00000000"));

    // Browsing reads each customer's own code and name back.
    CSkinBtn* prev = Ledger()->Button(D::kIdPrev);
    // Walks back by name instead of by a fixed number of steps. The button going off at the first
    // customer ends the loop, so a missing name fails the check below and does not hang the test.
    while (prev->isEnabled() && Ledger()->PartnerName() != QStringLiteral("乙商店"))
        QTest::mouseClick(prev, Qt::LeftButton);
    EXPECT_EQ(Ledger()->PartnerName(), QStringLiteral("乙商店"));
    EXPECT_EQ(Ledger()->PartnerCode(), QStringLiteral("甲商行"));
    EXPECT_TRUE(Line(3).contains(QStringLiteral("|60.00|-60.00|"))) << Line(3).toStdString();
    // Row 3 is the only entry, so the rows of the customer whose name serves as this code have
    // stayed out.
    EXPECT_EQ(Line(4), QStringLiteral("|||||||"));
}
