/*
 * Checks the special-price page from its list (order, filter, delete, export, import, rights) to
 * the entry where prices are typed for one customer. Each test starts from the five stored prices,
 * opens the page or the entry, acts by clicks, keys, grid signals or direct calls, and then reads
 * grid cells, tips, message boxes or the CompPrice table. Grid rows count from 1, with the
 * headings in row 0. Rights, decimals and the product-code setting are set on main before the page
 * is opened.
 */
#include "CustPriceFixture.h"

#include "CBalloonTip.h"
#include "CCompanyPickerDlg.h"
#include "CCustPriceDlg.h"
#include "CCustPriceListDlg.h"
#include "CCustProdPriceDlg.h"
#include "CProdCustPriceDlg.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "ExcelCellText.h"
#include "RecordingExportUi.h"
#include "SpreadApi.h"
#include "WorkbookReader.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

namespace {

using L = CCustPriceListDlg;
using E = CCustProdPriceDlg;

class CustPriceTest : public CustPriceFixture {
protected:
    [[nodiscard]] QStringList ListedPairs() const
    {
        // Stops at PriceCount, so the blank rows that fill up the grid are left out; the order is
        // that of the grid, which lets one comparison check both content and sorting.
        QStringList pairs;
        for (int row = 1; row <= list->PriceCount(); ++row)
            pairs.append(ListCell(L::kColCustomer, row) + u'/' + ListCell(L::kColProduct, row));
        return pairs;
    }
    void Query(const QString& customer, const QString& product)
    {
        // Both fields are set on each call, so nothing of an earlier query stays in the filter.
        dlg->CustomerEdit()->SetText(customer);
        dlg->ProductEdit()->SetText(product);
        QTest::mouseClick(dlg->Control(CCustPriceDlg::kIdQuery), Qt::LeftButton);
        QApplication::processEvents();
    }
    void Save()
    {
        QTest::mouseClick(entry->SaveButton(), Qt::LeftButton);
        QApplication::processEvents();
    }
    [[nodiscard]] double StoredPrice(const QString& customer, const QString& product)
    {
        return Text(QStringLiteral("SELECT Price FROM CompPrice WHERE CompanyName=? AND ProductName=?;"),
                    {customer, product})
            .toDouble();
    }
};

TEST_F(CustPriceTest, TheListComesNewestFirstWithThePriceDecimals)
{
    // With three decimals 24 must read 24.000 and 8.5 must read 8.500, so the setting pads the
    // figures and does not just cut them.
    main->m_nPriceDecimals = 3;
    Open();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(ListedPairs(), (QStringList{QStringLiteral("老王五金/花茶"), QStringLiteral("李记茶行/花茶"),
                                          QStringLiteral("李记茶行/绿茶"), QStringLiteral("老王五金/红茶"),
                                          QStringLiteral("老王五金/绿茶")}));
    EXPECT_EQ(ListCell(L::kColPrice, 1), QStringLiteral("24.000"));
    EXPECT_EQ(ListCell(L::kColPrice, 5), QStringLiteral("8.500"));
    // Row 6 is the first after the five prices: it is there, since the grid keeps at least
    // kMinRows rows, but it is blank.
    EXPECT_TRUE(ListCell(L::kColCustomer, 6).isEmpty());
    EXPECT_EQ(SSGetText(listGrid, L::kColDelete, 0), QStringLiteral("操作"));
    EXPECT_EQ(SSGetText(listGrid, L::kColEdit, 0), QStringLiteral("操作"));
    // Few prices: the drawn bar stands at the grid's right edge.
    EXPECT_TRUE(list->ScrollBarShown());
    EXPECT_GE(SSGetMaxRows(listGrid), L::kMinRows);
}

TEST_F(CustPriceTest, MorePricesThanFitHideTheDrawnBarAndGrowTheGrid)
{
    // Twenty different product names give twenty new pairs, 25 with the five of the fixture. Their
    // November date puts them after the December ones in the list.
    for (int i = 0; i < 20; ++i)
        main->m_db.execDML(QStringLiteral("INSERT INTO CompPrice(CompanyName, ProductName, Price, LastUpdateDate) "
                                          "VALUES('老王五金', ?, 1, '2026-11-01 10:00:00');"),
                           {QStringLiteral("散茶%1").arg(i)});
    Open();
    ASSERT_EQ(list->PriceCount(), 25);
    // The case only means something if the 25 rows do not fit at the page's 600 pixels of height.
    EXPECT_LT(list->VisibleRows(), 25);
    // Exactly as many rows as prices: once they no longer fit, no blank rows are added.
    EXPECT_EQ(SSGetMaxRows(listGrid), 25);
    EXPECT_FALSE(list->ScrollBarShown());
}

TEST_F(CustPriceTest, RightsDecideTheActionColumnsAndTheDoubleClick)
{
    struct Case {
        QStringList rights;
        bool deleteShown;
        bool editShown;
    };
    // 1202 goes with the edit column and 1203 with the delete column. The case without rights must
    // stay last, because the check after the loop reads the grid it leaves open.
    const Case cases[] = {
        {{QStringLiteral("1202"), QStringLiteral("1203")}, true, true},
        {{QStringLiteral("1202")}, false, true},
        {{QStringLiteral("1203")}, true, false},
        {{}, false, false},
    };
    int widest = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights.join(u',').toStdString());
        SetRights(c.rights);
        Open();
        EXPECT_EQ(SSGetColWidthInPixels(listGrid, L::kColDelete) > 0, c.deleteShown);
        EXPECT_EQ(SSGetColWidthInPixels(listGrid, L::kColEdit) > 0, c.editShown);
        // Collects the widest customer column over all the cases; the last one, with both action
        // columns hidden, has to reach that maximum.
        widest = std::max(widest, SSGetColWidthInPixels(listGrid, L::kColCustomer));
        SSSetActiveCell(listGrid, L::kColCustomer, 2);
        // The signal is emitted directly, so what is tested is the page's answer to it: the entry
        // replaces the list only with the edit right, otherwise the list stays.
        emit listGrid->DblClick(L::kColCustomer, 2);
        QApplication::processEvents();
        EXPECT_EQ(entry->isVisible(), c.editShown);
        EXPECT_EQ(list->isVisible(), !c.editShown);
    }
    // With neither action the customer column takes their room.
    EXPECT_EQ(SSGetColWidthInPixels(listGrid, L::kColCustomer), widest);
}

