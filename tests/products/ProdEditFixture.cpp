/*
 * Builds on the seeded shop of the base fixture, puts the clothing product panel into a host
 * window of its own, and gives tests the means to fill the panel and read back what was stored.
 * The base has to be set up first, since main, page and the database are used right after it. Each
 * EditFinished of the panel is appended to finished in the order it came, so a test can check both
 * the values and how many there were.
 */
#include "ProdEditFixture.h"

#include "CProductsBLL.h"

#include <QApplication>
#include <QTest>

void ProdEditFixture::SetUp()
{
    ProductsFixture::SetUp();
    // A fatal assertion in a called function ends only that function, so the failure has to be
    // asked for here before main is used.
    if (HasFatalFailure())
        return;
    main->m_bIsProdCode = 1;
    AddStyleType(QStringLiteral("风衣"), {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")});
    if (HasFatalFailure())
        return;
    page->hide();
    host = std::make_unique<QWidget>();
    host->resize(820, 500);
    // The host owns the panel as its Qt parent, which is why panel is a plain pointer.
    panel = new CProdEditDlg(*main, host.get());
    panel->setGeometry(0, 0, 820, 500);
    QObject::connect(panel, &CProdEditDlg::EditFinished, host.get(), [this](int refresh) { finished << refresh; });
    host->show();
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    // Under a bare X server nothing may activate it; the focus checks need
    // it only offscreen, where it always comes.
    (void)QTest::qWaitForWindowActive(host.get());
}

void ProdEditFixture::TearDown()
{
    // Deletes the panel with its host while the main it was built on is still there; panel dangles
    // from here on.
    host.reset();
    ProductsFixture::TearDown();
}

void ProdEditFixture::OpenNew(const QString& name, const QString& code, const QString& style)
{
    panel->ShowProductInfo(0, name, code, QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                           QString(), style, QString(), QString());
    panel->show();
    QApplication::processEvents();
}

void ProdEditFixture::OpenStored(int productId)
{
    CppSQLite3Query q = CProductsBLL().GetProductsByID(main->m_db, productId);
    ASSERT_FALSE(q.eof());
    auto f = [&q](const char* field) { return q.getStringField(QString::fromLatin1(field)); };
    panel->ShowProductInfo(productId, f("ProductName"), f("ProductCode"), f("TypeName"), f("UnitName"), f("Price"),
                           f("InPrice"), f("WholesalePrice"), f("InitStock"), f("CurStock"), f("Remark"),
                           f("StyleType"), QString(), QString());
    panel->show();
    QApplication::processEvents();
}

int ProdEditFixture::AddCoded(const QString& name, const QString& code, bool disabled)
{
    const int id = AddProduct(name, QStringLiteral("其他类别"), 0, code);
    if (disabled)
        main->m_db.execDML(QStringLiteral("UPDATE Products SET IsDisable=1 WHERE ProductID=?"), {id});
    return id;
}

int ProdEditFixture::Count(const QString& name)
{
    // Counts by exact name whatever IsDisable and IsLocal say, so disabled and library rows are
    // included.
    return Field(QStringLiteral("SELECT COUNT(*) FROM Products WHERE ProductName=?"), {name});
}

QWidget* ProdEditFixture::Focus() const { return QApplication::focusWidget(); }
