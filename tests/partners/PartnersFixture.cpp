/*
 * Stands up a seeded shop with a logged-in user, and drives the receipt and payment dialogs over
 * it. SetUp runs in a fixed order: the schema, the services with their clock and databases, the
 * partners, then the active page. The query helpers read through the database that main owns, so
 * they need a finished SetUp. The input helpers drain the event queue after each key or click, so
 * a test can check the outcome on its next line.
 */
#include "PartnersFixture.h"

#include "CRecPayDlg.h"
#include "ShopFixture.h"
#include "TypeText.h"

#include <QApplication>
#include <QTest>

void PartnersFixture::SetUp()
{
    SchemaFixture::SetUp();
    // A fatal assertion in the base returns only from the base's own function, so it has to be
    // looked for here.
    if (HasFatalFailure())
        return;
    main = std::make_unique<HeadlessMainServices>();
    main->SetClock([] { return kNow; });
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.AddCustomer(QStringLiteral("老王五金"), 300), 0) << shop.lastError().toStdString();
    ASSERT_GT(shop.AddCustomer(QStringLiteral("李记茶行")), 0) << shop.lastError().toStdString();
    ASSERT_GT(shop.AddSupplier(QStringLiteral("王氏批发"), 200), 0) << shop.lastError().toStdString();

    page = std::make_unique<QWidget>();
    page->resize(600, 400);
    page->show();
    page->activateWindow();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
}

void PartnersFixture::TearDown()
{
    // Dialogs get the page as parent and main as services, so the page goes while main still
    // exists.
    page.reset();
    main.reset();
}

std::unique_ptr<CRecPayDlg> PartnersFixture::OpenNew(bool receipt, const QString& company)
{
    auto dlg = std::make_unique<CRecPayDlg>(page.get(), main.get());
    dlg->PrepareNew(receipt, company);
    Show(*dlg);
    return dlg;
}

void PartnersFixture::Show(CRecPayDlg& dlg)
{
    dlg.show();
    dlg.activateWindow();
    QApplication::setActiveWindow(&dlg);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QApplication::processEvents();
}

int PartnersFixture::Field(const QString& sql, const SqlParams& params) { return main->m_db.execScalar(sql, params); }

QString PartnersFixture::Text(const QString& sql, const SqlParams& params)
{
    return main->m_db.execScalarStr(sql, params);
}

// An unknown company reads as 0, the same as one that owes nothing; of several with one name the
// lowest CompanyID counts.
double PartnersFixture::CurAmount(const QString& company)
{
    CppSQLite3Query q = main->m_db.execQuery(
        QStringLiteral("SELECT CurAmount FROM Companies WHERE CompanyName=? ORDER BY CompanyID;"), {company});
    return q.eof() ? 0 : q.getFloatField(0);
}

int PartnersFixture::AccountRows() { return Field(QStringLiteral("SELECT count(*) FROM Account;")); }

int PartnersFixture::Counter(const QString& billType, const QString& yearMonth)
{
    CppSQLite3Query q = main->m_db.execQuery(
        QStringLiteral("SELECT LastNO FROM BillCode WHERE BillType=? AND YearMonth=?;"), {billType, yearMonth});
    return q.eof() ? -1 : q.getIntField(0);
}

// Needs both tests: a rejected dialog is hidden, and an accepted one has its result set.
bool PartnersFixture::StillOpen(const CRecPayDlg& dlg)
{
    return dlg.isVisible() && dlg.result() != QDialog::Accepted;
}

void PartnersFixture::Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(target, key, mods);
    QApplication::processEvents();
}

void PartnersFixture::Type(QWidget* target, const QString& text)
{
    TypeText(target, text);
    QApplication::processEvents();
}

void PartnersFixture::Click(QWidget* target, Qt::KeyboardModifiers mods)
{
    QTest::mouseClick(target, Qt::LeftButton, mods, target->rect().center());
    QApplication::processEvents();
}
