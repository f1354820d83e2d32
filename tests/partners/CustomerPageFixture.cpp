/*
 * Builds a shop with known debts under a fixed clock, opens the customers page on it and reads the
 * page back through its grid. SetUp makes the services, logs in and stores the partners; a test
 * then sets rights or settings and calls Open. The row, cell and tip helpers go through the page,
 * so they need Open to have run, while Field and Amount ask the database directly.
 */
#include "CustomerPageFixture.h"

#include "CCustomerDlg.h"
#include "GridClick.h"
#include "ShopFixture.h"

#include <CBalloonTip.h>
#include <CCustomerBLL.h>
#include <CSpreadGrid.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QTest>

void CustomerPageFixture::SetUp()
{
    SchemaFixture::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so this one has to stop by
    // itself.
    if (HasFatalFailure())
        return;
    main = std::make_unique<HeadlessMainServices>();
    main->SetClock([] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30)); });
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    ASSERT_GT(AddCustomer(QStringLiteral("老王五金"), 300, QStringLiteral("0571-8888")), 0);
    ASSERT_GT(AddCustomer(QStringLiteral("李记茶行"), 0), 0);
    ASSERT_GT(AddCustomer(QStringLiteral("张家小店"), -50), 0);
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.AddSupplier(QStringLiteral("王氏批发"), 200), 0) << shop.lastError().toStdString();
}

void CustomerPageFixture::TearDown()
{
    // The page was built on *main and must go before it.
    page.reset();
    main.reset();
}

void CustomerPageFixture::GrantOnly(const QStringList& rights)
{
    main->m_bIsAdmin = false;
    main->m_arrRights = rights;
}

void CustomerPageFixture::Open(const PartnerPageSide* side)
{
    // The new page is built before the old one is destroyed, so for a moment both exist on the
    // same services.
    page = std::make_unique<CCustomerDlg>(*main, side);
    page->SetExportUi(&exportUi);
    page->resize(900, 560);
    page->show();
    QApplication::processEvents();
}

QStringList CustomerPageFixture::ListedNames() const
{
    QStringList names;
    // Rows count from 1. Filler rows have no id, so the id decides what is listed, not the name.
    for (int r = 1; r <= SSGetMaxRows(Grid()); ++r)
        if (!SSGetText(Grid(), CCustomerDlg::kColId, r).isEmpty())
            names.append(SSGetText(Grid(), CCustomerDlg::kColName, r));
    return names;
}

CSpreadGrid* CustomerPageFixture::Grid() const { return page->Grid(); }

int CustomerPageFixture::ActiveRow(const CSpreadGrid* grid)
{
    int col = 0, row = 0;
    SSGetActiveCell(grid, &col, &row);
    return row;
}

int CustomerPageFixture::ActiveCol(const CSpreadGrid* grid)
{
    int col = 0, row = 0;
    SSGetActiveCell(grid, &col, &row);
    return col;
}

int CustomerPageFixture::AddCustomer(const QString& name, double opening, const QString& tel)
{
    QString err;
    main->m_db.execDML(QStringLiteral(" begin transaction ; "));
    // The opening debt travels as text with six significant digits: 300 gives "300", but 1234567
    // would give "1.23457e+06".
    const int id = CCustomerBLL().InsertCompany(main->m_db, name, name, QString(), QString(), tel, QString(),
                                                QString(), QString(), QString(), QString(), QString::number(opening),
                                                QString(), 0, CCustomerBLL::kCustomer, err);
    // A failed insert is rolled back, so no half-stored customer stays behind for the test.
    main->m_db.execDML(id > 0 ? QStringLiteral(" commit transaction ; ") : QStringLiteral(" rollback transaction ; "));
    EXPECT_GT(id, 0) << err.toStdString();
    return id;
}

int CustomerPageFixture::RowOf(const QString& name) const
{
    for (int r = 1; r <= SSGetMaxRows(Grid()); ++r)
        if (SSGetText(Grid(), CCustomerDlg::kColName, r) == name)
            return r;
    return 0;
}

void CustomerPageFixture::ClickCell(int col, int row, bool twice)
{
    // The assertion ends only this helper; the calling test runs on.
    ASSERT_TRUE(ClickGridCell(Grid(), col, row, twice)) << col << "," << row;
}

QString CustomerPageFixture::TipText() const { return page->Tip()->IsShown() ? page->Tip()->Text() : QString(); }

int CustomerPageFixture::Field(const QString& sql, const SqlParams& params)
{
    return main->m_db.execScalar(sql, params);
}

double CustomerPageFixture::Amount(const QString& sql, const SqlParams& params)
{
    CppSQLite3Query q = main->m_db.execQuery(sql, params);
    // No row reads as 0, the same as a stored 0.
    return q.eof() ? 0 : q.getFloatField(0);
}
