// Screenshots of the receipt entry, of the payment entry with its
// supplier list open, and of the receivables report and a customer's
// ledger, for docs/screenshots. Run under Xvfb with the target
// folder as the argument; the list is a window of its own, so the screen is
// grabbed where the dialog and the list lie.
#include "PartnersFixture.h"

#include "CRecContainerDlg.h"
#include "CRecDetailDlg.h"
#include "CRecReportDlg.h"
#include "CCustomerDlg.h"
#include "CustomerPageFixture.h"
#include "PartnerPageSide.h"
#include "DebtFixture.h"
#include "PartnerDebtSide.h"

#include "CCompanyPickerDlg.h"
#include "CRecPayDlg.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "ShopFixture.h"
#include "TypeText.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

namespace {

// Set once in main before the tests run, then read by each Save. The folder is not created here:
// if it is missing, the save returns false and the test fails.
QString g_folder;

class Screens : public PartnersFixture {
protected:
    // The area is in global coordinates. Whatever lies there is captured, other windows included,
    // so the dialog has to be shown and in place before the call.
    void Save(const QString& name, const QRect& area)
    {
        QApplication::processEvents();
        // processEvents handles what is queued now. The wait keeps the event loop running for
        // another 300 ms, so that late painting reaches the screen before the grab.
        QTest::qWait(300);
        const QPixmap shot = page->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        // A failed ASSERT returns from Save alone. The test is marked as failed but goes on with
        // its next statement.
        ASSERT_TRUE(shot.save(QDir(g_folder).filePath(name)));
    }
};

TEST_F(Screens, ReceiptEntry)
{
    auto dlg = std::make_unique<CRecPayDlg>(page.get(), main.get());
    dlg->PrepareNew(true, QStringLiteral("老王五金"));
    dlg->move(60, 60);
    Show(*dlg);
    Save(QStringLiteral("partners-receipt.png"), QRect(dlg->mapToGlobal(QPoint(0, 0)), dlg->size()));
}

TEST_F(Screens, PaymentEntryWithTheSupplierList)
{
    // The suppliers are stored before the dialog is built. Of the two names only 王记批发部 contains
    // the 王 typed below.
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.AddSupplier(QStringLiteral("华联供货")), 0);
    ASSERT_GT(shop.AddSupplier(QStringLiteral("王记批发部")), 0);
    auto dlg = std::make_unique<CRecPayDlg>(page.get(), main.get());
    dlg->PrepareNew(false, QString());
    dlg->move(60, 60);
    Show(*dlg);
    auto* company = dlg->findChild<CSkinEdit*>(QStringLiteral("IDC_COMPANY_EDIT"));
    ASSERT_NE(company, nullptr);
    TypeText(company, QStringLiteral("王"));
    QApplication::processEvents();
    // The pointer is tested first, so a picker that was not created fails the test instead of
    // crashing it.
    ASSERT_TRUE(dlg->CompanyPicker() && dlg->CompanyPicker()->isVisible());
    QTest::keyClick(company, Qt::Key_Down);
    // Reaches 10 pixels past the dialog's right edge and 75 below its bottom, for the part of the
    // list that hangs over.
    const QRect area(dlg->mapToGlobal(QPoint(0, 0)), QSize(dlg->width() + 10, dlg->height() + 75));
    Save(QStringLiteral("partners-payment-picker.png"), area);
}

class DebtScreens : public DebtFixture {
protected:
    // Renders the widget itself, so unlike Screens::Save it does not depend on where the window
    // lies or what covers it.
    void Save(const QString& name)
    {
        QApplication::processEvents();
        QTest::qWait(300);
        ASSERT_TRUE(container->grab().save(QDir(g_folder).filePath(name)));
    }
};

TEST_F(DebtScreens, ReceivablesReportAndLedger)
{
    Open();
    Save(QStringLiteral("partners-receivables.png"));
    OpenLedgerAt(RowOf(QStringLiteral("甲商行")));
    // Stops here if the ledger did not open; otherwise the second picture would show something
    // else under the ledger's name.
    ASSERT_TRUE(Ledger()->isVisible());
    Save(QStringLiteral("partners-receivables-ledger.png"));
}

