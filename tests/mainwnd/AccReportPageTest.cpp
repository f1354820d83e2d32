// The fund statistics report: the function "资金统计报告" is live and
// opens its page in a tab, on the summary.
#include "MainWndFixture.h"

#include <CAccReportDlg.h>

using MainWndAccReportPage = MainWndFixture;

TEST_F(MainWndAccReportPage, TheTileOpensTheSummary)
{
    MakeWindow();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(dlg->PageFactory().CanOpen(QStringLiteral("资金统计报告"), false));
    dlg->OpenFunction(4, QStringLiteral("资金统计报告"), 0);
    auto* page = qobject_cast<CAccReportDlg*>(dlg->FindPage(QStringLiteral("资金统计报告")));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->CurrentView(), CAccReportDlg::kSummary);
    EXPECT_EQ(page->TitleText(), QStringLiteral("资金统计报告"));
}
