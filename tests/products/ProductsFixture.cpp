/*
 * Builds a small shop in a test database and drives widgets against it. SetUp opens the services,
 * logs in, adds categories and shows a focused page; TearDown takes the page and services down.
 * The helpers share the database in main: the adding ones write through the business classes,
 * while Field, Text and Dump read with plain SQL. Key, Type and PopupMenuItems send input or
 * inspect a menu, and run the event loop so that its effects have arrived on return.
 */
#include "ProductsFixture.h"

#include "CBaseBLL.h"
#include "CClothingBLL.h"
#include "CProductsBLL.h"
#include "CSkinEdit.h"
#include "CSkinMenu.h"
#include "EventWait.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <memory>

void ProductsFixture::SetUp()
{
    SchemaFixture::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so it has to be checked here
    // before the services are opened.
    if (HasFatalFailure())
        return;
    main = std::make_unique<HeadlessMainServices>();
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    ASSERT_GT(AddCategory(QStringLiteral("饮料"), QStringLiteral("全部类别")), 0);
    // The parent is looked up by name, so 饮料 must already be in the tree.
    ASSERT_GT(AddCategory(QStringLiteral("果汁"), QStringLiteral("饮料")), 0);
    ASSERT_GT(AddCategory(QStringLiteral("食品"), QStringLiteral("全部类别")), 0);

    page = std::make_unique<QWidget>();
    page->resize(500, 400);
    // The page is the parent and deletes both edits, so these plain pointers are valid only until
    // page is reset.
    edit = new CSkinEdit(page.get());
    edit->setGeometry(20, 20, 120, 22);
    other = new CSkinEdit(page.get());
    other->setGeometry(20, 80, 200, 22);
    page->show();
    page->activateWindow();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    edit->setFocus();
    QApplication::processEvents();
}

void ProductsFixture::TearDown()
{
    // The widgets go before the services; both resets also cope with a SetUp that stopped early.
    page.reset();
    main.reset();
}

int ProductsFixture::AddCategory(const QString& name, const QString& parent)
{
    CBaseBLL base;
    QString error;
    const int parentId = base.GetADBaseDataID(main->m_db, parent, CBaseBLL::kProductTree, error);
    // An EXPECT, because the fatal ASSERT macros need a void function and this one returns the new
    // ID.
    EXPECT_EQ(base.InsertADBaseData(main->m_db, name, CBaseBLL::kProductTree, parentId, error), 0)
        << error.toStdString();
    return CategoryID(name);
}

int ProductsFixture::AddProduct(const QString& name, const QString& category, double stock, const QString& code,
                                const QString& inPrice, const QString& remark)
{
    bool duplicate = false;
    CppSQLite3Query q = CProductsBLL().AddProducts(main->m_db, name, code, category, QStringLiteral("个"),
                                                   QStringLiteral("0"), inPrice, QStringLiteral("3"),
                                                   QStringLiteral("2"), true, remark, duplicate);
    q.finalize();
    EXPECT_FALSE(duplicate) << name.toStdString();
    const int id = Field(QStringLiteral("SELECT ProductID FROM Products WHERE ProductName=? AND IsLocal=1;"), {name});
    // Written straight to the column, so the stock does not pass through AddProducts.
    main->m_db.execDML(QStringLiteral("UPDATE Products SET CurStock=? WHERE ProductID=?;"), {stock, id});
    return id;
}

int ProductsFixture::CategoryID(const QString& name)
{
    QString error;
    return CBaseBLL().GetADBaseDataID(main->m_db, name, CBaseBLL::kProductTree, error);
}

int ProductsFixture::Field(const QString& sql, const SqlParams& params)
{
    return main->m_db.execScalar(sql, params);
}

QString ProductsFixture::Text(const QString& sql, const SqlParams& params)
{
    return main->m_db.execScalarStr(sql, params);
}

void ProductsFixture::Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(target, key, mods);
    QApplication::processEvents();
}

void ProductsFixture::Type(QWidget* target, const QString& text)
{
    QTest::keyClicks(target, text);
    QApplication::processEvents();
}

void ProductsFixture::AddStyleType(const QString& name, const QStringList& sizes)
{
    CClothingBLL clothing;
    QString error;
    // The two calls signal success differently: 0 for the style type, 1 for each size.
    ASSERT_EQ(clothing.AddStyleType(main->m_db, name, 0, error), 0) << error.toStdString();
    for (const QString& size : sizes)
        ASSERT_EQ(clothing.AddStyleTypeSizeRel(main->m_db, 0, name, QString(), size, QString(), error), 1)
            << error.toStdString();
}

void ProductsFixture::Operator(const QStringList& rights)
{
    main->m_bIsAdmin = false;
    main->m_arrRights = rights;
}

QString ProductsFixture::Dump(std::initializer_list<const char*> tables)
{
    QString text;
    for (const char* table : tables) {
        // A table name cannot be a bound parameter, so it is put into the text; rowid order makes
        // two dumps comparable. A row with fields a and b becomes "a|b|" and a newline.
        CppSQLite3Query q =
            main->m_db.execQuery(QStringLiteral("SELECT * FROM %1 ORDER BY rowid;").arg(QLatin1String(table)));
        for (; !q.eof(); q.nextRow()) {
            for (int f = 0; f < q.numFields(); ++f)
                text += q.getStringField(f) + QLatin1Char('|');
            text += QLatin1Char('\n');
        }
    }
    return text;
}

QStringList ProductsFixture::PopupMenuItems(const std::function<void()>& open)
{
    // Shared with the shot, which runs in the menu's own loop or after open().
    auto items = std::make_shared<QStringList>();
    auto looked = std::make_shared<bool>(false);
    // Armed before open, since a menu that runs its own loop would keep open from returning until
    // something closes it.
    QTimer::singleShot(50, [items, looked] {
        *looked = true;
        auto* menu = qobject_cast<CSkinMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            *items << QStringLiteral("%1 %2").arg(CSkinMenu::CommandOf(a)).arg(a->text());
        menu->close();
    });
    open();
    EXPECT_TRUE(QTest::qWaitFor([&looked] { return *looked; }, kEventWaitMs));
    return *items;
}
