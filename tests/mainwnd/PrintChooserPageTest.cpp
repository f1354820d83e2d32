// The application centre's entry "打印模板设置" opens the print template
// chooser as a page of the main window.
#include "MainWndFixture.h"

#include <CPrintFuncIconDlg.h>
#include <CPrintTemplatePageDlg.h>
#include <CPrintTemplateSelDlg.h>

#include <QApplication>

using MainWndPrintChooser = MainWndFixture;

TEST_F(MainWndPrintChooser, TheCentreEntryOpensTheChooserPage)
{
    MakeWindow();
    ASSERT_TRUE(Start());
    const QString name = QStringLiteral("打印模板设置");
    EXPECT_TRUE(dlg->PageFactory().CanOpen(name, false, CPageFactory::Reach::CentreEntry));
    dlg->OpenFunction(1, name, 0);
    QApplication::processEvents();
    auto* page = qobject_cast<CPrintTemplatePageDlg*>(dlg->FindPage(name));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->geometry(), dlg->CurrentLayout().page);
    EXPECT_EQ(Uses(QStringLiteral("405")), 1);
    EXPECT_EQ(page->Chooser()->Grid1()->Items().size(), 21u);
}
