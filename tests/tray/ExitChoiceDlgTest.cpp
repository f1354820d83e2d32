/*
 * Tests the dialog that asks whether to exit or minimise, through simulated clicks and keys and
 * the settings left in QVMain.ini. The fixture gives each test a program folder of its own, so the
 * file is missing at the start. Run queues the clicks, enters the dialog's blocking loop and
 * returns the choice made. What was saved is then read back with ExitChoiceKeys or by opening
 * another dialog.
 */
#include "CExitChoiceDlg.h"
#include "ExitChoiceKeys.h"

#include <CGrapRadioBox.h>
#include <CSkinBtn.h>
#include <IniFile.h>
#include <TempProgramFolder.h>

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ExitChoiceDlgTest : public testing::Test {
protected:
    [[nodiscard]] QString Ini() const { return folder.file(QStringLiteral("QVMain.ini")); }
    void Save(const QString& key, const QString& value)
    {
        ASSERT_TRUE(IniFile::writeString(Ini(), QStringLiteral("SYSCONFIG"), key, value));
    }
    // Runs the dialog and clicks on it once its loop runs.
    int Run(CExitChoiceDlg& dialog, const std::function<void()>& act)
    {
        // The timer fires once exec runs its event loop. act has to end with something that closes
        // the dialog, or exec does not return.
        QTimer::singleShot(0, &dialog, act);
        dialog.exec();
        return dialog.Choice();
    }

    TempProgramFolder folder;
};

// A null exitMode or exitValue leaves that key out of the file.
struct OpeningCase {
    const char* name;
    const char* exitMode;
    const char* exitValue;
    bool ticked;
    bool exitChosen;
};

TEST_F(ExitChoiceDlgTest, OpensWithTheSavedChoiceOrProposesToExit)
{
    // ExitMode 1 ticks the box and ExitValue 1 selects exit; with neither key the dialog opens as
    // if both were 1.
    const OpeningCase cases[] = {
        {"nothing saved", nullptr, nullptr, true, true},
        {"ask, minimise", "0", "0", false, false},
        {"do not ask, minimise", "1", "0", true, false},
        {"ask, exit", "0", "1", false, true},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the values of the case before have to go first.
        QFile::remove(Ini());
        if (c.exitMode)
            Save(QStringLiteral("ExitMode"), QString::fromLatin1(c.exitMode));
        if (c.exitValue)
            Save(QStringLiteral("ExitValue"), QString::fromLatin1(c.exitValue));
        CExitChoiceDlg dialog(nullptr, folder.path());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("钧衡簿提示"));
        EXPECT_EQ(dialog.DoNotAskBox()->GetCheck(), c.ticked ? 1 : 0);
        EXPECT_EQ(dialog.ExitRadio()->GetCheck(), c.exitChosen ? 1 : 0);
        EXPECT_EQ(dialog.MinimiseRadio()->GetCheck(), c.exitChosen ? 0 : 1);
    }
}

TEST_F(ExitChoiceDlgTest, OkSavesTheChoice)
{
    // Nothing is saved yet, so the dialog opens on exit with the box ticked, and the first two
    // clicks change both.
    CExitChoiceDlg dialog(nullptr, folder.path());
    const int choice = Run(dialog, [&] {
        QTest::mouseClick(dialog.MinimiseRadio(), Qt::LeftButton);
        QTest::mouseClick(dialog.DoNotAskBox(), Qt::LeftButton);  // untick
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    EXPECT_EQ(choice, CExitChoiceDlg::ResultMinimise);
    EXPECT_EQ(dialog.ExitRadio()->GetCheck(), 0) << "the radio boxes exclude each other";
    // The -1 differs from both values a choice stores, so a 0 cannot come from it.
    EXPECT_EQ(ExitChoiceKeys::GetExitMode(folder.path(), -1), 0);
    EXPECT_EQ(ExitChoiceKeys::GetExitValue(folder.path(), -1), 0);

    // This dialog opens on the stored choice, and OK alone must keep it.
    CExitChoiceDlg again(nullptr, folder.path());
    EXPECT_EQ(Run(again, [&] { QTest::mouseClick(again.OkButton(), Qt::LeftButton); }), CExitChoiceDlg::ResultMinimise);
    // Starts from the stored 0 and 0, so both clicks change something and both keys must turn to
    // 1.
    CExitChoiceDlg exit(nullptr, folder.path());
    EXPECT_EQ(Run(exit,
                  [&] {
                      QTest::mouseClick(exit.ExitRadio(), Qt::LeftButton);
                      QTest::mouseClick(exit.DoNotAskBox(), Qt::LeftButton);  // tick
                      QTest::mouseClick(exit.OkButton(), Qt::LeftButton);
                  }),
              CExitChoiceDlg::ResultExit);
    EXPECT_EQ(ExitChoiceKeys::GetExitMode(folder.path(), -1), 1);
    EXPECT_EQ(ExitChoiceKeys::GetExitValue(folder.path(), -1), 1);
}

TEST_F(ExitChoiceDlgTest, CancelCloseAndEscapeWriteNothing)
{
    // Minimise is clicked before each way out, so there is a changed choice that must not be
    // saved.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        CExitChoiceDlg dialog(nullptr, folder.path());
        const int choice = Run(dialog, [&] {
            QTest::mouseClick(dialog.MinimiseRadio(), Qt::LeftButton);
            if (way == 0)
                QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
            else if (way == 1)
                QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(choice, CExitChoiceDlg::ResultNone);
        EXPECT_FALSE(QFile::exists(Ini()));
    }
}

}  // namespace
