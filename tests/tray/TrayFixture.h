#pragma once
#include "HeadlessMainServices.h"
#include "IShellHost.h"
#include "SchemaFixture.h"

#include <SkinMsgBox.h>

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

// The main window's services with the lock window's way back.
class TrayServices : public HeadlessMainServices {
public:
    void Unlock() override
    {
        HeadlessMainServices::Unlock();
        if (onUnlock)
            onUnlock();
    }
    std::function<void()> onUnlock;
};

// A main window for the tray's objects: a plain window with a tab strip and
// a page, and every host call written down.
class TestShellHost : public IShellHost {
public:
    explicit TestShellHost(TrayServices& services);

    QWidget* MainWindow() override { return &window; }
    CQVMainServices& Services() override { return m_services; }
    QWidget* TabStrip() override { return tabs; }
    QWidget* ActivePage() override { return page; }
    // A desktop with a notification area unless a test takes it away.
    bool CanHideToTray() override { return trayAvailable; }
    void HideBalloon() override { calls << QStringLiteral("HideBalloon"); }
    void ShowBalloon(const QPoint& at, const QString& text) override;
    bool WelcomeLoading() override { return welcomeLoading; }
    int RunSystemDialog(int command) override;
    bool ClothingInUse() override { return clothingInUse; }
    void StopBackgroundWork() override;
    void ShowExitSurvey() override { calls << QStringLiteral("ShowExitSurvey"); }
    QString MsgCount() override { return QStringLiteral("(3)"); }
    void EndMainLoop(int exitCode) override { calls << QStringLiteral("EndMainLoop(%1)").arg(exitCode); }
    // The main window's gate: while locked, the lock's notice.
    bool LockRefuses() override
    {
        if (!m_services.m_bLocked)
            return false;
        if (lockedTip)
            lockedTip();
        return true;
    }
    std::function<void()> lockedTip;

    QWidget window;
    QWidget* tabs = nullptr;
    QWidget* page = nullptr;
    QStringList calls;
    bool trayAvailable = true;
    bool welcomeLoading = false;
    bool clothingInUse = false;
    int dialogResult = 0;
    // Whether data.db was still open when the background work stopped.
    bool dbOpenAtStop = false;
    bool backgroundStopped = false;

private:
    TrayServices& m_services;
};

// The message boxes shown while it lives, answered with a set result.
class MsgBoxLog : public IMsgBoxResponder {
public:
    MsgBoxLog() { m_previous = MsgBoxResponder::Install(this); }
    ~MsgBoxLog() override { MsgBoxResponder::Install(m_previous); }
    MsgBoxLog(const MsgBoxLog&) = delete;
    MsgBoxLog& operator=(const MsgBoxLog&) = delete;
    unsigned Answer(const MsgBoxRequest& request) override
    {
        texts << request.text;
        return answer;
    }
    QStringList texts;
    unsigned answer = MsgBox::ResultOk;

private:
    IMsgBoxResponder* m_previous = nullptr;
};

// A seeded shop in a program folder of the test's own, its backups kept in
// that folder, the administrator "老板" logged in, and a shown main window.
class TrayFixture : public SchemaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Today's exit copy of data.db.
    [[nodiscard]] QString ExitBackupFile() const;
    [[nodiscard]] QString Ini(const QString& section, const QString& key) const;
    void SetIni(const QString& section, const QString& key, const QString& value);
    // Makes the shown main window the active one again (the offscreen
    // platform keeps it as focus window while it is hidden, so showing it
    // again activates nothing).
    void Activate();

    std::unique_ptr<TrayServices> main;
    std::unique_ptr<TestShellHost> host;
};
