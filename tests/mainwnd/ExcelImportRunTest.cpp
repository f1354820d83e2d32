// The pages' way to the import dialog: the main window runs it modally for
// the kind and answers whether an import was attempted.
#include "MainWndFixture.h"

#include <CExcelImportDlg.h>
#include <WorkbookWriter.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

namespace {

using MainWndImport = MainWndFixture;

// Drives dlg->RunExcelImport and checks its answer: false for the kinds 0 and 8 and for a
// cancelled dialog, true once an import was run. The call blocks while the dialog is open, so a
// zero-delay timer is queued before it. That timer fires inside the dialog's own event loop, finds
// the active modal widget, notes its title and presses a button.
TEST_F(MainWndImport, TheDialogRunsForTheKindAndAnImportAnswersTrue)
{
    MakeWindow();
    ASSERT_TRUE(Start());
    EXPECT_FALSE(dlg->RunExcelImport(0));
    EXPECT_FALSE(dlg->RunExcelImport(8));

    QString title;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CExcelImportDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        d->findChild<QAbstractButton*>(QStringLiteral("cancel"))->click();
    });
    EXPECT_FALSE(dlg->RunExcelImport(5));
    EXPECT_EQ(title, QStringLiteral("通讯录导入"));

    const QString path = folder.file(QStringLiteral("customers.xlsx"));
    {
        // Row 0 carries the heading and row 1 the single customer, hence one added record in the
        // message and one matching row in Companies.
        WorkbookWriter w(path);
        w.writeText(0, 0, QStringLiteral("客户名称(必填)"));
        w.writeText(1, 0, QStringLiteral("新客户"));
        ASSERT_TRUE(w.close());
    }
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CExcelImportDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        d->SetPathText(path);
        d->findChild<QAbstractButton*>(QStringLiteral("import"))->click();
    });
    EXPECT_TRUE(dlg->RunExcelImport(1));
    EXPECT_EQ(title, QStringLiteral("客户资料导入"));
    EXPECT_TRUE(boxes.texts.contains(QStringLiteral("您共处理1条记录,其中：1条增加，0条更新！")));
    EXPECT_EQ(dlg->m_db.execScalar(QStringLiteral("select count(*) from Companies where CompanyName='新客户'")), 1);
}

}  // namespace