TEST_F(CustPriceTest, BothPromptsAndTheirTextsFilterNothing)
{
    Open();
    struct Case {
        QString customer;
        QString product;
        int listed;
    };
    // An empty field and its "全部…" text both mean no filter. A part of a name is enough: 李记 finds
    // the two prices of 李记茶行. 花茶 is priced for two customers, and T2 finds 红茶 by its code, which
    // only 老王五金 has.
    const Case cases[] = {
        {QString(), QString(), 5},
        {QStringLiteral("全部客户"), QStringLiteral("全部货品"), 5},
        {QStringLiteral("李记"), QStringLiteral("全部货品"), 2},
        {QStringLiteral("全部客户"), QStringLiteral("花茶"), 2},
        {QStringLiteral("老王五金"), QStringLiteral("T2"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.customer + u'|' + c.product).toStdString());
        Query(c.customer, c.product);
        EXPECT_EQ(list->PriceCount(), c.listed);
        // Each query puts the active row back to the first.
        EXPECT_EQ(list->ActiveRow(), 1);
    }
}

TEST_F(CustPriceTest, ExportWritesExactlyWhatTheQueryListsWithThePriceDecimals)
{
    main->m_nPriceDecimals = 3;
    Open();
    // Leaves the three prices of 老王五金, so an export that ignored the filter would write five rows
    // and fail the row count below.
    Query(QStringLiteral("老王五金"), QString());
    ASSERT_EQ(list->PriceCount(), 3);
    RecordingExportUi ui;
    ui.path = folder.path() + QStringLiteral("prices.xlsx");
    // Has to be set before the click, since the export started by it asks this object and not the
    // operator.
    dlg->SetExportUi(&ui);
    QTest::mouseClick(dlg->Control(CCustPriceDlg::kIdExport), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(ui.dialogs.size(), 1);
    EXPECT_TRUE(ui.dialogs[0].contains(QStringLiteral("大客户批发价资料"))) << ui.dialogs[0].toStdString();
    WorkbookSheet sheet;
    QString error;
    ASSERT_TRUE(ReadWorkbook(ui.path, &sheet, &error)) << error.toStdString();
    const QStringList headings = QStringLiteral("客户名称,品名规格,单位,大客户批发价").split(u',');
    for (int c = 0; c < headings.size(); ++c)
        EXPECT_EQ(GetExcelCellText(sheet, 1, c + 1, 0, true), headings[c]);
    // One heading row comes before the prices, which is why list row 1 is compared with sheet row
    // 2 below.
    EXPECT_EQ(sheet.lastRow(), 1 + list->PriceCount());
    for (int row = 1; row <= list->PriceCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(sheet.cell(row + 1, 1).text, ListCell(L::kColCustomer, row));
        EXPECT_EQ(sheet.cell(row + 1, 2).text, ListCell(L::kColProduct, row));
        // The price has to be a number cell, not text that looks like one, so that a workbook can
        // calculate with it.
        EXPECT_EQ(sheet.cell(row + 1, 4).type, WorkbookCell::Type::Number);
        // Half a unit of the third decimal is allowed, as the list shows the price rounded to
        // three places.
        EXPECT_NEAR(sheet.cell(row + 1, 4).number, ListCell(L::kColPrice, row).toDouble(), 0.0005);
    }
}

TEST_F(CustPriceTest, DeletingRowFiveRefillsAndMakesRowFourActive)
{
    Open();
    // Row 5 is the oldest price, 老王五金's 绿茶 at 8.5.
    SSSetActiveCell(listGrid, 0, 5);
    list->DeleteActivePrice();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("您确认删除当前选中的客户价格资料吗？"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("客户价格"));
    EXPECT_EQ(Prices(QStringLiteral("老王五金"), QStringLiteral("绿茶")), 0);
    EXPECT_EQ(list->PriceCount(), 4);
    // Four prices are left, so the old row number 5 no longer holds one and the selection moves up
    // to the new last row.
    EXPECT_EQ(list->ActiveRow(), 4);
    EXPECT_EQ(list->HighlightRow(), 4);
    COLORREF back = 0;
    COLORREF fore = 0;
    // The highlight is also checked as drawn: the cell's own background must have changed, not
    // just the row number the list remembers.
    SSGetColor(listGrid, L::kColCustomer, 4, &back, &fore);
    EXPECT_EQ(back, SkinColor::Rgb(225, 235, 255));
}

TEST_F(CustPriceTest, DeletingTheLastListedPriceLeavesAnEmptyGridWithRowOneActive)
{
    Open();
    // Customer and product together match one price only, so its deletion empties the filtered
    // list while four others stay stored.
    Query(QStringLiteral("李记茶行"), QStringLiteral("绿茶"));
    ASSERT_EQ(list->PriceCount(), 1);
    // Through the row's 删除 button.
    emit listGrid->ButtonUp(L::kColDelete, 1);
    QApplication::processEvents();
    EXPECT_EQ(Prices(QStringLiteral("李记茶行"), QStringLiteral("绿茶")), 0);
    EXPECT_EQ(list->PriceCount(), 0);
    EXPECT_TRUE(ListCell(L::kColCustomer, 1).isEmpty());
    // Even with nothing listed the active row is 1, not 0.
    EXPECT_EQ(list->ActiveRow(), 1);
}

TEST_F(CustPriceTest, DeletingWithoutAPriceSelectedSaysSoAndDeletesNothing)
{
    Open();
    // Row 7 lies below the five prices, so it is a blank row and names nothing that could be
    // deleted.
    SSSetActiveCell(listGrid, 0, 7);
    list->DeleteActivePrice();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("请选择一条货品!"));
    // The whole table is counted, so a deletion of any other price would show as well.
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM CompPrice;")), 5);
}

