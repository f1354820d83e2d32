/*
 * Builds the shop that the price search tests run on and moves the page through synthetic mouse
 * events and direct calls. The services come first and the page last, because the page is
 * constructed on a reference to them, and teardown goes the other way. Products are inserted
 * through CProductsBLL and their IDs looked up by name, so names should be distinct within a test.
 * Row arguments are page indexes counted from 0.
 */
#include "PriceSearchFixture.h"

#include <CProductsBLL.h>
#include <EventWait.h>
#include <IniFile.h>

#include <QApplication>
#include <QTest>

void PriceSearchFixture::SetUp()
{
    SchemaFixture::SetUp();
    // A failed ASSERT in the base only leaves the base's SetUp, so without this check the code
    // below would run on a half-made shop.
    if (HasFatalFailure())
        return;
    main = std::make_unique<HeadlessMainServices>();
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    main->m_bIsProdCode = 1;
    IniFile::writeString(HintIni(), QStringLiteral("SHOWTOOLTIP"), QStringLiteral("首页双击修改"), QStringLiteral("0"));
    MakePage();
}

void PriceSearchFixture::TearDown()
{
    // Deferred deletions left by the page are delivered while the services still exist; after
    // main.reset() they could reach freed objects.
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main.reset();
}

int PriceSearchFixture::AddProduct(const QString& name, const QString& code, const QString& stock,
                                   const QString& inPrice, const QString& price, const QString& wholesale,
                                   const QString& unit)
{
    bool exists = false;
    (void)CProductsBLL().AddProducts(main->m_db, name, code, QString(), unit, stock, inPrice, price, wholesale, false,
                                     QString(), exists);
    EXPECT_FALSE(exists) << name.toStdString();
    return Field(QStringLiteral("SELECT ProductID FROM Products WHERE ProductName=? AND IsLocal=1;"), {name});
}

int PriceSearchFixture::AddLibraryProduct(const QString& name, const QString& code)
{
    CProductsBLL().AddSysNetProducts(main->m_db, name, code, QStringLiteral("饮料"), QStringLiteral("瓶"),
                                     QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("6"), false);
    return Field(QStringLiteral("SELECT ProductID FROM Products WHERE ProductName=? AND IsLocal=0;"), {name});
}

void PriceSearchFixture::MakePage(int width, int height)
{
    // Destroys the old page before the new one is constructed, so two pages never share the
    // services.
    page.reset();
    page = std::make_unique<CPriceSearchDlg>(*main);
    page->resize(width, height);
    page->show();
    page->activateWindow();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
}

void PriceSearchFixture::Search(const QString& keyword)
{
    page->SearchPrice(keyword);
    // The rows take the pointer once the hint timer ran.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !page->HintTimer().isActive(); }, kEventWaitMs));
}

int PriceSearchFixture::RowOf(int productId) const
{
    const QString id = QString::number(productId);
    for (int i = 0; i < page->Rows().size(); ++i)
        if (page->Rows().at(i).split(QLatin1Char('~')).value(6) == id)
            return i;
    // Field 6 of a "~" separated record is the product ID; value() gives an empty string for a
    // shorter record, which matches no ID.
    return -1;
}

void PriceSearchFixture::Hover(int row)
{
    QTest::mouseMove(page.get(), page->RowRect(row).center());
    QApplication::processEvents();
}

CLibProdEditDlg* PriceSearchFixture::OpenEditor(int row)
{
    // Lands left of the row's centre, away from the button that hovering places at the right edge.
    const QPoint at = page->RowRect(row).center() - QPoint(100, 0);
    QTest::mouseClick(page.get(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(page.get(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    return page->Editor();
}

int PriceSearchFixture::Field(const QString& sql, const SqlParams& params) { return main->m_db.execScalar(sql, params); }

QString PriceSearchFixture::Text(const QString& sql, const SqlParams& params)
{
    return main->m_db.execScalarStr(sql, params);
}

QString PriceSearchFixture::HintIni() const { return main->m_strAppFolder + QStringLiteral("QVMain.ini"); }
