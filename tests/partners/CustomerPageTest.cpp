// The customers page: the list, its filters, the rows, rights, export,
// print and keys, on a seeded shop.
#include "CCustomerDlg.h"
#include "CustomerPageFixture.h"

#include <CCompanyPickerDlg.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <GridHelpers.h>
#include <ExcelCellText.h>
#include <SpreadApi.h>
#include <WorkbookReader.h>

#include "TypeText.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

using C = CCustomerDlg;

class CustomerPageTest : public CustomerPageFixture {};

// The total is 300 + 0 - 50 = 250.00 in both cases, because the only customer the filter drops
// owes nothing. 张家小店 stays listed with -50: the filter goes by zero, not by sign.
TEST_F(CustomerPageTest, TheZeroFilterListsOnlyCustomersWhoOweAndTheToggleStoresIt)
{
    struct Case {
        const char* setting;
        QStringList names;
        QString total;
        QString button;
    };
    const Case cases[] = {
        {"0",
         {QStringLiteral("李记茶行"), QStringLiteral("老王五金"), QStringLiteral("张家小店")},
         QStringLiteral("总应收款：250.00"),
         QStringLiteral("隐藏零欠款(&S)")},
        {"1", {QStringLiteral("老王五金"), QStringLiteral("张家小店")}, QStringLiteral("总应收款：250.00"),
         QStringLiteral("显示全部(&S)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // The setting is stored before Open, so each case gets a new page that starts from it.
        ASSERT_GE(CSysBLL().UpdateSysSetting(main->m_db, QStringLiteral("HideCustZeroMoney"), QString::fromLatin1(c.setting)), 0);
        Open();
        // Never the built-in partners nor the supplier.
        EXPECT_EQ(ListedNames(), c.names);
        EXPECT_EQ(page->TotalLabel()->text(), c.total);
        EXPECT_FALSE(page->TotalLabel()->isHidden());
        EXPECT_EQ(page->Button(C::kIdHideZero)->text(), c.button);
    }
    // The toggle from "hide" shows every customer and stores "0".
    page->Button(C::kIdHideZero)->click();
    // The loop ended with the setting at "1", so the first click goes to the full list of three
    // and the second back to the two with a balance.
    EXPECT_EQ(ListedNames().size(), 3);
    EXPECT_EQ(page->Button(C::kIdHideZero)->text(), QStringLiteral("隐藏零欠款(&S)"));
    // The 9 passed in is neither 0 nor 1, so it could not pass for a stored answer if it came
    // back.
    EXPECT_EQ(CSysBLL().GetSysSettingForint(main->m_db, QStringLiteral("HideCustZeroMoney"), 9), 0);
    page->Button(C::kIdHideZero)->click();
    EXPECT_EQ(ListedNames().size(), 2);
    EXPECT_EQ(CSysBLL().GetSysSettingForint(main->m_db, QStringLiteral("HideCustZeroMoney"), 9), 1);
}

// Each row is rounded first and the total adds the rounded values: 0.13 + 2.67 + 1.00 + 0.01 =
// 3.81, and with the seeded 250 that makes 253.81. Adding the stored values and rounding once
// would give 253.82, so the two ways can be told apart.
TEST_F(CustomerPageTest, OddDebtsShowAsPrintedWithTheDecimalsAndTheTotalAddsWhatTheRowsShow)
{
    // Halves stored just below their decimal text, one stored exactly, which
    // rounds away from zero; the rows' own values add up to 253.82.
    const struct {
        const char* name;
        double owed;
        const char* shown;
    } owing[] = {{"赵一", 0.125, "0.13"}, {"钱二", 2.675, "2.67"}, {"孙三", 1.005, "1.00"}, {"李四", 0.015, "0.01"}};
    for (const auto& o : owing) {
        const int id = AddCustomer(QString::fromUtf8(o.name), 0);
        ASSERT_GT(id, 0);
        // The debt goes straight into the row as a double parameter, not through the text that
        // AddCustomer makes of an opening amount. The rounding under test therefore starts from
        // the binary value itself.
        main->m_db.execDML(QStringLiteral("UPDATE Companies SET CurAmount=? WHERE CompanyID=?;"), {o.owed, id});
    }
    // With the filter off, 李记茶行 is listed too, although it owes nothing.
    ASSERT_GE(CSysBLL().UpdateSysSetting(main->m_db, QStringLiteral("HideCustZeroMoney"), QStringLiteral("0")), 0);
    main->m_nMoneyDecimals = 2;
    Open();
    // Three seeded customers and the four added here.
    ASSERT_EQ(page->ListedCount(), 7);
    for (const auto& o : owing) {
        const int row = RowOf(QString::fromUtf8(o.name));
        ASSERT_GT(row, 0) << o.name;
        EXPECT_EQ(SSGetText(Grid(), C::kColAmount, row), QString::fromLatin1(o.shown)) << o.name;
    }
    EXPECT_EQ(page->TotalLabel()->text(), QStringLiteral("总应收款：253.81"));

    // A shorter list leaves nothing of the longer one in the rows after it.
    page->SearchEdit()->setText(QStringLiteral("赵一"));
    // Setting the text alone is not relied on to filter; the search is run explicitly.
    page->OnButtonSearch();
    ASSERT_EQ(ListedNames(), QStringList{QStringLiteral("赵一")});
    EXPECT_EQ(SSGetText(Grid(), C::kColAmount, 1), QStringLiteral("0.13"));
    EXPECT_EQ(page->TotalLabel()->text(), QStringLiteral("总应收款：0.13"));
    // Row 1 holds the one match. Every later row must be blank in all these columns, including the
    // ones that held the seven-row list before.
    for (int r = 2; r <= SSGetMaxRows(Grid()); ++r)
        for (int c = C::kColCode; c <= C::kColCount; ++c)
            EXPECT_EQ(SSGetText(Grid(), c, r), QString()) << "row " << r << " column " << c;
}

// The label is hidden when nothing matches, rather than left showing a zero or the total of the
// previous search.
TEST_F(CustomerPageTest, AnEmptyListHidesTheTotal)
{
    Open();
    page->SearchEdit()->setText(QStringLiteral("没有这个人"));
    page->OnButtonSearch();
    EXPECT_TRUE(ListedNames().isEmpty());
    EXPECT_TRUE(page->TotalLabel()->isHidden());
}

// The same keyword goes through three outputs, and all must agree on the count. An empty text, the
// cue text and the word for all customers each give the full three; only 老王 is a real keyword and
// gives one.
TEST_F(CustomerPageTest, TheCueTextAndTheAllWordFilterNothingInTheGridTheExportAndThePrint)
{
    Open();
    main->printResult = 1;
    int n = 0;
    for (const QString& keyword : {QString(), QStringLiteral("客户名称或联系人或联系电话"), QStringLiteral("全部客户"),
                                   QStringLiteral("老王")}) {
        SCOPED_TRACE(keyword.toStdString());
        const int expected = keyword == QStringLiteral("老王") ? 1 : 3;
        page->SearchEdit()->setText(keyword);
        page->OnButtonSearch();
        EXPECT_EQ(ListedNames().size(), expected);

        // A new file name for each keyword, out0.xlsx to out3.xlsx, so a workbook left by an
        // earlier round cannot be read by mistake.
        exportUi.path = folder.path() + QStringLiteral("out%1.xlsx").arg(n++);
        page->ExportList();
        WorkbookSheet sheet;
        QString error;
        ASSERT_TRUE(ReadWorkbook(exportUi.path, &sheet, &error)) << error.toStdString();
        int rows = 0;
        // Sheet row 1 holds the headings, so data starts at row 2. The count stops at the first
        // empty name: with names in rows 2 to 4 it ends at 3.
        while (!GetExcelCellText(sheet, rows + 2, 1, 0, true).isEmpty())
            ++rows;
        EXPECT_EQ(rows, expected);

        // Cleared so that the size below counts this print alone.
        main->calls.clear();
        page->PrintList(PrintTemplateRequest::kModePrint);
        ASSERT_EQ(main->calls.size(), 1);
        // One print entry per listed customer.
        EXPECT_EQ(main->lastPrint.entries, expected);
    }
}

// The grid has at least as many rows as fit on the page. Three customers leave it at the visible
// count; a list longer than that gets one empty row after its last customer. Either way the last
// grid row, not the last customer, is active and highlighted.
TEST_F(CustomerPageTest, ShortListsFillTheVisibleRowsLongOnesEndWithOneEmptyRowAndTheLastRowIsActive)
{
    Open();
    page->OnButtonSearch();
    const int visible = page->VisibleRows();
    EXPECT_GE(visible, 13);
    EXPECT_EQ(SSGetMaxRows(Grid()), visible);
    EXPECT_TRUE(page->ScrollBarShown());
    EXPECT_EQ(ActiveRow(Grid()), visible);
    EXPECT_EQ(page->HighlightRow(), visible);

    // One more customer for each visible row makes the list too long whatever the page height is.
    // If 13 rows are visible, 13 + 3 = 16 are listed and the grid has 17 rows. Each owes 1, so the
    // zero filter cannot drop them.
    for (int i = 0; i < visible; ++i)
        AddCustomer(QStringLiteral("客户%1").arg(i, 2, 10, QLatin1Char('0')), 1);
    page->OnButtonSearch();
    EXPECT_EQ(page->ListedCount(), visible + 3);
    EXPECT_EQ(SSGetMaxRows(Grid()), visible + 4);
    EXPECT_TRUE(SSGetText(Grid(), C::kColName, visible + 4).isEmpty());
    EXPECT_FALSE(page->ScrollBarShown());
    EXPECT_EQ(ActiveRow(Grid()), visible + 4);
    EXPECT_EQ(page->HighlightRow(), visible + 4);
    COLORREF back = 0, fore = 0;
    // The mark has to be on the empty last row and nowhere near row 1, which keeps the ordinary
    // background.
    SSGetColor(Grid(), C::kColName, visible + 4, &back, &fore);
    EXPECT_EQ(back, ListRowLook::kActiveBack);
    SSGetColor(Grid(), C::kColName, 1, &back, &fore);
    EXPECT_EQ(back, ListRowLook::kBack);
}

// Each case takes one right away from the full set and looks at what disappears. A right governs
// either a toolbar button or a grid column, and -1 marks the part a case does not check.
TEST_F(CustomerPageTest, RightsShowTheToolbarButtonsTheLinkAndTheButtonColumns)
{
    struct Case {
        const char* missing;
        int button;  // a toolbar button hidden, or -1
        int column;  // a grid column of no width, or -1
    };
    const QStringList all = {QStringLiteral("1101"), QStringLiteral("1102"), QStringLiteral("1103"),
                             QStringLiteral("1104"), QStringLiteral("1105"), QStringLiteral("1106"),
                             QStringLiteral("0600"), QStringLiteral("0602")};
    const Case cases[] = {
        {"1101", C::kIdNew, -1},       {"1104", C::kIdImport, -1},   {"1105", C::kIdExport, -1},
        {"1106", C::kIdPrint, -1},     {"0600", C::kIdReportLink, -1}, {"1103", -1, C::kColDelete},
        {"1102", -1, C::kColEdit},     {"0602", -1, C::kColPay},
    };
    // The full set comes first as a baseline: a hidden button or column proves something only if
    // it was there before.
    GrantOnly(all);
    Open();
    // Kept now, since the Open in the loop replaces this page.
    const int hideZeroLeft = page->Button(C::kIdHideZero)->x();
    for (int id : {C::kIdNew, C::kIdImport, C::kIdExport, C::kIdPrint, C::kIdPreview, C::kIdReportLink,
                   C::kIdReportIcon})
        EXPECT_TRUE(page->Button(id)->isVisible()) << id;
    for (int col : {C::kColDelete, C::kColEdit, C::kColPay})
        EXPECT_GT(SSGetColWidthInPixels(Grid(), col), 0) << col;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        QStringList rights = all;
        rights.removeAll(QString::fromLatin1(c.missing));
        // Rights are set before Open, so each case is seen on a page built under them.
        GrantOnly(rights);
        Open();
        if (c.button >= 0) {
            EXPECT_FALSE(page->Button(c.button)->isVisible());
        }
        if (c.column >= 0) {
            // A column without its right stays in the grid at zero width, so the other column
            // numbers do not shift.
            EXPECT_EQ(SSGetColWidthInPixels(Grid(), c.column), 0);
        }
        // One right covers both print and preview, so a single missing code hides two buttons.
        if (c.button == C::kIdPrint) {
            EXPECT_FALSE(page->Button(C::kIdPreview)->isVisible());
            // Both print buttons give up their room: 60 + 40 + 10.
            EXPECT_EQ(page->Button(C::kIdHideZero)->x(), hideZeroLeft - 110);
        }
        // The link and its icon likewise go together.
        if (c.button == C::kIdReportLink) {
            EXPECT_FALSE(page->Button(C::kIdReportIcon)->isVisible());
        }
    }
}

// The fixed shares come to 50 + 3 x 150 + 4 x 60 = 740, which leaves 1000 - 740 = 260 for the name
// column. Its entry is -1 because it takes the rest and is checked after the loop.
TEST_F(CustomerPageTest, ColumnWidthsAreSharesOfTheGridWidthLessTheScrollBar)
{
    Open();
    page->resize(1016, 600);
    QApplication::processEvents();
    // 1000 pixels to share.
    const int expected[C::kColCount + 1] = {50, 0, -1, 150, 150, 0, 150, 60, 0, 60, 60, 60};
    // Column 0 is added in as well; without its 50 pixels the sum would miss 1000.
    int sum = 0;
    for (int c = 0; c <= C::kColCount; ++c) {
        if (expected[c] >= 0) {
            EXPECT_EQ(SSGetColWidthInPixels(Grid(), c), expected[c]) << c;
        }
        sum += SSGetColWidthInPixels(Grid(), c);
    }
    EXPECT_EQ(SSGetColWidthInPixels(Grid(), C::kColName), 1000 - 740);
    // The widths must use up the room exactly: a column that changes its share has to be balanced
    // by the name column.
    EXPECT_EQ(sum, 1000);
}

// A telephone such as 0571-8888 must stay text, while the debt must arrive as a number that a
// sheet can add up. Both are checked by cell type and not only by the text shown.
TEST_F(CustomerPageTest, TheExportKeepsATelephoneAsTextAndTheDebtAsAMoneyNumber)
{
    Open();
    exportUi.path = folder.path() + QStringLiteral("customers.xlsx");
    page->ExportList();
    ASSERT_EQ(exportUi.dialogs.size(), 1);
    EXPECT_TRUE(exportUi.dialogs[0].contains(QStringLiteral("客户与欠款"))) << exportUi.dialogs[0].toStdString();
    WorkbookSheet sheet;
    QString error;
    ASSERT_TRUE(ReadWorkbook(exportUi.path, &sheet, &error)) << error.toStdString();
    const QStringList headings =
        QStringLiteral("客户名称,联系人,联系电话,传真号码,电子邮箱,QQ号码,联系地址,邮政编码,应收款,备注").split(u',');
    // Sheet columns count from 1, the heading list from 0.
    for (int c = 0; c < headings.size(); ++c)
        EXPECT_EQ(GetExcelCellText(sheet, 1, c + 1, 0, true), headings[c]);
    // 李记茶行, 老王五金, 张家小店.
    EXPECT_EQ(sheet.cell(3, 1).text, QStringLiteral("老王五金"));
    EXPECT_EQ(sheet.cell(3, 3).type, WorkbookCell::Type::Text);
    EXPECT_EQ(sheet.cell(3, 3).text, QStringLiteral("0571-8888"));
    EXPECT_EQ(sheet.cell(3, 9).type, WorkbookCell::Type::Number);
    EXPECT_DOUBLE_EQ(sheet.cell(3, 9).number, 300);
    // The advance payment keeps its minus sign: row 4 is 张家小店 with -50.
    EXPECT_DOUBLE_EQ(sheet.cell(4, 9).number, -50);
}

// Print and preview must differ in the mode alone; type, template and caption are the same for
// both.
TEST_F(CustomerPageTest, PrintAndPreviewHandTheListToItsTemplateAndAnEmptyListOpensNothing)
{
    Open();
    for (int mode : {PrintTemplateRequest::kModePrint, PrintTemplateRequest::kModePreview}) {
        main->calls.clear();
        page->PrintList(mode);
        ASSERT_EQ(main->calls.size(), 1);
        EXPECT_EQ(main->lastPrint.type, QStringLiteral("应收欠款"));
        EXPECT_EQ(main->lastPrint.templateFile, QStringLiteral("CustListBill.ndf"));
        EXPECT_EQ(main->lastPrint.caption, QStringLiteral("客户欠款打印"));
        EXPECT_EQ(main->lastPrint.mode, mode);
        EXPECT_GT(main->lastPrint.entries, 0);
    }
    page->SearchEdit()->setText(QStringLiteral("没有这个人"));
    page->OnButtonSearch();
    main->calls.clear();
    page->PrintList(PrintTemplateRequest::kModePreview);
    // With nothing listed the request is dropped silently: no template is opened and no message
    // box appears.
    EXPECT_TRUE(main->calls.isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// An import that brings nothing in must leave the list alone, and one that succeeds must search
// again.
TEST_F(CustomerPageTest, ImportSearchesAgainOnlyWhenSomethingCameInAndTheLinkOpensTheReport)
{
    Open();
    main->calls.clear();
    page->Button(C::kIdReportLink)->click();
    page->Button(C::kIdReportIcon)->click();
    EXPECT_EQ(main->calls, QStringList({QStringLiteral("OpenFunction(4,应收欠款报告,1)"),
                                        QStringLiteral("OpenFunction(4,应收欠款报告,1)")}));
    // This customer is stored behind the page's back, so it shows only after a new search. A count
    // of 3 then means that no search ran, and 4 that one did.
    AddCustomer(QStringLiteral("新来的"), 5);
    main->calls.clear();
    main->importResult = false;
    page->Button(C::kIdImport)->click();
    EXPECT_EQ(main->calls, QStringList{QStringLiteral("RunExcelImport(1)")});
    EXPECT_EQ(ListedNames().size(), 3);
    main->importResult = true;
    page->Button(C::kIdImport)->click();
    EXPECT_EQ(ListedNames().size(), 4);
}

// Down from the row before the last goes to row 1, and Up from row 1 goes to the last row. In the
// debt column a letter or a digit moves to column 0 of row 1 instead of editing the cell.
TEST_F(CustomerPageTest, GridKeysWrapTheRowsAndAKeyOnTheDebtJumpsToTheFirstRow)
{
    Open();
    // The last grid row, filler rows included, not the last customer.
    const int last = SSGetMaxRows(Grid());
    struct Case {
        int col, row;
        Qt::Key key;
        int toCol, toRow;
    };
    const Case cases[] = {
        {C::kColName, last - 1, Qt::Key_Down, C::kColName, 1},
        {C::kColName, 1, Qt::Key_Up, C::kColName, last},
        {C::kColName, 2, Qt::Key_Down, C::kColName, 3},
        {C::kColAmount, 2, Qt::Key_A, 0, 1},
        {C::kColAmount, 3, Qt::Key_5, 0, 1},
    };
    page->activateWindow();
    QApplication::setActiveWindow(page.get());
    // Keyboard focus needs an active window, so the test waits for it before setting the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    Grid()->view().setFocus();
    QApplication::processEvents();
    // Keys are sent to the widget that really holds the focus, which need not be the view itself.
    QWidget* pane = QApplication::focusWidget();
    ASSERT_NE(pane, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2 key %3").arg(c.col).arg(c.row).arg(c.key).toStdString());
        SSSetActiveCell(Grid(), c.col, c.row);
        QTest::keyClick(pane, c.key);
        EXPECT_EQ(ActiveCol(Grid()), c.toCol);
        EXPECT_EQ(ActiveRow(Grid()), c.toRow);
        // The highlight is compared only for the arrow keys, not for the jump from the debt
        // column.
        if (c.key == Qt::Key_Down || c.key == Qt::Key_Up) {
            EXPECT_EQ(page->HighlightRow(), c.toRow);
        }
    }
    // The letter typed on this cell has left its amount unchanged.
    EXPECT_EQ(SSGetText(Grid(), C::kColAmount, 2), QStringLiteral("300.00"));
}

TEST_F(CustomerPageTest, TheDropDownTakesOneNameAndEnterSearchesWhileItIsOpen)
{
    Open();
    page->activateWindow();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    CSkinEdit* edit = page->SearchEdit();
    edit->setFocus();
    // One typed character is enough to bring up the picker.
    TypeText(edit, QStringLiteral("老"));
    QApplication::processEvents();
    ASSERT_NE(page->Picker(), nullptr);
    ASSERT_TRUE(page->Picker()->isVisible());
    // Enter goes to the edit while the picker is still open, and must search for the typed text as
    // it stands: 老 finds one customer.
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ListedNames(), QStringList{QStringLiteral("老王五金")});

    // The list takes one row: several names joined by "~" would match no
    // customer at all.
    page->Button(C::kIdDropArrow)->click();
    QApplication::processEvents();
    ASSERT_NE(page->Picker(), nullptr);
    // At least three rows are needed, or the limit on the selection below would prove nothing.
    ASSERT_GE(page->Picker()->RowCount(), 3);
    page->Picker()->List()->selectAll();
    // No selection at all passes as well; what matters is that there are never several.
    EXPECT_LE(page->Picker()->SelectedRows().size(), 1);
}