TEST_F(CustPriceTest, ATypedKeyInThePriceColumnJumpsToTheFirstRow)
{
    Open();
    // Row 3 holds 李记茶行's 绿茶 at 9.00.
    SSSetActiveCell(listGrid, L::kColPrice, 3);
    listGrid->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    QApplication::processEvents();
    int col = -1;
    int row = -1;
    SSGetActiveCell(listGrid, &col, &row);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 1);
    // The typed 5 was not written into the price: the list is not edited in place.
    EXPECT_EQ(ListCell(L::kColPrice, 3), QStringLiteral("9.00"));
}

TEST_F(CustPriceTest, TheEntryViewsTurnTheBarOffAndCancelBringsBackARefreshedList)
{
    struct Case {
        int button;
        int kept;
    };
    // The button that opened a view is the one control of the bar that stays enabled while the
    // view is shown.
    const Case cases[] = {
        {CCustPriceDlg::kIdAddByProduct, CCustPriceDlg::kIdAddByProduct},
        {CCustPriceDlg::kIdAddByCustomer, CCustPriceDlg::kIdAddByCustomer},
    };
    const int bar[] = {CCustPriceDlg::kIdCustomerEdit, CCustPriceDlg::kIdCustomerDrop, CCustPriceDlg::kIdProductEdit,
                       CCustPriceDlg::kIdProductDrop,  CCustPriceDlg::kIdQuery,        CCustPriceDlg::kIdAddByCustomer,
                       CCustPriceDlg::kIdAddByProduct, CCustPriceDlg::kIdImport,       CCustPriceDlg::kIdExport};
    Open();
    // Makes each round's stored price the newest: the first is dated the 10th, the second the
    // 11th, both after the fixture's last on the 5th. Without a later date 白茶 would not come first
    // in the list.
    int added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QTest::mouseClick(dlg->Control(c.button), Qt::LeftButton);
        QApplication::processEvents();
        // The two views are of different classes, so both are cast to QWidget for the conditional
        // to have one type.
        QWidget* view = c.button == CCustPriceDlg::kIdAddByProduct ? static_cast<QWidget*>(dlg->ProdCustPrice())
                                                                   : static_cast<QWidget*>(entry);
        EXPECT_TRUE(view->isVisible());
        EXPECT_FALSE(list->isVisible());
        for (int id : bar)
            EXPECT_EQ(dlg->Control(id)->isEnabled(), id == c.kept) << id;

        // Changed meanwhile: the list shows it after the cancel.
        AddPrice(QStringLiteral("李记茶行"), QStringLiteral("白茶"), QString::number(30 + added),
                 QStringLiteral("2026-12-1%1 10:00:00").arg(added));
        ++added;
        auto* cancel = c.button == CCustPriceDlg::kIdAddByProduct ? dlg->ProdCustPrice()->CancelButton()
                                                                  : entry->CancelButton();
        QTest::mouseClick(cancel, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(list->isVisible());
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(ListCell(L::kColProduct, 1), QStringLiteral("白茶"));
        // Six in both rounds: the second AddPrice stores the same customer and product again,
        // which updates the row and adds none.
        EXPECT_EQ(list->PriceCount(), 6);
        for (int id : bar)
            EXPECT_TRUE(dlg->Control(id)->isEnabled()) << id;
    }
}

