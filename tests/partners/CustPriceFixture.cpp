/*
 * Builds the shop that the special-price tests run against and drives the page as an operator
 * would, by mouse clicks and typed keys. SetUp stores the teas and the dated prices; Open then
 * creates the page and fills the pointers to its list, its entry and their grids. The cell readers
 * and the typing helpers work through those pointers, so they need Open or OpenEntry first.
 * TearDown drops the page before the base fixture ends.
 */
#include "CustPriceFixture.h"

#include "CCustPriceDlg.h"
#include "CCustPriceListDlg.h"
#include "CCustProdPriceDlg.h"
#include "CProductsBLL.h"
#include "CSkinBtn.h"
#include "CSpreadGrid.h"
#include "ShopFixture.h"
#include "SpreadApi.h"
#include "TypeText.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

void CustPriceFixture::SetUp()
{
    PartnersFixture::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // code below would go on with a shop that was not set up.
    if (HasFatalFailure())
        return;
    ShopFixture shop(main->m_db);
    struct Tea {
        const char* name;
        const char* code;
        const char* retail;
        const char* wholesale;
    };
    // No figure is used twice among the retail, wholesale and special prices, so a price read in a
    // test tells which of them was offered.
    for (const Tea& t : {Tea{"绿茶", "T1", "12", "10"}, Tea{"红茶", "T2", "20", "16"}, Tea{"花茶", "T3", "30", "25"},
                         Tea{"白茶", "T4", "40", "35"}}) {
        const int id = shop.AddProduct(QString::fromUtf8(t.name), QString::fromUtf8(t.code));
        ASSERT_GT(id, 0) << shop.lastError().toStdString();
        main->m_db.execDML(QStringLiteral("UPDATE Products SET Price=?, WholesalePrice=? WHERE ProductID=?;"),
                           {QString::fromUtf8(t.retail), QString::fromUtf8(t.wholesale), id});
    }
    AddPrice(QStringLiteral("老王五金"), QStringLiteral("绿茶"), QStringLiteral("8.5"), QStringLiteral("2026-12-01 10:00:00"));
    AddPrice(QStringLiteral("老王五金"), QStringLiteral("红茶"), QStringLiteral("15"), QStringLiteral("2026-12-02 10:00:00"));
    AddPrice(QStringLiteral("李记茶行"), QStringLiteral("绿茶"), QStringLiteral("9"), QStringLiteral("2026-12-03 10:00:00"));
    AddPrice(QStringLiteral("李记茶行"), QStringLiteral("花茶"), QStringLiteral("22"), QStringLiteral("2026-12-04 10:00:00"));
    AddPrice(QStringLiteral("老王五金"), QStringLiteral("花茶"), QStringLiteral("24"), QStringLiteral("2026-12-05 10:00:00"));
}

void CustPriceFixture::TearDown()
{
    dlg.reset();
    PartnersFixture::TearDown();
}

void CustPriceFixture::AddPrice(const QString& customer, const QString& product, const QString& price,
                                const QString& date)
{
    QString error;
    int failed = -1;
    // The code is looked up by the product's name, so the product must already be in Products.
    ASSERT_EQ(CProductsBLL().InsertCustPriceByCust(
                  main->m_db,
                  {{Text(QStringLiteral("SELECT ProductCode FROM Products WHERE ProductName=?;"), {product}), product,
                    QString(), QString(), QString(), price, QString()}},
                  1, customer,
                  error, failed),
              1)
        << error.toStdString();
    // The insert is given no date, so the one the list is sorted by is written afterwards.
    main->m_db.execDML(QStringLiteral("UPDATE CompPrice SET LastUpdateDate=? WHERE CompanyName=? AND ProductName=?;"),
                       {date, customer, product});
}

int CustPriceFixture::Prices(const QString& customer, const QString& product)
{
    return Field(QStringLiteral("SELECT count(*) FROM CompPrice WHERE CompanyName=? AND ProductName=?;"),
                 {customer, product});
}

void CustPriceFixture::SetRights(const QStringList& rights)
{
    main->m_bIsAdmin = false;
    main->m_arrRights = rights;
}

void CustPriceFixture::Open()
{
    // Opening again replaces the page and with it the widgets the four pointers name, so they are
    // fetched anew below.
    dlg = std::make_unique<CCustPriceDlg>(*main);
    dlg->resize(900, 600);
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    QApplication::processEvents();
    list = dlg->PriceList();
    listGrid = list->Grid();
    entry = dlg->CustProdPrice();
    entryGrid = entry->Grid();
}

void CustPriceFixture::OpenEntry()
{
    Open();
    QTest::mouseClick(dlg->Control(CCustPriceDlg::kIdAddByCustomer), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(entry->isVisible());
}

QString CustPriceFixture::ListCell(int col, int row) const { return SSGetText(listGrid, col, row); }

QString CustPriceFixture::EntryCell(int col, int row) const { return SSGetText(entryGrid, col, row); }

void CustPriceFixture::ClickEntryCell(int col, int row)
{
    QRect rect;
    ASSERT_TRUE(SSGetCellRect(entryGrid, col, row, &rect));
    const QPoint p = rect.center();
    QWidget* target = entryGrid->childAt(p);
    ASSERT_NE(target, nullptr);
    // The click position counts from the clicked widget, not from the grid, hence the mapFrom.
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(entryGrid, p));
    QApplication::processEvents();
}

void CustPriceFixture::EnterText(int col, int row, const QString& text)
{
    // A click on another cell first: a click on the current cell starts
    // its editor only after the double-click time.
    ClickEntryCell(CCustProdPriceDlg::kColUnit, row);
    ClickEntryCell(col, row);
    ASSERT_TRUE(entryGrid->view().startEdit());
    QApplication::processEvents();
    QLineEdit* editor = entryGrid->view().lineEditor();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    TypeText(editor, text);
    QApplication::processEvents();
    // Typing may have left no editor open, so the Tab goes to the editor there is now, or else to
    // the focus.
    QWidget* target = entryGrid->view().lineEditor() ? entryGrid->view().lineEditor() : QApplication::focusWidget();
    Key(target, Qt::Key_Tab);
    QApplication::processEvents();
}

QPoint CustPriceFixture::AtEntryCell(int col, int row, int dx, int dy) const
{
    QRect cell;
    SSGetCellRect(entryGrid, col, row, &cell);
    // left + width is one pixel past QRect::right(): a cell at 100 that is 50 wide gives 150, not
    // 149.
    return entryGrid->mapToGlobal(QPoint(cell.left() + cell.width() + dx, cell.top() + dy));
}
