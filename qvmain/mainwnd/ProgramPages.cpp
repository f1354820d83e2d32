// The pages of the program, one line per function id:
//
//   factory.Register(QStringLiteral("102"), [](CQVMainServices&) -> QWidget* { return new CStockFlowDlg; });
//
// A page library adds its line here and links itself to qvmainwnd in this
// folder's CMakeLists.txt. Functions not listed show their tile greyed.
#include "ProgramPages.h"

#include "CPageFactory.h"

#include <CPriceSearchDlg.h>
#include <CProdStockDlg.h>
#include <CStockFlowDlg.h>

void RegisterProgramPages(CPageFactory& factory)
{
    factory.Register(QStringLiteral("102"), [](CQVMainServices& main) -> QWidget* { return new CStockFlowDlg(main); });
    factory.Register(QStringLiteral("106"), [](CQVMainServices& main) -> QWidget* { return new CProdStockDlg(main); });
    factory.Register(QStringLiteral("109"), [](CQVMainServices& main) -> QWidget* { return new CPriceSearchDlg(main); });
}
