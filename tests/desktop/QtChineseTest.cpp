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
#include <QDoubleSpinBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <CSkinDateEdit.h>
#include <CSysBLL.h>
#include <NumberText.h>

#include <clocale>

#include <gtest/gtest.h>

namespace {

// One character from U+4E00 to U+9FFF is enough, so a label that mixes in a Latin shortcut, such
// as "保存(&S)", passes. Empty text gives false, and so does text made only of Chinese punctuation,
// since "，" is U+FF0C.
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
    // GoogleTest runs this once, ahead of the suite's first test. The application object must
    // exist by then, because its instance pointer is dereferenced; main creates it before
    // RUN_ALL_TESTS.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(QtTranslations::InstallChinese(*QCoreApplication::instance()))
            << "Qt's Chinese catalogue is not installed (qt6-translations-l10n)";
    }
};

TEST_F(QtChineseTest, FileDialogButtonsAreChinese)
{
    QFileDialog dialog;
    // A platform's native dialog has no Qt widgets inside, so the button box looked up below
    // exists only in Qt's own dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Save mode gives the box a Save button; in open mode the accept button is Open, and
    // button(Save) would return null.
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
    // PDF output lets the preview be built on a machine with no printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintPreviewDialog dialog(&printer);
    int named = 0;
    for (const QAction* action : dialog.findChildren<QAction*>()) {
        // Separators and actions without text have nothing to translate and would fail the check.
        if (action->text().isEmpty() || action->isSeparator())
            continue;
        ++named;
        EXPECT_TRUE(HasChinese(action->text())) << action->text().toStdString();
    }
    // Guards against a loop that passes because it found next to nothing to check.
    EXPECT_GT(named, 5);
}

}  // namespace

namespace {

bool HasLatinWord(const QString& text)
{
    // Two Latin letters in a row count as a word, so "PM" or "Apr" is found in a date while a lone
    // letter is not.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    return text.contains(word);
}

}  // namespace

TEST_F(QtChineseTest, TheFileDialogsTypesAndDatesAreChineseUnderTheCLocale)
{
    // The programs run under LANG=C.UTF-8 here (see main), and the C
    // library and the programs they start keep that locale.
    EXPECT_EQ(qgetenv("LC_ALL"), QByteArray("C.UTF-8"));
    // A null second argument asks for the current locale and leaves it unchanged.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C.UTF-8");
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("备份")));
    QFileDialog dialog(nullptr, QStringLiteral("t"), dir.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    // Qt's file model reads folders in the background, so the row is searched afresh on each call
    // and the index stays invalid until the folder has been listed.
    const auto row = [&] {
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < model->rowCount(root); ++r)
            if (model->index(r, 0, root).data().toString() == QStringLiteral("备份"))
                return model->index(r, 0, root);
        return QModelIndex();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return row().isValid(); }, 5000));
    const QModelIndex folder = row();
    // The file model's columns are name, size, type and date, hence 2 and 3.
    const QString type = folder.siblingAtColumn(2).data().toString();
    const QString date = folder.siblingAtColumn(3).data().toString();
    EXPECT_EQ(type, QStringLiteral("文件夹"));
    const QDateTime modified = QFileInfo(dir.filePath(QStringLiteral("备份"))).lastModified();
    // The expected text names its locale outright instead of using the default one, so a wrong
    // default cannot make both sides agree.
    EXPECT_EQ(date, QLocale(QLocale::Chinese, QLocale::China).toString(modified, QLocale::ShortFormat));
    EXPECT_FALSE(HasLatinWord(date)) << date.toStdString();
    for (int c = 0; c < model->columnCount(); ++c)
        EXPECT_TRUE(HasChinese(model->headerData(c, Qt::Horizontal).toString())) << c;
}

TEST_F(QtChineseTest, TheProgramsOwnNumbersAndDatesKeepTheirFormats)
{
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));
    const QDateTime at(QDate(2013, 4, 5), QTime(15, 30, 12));
    CSkinDateEdit picker;
    picker.setDate(at.date());
    QDoubleSpinBox size;
    size.setDecimals(2);
    // A double spin box stops at 99.99 by default; without the wider range 1234.5 would be cut to
    // that.
    size.setRange(0, 1e6);
    size.setValue(1234.5);
    const struct {
        const char* what;
        QString text;
        const char* expected;
    } cases[] = {
        {"date picker", picker.text(), "2013-04-05"},
        {"spin box", size.text(), "1234.50"},
        {"time text", at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), "2013-04-05 15:30:12"},
        {"decimal", FormatDecimal(1234.5, 2), "1234.50"},
        {"number", QString::number(-1234.5, 'f', 2), "-1234.50"},
        {"money in words", CSysBLL::Double2RMB(28.5), "贰拾捌元伍角"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, QString::fromUtf8(c.expected)) << c.what;
}
