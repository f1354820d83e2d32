/*
 * Puts the journal page on a seeded database and reads back what the page stored. SetUp builds the
 * services the page is made from, so a test calls OpenPage after it, and TearDown destroys the
 * page before those services. Query, Click and Key drive the page as a user would, while Field,
 * Text and Counter go past it to the database.
 */
#include "CashbookFixture.h"

#include "CAccFlowDlg.h"

#include <QApplication>
#include <QDateEdit>
#include <QTest>

void CashbookFixture::SetUp()
{
    SchemaFixture::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the services would be opened on a half-built schema.
    if (HasFatalFailure())
        return;
    main = std::make_unique<HeadlessMainServices>();
    main->SetClock([] { return kNow; });
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
}

void CashbookFixture::TearDown()
{
    page.reset();
    main.reset();
}

CAccFlowDlg& CashbookFixture::OpenPage()
{
    // One page at a time: the new one becomes the active window alone.
    page.reset();
    QApplication::processEvents();
    page = std::make_unique<CAccFlowDlg>(*main);
    page->resize(1000, 700);
    page->show();
    page->activateWindow();
    QApplication::setActiveWindow(page.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
    QApplication::processEvents();
    return *page;
}

void CashbookFixture::Query(const QDate& start, const QDate& end)
{
    // The start first goes back, so that neither clamp bites on the way.
    page->SetPeriodStart(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    page->SetPeriodEnd(QDateTime(end, QTime(23, 59, 59)));
    page->SetPeriodStart(QDateTime(start, QTime(0, 0)));
    Click(Child<QWidget>(QStringLiteral("ctl_1051")));
}

int CashbookFixture::Field(const QString& sql, const SqlParams& params) { return main->m_db.execScalar(sql, params); }

QString CashbookFixture::Text(const QString& sql, const SqlParams& params)
{
    return main->m_db.execScalarStr(sql, params);
}

int CashbookFixture::Counter(const QString& billType, const QString& yearMonth)
{
    CppSQLite3Query q = main->m_db.execQuery(
        QStringLiteral("SELECT MAX(LastNO) FROM BillCode WHERE BillType=? AND YearMonth=?;"), {billType, yearMonth});
    // MAX over no matching rows still yields one row, holding NULL, so the null test is what turns
    // a missing month into -1; a stored 0 stays 0.
    return q.eof() || q.fieldIsNull(0) ? -1 : q.getIntField(0);
}

QStringList CashbookFixture::RowTexts(int row) const
{
    QStringList texts;
    for (int col = CAccFlowDlg::kColDate; col <= CAccFlowDlg::kColBalance; ++col)
        texts.append(page->CellText(col, row));
    return texts;
}

void CashbookFixture::Click(QWidget* target)
{
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton);
    QApplication::processEvents();
}

void CashbookFixture::Key(QWidget* target, Qt::Key key)
{
    QTest::keyClick(target, key);
    QApplication::processEvents();
}
