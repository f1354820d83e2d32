// The pages of the program, one line per function id:
//
//   factory.Register(QStringLiteral("102"), [](CQVMainServices&) -> QWidget* { return new CStockFlowDlg; });
//
// A page library adds its line here and links itself to qvmainwnd in this
// folder's CMakeLists.txt. Functions not listed show their tile greyed.
#include "ProgramPages.h"

#include "CPageFactory.h"

#include <CAccFlowDlg.h>
#include <CAccReportDlg.h>
#include <CAppCenterDlg.h>
#include <CBillContainerDlg.h>
#include <CClothProdStockDlg.h>
#include <CClthBillContainerDlg.h>
#include <CCustPriceDlg.h>
#include <CCustomerDlg.h>
#include <CPayContainerDlg.h>
#include <CPriceSearchDlg.h>
#include <CPrintTemplatePageDlg.h>
#include <CProdStockDlg.h>
#include <CProfitReportDlg.h>
#include <CProjectDlg.h>
#include <CRecContainerDlg.h>
#include <CStockContainerDlg.h>
#include <CStockFlowDlg.h>
#include <CStyleColorDlg.h>
#include <CStyleSizeDlg.h>
#include <CTBDataSyncDlg.h>
#include <PartnerPageSide.h>

// Registering builds no page: a lambda creates its page when it is called and keeps no pointer to
// it. None of them captures anything, so the services a page works with are those handed in at
// that call. No id occurs twice, so no two lines here compete for one function.
void RegisterProgramPages(CPageFactory& factory)
{
    // The declared return type turns the page pointer into a QWidget* inside the lambda, so all
    // creators share one signature. That conversion and the new both need the complete class,
    // which is why each page's header is included above.
    factory.Register(QStringLiteral("101"), [](CQVMainServices& main) -> QWidget* { return new CAccFlowDlg(main); });
    factory.Register(QStringLiteral("102"), [](CQVMainServices& main) -> QWidget* { return new CStockFlowDlg(main); });
    // 103 and 104 share one container class and differ only in the word passed, 销售 (sales) or 进货
    // (purchases), so a change to that class reaches both pages.
    factory.Register(QStringLiteral("103"), [](CQVMainServices& main) -> QWidget* {
        return new CBillContainerDlg(main, QStringLiteral("销售"));
    });
    factory.Register(QStringLiteral("104"), [](CQVMainServices& main) -> QWidget* {
        return new CBillContainerDlg(main, QStringLiteral("进货"));
    });
    factory.Register(QStringLiteral("105"), [](CQVMainServices& main) -> QWidget* { return new CCustPriceDlg(main); });
    factory.Register(QStringLiteral("106"), [](CQVMainServices& main) -> QWidget* { return new CProdStockDlg(main); });
    factory.Register(QStringLiteral("107"), [](CQVMainServices& main) -> QWidget* { return new CCustomerDlg(main); });
    // Same class as 107, which passes no side and takes the constructor's default. The page gets
    // the address of what Suppliers() returns, not a copy, so that object has to outlive the
    // page's use of it.
    factory.Register(QStringLiteral("108"), [](CQVMainServices& main) -> QWidget* {
        return new CCustomerDlg(main, &PartnerPageSide::Suppliers());
    });
    // MainWndNames.h spells 109 again as kOpPriceSearch, and 308 as kOpAppCenter. The literals are
    // separate, so changing one leaves the other as it was.
    factory.Register(QStringLiteral("109"), [](CQVMainServices& main) -> QWidget* { return new CPriceSearchDlg(main); });
    factory.Register(QStringLiteral("110"), [](CQVMainServices& main) -> QWidget* { return new CProjectDlg(main); });
    // 111 is passed over here; MainWndNames.h has it as the login's operation code. 112 and 113
    // repeat the sales and purchases pair of 103 and 104 with another container class.
    factory.Register(QStringLiteral("112"), [](CQVMainServices& main) -> QWidget* {
        return new CClthBillContainerDlg(main, QStringLiteral("销售"));
    });
    factory.Register(QStringLiteral("113"), [](CQVMainServices& main) -> QWidget* {
        return new CClthBillContainerDlg(main, QStringLiteral("进货"));
    });
    factory.Register(QStringLiteral("114"), [](CQVMainServices& main) -> QWidget* { return new CStyleSizeDlg(main); });
    factory.Register(QStringLiteral("115"), [](CQVMainServices& main) -> QWidget* { return new CStyleColorDlg(main); });
    factory.Register(QStringLiteral("116"),
                     [](CQVMainServices& main) -> QWidget* { return new CClothProdStockDlg(main); });
    factory.Register(QStringLiteral("201"), [](CQVMainServices& main) -> QWidget* { return new CStockContainerDlg(main); });
    factory.Register(QStringLiteral("202"), [](CQVMainServices& main) -> QWidget* { return new CRecContainerDlg(main); });
    factory.Register(QStringLiteral("203"), [](CQVMainServices& main) -> QWidget* { return new CPayContainerDlg(main); });
    factory.Register(QStringLiteral("204"), [](CQVMainServices& main) -> QWidget* { return new CAccReportDlg(main); });
    factory.Register(QStringLiteral("205"), [](CQVMainServices& main) -> QWidget* { return new CProfitReportDlg(main); });
    factory.Register(QStringLiteral("308"), [](CQVMainServices& main) -> QWidget* { return new CAppCenterDlg(main); });
    factory.Register(QStringLiteral("405"),
                     [](CQVMainServices& main) -> QWidget* { return new CPrintTemplatePageDlg(main); });
    factory.Register(QStringLiteral("409"), [](CQVMainServices& main) -> QWidget* { return new CTBDataSyncDlg(main); });
}
