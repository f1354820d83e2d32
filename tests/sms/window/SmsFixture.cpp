/*
 * Sets up a logged-in shop and a local web service for the SMS window tests. The handler looks up
 * each posted action in replies, which tests may change between requests, and Bodies reads back
 * what was posted. OpenWindow shows a window on manual timers, and WaitIdle lets its workers
 * finish.
 */
#include "SmsFixture.h"

#include <QApplication>
#include <QTest>

void SmsFixture::SetUp()
{
    BackgroundFixture::SetUp();
    // A fatal failure in the base only returns from the base's own SetUp, so it has to be checked
    // here.
    if (HasFatalFailure())
        return;
    replies["queryBalance"] = BalanceReply({{"ACCOUNT_TYPE_DEPOSIT", "5.00"}});
    server.answer("/api/portal.do", [this](const httplib::Request& req) {
        const httplib::Params form = FormValues(req.body);
        const auto action = form.find("action");
        std::lock_guard lock(repliesLock);
        ServiceServer::Reply reply;
        const auto set = action == form.end() ? replies.end() : replies.find(action->second);
        reply.body = set == replies.end() ? std::string("<returnCode>0</returnCode>") : set->second;
        return reply;
    });
    main = std::make_unique<HeadlessMainServices>();
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    main->m_strWebAccount = QStringLiteral("u1");
    main->m_strWebPassword = QStringLiteral("p1");
}

void SmsFixture::TearDown()
{
    // Windows hold a plain pointer to main, so a test must have destroyed its windows by now.
    main.reset();
}

std::unique_ptr<CSendSMSDlg> SmsFixture::OpenWindow(bool modemMethod)
{
    auto dlg = std::make_unique<CSendSMSDlg>(nullptr, main.get(), modemMethod);
    auto manual = std::make_unique<ManualTimerBackend>();
    // The window owns the backend; this pointer follows the window opened last and is valid only
    // while that one lives.
    timers = manual.get();
    dlg->SetTimerBackend(std::move(manual));
    dlg->SetPageOpener([](const QString&, const QString&) {});
    dlg->SetFileOpener([](const QString&) { return true; });
    dlg->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    QApplication::processEvents();
    return dlg;
}

std::string SmsFixture::BalanceReply(const std::map<std::string, std::string>& entries)
{
    std::string body = "<returnCode>0</returnCode><feeResult>";
    for (const auto& [kind, amount] : entries)
        body += "<entry><string>" + kind + "</string><big-decimal>" + amount + "</big-decimal></entry>";
    return body + "</feeResult>";
}

QStringList SmsFixture::Bodies()
{
    QStringList bodies;
    for (const auto& r : server.requests("/api/portal.do"))
        bodies.append(QString::fromStdString(r.body));
    return bodies;
}

bool SmsFixture::WaitIdle(const CSendSMSDlg& dlg)
{
    // Gives up after about ten seconds; qWait keeps events running so that workers' results can
    // arrive.
    for (int i = 0; i < 1000 && dlg.IsBusy(); ++i)
        QTest::qWait(10);
    QApplication::processEvents();
    return !dlg.IsBusy();
}
