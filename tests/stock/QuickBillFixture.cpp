/*
 * Builds a small shop of two products with a visible bill grid on top, and works the grid by cell
 * edits and key presses. Open sets grid, the plain pointer that the cell helpers go through, so it
 * has to run before them. The second fixture shows the whole bill dialog instead and points the
 * same grid at the dialog's lines, so the inherited helpers work there unchanged. Both tear down
 * in the reverse order, the window before the services it was built on.
 */
#include "QuickBillFixture.h"

#include "GridTyping.h"
#include "ShopFixture.h"

#include <CBalloonTip.h>
#include <CSpreadGrid.h>
#include <GridHelpers.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

QuickBillTestHost::QuickBillTestHost(CQVMainServices& main, bool isPurchase) : purchase(isPurchase)
{
    // The tip is made first because the grid takes it in its constructor.
    tip = new CBalloonTip(this);
    lines = new CQuickBillGrid(main, *this, this, tip);
}

void QuickBillTestHost::Arrange()
{
    const int W = width();
    const int n = lines->Lines();
    // The grid starts 2 pixels down and is exactly its header and n lines high; the totals grid
    // begins where it ends and has the same width, so the columns line up.
    const int bottom = 2 + CQuickBillGrid::kLineHeight * n + CQuickBillGrid::kHeaderHeight;
    lines->Grid()->setGeometry(0, 2, W, bottom - 2);
    lines->Totals()->setGeometry(0, bottom, W, CQuickBillGrid::kLineHeight);
    lines->SetColumnWidths(W);
    lines->Grid()->show();
    lines->Totals()->show();
}

void QuickBillFixture::SetUp()
{
    SchemaFixture::SetUp();
    // Without this, a failed base set-up would go on to open databases that may not be there.
    if (HasFatalFailure())
        return;
    main = std::make_unique<HeadlessMainServices>();
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    main->m_bIsProdCode = 1;
    ShopFixture shop(main->m_db);
    cola = shop.AddProduct(QStringLiteral("可乐"), QStringLiteral("C1"), 5, 2.0);
    fanta = shop.AddProduct(QStringLiteral("芬达"), QStringLiteral("F1"), 0, 4.0);
    ASSERT_GT(cola, 0);
    ASSERT_GT(fanta, 0);
    // Writes the same sale price into Price and OutPrice and sets the stock directly, without a
    // bill.
    const auto prices = [&](int id, double sale, double stock, const QString& unit) {
        main->m_db.execDML(QStringLiteral("UPDATE Products SET Price=?, OutPrice=?, CurStock=?, UnitName=? "
                                          "WHERE ProductID=?;"),
                           {QString::number(sale), QString::number(sale), QString::number(stock), unit,
                            QString::number(id)});
    };
    prices(cola, 3, 5, QStringLiteral("瓶"));
    // The stock of -2 gives the tests a product that is already oversold.
    prices(fanta, 5, -2, QStringLiteral("罐"));
}

void QuickBillFixture::TearDown()
{
    // The host goes first because it was built on *main. From here on grid must not be used until
    // a new Open.
    host.reset();
    main.reset();
}

CQuickBillGrid& QuickBillFixture::Open(bool purchase)
{
    host = std::make_unique<QuickBillTestHost>(*main, purchase);
    host->resize(900, 400);
    host->show();
    host->activateWindow();
    // Press sends its keys to the focus widget, and there is one only in an active window.
    QApplication::setActiveWindow(host.get());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    host->Arrange();
    grid = host->lines;
    SSSetActiveCell(grid->Grid(), CQuickBillGrid::kColCode, 1);
    grid->Grid()->view().setFocus();
    QApplication::processEvents();
    return *grid;
}

void QuickBillFixture::At(int col, int line)
{
    SSSetActiveCell(grid->Grid(), col, line);
    grid->Grid()->view().setFocus();
}

void QuickBillFixture::Type(int col, int line, const QString& text)
{
    ASSERT_TRUE(TypeIntoGridCell(grid->Grid(), col, line, text));
}

void QuickBillFixture::Press(Qt::Key key)
{
    // The target is looked up for each key, since the focus may have moved, for example from the
    // grid to an open cell editor.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key);
    QApplication::processEvents();
}

QString QuickBillFixture::Cell(int col, int line) const { return GetGridCellText(grid->Grid(), col, line); }

QString QuickBillFixture::Total(int col) const { return GetGridCellText(grid->Totals(), col, 1); }

QPoint QuickBillFixture::Active() const
{
    int col = 0;
    int line = 0;
    SSGetActiveCell(grid->Grid(), &col, &line);
    return {col, line};
}

#include "CQuickBillDlg.h"

