// Sending by the web service and reading the balance, on workers.
#include "CSendSMSDlg.h"

#include <CBalloonTip.h>
#include <CGrapChexBox.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSkinLink.h>
#include <CSysBLL.h>
#include <ITimerBackend.h>
#include <CppSQLite3Exception.h>
#include <SmsInput.h>
#include <SmsMoney.h>
#include <SkinMsgBox.h>
#include <SmsWebService.h>

#include <QPlainTextEdit>
#include <QThread>

// What one send brings back. The worker fills it and OnSendFinished reads it only after the thread
// has finished, so it needs no lock. The defaults describe a failure at the first step, which lets
// the job return early anywhere.
struct CSendSMSDlg::SendResult {
    bool opened = false;
    bool noNumbers = false;
    bool sent = false;
    QString errCode;
    QString signature;  // to store, when one was sent
    qint64 balanceBefore = 0;
    bool balanceAfterRead = false;
    qint64 depositAfter = 0;
    qint64 balanceAfter = 0;
};

// The job must work on copies, as it runs beside the window. The done part may use widgets: the
// connection has this window as its context, so Qt queues it to the window's thread.
void CSendSMSDlg::RunWorker(std::function<void()> job, std::function<void()> done)
{
    // Counted before the start, so IsBusy is already true when the caller regains control.
    ++m_busy;
    QThread* worker = QThread::create(std::move(job));
    m_workers.push_back(worker);
    connect(worker, &QThread::finished, this, [this, worker, done = std::move(done)] {
        std::erase(m_workers, worker);
        worker->deleteLater();
        done();
        // Lowered only after done, so the window counts as busy while the result is being shown,
        // and before WorkDone, so a listener sees this worker as gone.
        --m_busy;
        emit WorkDone();
    });
    worker->start();
}

// Reads the balance on a worker into shared values, which outlive this call. The two amounts are
// added: a deposit of 500 and another amount of 120 give 620 cents. A failed read leaves both at
// zero and is shown as a failure.
void CSendSMSDlg::StartBalance()
{
    if (!HasAccount())
        return;
    auto cents = std::make_shared<qint64>(0);
    auto read = std::make_shared<bool>(false);
    const QString user = m_strUser;
    const ServiceHosts hosts = m_hosts;
    RunWorker(
        [=] {
            qint64 deposit = 0;
            qint64 other = 0;
            *read = SmsWebService(hosts).QueryBalance(user, deposit, other) == 1;
            *cents = deposit + other;
        },
        [this, cents, read] {
            m_balanceCents = *cents;
            ShowBalance(*cents, !*read);
        });
}

namespace {
const QString kNeedAccount = QStringLiteral(
    "发送短信需要拓屿网账号，短信费用从该账号的余额中扣除。\n"
    "点“确 定”注册或登录拓屿网账号（也可点窗口上方的“立即注册账号”），登录后即可发送短信。");
}  // namespace

// Checks in order numbers, content, modem choice, account and balance, and stops at the first that
// fails. The modem choice comes before the account, because sending that way uses neither the web
// account nor its balance.
void CSendSMSDlg::OnButtonSend()
{
    m_tip->HideTooltip();
    const QString numbers = m_edNumbers->IsPromptShown() ? QString() : m_edNumbers->text();
    if (SmsInput::LooksEmpty(numbers) || numbers == m_edNumbers->GetPromptText()) {
        TipAt(m_edNumbers, QPoint(10, 5), QStringLiteral("请正确填写接收短信的手机号码!"));
        return;
    }
    if (m_edContent->toPlainText().isEmpty()) {
        TipAt(m_edContent, QPoint(10, 5), QStringLiteral("请填写短信内容，1~1024个字符!"));
        return;
    }
    if (m_modemMethod && m_modemFound && m_rdoModem->GetCheck()) {
        SendByModem();
        return;
    }
    if (!HasAccount()) {
        // A balloon that comes and goes over the fee line says too little:
        // the box stays until read and leads to the registration.
        m_timers->KillTimer(kTimerRegister);
        // The send is not resumed after a login; the user presses the button again.
        if (SkinMsgBox(QString(), kNeedAccount, MsgBox::IconQuestion, MsgBox::ButtonsOkCancel) == MsgBox::ResultOk)
            OnAccountLink();
        return;
    }
    if (m_balanceCents < SmsMoney::kSendCents) {
        TipAt(m_lnkRecharge, QPoint(5, 5), QStringLiteral("您的账户余额不够，请充值!"));
        return;
    }
    SendByNetwork();
}

