/*
 * Checks that switching automatic start on and off keeps three things in step: the desktop entry
 * file, the stored setting and the value held in memory. The fixture points XDG_CONFIG_HOME at a
 * temporary folder, so the real autostart folder of whoever runs the tests stays untouched.
 * Failure cases put something in the way on disk and expect the setting to stay as it was. Further
 * tests cover the quoting of the Exec key and the recorded setup path.
 */
#include "RegistryValue.h"
#include "ShellFixture.h"
#include "XdgAutostart.h"

#include <IniFile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The desktop's configuration folder is the test's own.
class AutoRunTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        // Kept apart from the saved value, because an empty value alone doesn't tell an unset
        // variable from one set to nothing.
        m_hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        // Nobody creates the autostart folder here; SetAutoRun has to make it.
        entry = m_config.filePath(QStringLiteral("autostart/QVJHB.desktop"));
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so a value left behind would reach later
        // tests and name a deleted folder.
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
        ShellFixture::TearDown();
    }
    // A missing entry gives an empty text, so the content checks fail with a message.
    [[nodiscard]] QString EntryText() const
    {
        QFile f(entry);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir m_config;
    QByteArray m_oldConfig;
    bool m_hadConfig = false;
    QString entry;
};

TEST_F(AutoRunTest, EntryIsWrittenAndRemovedWithTheSetting)
{
    main->LoadSysSetting();
    ASSERT_EQ(main->m_bAutoRun, 0);
    EXPECT_EQ(main->SetAutoRun(), 1);
    const QString text = EntryText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    // The pattern has no slash before QVMain because folder.path() already ends in one.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"%1QVMain\"\n").arg(folder.path())));
    EXPECT_TRUE(text.contains(QStringLiteral("Name=钧衡簿\n")));
    // The menu entry's icon.
    EXPECT_TRUE(text.contains(QStringLiteral("Icon=junhengbu\n")));
    EXPECT_EQ(Setting(QStringLiteral("IsSetAutoRun")), QStringLiteral("1"));
    EXPECT_EQ(main->m_bAutoRun, 1);

    EXPECT_EQ(main->RemoveAutoRun(), 1);
    EXPECT_FALSE(QFile::exists(entry));
    // Switching off stores 2 instead of going back to 0, so a refusal stays distinct from a
    // setting never made.
    EXPECT_EQ(Setting(QStringLiteral("IsSetAutoRun")), QStringLiteral("2"));
    EXPECT_EQ(main->m_bAutoRun, 2);
}

// The answer 1 means only that no entry is left. With nothing to remove, the setting isn't changed
// to 2.
TEST_F(AutoRunTest, RemovingAMissingEntryLeavesTheSetting)
{
    SetSetting(QStringLiteral("IsSetAutoRun"), QStringLiteral("1"));
    EXPECT_EQ(main->RemoveAutoRun(), 1);
    EXPECT_EQ(Setting(QStringLiteral("IsSetAutoRun")), QStringLiteral("1"));
}

TEST_F(AutoRunTest, FailuresLeaveTheSettingAndAnswerZero)
{
    // An entry that cannot be removed (a folder in its place).
    ASSERT_TRUE(QDir().mkpath(entry + QStringLiteral("/inside")));
    // The entry's path is now a folder with something in it, so neither a file removal nor a plain
    // folder removal gets rid of it.
    SetSetting(QStringLiteral("IsSetAutoRun"), QStringLiteral("1"));
    EXPECT_EQ(main->RemoveAutoRun(), 0);
    EXPECT_EQ(Setting(QStringLiteral("IsSetAutoRun")), QStringLiteral("1"));

    // A configuration folder that cannot hold the entry.
    QFile blocker(m_config.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // No folder can be made below a regular file, whatever rights the test runs with. TearDown
    // still restores the value saved in SetUp.
    qputenv("XDG_CONFIG_HOME", blocker.fileName().toLocal8Bit());
    // Clears the 1 stored above; otherwise a setting wrongly written by the failing call would
    // look the same.
    db.execDML(QStringLiteral("DELETE FROM SysSetting WHERE SettingType='IsSetAutoRun'"));
    EXPECT_EQ(main->SetAutoRun(), 0);
    EXPECT_EQ(Setting(QStringLiteral("IsSetAutoRun")), QStringLiteral("<none>"));
}

TEST(XdgAutostartTest, ExecKeyQuotesEveryProgramPath)
{
    struct Case {
        const char* program;
        const char* exec;
    };
    const Case cases[] = {
        {"/opt/jhb/QVMain", "Exec=\"/opt/jhb/QVMain\""},
        {"/home/老板/钧衡簿 3/QVMain", "Exec=\"/home/老板/钧衡簿 3/QVMain\""},
        {"/opt/a\"b$c`d/QVMain", "Exec=\"/opt/a\\\\\"b\\\\$c\\\\`d/QVMain\""},
        {"/opt/100%/QVMain", "Exec=\"/opt/100%%/QVMain\""},
        {"/opt/a\\b/QVMain", "Exec=\"/opt/a\\\\\\\\b/QVMain\""},
    };
    for (const Case& c : cases) {
        const QString text = XdgAutostart::EntryText(QString::fromUtf8(c.program), QStringLiteral("/opt"),
                                                     QStringLiteral("钧衡簿"));
        // The added line end makes sure nothing follows the closing quote.
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.exec) + u'\n')) << c.program << "\n" << text.toStdString();
    }
    // A line break in the path would end the Exec key early, so the whole entry is refused with an
    // empty text.
    EXPECT_TRUE(XdgAutostart::EntryText(QStringLiteral("/opt/a\nb"), QStringLiteral("/opt"), QStringLiteral("x"))
                    .isEmpty());
}

TEST_F(AutoRunTest, SetupPathIsRecordedWithItsTrailingSlash)
{
    EXPECT_EQ(main->WriteSetupPath(), 1);
    const QString key = QStringLiteral(
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{7A41C2E9-3D58-4B06-9F1A-C83E52D0B694}_is1");
    // Read back from the ini file that holds the registry values, under the machine-wide root.
    EXPECT_EQ(IniFile::readString(RegistryFile(), RegSection(RegRoot::LocalMachine, key),
                                  QStringLiteral("Inno Setup: App Path")),
              folder.path());
    EXPECT_TRUE(main->CheckChartControl());
}

}  // namespace