TEST_F(CustPriceTest, EditOpensTheCustomerEntryWithTheRowAndItsButtonThenDoesNothing)
{
    Open();
    // The signal of the edit column's button stands for a click on it in row 2.
    emit listGrid->ButtonUp(L::kColEdit, 2);  // 李记茶行 / 花茶
    QApplication::processEvents();
    ASSERT_TRUE(entry->isVisible());
    EXPECT_EQ(entry->CustomerEdit()->text(), QStringLiteral("李记茶行"));
    EXPECT_EQ(EntryCell(E::kColCode, 1), QStringLiteral("T3"));
    EXPECT_EQ(EntryCell(E::kColName, 1), QStringLiteral("花茶"));
    EXPECT_EQ(EntryCell(E::kColRetail, 1), QStringLiteral("30.00"));
    EXPECT_EQ(EntryCell(E::kColWholesale, 1), QStringLiteral("25.00"));
    // 22 is the price of 李记茶行; 老王五金 has the same tea at 24, so a lookup by product alone could
    // show the wrong one.
    EXPECT_EQ(EntryCell(E::kColPrice, 1), QStringLiteral("22.00"));
    // 按客户新增 while the entry is shown keeps what it holds.
    dlg->OnAddByCustomer();
    EXPECT_EQ(EntryCell(E::kColName, 1), QStringLiteral("花茶"));
    EXPECT_EQ(entry->CustomerEdit()->text(), QStringLiteral("李记茶行"));
}

