/*
 * Builds the shop, the services and the page that the pick-list tests run on, and feeds them
 * synthetic keys and clicks. SetUp fills the database through the connection in main, then creates
 * the widgets and waits until the page is the active window, because focus and key handling depend
 * on that. The input helpers process pending events before they return, so a test can check the
 * outcome on its next line.
 */
#include "PickListFixture.h"

#include "CPickListBase.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "C_Grid.h"
#include "ShopFixture.h"
#include "SpreadApi.h"
#include "TypeText.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

const QStringList& PickListFixture::Customers()
{
    static const QStringList names = {QStringLiteral("老王五金"), QStringLiteral("李记茶行"),
                                      QStringLiteral("张三商店")};
    return names;
}

const QStringList& PickListFixture::Suppliers()
{
    static const QStringList names = {QStringLiteral("王氏批发"), QStringLiteral("华联供货")};
    return names;
}

const QStringList& PickListFixture::Products()
{
    static const QStringList names = {QStringLiteral("绿茶"), QStringLiteral("红茶"), QStringLiteral("茶杯"),
                                      QStringLiteral("王老吉"), QStringLiteral("螺丝刀")};
    return names;
}

void PickListFixture::SetUp()
{
    SchemaFixture::SetUp();
    // A fatal assertion in the base only leaves the base's own SetUp, so it has to be asked for
    // here before anything is built on it.
    if (HasFatalFailure())
        return;
    main = std::make_unique<CachedMainServices>();
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    ShopFixture shop(main->m_db);
    for (const QString& name : Customers())
        ASSERT_GT(shop.AddCustomer(name), 0) << shop.lastError().toStdString();
    for (const QString& name : Suppliers())
        ASSERT_GT(shop.AddSupplier(name), 0) << shop.lastError().toStdString();
    // Codes follow the list order: 绿茶 gets P1 and 螺丝刀 gets P5.
    int code = 1;
    for (const QString& name : Products())
        ASSERT_GT(shop.AddProduct(name, QStringLiteral("P%1").arg(code++)), 0);

    page = std::make_unique<QWidget>();
    page->resize(700, 500);
    // The page owns these widgets as their Qt parent; the raw pointers are valid until page is
    // reset.
    edit = new CSkinEdit(page.get());
    edit->setGeometry(20, 20, 160, 22);
    other = new CSkinEdit(page.get());
    other->setGeometry(20, 80, 320, 22);
    spread = new CSpreadGrid(page.get());
    spread->setGeometry(360, 20, 320, 200);
    SSSetMaxCols(spread, 3);
    SSSetMaxRows(spread, 6);
    SpreadCellType type;
    SSSetTypeEdit(spread, &type, 0, 100);
    SSSetCellType(spread, SpreadArg::kAll, SpreadArg::kAll, &type);
    cgrid = new C_Grid(page.get());
    cgrid->setGeometry(360, 260, 320, 200);
    cgrid->SetCols(4);
    cgrid->SetRows(6);
    cgrid->SetFixedRows(1);
    page->show();
    page->activateWindow();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    // Focus comes after activation, since hasFocus() is true only in the active window.
    edit->setFocus();
    QApplication::processEvents();
}

void PickListFixture::TearDown()
{
    // Widgets go before the services, as pick lists parented to the page were handed main.get().
    page.reset();
    main.reset();
    SchemaFixture::TearDown();
}

QStringList PickListFixture::Column(const CPickListBase* list, int col)
{
    QStringList texts;
    // The model's count includes rows that are scrolled out of view.
    const int rows = list->List()->model()->rowCount();
    for (int row = 0; row < rows; ++row)
        texts.append(list->CellText(row, col));
    return texts;
}

void PickListFixture::Type(QWidget* target, const QString& text)
{
    TypeText(target, text);
    QApplication::processEvents();
}

void PickListFixture::Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(target, key, mods);
    QApplication::processEvents();
}

void PickListFixture::ClickRow(const CPickListBase* list, int row, Qt::KeyboardModifiers mods, bool twice)
{
    QTableView* view = list->List();
    // A hidden column has no rectangle, so column 1 stands in when column 0 is hidden.
    const QRect rect = view->visualRect(view->model()->index(row, view->isColumnHidden(0) ? 1 : 0));
    // The assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(rect.isValid()) << "row " << row << " is not in view";
    // A double click is a click and then the second press, as a mouse gives
    // them.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, rect.center());
    if (twice)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, mods, rect.center());
    QApplication::processEvents();
}

// The pop-up is a window of its own, so its pos() is in screen coordinates.
QPoint PickListFixture::InPage(const QWidget* popup) const { return page->mapFromGlobal(popup->pos()); }
