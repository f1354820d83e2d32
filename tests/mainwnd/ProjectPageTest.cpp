// The program's own page of "收支项目": the function is live (the shop's
// tiles have none of its own, the journal's link reaches it) and opens the
// income and expense items page in a tab.
#include "MainWndFixture.h"

#include <CProjectDlg.h>

#include <QApplication>
#include <QPushButton>

using MainWndProjectPage = MainWndFixture;

TEST_F(MainWndProjectPage, TheJournalsLinkOpensTheItemsPage)
{
    MakeWindow();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(dlg->PageFactory().CanOpen(QStringLiteral("收支项目"), false));
    for (int group : {1, 2, 4})
        for (const auto& t : dlg->AppGroup(group))
            if (t->FuncName == QStringLiteral("收支项目")) {
                EXPECT_TRUE(dlg->IsFunctionAvailable(*t));
            }
    dlg->OpenFunction(4, QStringLiteral("资金流水"), 0);
    QWidget* journal = dlg->FindPage(QStringLiteral("资金流水"));
    ASSERT_NE(journal, nullptr);
    auto* link = journal->findChild<QPushButton*>(QStringLiteral("ctl_2005"));
    ASSERT_NE(link, nullptr);
    link->click();
    QApplication::processEvents();
    auto* page = qobject_cast<CProjectDlg*>(dlg->FindPage(QStringLiteral("收支项目")));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(journal->isVisible());
    EXPECT_GE(page->ItemCount(), 4);
    EXPECT_EQ(page->CellText(CProjectDlg::kColName, 1), QStringLiteral("销售收入"));
}
