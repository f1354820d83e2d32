/*
 * Fills a small shop into the test database, puts a bill entry page on it and drives that page the
 * way a user at the keyboard does. SetUp opens the databases, logs in and seeds the shop; a test
 * then opens a page. The helpers that type, leave a cell or read one back go through that page, so
 * it has to exist before they are called. Chinese text is sent as an input method commit, since
 * key clicks cannot produce it.
 */
#include "BillFixture.h"

#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "GridHelpers.h"
#include "ShopFixture.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

void MakeBillShop(CppSQLite3DB& db, int& cola, int& sprite, int& fanta)
{
    ShopFixture shop(db);
    cola = shop.AddProduct(QStringLiteral("可乐"), QStringLiteral("C1"), 5, 2.0);
    sprite = shop.AddProduct(QStringLiteral("雪碧"), QStringLiteral("S1"), 0, 3.0);
    fanta = shop.AddProduct(QStringLiteral("芬达"), QStringLiteral("F1"), 0, 4.0);
    // Price and OutPrice both take the retail price. CurStock is written directly, which is how 芬达
    // comes to stand at -2 without a bill that sold it.
    const auto prices = [&](int id, double retail, double wholesale, double stock) {
        db.execDML(QStringLiteral("UPDATE Products SET Price=?, OutPrice=?, WholesalePrice=?, CurStock=?, "
                                  "UnitName='瓶' WHERE ProductID=?;"),
                   {QString::number(retail), QString::number(retail), QString::number(wholesale),
                    QString::number(stock), QString::number(id)});
    };
    prices(cola, 3, 2.5, 5);
    prices(sprite, 4, 3.5, 0);
    prices(fanta, 5, 4.5, -2);
    shop.AddCustomer(QStringLiteral("老王"));
    shop.AddCustomer(QStringLiteral("老李"));
    shop.AddSupplier(QStringLiteral("供货商甲"));
    // 2.8 differs from the retail 3, the wholesale 2.5 and the purchase 2, so a test can tell from
    // the price alone that the customer's own one was taken.
    db.execDML(QStringLiteral("INSERT INTO CompPrice(ProductID, ProductName, ProductCode, CompanyName, UnitName, Price) "
                              "VALUES (?, '可乐', 'C1', '老王', '瓶', 2.8);"),
               {QString::number(cola)});
}

void BillFixture::SetUp()
{
    SchemaFixture::SetUp();
    // An ASSERT in the base only returns from the base's SetUp, so its failure has to be asked for
    // here.
    if (HasFatalFailure())
        return;
    main = std::make_unique<HeadlessMainServices>();
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    main->m_bIsProdCode = 1;
    MakeBillShop(main->m_db, cola, sprite, fanta);
    ASSERT_GT(cola, 0);
}

void BillFixture::TearDown()
{
    // The page was built on *main and must go before it.
    page.reset();
    main.reset();
}

CBillDlg* BillFixture::OpenPage(const QString& mode)
{
    page = std::make_unique<CBillDlg>(*main, mode);
    page->resize(900, 600);
    page->show();
    page->activateWindow();
    // Without an active window there is no focus widget, and TypeInCell finds the cell's editor
    // through the focus.
    QApplication::setActiveWindow(page.get());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QApplication::processEvents();
    return page.get();
}

void BillFixture::TypeInCell(int col, int row, const QString& text)
{
    TypeInCell(page->Grid(), col, row, text);
}

void BillFixture::TypeInCell(CSpreadGrid* grid, int col, int row, const QString& text)
{
    // The order matters: the cell is made active and the grid focused before editing starts, so
    // that the focus ends up in that cell's editor.
    SSSetActiveCell(grid, col, row);
    grid->view().setFocus();
    SSSetEditMode(grid, true);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // With all selected, the commit replaces the old text instead of adding to it.
    editor->selectAll();
    TypeText(editor, text);
}

void BillFixture::TypeText(QWidget* target, const QString& text)
{
    // Chinese text arrives as an input method's commit; a key release then
    // tells the page as the end of typing does.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
    QTest::keyClick(target, Qt::Key_End);
    QApplication::processEvents();
}

void BillFixture::Leave(int col, int row, int toCol, int toRow)
{
    SSSetEditMode(page->Grid(), false);
    page->OnGridLeaveCell(col, row, toCol, toRow);
    SSSetActiveCell(page->Grid(), toCol, toRow);
}

void BillFixture::Key(QWidget* target, Qt::Key key)
{
    QTest::keyClick(target, key);
    QApplication::processEvents();
}

QString BillFixture::Cell(int col, int row) const
{
    return GetGridCellText(page->Grid(), col, row);
}

QString BillFixture::Total(int col) const
{
    return GetGridCellText(page->Totals(), col, 1);
}

QString BillFixture::Edit(int id) const
{
    auto* e = page->findChild<QLineEdit*>(QStringLiteral("ctl_%1").arg(id));
    // A missing control reads differently from an empty edit.
    return e ? e->text() : QStringLiteral("<none>");
}

int BillFixture::Counter(const QString& prefix)
{
    // The sum over no rows is NULL; ifnull makes an unused prefix count as 0.
    return main->m_db.execScalar(QStringLiteral("SELECT ifnull(sum(LastNO),0) FROM BillCode WHERE PreCode=?;"),
                                 {prefix});
}

void BillFixture::SetPartner(const QString& name)
{
    Ctl<CSkinEdit>(CBillDlg::kIdPartner)->SetText(name);
}
