// Chinese typed into the pages as an input method delivers it: its text
// committed to the widget that has the focus lands where the focus is, in a
// grid cell that was not being edited as well as in an edit box.
#include "MainWndFixture.h"

#include <CAccFlowDlg.h>
#include <CBillContainerDlg.h>
#include <CBillDlg.h>
#include <CClthBillDlg.h>
#include <CCustPriceDlg.h>
#include <CCustProdPriceDlg.h>
#include <CProdCustPriceDlg.h>
#include <CQuickBillDlg.h>
#include <CQuickBillGrid.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <CStockFlowDlg.h>
#include <C_Grid.h>
#include <GridModel.h>
#include <GridView.h>

#include <QApplication>
#include <QInputMethodEvent>

#include <functional>

namespace {

// Where a case types: a grid's cell, or an edit box.
struct Spot {
    // Either grid or edit is set, never both; the test picks its path by whether grid is null, and
    // row and col count only with a grid.
    GridView* grid = nullptr;
    int row = 0;
    int col = 0;
    QLineEdit* edit = nullptr;
};

struct Case {
    const char* what;
    bool clothing;
    const char* function;
    // Runs after the page is open and may press a button that opens a child page before it returns
    // the widget inside.
    std::function<Spot(QWidget* page)> spot;
};

// Gives null when the page is of another type. The cases use the result without a check, so each
// function name must open the page class its case asks for.
template <class T>
T* Page(QWidget* page)
{
    return qobject_cast<T*>(page);
}

const Case kCases[] = {
    {"bill lines", false, "销售单",
     [](QWidget* p) { return Spot{&Page<CBillContainerDlg>(p)->Entry()->Grid()->view(), 1, CBillDlg::kColName}; }},
    {"clothing bill lines", true, "销售单",
     [](QWidget* p) {
         // The same function as the case above, but the industry set in the test makes the bill
         // page hold its clothing entry, which is reached through ClothEntry().
         return Spot{&Page<CBillContainerDlg>(p)->ClothEntry()->Grid()->view(), 2, CClthBillDlg::kColName};
     }},
    {"quick entry", false, "库存流水",
     [](QWidget* p) {
         auto* flow = Page<CStockFlowDlg>(p);
         // Recording a sale is what opens the quick entry, so it has to come before CurrentChild()
         // is asked.
         flow->OnRecordSale();
         auto* quick = qobject_cast<CQuickBillDlg*>(flow->CurrentChild());
         return Spot{&quick->Lines()->Grid()->view(), 1, CQuickBillGrid::kColName};
     }},
    {"prices by customer", false, "大客户批发价",
     [](QWidget* p) {
         auto* prices = Page<CCustPriceDlg>(p);
         prices->OnAddByCustomer();
         return Spot{&prices->CustProdPrice()->Grid()->view(), 1, CCustProdPriceDlg::kColName};
     }},
    {"prices by product", false, "大客户批发价",
     [](QWidget* p) {
         auto* prices = Page<CCustPriceDlg>(p);
         prices->OnAddByProduct();
         return Spot{&prices->ProdCustPrice()->Grid()->view(), 1, CProdCustPriceDlg::kColName};
     }},
    {"journal entry row", false, "资金流水",
     [](QWidget* p) {
         auto* journal = Page<CAccFlowDlg>(p);
         journal->OnButtonIncome();
         return Spot{nullptr, 0, 0, journal->ItemEdit()};
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// failures then show the case's text instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class MainWndTypedChinese : public MainWndFixture, public ::testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(MainWndTypedChinese, AnInputMethodsTextLandsWhereTheFocusIs)
{
    const Case& c = GetParam();
    MakeWindow();
    ASSERT_TRUE(Start());
    // The industry is set after the start and before the page is opened, because the page's kind
    // of bill entry depends on it.
    dlg->m_strIndustry = c.clothing ? QStringLiteral("服装鞋帽") : QString();
    dlg->m_bIndustryFeature = c.clothing ? 1 : 0;
    dlg->activateWindow();
    // Without an active window focusWidget() stays null, and there would be no widget to send the
    // text to.
    QApplication::setActiveWindow(dlg.get());
    const QString function = QString::fromUtf8(c.function);
    dlg->OpenFunction(4, function, 0);
    QWidget* page = dlg->FindPage(function);
    ASSERT_NE(page, nullptr);
    const Spot spot = c.spot(page);
    if (spot.grid) {
        spot.grid->setCurrentCell(spot.row, spot.col);
        spot.grid->focusGrid();
        // The cell must be selected but not in editing, as the case to prove is that committed
        // text opens the editor by itself.
        ASSERT_FALSE(spot.grid->isEditing());
    } else {
        ASSERT_NE(spot.edit, nullptr);
        spot.edit->setFocus();
    }
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // isAncestorOf is false for the widget itself, so in a grid the focus has to be on a child of
    // the view.
    ASSERT_TRUE(spot.grid ? spot.grid->isAncestorOf(focus) : focus == spot.edit);

    const QString typed = QStringLiteral("老王");
    QInputMethodEvent commit;
    commit.setCommitString(typed);
    QApplication::sendEvent(focus, &commit);
    QApplication::processEvents();

    if (spot.grid) {
        EXPECT_TRUE(spot.grid->isEditing());
        ASSERT_NE(spot.grid->lineEditor(), nullptr);
        // The text that opens the editor must also arrive in it whole, with no first character
        // lost, and the model must show it while editing is still going on.
        EXPECT_EQ(spot.grid->lineEditor()->text(), typed);
        EXPECT_EQ(spot.grid->model()->text(spot.row, spot.col), typed);
    } else {
        EXPECT_EQ(spot.edit->text(), typed);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, MainWndTypedChinese, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "bill lines" becomes bill_lines.
                             QString name = QString::fromUtf8(info.param.what);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return name.toStdString();
                         });