TEST_F(DebtScreens, ReceivablesBarAndPieCharts)
{
    // Recorded before Open, so that the sale is in the database when the report appears.
    ASSERT_GT(ShopFixture(main->m_db).Sale({QStringLiteral("乙商店"), QStringLiteral("2026-12-10"),
                                            {{QStringLiteral("绿茶"), 1, 100}}, 0}),
              0);
    Open();
    Report()->ToggleChartMode();
    Save(QStringLiteral("partners-receivables-bar.png"));
    Report()->ChoosePie(true);
    Save(QStringLiteral("partners-receivables-pie.png"));
}

TEST_F(DebtScreens, PayablesReport)
{
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.AddSupplier(QStringLiteral("华联供货")), 0);
    ASSERT_GT(shop.Purchase({QStringLiteral("华联供货"), QStringLiteral("2026-12-05"), {{QStringLiteral("红茶"), 2, 150}}, 0}), 0);
    ASSERT_GT(shop.Payment(QStringLiteral("华联供货"), QStringLiteral("2026-12-08"), 120), 0);
    // Has to be set before Open, which gets no argument here; the member tells the fixture which
    // side to show.
    side = &PartnerDebtSide::Payables();
    Open();
    Save(QStringLiteral("partners-payables.png"));
}

class CustomerScreens : public CustomerPageFixture {
protected:
    void Save(const QString& name)
    {
        QApplication::processEvents();
        QTest::qWait(300);
        ASSERT_TRUE(page->grab().save(QDir(g_folder).filePath(name)));
    }
    // Adds nine customers. 老王五金, which the form test edits, is not among them and has to come from
    // the fixture.
    void AddDozen()
    {
        const char16_t* const names[] = {u"城东便利店", u"陈记粮油",   u"鸿发五金",   u"佳佳超市",   u"金源商贸",
                                         u"刘氏茶庄",   u"美食坊",     u"明辉日杂",   u"万家福百货"};
        int i = 0;
        for (const char16_t* n : names) {
            // The amounts run 0, 125.5, 251 and start over. The numbers end in 1000, 1037 and so
            // on up to 1296, so each customer has a different one.
            AddCustomer(QString::fromUtf16(n), (i % 3) * 125.5, QStringLiteral("0571-86%1").arg(i * 37 + 1000));
            ++i;
        }
    }
};

TEST_F(CustomerScreens, CustomersPage)
{
    AddDozen();
    Open();
    page->OnButtonSearch();
    Save(QStringLiteral("partners-customers.png"));
}

TEST_F(CustomerScreens, CustomersPageWithTheForm)
{
    AddDozen();
    Open();
    page->OnButtonSearch();
    // The row is looked up by name after the search, so its number fits the list as the search
    // left it.
    page->EditRow(RowOf(QStringLiteral("老王五金")));
    Save(QStringLiteral("partners-customers-form.png"));
}

TEST_F(CustomerScreens, SuppliersPage)
{
    ShopFixture shop(main->m_db);
    const char16_t* const names[] = {u"华联供货", u"王记批发部", u"东方食品厂", u"鑫源包装", u"绿源茶业"};
    int i = 0;
    for (const char16_t* n : names)
        ASSERT_GT(shop.AddSupplier(QString::fromUtf16(n), (i++ % 2) * 88.8), 0);
    Open(&PartnerPageSide::Suppliers());
    page->OnButtonSearch();
    Save(QStringLiteral("partners-suppliers.png"));
}

}  // namespace

int main(int argc, char** argv)
{
    // The order matters: QApplication takes Qt's own options out of argv and InitGoogleTest takes
    // out the --gtest_ ones. Only then is argv[1] the folder, as in "--gtest_filter=X out", which
    // leaves "out".
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