#include <CGrapChexBox.h>
#include <CNumEdit.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>

void QuickEntryFixture::SetUp()
{
    QuickBillFixture::SetUp();
    if (HasFatalFailure())
        return;
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.AddCustomer(QStringLiteral("老王")), 0);
    ASSERT_GT(shop.AddCustomer(QStringLiteral("老李")), 0);
    ASSERT_GT(shop.AddSupplier(QStringLiteral("供货商甲")), 0);
    // The shop may already hold sales, so their number is kept here and Sales counts only what a
    // test adds.
    shopSales = Count(QStringLiteral("SELECT count(*) FROM SaleBills;"));
}

int QuickEntryFixture::Sales() { return Count(QStringLiteral("SELECT count(*) FROM SaleBills;")) - shopSales; }

void QuickEntryFixture::TearDown()
{
    entry.reset();
    QuickBillFixture::TearDown();
}

CQuickBillDlg& QuickEntryFixture::OpenEntry(const QString& billType)
{
    entry = std::make_unique<CQuickBillDlg>(*main, billType);
    entry->resize(900, 400);
    entry->show();
    entry->activateWindow();
    QApplication::setActiveWindow(entry.get());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(entry.get()));
    entry->ArrangeLayout();
    // The grid now belongs to the dialog; At, Type, Cell and the others follow this pointer.
    grid = entry->Lines();
    entry->FocusFirstCell();
    QApplication::processEvents();
    return *entry;
}

// Enters a line for a known product. Return after the code lets the grid take in the product
// before the quantity is typed; an empty price leaves the one the grid has. Edit mode is ended
// last, so that no cell editor stays open.
void QuickEntryFixture::PutLine(int line, const QString& code, const QString& qty, const QString& price)
{
    Type(CQuickBillGrid::kColCode, line, code);
    Press(Qt::Key_Return);
    Type(CQuickBillGrid::kColQty, line, qty);
    if (!price.isEmpty())
        Type(CQuickBillGrid::kColPrice, line, price);
    Press(Qt::Key_Return);
    SSSetEditMode(grid->Grid(), false);
}

void QuickEntryFixture::PutNewLine(int line, const QString& code, const QString& name, const QString& qty,
                                   const QString& price)
{
    Type(CQuickBillGrid::kColCode, line, code);
    Type(CQuickBillGrid::kColName, line, name);
    // The list is hidden before Return, so that the key goes to the typed line and does not pick a
    // product from the list.
    grid->HideProductList();
    Press(Qt::Key_Return);
    Type(CQuickBillGrid::kColQty, line, qty);
    Type(CQuickBillGrid::kColPrice, line, price);
    Press(Qt::Key_Return);
    SSSetEditMode(grid->Grid(), false);
}

void QuickEntryFixture::CheckDebt(const QString& debt)
{
    // The handler is called only while the box is unchecked, so a second call with another debt
    // leaves it checked.
    if (!entry->DebtChecked())
        entry->OnDebtCheck();
    entry->DebtEdit()->setText(debt);
}

void QuickEntryFixture::SetPartner(const QString& name) { entry->PartnerEdit()->SetText(name); }

int QuickEntryFixture::Count(const QString& sql) { return main->m_db.execScalar(sql); }

int QuickEntryFixture::Counter(const QString& prefix)
{
    // A prefix without a row would make sum give NULL; ifnull turns that into 0, the same as a
    // counter not yet used.
    return main->m_db.execScalar(QStringLiteral("SELECT ifnull(sum(LastNO),0) FROM BillCode WHERE PreCode=?;"),
                                 {prefix});
}

QString QuickEntryFixture::Today() const { return CSysBLL::GetTimeNowShort(); }

// Puts the rows of the listed tables into one text, so a test can compare it before and after a
// step to see whether anything was written.
QString QuickEntryFixture::State()
{
    QString out;
    for (const char* table : {"SaleBills", "SaleBillItems", "PurBills", "PurBillItems", "Products", "Companies",
                              "BillCode", "Stocks", "Account"}) {
        CppSQLite3Query q;
        try {
            q = main->m_db.execQuery(QStringLiteral("SELECT * FROM %1;").arg(QLatin1String(table)));
        } catch (const CppSQLite3Exception&) {
            // A table that cannot be queried adds nothing to the text and does not end the loop.
            continue;
        }
        for (; !q.eof(); q.nextRow()) {
            // A row reads as the table's name and a colon, each field followed by |, then a line
            // break.
            out += QLatin1String(table) + u':';
            for (int c = 0; c < q.numFields(); ++c)
                out += q.getStringField(c) + u'|';
            out += u'\n';
        }
    }
    return out;
}