TEST_F(CustPriceTest, TheRightsLayOutTheSecondRow)
{
    struct Case {
        QStringList rights;
        bool adding;
        int importX;  // -1: 导入 and 导出 hidden
    };
    // 1201 shows the two buttons for adding, 1204 shows import and export. The adding buttons take
    // 10 to 100 and 110 to 200, so import follows at 210; without them it moves to the left margin
    // at 10.
    const Case cases[] = {
        {{QStringLiteral("1201"), QStringLiteral("1204")}, true, 210},
        {{QStringLiteral("1204")}, false, 10},
        {{QStringLiteral("1201")}, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights.join(u',').toStdString());
        SetRights(c.rights);
        Open();
        QWidget* byCustomer = dlg->Control(CCustPriceDlg::kIdAddByCustomer);
        QWidget* byProduct = dlg->Control(CCustPriceDlg::kIdAddByProduct);
        QWidget* import = dlg->Control(CCustPriceDlg::kIdImport);
        QWidget* exportButton = dlg->Control(CCustPriceDlg::kIdExport);
        EXPECT_EQ(byCustomer->isVisible(), c.adding);
        EXPECT_EQ(byProduct->isVisible(), c.adding);
        if (c.adding) {
            EXPECT_EQ(byCustomer->geometry(), QRect(10, 39, 90, 25));
            EXPECT_EQ(byProduct->geometry(), QRect(110, 39, 90, 25));
        }
        EXPECT_EQ(import->isVisible(), c.importX >= 0);
        EXPECT_EQ(exportButton->isVisible(), c.importX >= 0);
        if (c.importX >= 0) {
            EXPECT_EQ(import->geometry(), QRect(c.importX, 39, 60, 25));
            // Export stands 70 to the right of import, its 60 of width and a gap of 10: at 280
            // with the adding buttons, at 80 without.
            EXPECT_EQ(exportButton->geometry(), QRect(c.importX + 70, 39, 60, 25));
        }
        // The list keeps its place and size whatever the rights hide: full width, from kContentTop
        // down to the bottom of the page.
        EXPECT_EQ(list->geometry(), QRect(0, CCustPriceDlg::kContentTop, 900, 600 - CCustPriceDlg::kContentTop));
    }
}

TEST_F(CustPriceTest, ImportRunsKindThreeAndRefreshesOnOk)
{
    Open();
    main->importResult = true;
    // Stored past the list, which still shows five prices; this is the row that the import would
    // have brought in.
    AddPrice(QStringLiteral("李记茶行"), QStringLiteral("白茶"), QStringLiteral("33"), QStringLiteral("2026-12-20 10:00:00"));
    QTest::mouseClick(dlg->Control(CCustPriceDlg::kIdImport), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(main->calls.contains(QStringLiteral("RunExcelImport(3)")));
    // Six are listed only if the page read the prices again after the import reported success.
    EXPECT_EQ(list->PriceCount(), 6);
}

// ---- the per-customer entry ------------------------------------------------------

TEST_F(CustPriceTest, AProductOffersTheCustomersPriceOrElseTheWholesalePrice)
{
    OpenEntry();
    struct Case {
        QString customer;
        QString product;
        QString offered;
    };
    // Both customers get 红茶: 老王五金 has a special price of 15 for it, 李记茶行 has none and is offered
    // the wholesale price of 16.
    const Case cases[] = {
        {QStringLiteral("老王五金"), QStringLiteral("红茶"), QStringLiteral("15.00")},
        {QStringLiteral("李记茶行"), QStringLiteral("红茶"), QStringLiteral("16.00")},
        // The prompt names no customer: the wholesale price.
        {QString(), QStringLiteral("白茶"), QStringLiteral("35.00")},
    };
    // Every case fills a row of its own, so the change of customer between them cannot hide behind
    // a row already filled.
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product.toStdString());
        entry->CustomerEdit()->SetText(c.customer);
        EnterText(E::kColName, row, c.product);
        EXPECT_EQ(EntryCell(E::kColPrice, row), c.offered);
        // A product ID in the row shows that the name was found among the products, not just left
        // as typed.
        EXPECT_FALSE(EntryCell(E::kColProductID, row).isEmpty());
        ++row;
    }
    EXPECT_EQ(EntryCell(E::kColCode, 1), QStringLiteral("T2"));
    EXPECT_EQ(EntryCell(E::kColRetail, 1), QStringLiteral("20.00"));
    EXPECT_EQ(EntryCell(E::kColWholesale, 1), QStringLiteral("16.00"));
}

