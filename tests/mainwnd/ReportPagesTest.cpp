// The stock statistics and profit reports are live functions: each opens
// its own page in a tab, with one recorded use.
#include "MainWndFixture.h"

#include <CProfitReportDlg.h>
#include <CStockContainerDlg.h>

#include <QApplication>

using MainWndReportPages = MainWndFixture;

TEST_F(MainWndReportPages, TheStockAndProfitReportsOpenTheirPages)
{
    MakeWindow();
    ASSERT_TRUE(Start());
    struct Case {
        const char* name;
        const char* funcId;
    };
    for (const Case& c : {Case{"库存统计报告", "201"}, Case{"利润统计报告", "205"}}) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_TRUE(dlg->PageFactory().CanOpen(name, false)) << c.name;
        dlg->OpenFunction(4, name, 0);
        QApplication::processEvents();
        QWidget* page = dlg->FindPage(name);
        ASSERT_NE(page, nullptr) << c.name;
        EXPECT_TRUE(page->isVisible()) << c.name;
        EXPECT_EQ(Uses(QString::fromLatin1(c.funcId)), 1) << c.name;
    }
    EXPECT_NE(qobject_cast<CStockContainerDlg*>(dlg->FindPage(QStringLiteral("库存统计报告"))), nullptr);
    EXPECT_NE(qobject_cast<CProfitReportDlg*>(dlg->FindPage(QStringLiteral("利润统计报告"))), nullptr);
}