// Copies all input before starting the worker, so later typing cannot change a message under way.
// The job opens the service, reads the balance, filters the numbers, sends, and reads the balance
// again, each step depending on the results before it.
void CSendSMSDlg::SendByNetwork()
{
    m_btnSend->setEnabled(false);
    m_lblCount->setText(QStringLiteral("发送中..."));
    const QString user = m_strUser;
    const QString password = m_strPassword;
    const QString numbers = m_edNumbers->text();
    const QString content = m_edContent->toPlainText();
    const QString signature = m_edSign->text();
    const bool signed_ = m_chkSign->GetCheck() != 0;
    const ServiceHosts hosts = m_hosts;
    auto result = std::make_shared<SendResult>();
    RunWorker(
        [=] {
            SmsWebService service(hosts);
            if (service.OpenSMSService(user, password) != 1)
                return;
            result->opened = true;
            qint64 deposit = 0;
            qint64 other = 0;
            service.QueryBalance(user, deposit, other);
            result->balanceBefore = deposit + other;
            // Set before the numbers are checked, so the signature is stored even when none of
            // them is valid.
            if (signed_ && !signature.isEmpty())
                result->signature = signature;
            const QStringList kept = SmsInput::ValidNumbers(numbers);
            if (kept.isEmpty()) {
                result->noNumbers = true;
                return;
            }
            result->sent = service.SendSmsOpen(user, password, kept, SmsInput::Compose(content, signature, signed_),
                                               result->errCode) == 1;
            if (!result->sent)
                return;
            // QueryBalance leaves an amount untouched when the reply does not name it, so without
            // the reset an amount from before the send could slip into the new sum.
            deposit = 0;
            other = 0;
            result->balanceAfterRead = service.QueryBalance(user, deposit, other) == 1;
            result->depositAfter = deposit;
            result->balanceAfter = deposit + other;
        },
        [this, result] { OnSendFinished(*result); });
}

// Shows the outcome on the window's thread and re-enables the button first, on every path. The
// outcomes are taken in the order the worker could stop: service not opened, no valid number,
// sent, refused.
void CSendSMSDlg::OnSendFinished(const SendResult& result)
{
    m_btnSend->setEnabled(true);
    if (!result.opened) {
        show();
        TipAt(m_edContent, QPoint(10, 5), QStringLiteral("短信发送失败!"));
        m_edContent->setFocus();
        m_lblCount->setText(QStringLiteral("发送失败!"));
        return;
    }
    m_balanceCents = result.balanceBefore;
    if (!result.signature.isEmpty() && m_main) {
        try {
            CSysBLL().SaveSMSSign(m_main->m_db, result.signature);
        } catch (const CppSQLite3Exception&) {
            // The message went; the signature is typed again next time.
        }
    }
    if (result.noNumbers) {
        TipAt(m_edNumbers, QPoint(10, 5), QStringLiteral("您输入的手机号有误!"));
        m_lblCount->clear();
        return;
    }
    // The window may have been hidden by its close button while the worker ran, so the result
    // brings it back.
    show();
    m_edContent->setFocus();
    if (result.sent) {
        TipAt(m_edContent, QPoint(10, 5), QStringLiteral("短信发送成功!"));
        m_lblCount->setText(QStringLiteral("发送成功!"));
        if (m_main)
            m_main->AddOperateInfo(QStringLiteral("415"));
        if (result.balanceAfterRead) {
            m_balanceCents = result.balanceAfter;
            if (result.balanceAfter >= 0)
                m_lblBalance->setText(SmsMoney::Yuan(result.balanceAfter));
            SetRechargeHighlight(result.depositAfter < SmsMoney::kLowCents);
        }
        return;
    }
    // Nothing was sent here, so m_balanceCents still holds the amount read before the attempt. If
    // that covers SmsMoney::kSendCents, the service's code explains the failure; if not, the tip
    // asks for a recharge.
    const QString text = m_balanceCents >= SmsMoney::kSendCents
                             ? QStringLiteral("短信发送失败!") + SmsWebService::SendErrorText(result.errCode)
                             : QStringLiteral("您的账户余额不够,请充值!");
    TipAt(m_edContent, QPoint(10, 5), text);
    m_lblCount->setText(QStringLiteral("发送失败!"));
}