TEST_F(CustPriceTest, SavingThePairTwiceUpdatesItsOneRow)
{
    OpenEntry();
    // 李记茶行 has no price for 红茶 in the fixture, so the first save adds a row and the second one has
    // to find it.
    entry->CustomerEdit()->SetText(QStringLiteral("李记茶行"));
    EnterText(E::kColName, 1, QStringLiteral("红茶"));
    Save();
    // No refusal: the balloon tells the save.
    EXPECT_EQ(entry->Tip().Text(), QStringLiteral("已保存李记茶行的1个大客户批发价"));
    EXPECT_EQ(Prices(QStringLiteral("李记茶行"), QStringLiteral("红茶")), 1);
    // The offered wholesale price was left as it was, so 16 is what gets stored.
    EXPECT_DOUBLE_EQ(StoredPrice(QStringLiteral("李记茶行"), QStringLiteral("红茶")), 16);
    // Stored with its product's code, so that the list finds it by code.
    EXPECT_EQ(Text(QStringLiteral("SELECT ProductCode FROM CompPrice WHERE CompanyName='李记茶行' AND "
                                  "ProductName='红茶';")),
              QStringLiteral("T2"));
    // A good save empties the grid and keeps the customer.
    EXPECT_TRUE(EntryCell(E::kColName, 1).isEmpty());
    EXPECT_EQ(entry->CustomerEdit()->text(), QStringLiteral("李记茶行"));

    EnterText(E::kColName, 1, QStringLiteral("红茶"));
    EXPECT_EQ(EntryCell(E::kColPrice, 1), QStringLiteral("16.00"));
    EnterText(E::kColPrice, 1, QStringLiteral("14.5"));
    Save();
    // Still one row for the pair, now at 14.5: the second save replaced the price and did not add
    // another.
    EXPECT_EQ(Prices(QStringLiteral("李记茶行"), QStringLiteral("红茶")), 1);
    EXPECT_DOUBLE_EQ(StoredPrice(QStringLiteral("李记茶行"), QStringLiteral("红茶")), 14.5);
}

TEST_F(CustPriceTest, AnUnknownProductIsShownAtItsOwnRowAndNothingIsStored)
{
    OpenEntry();
    entry->CustomerEdit()->SetText(QStringLiteral("李记茶行"));
    // A good row stands before the bad one, to see that it is not stored on its own when a later
    // row is refused.
    EnterText(E::kColName, 2, QStringLiteral("白茶"));
    EnterText(E::kColName, 5, QStringLiteral("无此茶"));  // blank rows 1, 3 and 4 before it
    Save();
    ASSERT_TRUE(entry->Tip().IsShown());
    EXPECT_EQ(entry->Tip().Text(), QStringLiteral("[无此茶]货品不存在！"));
    // The tip stands at grid row 5. Counting only the filled rows would have put it at row 2.
    EXPECT_EQ(entry->Tip().TipPoint(), AtEntryCell(E::kColCode, 5, 10, 10));
    EXPECT_EQ(Prices(QStringLiteral("李记茶行"), QStringLiteral("白茶")), 0);
    // What was typed stays in its row after the refusal, so the operator can correct it.
    EXPECT_EQ(EntryCell(E::kColName, 5), QStringLiteral("无此茶"));
}

