// Every page of the program (ProgramPages.cpp) in the main window at its
// start-up size (820 x 591), maximised on a 1024 x 768 screen and on a
// 1920 x 1080 one.
#include "LayoutCase.h"

#include <CLedgerContainer.h>
#include <CPageFactory.h>
#include <CSkinBtn.h>
#include <ProgramPages.h>

#include <QDateEdit>
#include <QMetaObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <set>

namespace {

struct PageRow {
    const char* funcId;
    const char* name;  // of the case
};

// One row per function id of the page factory.
const PageRow kPages[] = {
    {"101", "CashJournal"},      {"102", "StockFlow"},        {"103", "SaleBill"},
    {"104", "PurchaseBill"},     {"105", "CustomerPrices"},   {"106", "ProductStock"},
    {"107", "Customers"},        {"108", "Suppliers"},        {"109", "PriceSearch"},
    {"110", "IncomeItems"},      {"112", "ClothingSaleBill"}, {"113", "ClothingPurchaseBill"},
    {"114", "StylesAndSizes"},   {"115", "Colours"},          {"116", "ClothingStock"},
    {"201", "StockReport"},      {"202", "Receivables"},      {"203", "Payables"},
    {"204", "FundReport"},       {"205", "ProfitReport"},     {"308", "AppCentre"},
    {"405", "PrintTemplates"},   {"409", "StoreSync"},
};

// What else a page shows in its area: the bill list behind an entry page,
// the quick entries of the stock flow, the ledger behind a report.
struct PageState {
    const char* funcIds;  // space-separated
    const char* name;
    std::function<void(QWidget& page)> step;
};

void ShowContent(QWidget& page, int kind, int billId)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(&page, "ShowContent", Q_ARG(int, kind), Q_ARG(int, billId)));
}

// A start date of the operator's own: the period word reads "自定义".
void CustomPeriod(QWidget& page)
{
    for (QDateEdit* picker : page.findChildren<QDateEdit*>())
        if (picker->isVisible()) {
            picker->setDate(picker->date().addDays(-3));
            return;
        }
}

// The statistics run: a report lists its figures.
void Count(QWidget& page)
{
    for (CSkinBtn* button : page.findChildren<CSkinBtn*>())
        if (button->isVisible() && button->text() == QStringLiteral("统计(&S)")) {
            button->click();
            return;
        }
    FAIL() << "no 统计 on the page";
}

const PageState kStates[] = {
    {"101 201 202 203 204 205", "counted", Count},
    {"101 102 201 202 203 204 205", "own period", CustomPeriod},
    {"103 104 112 113", "bill list", [](QWidget& p) { ShowContent(p, 1, -1); }},
    {"102", "purchase entry", [](QWidget& p) { ShowContent(p, 1, 0); }},
    {"102", "sale entry", [](QWidget& p) { ShowContent(p, 2, 0); }},
    {"201 202 203", "ledger",
     [](QWidget& p) {
         auto* container = qobject_cast<CLedgerContainer*>(&p);
         ASSERT_NE(container, nullptr);
         container->SwitchPage(CLedgerContainer::kLedger);
     }},
};

const CPageFactory::Entry* EntryOf(const CPageFactory& factory, const QString& funcId)
{
    for (const CPageFactory::Entry& e : factory.Entries())
        if (e.funcId == funcId && e.make)
            return &e;
    return nullptr;
}

void WalkPage(LayoutTableCase& t, const QString& funcId, const QSize& screen)
{
    CPageFactory factory;
    RegisterProgramPages(factory);
    const CPageFactory::Entry* entry = EntryOf(factory, funcId);
    ASSERT_NE(entry, nullptr) << qPrintable(funcId);
    const std::unique_ptr<QWidget> page(entry->make(t.Main()));
    ASSERT_NE(page, nullptr);
    const QString name = funcId + QLatin1Char(' ') + entry->name;
    t.ExpectFits(*page, name, LayoutCase::PageSize(screen));
    for (const PageState& state : kStates)
        if (QString::fromLatin1(state.funcIds).split(QLatin1Char(' ')).contains(funcId))
            t.ExpectFitsAfter(*page, name + QStringLiteral(": ") + QLatin1String(state.name),
                              [&] { state.step(*page); });
}

}  // namespace

void RegisterPageLayoutCases()
{
    RegisterLayoutCase("EveryPageHasItsCases", __FILE__, __LINE__, [](LayoutTableCase&) {
        CPageFactory factory;
        RegisterProgramPages(factory);
        std::set<QString> registered;
        for (const CPageFactory::Entry& e : factory.Entries())
            if (e.make)
                registered.insert(e.funcId);
        std::set<QString> walked;
        for (const PageRow& row : kPages)
            walked.insert(QString::fromLatin1(row.funcId));
        EXPECT_EQ(registered, walked);
    });
    for (const PageRow& row : kPages) {
        const QString id = QString::fromLatin1(row.funcId);
        // The window at its own size, maximised on the smallest common
        // screen and on a large one.
        for (const QSize screen : {QSize(820, 591), QSize(1024, 768), QSize(1920, 1080)}) {
            const std::string name = std::string(row.name) + row.funcId + "At" + std::to_string(screen.width()) +
                                     "x" + std::to_string(screen.height());
            RegisterLayoutCase(name.c_str(), __FILE__, __LINE__,
                               [id, screen](LayoutTableCase& t) { WalkPage(t, id, screen); });
        }
    }
}
