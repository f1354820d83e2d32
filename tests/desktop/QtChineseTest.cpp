// Qt's own dialogs speak Chinese whatever the system's locale is.
#include <QtTranslations.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

bool HasChinese(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

class QtChineseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(QtTranslations::InstallChinese(*QCoreApplication::instance()))
            << "Qt's Chinese catalogue is not installed (qt6-translations-l10n)";
    }
};

TEST_F(QtChineseTest, FileDialogButtonsAreChinese)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    const QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(HasChinese(cancel->text())) << cancel->text().toStdString();
    const QPushButton* save = buttons->button(QDialogButtonBox::Save);
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(HasChinese(save->text())) << save->text().toStdString();
}

TEST_F(QtChineseTest, PrintPreviewToolbarIsChinese)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintPreviewDialog dialog(&printer);
    int named = 0;
    for (const QAction* action : dialog.findChildren<QAction*>()) {
        if (action->text().isEmpty() || action->isSeparator())
            continue;
        ++named;
        EXPECT_TRUE(HasChinese(action->text())) << action->text().toStdString();
    }
    EXPECT_GT(named, 5);
}

}  // namespace