TEST_F(CustPriceTest, RefusalsOfTheCustomerAndOfAnEmptyGrid)
{
    OpenEntry();
    struct Case {
        QString customer;
        bool withRow;
        QString tip;
    };
    // The prompt text counts as no customer, just like an empty field. The last case has a good
    // customer, so the check gets as far as the rows and finds none.
    const Case cases[] = {
        {QString(), true, QStringLiteral("请输入客户名称！")},
        {E::PromptText(), true, QStringLiteral("请输入客户名称！")},
        {QStringLiteral("路人甲"), true, QStringLiteral("[路人甲]客户不存在！")},
        {QStringLiteral("李记茶行"), false, QStringLiteral("请输入货品资料")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip.toStdString());
        // Clears what the case before left, since a refused save keeps its rows and the last case
        // needs an empty grid.
        SSClearDataRange(entryGrid, 1, 1, E::kDataCols, SpreadArg::kAll);
        if (c.withRow)
            SSSetText(entryGrid, E::kColName, 3, QStringLiteral("红茶"));
        entry->CustomerEdit()->SetText(c.customer);
        Save();
        ASSERT_TRUE(entry->Tip().IsShown());
        EXPECT_EQ(entry->Tip().Text(), c.tip);
        if (c.withRow) {
            // Refusals of the customer point at the customer field, those of the grid at the name
            // cell of row 1, which also becomes the active cell.
            EXPECT_EQ(entry->Tip().TipPoint(), entry->CustomerEdit()->mapToGlobal(QPoint(10, 5)));
        } else {
            EXPECT_EQ(entry->Tip().TipPoint(), AtEntryCell(E::kColName, 1, -10, 10));
            int col = 0;
            int row = 0;
            SSGetActiveCell(entryGrid, &col, &row);
            EXPECT_EQ(col, E::kColName);
            EXPECT_EQ(row, 1);
        }
    }
    // Counted after all four cases: none of the refused saves stored anything.
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM CompPrice;")), 5);
}

TEST_F(CustPriceTest, AnUnknownCodeGivesItsTipAndResetsTheRow)
{
    main->m_bIsProdCode = 1;
    OpenEntry();
    entry->CustomerEdit()->SetText(QStringLiteral("李记茶行"));
    // A known code fills the row first, so that the unknown one has something to reset.
    EnterText(E::kColCode, 1, QStringLiteral("T3"));
    EXPECT_EQ(EntryCell(E::kColName, 1), QStringLiteral("花茶"));
    EXPECT_EQ(EntryCell(E::kColPrice, 1), QStringLiteral("22.00"));
    EnterText(E::kColCode, 1, QStringLiteral("X9"));
    ASSERT_TRUE(entry->Tip().IsShown());
    EXPECT_EQ(entry->Tip().Text(),
              QStringLiteral("该货品代码没有对应的货品，请修改货品代码或在品名规格字段直接录入货品"));
    QRect cell;
    SSGetCellRect(entryGrid, E::kColCode, 1, &cell);
    // QRect::right() and bottom() lie one pixel inside the cell's edges, hence the + 1. The tip
    // points 25 left of the right edge and 10 above the bottom.
    EXPECT_EQ(entry->Tip().TipPoint(), entryGrid->mapToGlobal(QPoint(cell.right() + 1 - 25, cell.bottom() + 1 - 10)));
    // Texts and the product ID are emptied, while the three price columns below go back to the
    // number 0.
    for (int col : {E::kColName, E::kColUnit, E::kColProductID})
        EXPECT_TRUE(EntryCell(col, 1).isEmpty()) << col;
    for (int col : {E::kColRetail, E::kColWholesale, E::kColPrice}) {
        // Starts at -1, so a cell that gives no number cannot pass for 0.
        double value = -1;
        SSGetFloat(entryGrid, col, 1, &value);
        EXPECT_EQ(value, 0) << col;
    }
}

TEST_F(CustPriceTest, ThreeChosenProductsFillThreeRowsEndingOnTheThirdSpecialPrice)
{
    OpenEntry();
    entry->CustomerEdit()->SetText(QStringLiteral("老王五金"));
    SSSetActiveCell(entryGrid, E::kColName, 1);
    // Each chosen product is a record ended by "~" with its fields parted by commas. The three
    // records fill rows 1 to 3, starting at the active row.
    entry->OnProductsChosen(QStringLiteral("绿茶,绿茶,,0~红茶,红茶,,0~白茶,白茶,,0~"));
    EXPECT_EQ(EntryCell(E::kColName, 1), QStringLiteral("绿茶"));
    EXPECT_EQ(EntryCell(E::kColName, 2), QStringLiteral("红茶"));
    EXPECT_EQ(EntryCell(E::kColName, 3), QStringLiteral("白茶"));
    EXPECT_EQ(EntryCell(E::kColPrice, 1), QStringLiteral("8.50"));
    EXPECT_EQ(EntryCell(E::kColPrice, 2), QStringLiteral("15.00"));
    // 老王五金 has special prices for the first two teas but none for 白茶, which gets its wholesale
    // price of 35.
    EXPECT_EQ(EntryCell(E::kColPrice, 3), QStringLiteral("35.00"));
    int col = 0;
    int row = 0;
    SSGetActiveCell(entryGrid, &col, &row);
    EXPECT_EQ(col, E::kColPrice);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(entry->HighlightedRow(), 3);
    EXPECT_EQ(EntryCell(E::kColPick, 3), QStringLiteral("…"));
}

