/*
 * Gives each test a logged-in service object, then lets it add contacts through the business
 * layer, check them by SQL and drive the dialog with mouse events. The helpers share the one main
 * object made in SetUp, and a book from OpenBook keeps a plain pointer to it, so the book must be
 * gone before TearDown resets main. Modal dialogs block their caller, so OnNextModal has to be
 * armed before the step that opens one.
 */
#include "ContactsFixture.h"

#include "CCustomerBLL.h"
#include "C_Grid.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

void ContactsFixture::SetUp()
{
    SchemaFixture::SetUp();
    // A fatal failure in the base ends only the base's own SetUp, so it is checked again here
    // before the databases are opened.
    if (HasFatalFailure())
        return;
    main = std::make_unique<HeadlessMainServices>();
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
}

void ContactsFixture::TearDown()
{
    main.reset();
}

int ContactsFixture::AddContact(const QString& group, const QString& name, const QString& mobile)
{
    EXPECT_EQ(CCustomerBLL().AddContacts(main->m_db, group, name, mobile), 0) << name.toStdString();
    return Scalar(QStringLiteral("SELECT MAX(CompanyID) FROM Companies WHERE CompanyName=? AND ContactGroup=?;"),
                  {name, group});
}

int ContactsFixture::Scalar(const QString& sql, const SqlParams& params)
{
    return main->m_db.execScalar(sql, params);
}

QString ContactsFixture::Text(const QString& sql, const SqlParams& params)
{
    CppSQLite3Query q = main->m_db.execQuery(sql, params);
    return q.eof() ? QString() : q.getStringField(0);
}

std::unique_ptr<CAddressBookDlg> ContactsFixture::OpenBook()
{
    auto book = std::make_unique<CAddressBookDlg>(nullptr, main.get());
    book->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(book.get()));
    QApplication::processEvents();
    return book;
}

int ContactsFixture::RowOf(C_Grid* grid, const QString& name)
{
    for (int row = 1; row < grid->GetRows(); ++row)
        if (grid->Cell(row, CAddressBookDlg::kColName).Text() == name)
            return row;
    return -1;
}

QStringList ContactsFixture::Names(C_Grid* grid)
{
    QStringList names;
    for (int row = 1; row < grid->GetRows(); ++row) {
        const QString name = grid->Cell(row, CAddressBookDlg::kColName).Text();
        // Unnamed rows are left out, so an index in this list need not be the grid row less one.
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

bool ContactsFixture::ClickCell(C_Grid* grid, int row, int col)
{
    GridView& view = grid->view();
    const QRect cell = view.cellRect(row, col);
    if (cell.isEmpty())
        return false;
    QWidget* target = view.childAt(cell.center());
    if (!target)
        return false;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(&view, cell.center()));
    QApplication::processEvents();
    return true;
}

namespace {

void PollModal(const std::function<void(QWidget*)>& act, int tries)
{
    // The first look comes at 0 ms and the next ones 10 ms apart while tries is below 500, so
    // after about 5 seconds act is dropped without a failure. The timer also fires inside the
    // event loop that a modal dialog runs.
    QTimer::singleShot(tries == 0 ? 0 : 10, [act, tries] {
        if (QWidget* modal = QApplication::activeModalWidget())
            act(modal);
        else if (tries < 500)
            PollModal(act, tries + 1);
    });
}

}  // namespace

void ContactsFixture::OnNextModal(std::function<void(QWidget*)> act)
{
    PollModal(act, 0);
}
