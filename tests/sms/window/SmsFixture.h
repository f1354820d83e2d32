#pragma once
#include "BackgroundFixture.h"
#include "CSendSMSDlg.h"
#include "HeadlessMainServices.h"
#include "ManualTimerBackend.h"

#include <QString>

#include <map>
#include <memory>
#include <string>

// A shop whose web service is the local stand-in: "/api/portal.do" answers
// by the form's action (replies a test sets; returnCode 0 by default, a
// balance of 5.00), with the main window's services logged in and holding
// the web account u1 / p1.
class SmsFixture : public BackgroundFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The SMS window, shown, its timers on `timers`.
    std::unique_ptr<CSendSMSDlg> OpenWindow(bool modemMethod = false);
    // The balance reply of entries "kind=amount".
    static std::string BalanceReply(const std::map<std::string, std::string>& entries);
    // The bodies posted to the service, in order.
    [[nodiscard]] QStringList Bodies();
    // Waits for the window's workers.
    static bool WaitIdle(const CSendSMSDlg& dlg);

    std::unique_ptr<HeadlessMainServices> main;
    ManualTimerBackend* timers = nullptr;
    // Replies by action; missing actions answer returnCode 0.
    std::map<std::string, std::string> replies;
    std::mutex repliesLock;
};