TEST_F(CustPriceTest, ChoicesBeyondTheLastRowGrowTheGridAndAResizeKeepsThem)
{
    OpenEntry();
    const int fit = SSGetMaxRows(entryGrid);
    // Starts on the last row: the first choice fills row fit, the second needs a new row fit + 1,
    // and one more row is added after it, so the grid ends at fit + 2.
    SSSetActiveCell(entryGrid, E::kColName, fit);
    entry->OnProductsChosen(QStringLiteral("绿茶,绿茶,,0~红茶,红茶,,0~"));
    EXPECT_EQ(SSGetMaxRows(entryGrid), fit + 2);
    // Goes smaller, larger and smaller again. The number of rows follows the height, but must not
    // drop below the last filled row, or its product would be lost.
    for (int height : {300, 900, 500}) {
        SCOPED_TRACE(height);
        dlg->resize(900, height);
        QApplication::processEvents();
        EXPECT_GE(SSGetMaxRows(entryGrid), fit + 1);
        EXPECT_EQ(EntryCell(E::kColName, fit + 1), QStringLiteral("红茶"));
    }
}

TEST_F(CustPriceTest, EnterMovesThroughTheRowAndAddsALineAtTheEnd)
{
    OpenEntry();
    entry->CustomerEdit()->SetText(QStringLiteral("李记茶行"));
    const int last = SSGetMaxRows(entryGrid);
    // Set directly, not typed, so the product is not looked up until Enter leaves the cell.
    SSSetText(entryGrid, E::kColName, last, QStringLiteral("绿茶"));
    SSSetActiveCell(entryGrid, E::kColName, last);
    entryGrid->setFocus();
    Key(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    int col = 0;
    int row = 0;
    SSGetActiveCell(entryGrid, &col, &row);
    EXPECT_EQ(col, E::kColPrice);
    EXPECT_EQ(row, last);
    // Enter fetched the customer's own price for 绿茶, 9, and not the wholesale price of 10.
    EXPECT_EQ(EntryCell(E::kColPrice, last), QStringLiteral("9.00"));
    // Filling the last row adds a blank one, which the second Enter then moves into.
    EXPECT_EQ(SSGetMaxRows(entryGrid), last + 1);
    Key(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    SSGetActiveCell(entryGrid, &col, &row);
    // The new line starts at the name, as this test does not turn on the entry by product code.
    EXPECT_EQ(col, E::kColName);
    EXPECT_EQ(row, last + 1);
    // Down past the last row wraps to row 1.
    Key(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    SSGetActiveCell(entryGrid, &col, &row);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(entry->HighlightedRow(), 1);
}

}  // namespace

namespace {

// Both customer fields take one name: a Ctrl click replaces the choice,
// so no "a~b" text (which matches nobody) reaches a filter or a save.
TEST_F(CustPriceTest, ThePagesCustomerListTakesOneCustomerAndStartsWithAll)
{
    Open();
    QTest::mouseClick(dlg->Control(CCustPriceDlg::kIdCustomerDrop), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(dlg->CustomerList(), nullptr);
    EXPECT_TRUE(dlg->CustomerList()->isVisible());
    EXPECT_EQ(dlg->CustomerList()->List()->selectionMode(), QAbstractItemView::SingleSelection);
    // Row 0 is the first entry here: this list counts from 0, unlike the spread grids.
    EXPECT_EQ(dlg->CustomerList()->CellText(0, 1), QStringLiteral("全部客户"));
}

TEST_F(CustPriceTest, TheEntrysCustomerListTakesOneCustomer)
{
    OpenEntry();
    // The list is looked at only after the drop button was clicked, since that click is what
    // brings it up.
    QTest::mouseClick(entry->DropButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(entry->CustomerList(), nullptr);
    EXPECT_TRUE(entry->CustomerList()->isVisible());
    EXPECT_EQ(entry->CustomerList()->List()->selectionMode(), QAbstractItemView::SingleSelection);
}

}  // namespace
