// Tab leaves every date field of the program whole: the date fields of each
// page that has one (bill heads and lists, the stock flow, the cash book with
// its entry row, the reports and their ledgers), of the receipt and payment
// dialog and of the waybill list. From each shown date field Tab and
// Shift+Tab, pressed on the focused widget, take the focus out of it.
#include "LayoutCase.h"

#include <CAccFlowDlg.h>
#include <CLedgerContainer.h>
#include <CPageFactory.h>
#include <CRecPayDlg.h>
#include <CTBDataSyncDlg.h>
#include <CTBWaybillListDlg.h>
#include <FocusKeys.h>
#include <ProgramPages.h>

#include <QDateEdit>
#include <QMetaObject>
#include <QTest>

#include <functional>
#include <memory>

namespace {

struct DatePage {
    const char* funcId;
    const char* name;  // of the case
    // What the page is to show first; nothing for its first view.
    std::function<void(QWidget& page)> step;
};

void ShowContent(QWidget& page, int kind, int billId)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(&page, "ShowContent", Q_ARG(int, kind), Q_ARG(int, billId)));
}

void Ledger(QWidget& page)
{
    auto* container = qobject_cast<CLedgerContainer*>(&page);
    ASSERT_NE(container, nullptr);
    container->SwitchPage(CLedgerContainer::kLedger);
}

const DatePage kDatePages[] = {
    {"101", "CashJournal", {}},
    {"101", "CashJournalEntry",
     [](QWidget& p) {
         auto* journal = qobject_cast<CAccFlowDlg*>(&p);
         ASSERT_NE(journal, nullptr);
         journal->OnButtonIncome();
     }},
    {"102", "StockFlow", {}},
    {"103", "SaleBill", {}},
    {"103", "SaleBillList", [](QWidget& p) { ShowContent(p, 1, -1); }},
    {"104", "PurchaseBill", {}},
    {"104", "PurchaseBillList", [](QWidget& p) { ShowContent(p, 1, -1); }},
    {"112", "ClothingSaleBill", {}},
    {"112", "ClothingSaleBillList", [](QWidget& p) { ShowContent(p, 1, -1); }},
    {"113", "ClothingPurchaseBill", {}},
    {"201", "StockReport", {}},
    {"201", "StockLedger", Ledger},
    {"202", "Receivables", {}},
    {"202", "ReceivablesLedger", Ledger},
    {"203", "Payables", {}},
    {"203", "PayablesLedger", Ledger},
    {"204", "FundReport", {}},
    {"205", "ProfitReport", {}},
};

// Shows the window active, then from each of its shown date fields presses
// Tab and Shift+Tab on the focused widget; at least one date is looked at.
void ExpectTabLeavesItsDates(QWidget& window, const QString& name)
{
    using namespace FocusKeys;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << qPrintable(name);
    Settle();
    int looked = 0;
    for (QDateEdit* date : window.findChildren<QDateEdit*>()) {
        if (!date->isVisible() || !date->isEnabled())
            continue;
        ++looked;
        for (const bool backwards : {false, true}) {
            const QString where = name + QLatin1Char(' ') + date->objectName() + (backwards ? " Shift+Tab" : " Tab");
            date->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            Settle();
            ASSERT_EQ(Focus(), date) << qPrintable(where);
            const QDate before = date->date();
            if (backwards)
                Press(Qt::Key_Backtab, Qt::ShiftModifier);
            else
                Press(Qt::Key_Tab);
            QWidget* now = Focus();
            EXPECT_TRUE(now && now != date && !date->isAncestorOf(now)) << qPrintable(where);
            EXPECT_EQ(date->date(), before) << qPrintable(where);
        }
    }
    EXPECT_GT(looked, 0) << qPrintable(name) << " shows no date field";
}

void WalkPage(LayoutTableCase& t, const DatePage& row)
{
    CPageFactory factory;
    RegisterProgramPages(factory);
    const CPageFactory::Entry* entry = nullptr;
    for (const CPageFactory::Entry& e : factory.Entries())
        if (e.funcId == QLatin1String(row.funcId) && e.make)
            entry = &e;
    ASSERT_NE(entry, nullptr) << row.funcId;
    const std::unique_ptr<QWidget> page(entry->make(t.Main()));
    ASSERT_NE(page, nullptr);
    page->resize(LayoutCase::PageSize(QSize(1024, 768)));
    page->show();
    FocusKeys::Settle();
    if (row.step)
        row.step(*page);
    ExpectTabLeavesItsDates(*page, QString::fromLatin1(row.name));
}

}  // namespace

void RegisterDateFieldCases()
{
    for (const DatePage& row : kDatePages) {
        const std::string name = std::string("TabLeavesTheDatesOf") + row.name;
        RegisterLayoutCase(name.c_str(), __FILE__, __LINE__, [&row](LayoutTableCase& t) { WalkPage(t, row); });
    }
    RegisterLayoutCase("TabLeavesTheDateOfTheReceiptDialog", __FILE__, __LINE__, [](LayoutTableCase& t) {
        CRecPayDlg dialog(nullptr, &t.Main());
        dialog.PrepareNew(true, QString());
        ExpectTabLeavesItsDates(dialog, QStringLiteral("CRecPayDlg"));
    });
    RegisterLayoutCase("TabLeavesTheDatesOfTheWaybillList", __FILE__, __LINE__, [](LayoutTableCase& t) {
        CTBDataSyncDlg hub(t.Main());
        CTBWaybillListDlg list(t.Main(), hub);
        ExpectTabLeavesItsDates(list, QStringLiteral("CTBWaybillListDlg"));
    });
}
