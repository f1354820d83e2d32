/*
 * Sets up a logged-in program around a plain window and notes the host calls that the tests later
 * compare. SetUp builds from the bottom: base fixture, ini entry for the backups, services with
 * open databases, then the host that refers to those services. Tests read and write settings
 * through the same ini file in the test's folder.
 */
#include "TrayFixture.h"
#include "EventWait.h"

#include <IniFile.h>

#include <QDate>
#include <QTest>

TestShellHost::TestShellHost(TrayServices& services) : m_services(services)
{
    window.setWindowTitle(QStringLiteral("钧衡簿"));
    window.resize(800, 570);
    tabs = new QWidget(&window);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->setGeometry(6, 57, 780, 27);
    page = new QWidget(&window);
    page->setObjectName(QStringLiteral("page"));
    page->setGeometry(1, 84, 798, 460);
}

void TestShellHost::ShowBalloon(const QPoint& at, const QString& text)
{
    calls << QStringLiteral("ShowBalloon(%1,%2,%3)").arg(at.x()).arg(at.y()).arg(text);
}

int TestShellHost::RunSystemDialog(int command)
{
    calls << QStringLiteral("RunSystemDialog(%1)").arg(command);
    return dialogResult;
}

void TestShellHost::StopBackgroundWork()
{
    calls << QStringLiteral("StopBackgroundWork");
    backgroundStopped = true;
    // Taken at the moment of the call, since an exit closes both connections soon afterwards.
    dbOpenAtStop = m_services.m_db.isOpen() && m_services.m_dbCfg.isOpen();
}

void TrayFixture::SetUp()
{
    SchemaFixture::SetUp();
    if (HasFatalFailure())
        return;
    SetIni(QStringLiteral("BACKUP"), QStringLiteral("Root"), folder.file(QStringLiteral("备份")));
    main = std::make_unique<TrayServices>();
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    host = std::make_unique<TestShellHost>(*main);
    host->window.show();
    host->window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host->window));
}

void TrayFixture::TearDown()
{
    // The host holds a reference to the services, so it has to go first.
    host.reset();
    main.reset();
}

QString TrayFixture::ExitBackupFile() const
{
    return main->BackupFolder() +
           QStringLiteral("data_%1.db").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
}

QString TrayFixture::Ini(const QString& section, const QString& key) const
{
    // The fallback lets a test tell a missing key from an empty value.
    return IniFile::readString(folder.file(QStringLiteral("QVMain.ini")), section, key, QStringLiteral("<none>"));
}

void TrayFixture::SetIni(const QString& section, const QString& key, const QString& value)
{
    ASSERT_TRUE(IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), section, key, value));
}

void TrayFixture::Activate()
{
    // Another window takes the activation first, so that activating the main window is a real
    // change.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.hide();
    host->window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host->window));
    ASSERT_TRUE(QTest::qWaitFor([this] { return host->window.isActiveWindow(); }, kEventWaitMs));
}
