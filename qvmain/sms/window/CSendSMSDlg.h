#pragma once
#include "SmsSwitch.h"

#include <CSkinDlg.h>
#include <ServiceHosts.h>

#include <QPointer>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CBalloonTip;
class CGrapChexBox;
class CGsmModem;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSkinLink;
class ITimerBackend;
class QPlainTextEdit;
class QThread;

// The SMS window "钧衡簿-发送手机短信": a text to one or many numbers, typed
// or picked from the address book, sent by the web service and billed to
// the web-service account whose balance it shows. Modeless; the main window
// keeps one. Its close button hides it and tells the main window, which
// deletes it unless a worker runs (IsBusy). Workers make the web requests
// and hand their results back by queued calls; they never touch a widget.
class CSendSMSDlg : public CSkinDlg {
    Q_OBJECT
public:
    // Timers: the registration balloon, the first balance.
    static constexpr int kTimerRegister = 0;
    static constexpr int kTimerBalance = 3;
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 420;

    explicit CSendSMSDlg(QWidget* parent, CQVMainServices* main, bool modemMethod = SmsSwitch::kModemMethod);
    ~CSendSMSDlg() override;

    // Before the first show: the timers (tests drive them by hand), what the
    // close button tells, how a signed-in page and a file are opened, and
    // the candidate modem devices.
    void SetTimerBackend(std::unique_ptr<ITimerBackend> timers);
    void SetOnClose(std::function<void(QWidget*)> onClose) { m_onClose = std::move(onClose); }
    void SetPageOpener(std::function<void(const QString& relayUrl, const QString& tail)> open)
    {
        m_openPage = std::move(open);
    }
    void SetFileOpener(std::function<bool(const QString& path)> open) { m_openFile = std::move(open); }
    void SetModemDevices(const QStringList& devices) { m_modemDevices = devices; }

    void OnInitDialog();
    void OnButtonSend();
    void OnAddressBook();
    void OnAccountLink();
    void OnRecharge();
    void OnViewSendLog();
    void OnUserAgreement();
    void OnClose();
    void UpdateCharCount();
    void OnTimer(int id);

    // A worker (balance or send) is running.
    [[nodiscard]] bool IsBusy() const { return m_busy.load() > 0; }
    [[nodiscard]] bool HasAccount() const { return !m_strUser.isEmpty(); }
    [[nodiscard]] qint64 BalanceCents() const { return m_balanceCents; }
    [[nodiscard]] bool RechargeHighlighted() const { return m_rechargeHighlighted; }
    [[nodiscard]] bool ModemFound() const { return m_modemFound; }
    [[nodiscard]] CGsmModem* Modem() const { return m_modem.get(); }

    [[nodiscard]] CSkinEdit* NumbersEdit() const { return m_edNumbers; }
    [[nodiscard]] QPlainTextEdit* ContentEdit() const { return m_edContent; }
    [[nodiscard]] CSkinEdit* SignEdit() const { return m_edSign; }
    [[nodiscard]] CGrapChexBox* SignBox() const { return m_chkSign; }
    [[nodiscard]] CSkinLabel* CountLabel() const { return m_lblCount; }
    [[nodiscard]] CSkinLabel* BalanceLabel() const { return m_lblBalance; }
    [[nodiscard]] CSkinLabel* GreetingLabel() const { return m_lblGreeting; }
    [[nodiscard]] CSkinLink* AccountLink() const { return m_lnkAccount; }
    [[nodiscard]] CSkinLink* RechargeLink() const { return m_lnkRecharge; }
    [[nodiscard]] CSkinBtn* SendButton() const { return m_btnSend; }
    [[nodiscard]] CGrapChexBox* ModemRadio() const { return m_rdoModem; }
    [[nodiscard]] CGrapChexBox* NetworkRadio() const { return m_rdoNetwork; }
    [[nodiscard]] const CBalloonTip& Tip() const { return *m_tip; }

signals:
    // A worker finished and its result is shown.
    void WorkDone();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SendResult;
    void BuildControls();
    void ShowAccountMode();
    void ShowNoAccountMode();
    void ShowBalance(qint64 cents, bool failed);
    void SetRechargeHighlight(bool on);
    void TipAt(QWidget* field, const QPoint& offset, const QString& text);
    // Runs job on a worker; done runs on this window's thread after it.
    void RunWorker(std::function<void()> job, std::function<void()> done);
    void StartBalance();
    void SendByNetwork();
    void OnSendFinished(const SendResult& result);
    // The modem method (switch on).
    void FindModemPort();
    void ShowMethodButtons();
    void SendByModem();
    bool QueueModemSms(const QString& number, const QString& content);

    CQVMainServices* m_main;
    const bool m_modemMethod;
    ServiceHosts m_hosts;
    QString m_strUser;
    QString m_strPassword;
    std::unique_ptr<ITimerBackend> m_timers;
    std::function<void(QWidget*)> m_onClose;
    std::function<void(const QString&, const QString&)> m_openPage;
    std::function<bool(const QString&)> m_openFile;
    std::unique_ptr<CGsmModem> m_modem;
    QStringList m_modemDevices;
    QString m_modemPort;
    QByteArray m_serviceCentre;
    QByteArray m_imsi;
    bool m_modemFound = false;

    std::atomic<int> m_busy{0};
    std::vector<QThread*> m_workers;
    qint64 m_balanceCents = 0;
    bool m_rechargeHighlighted = false;
    bool m_addressBookOpen = false;
    bool m_initDone = false;
    QPointer<QWidget> m_addressBook;

    CSkinEdit* m_edNumbers = nullptr;        // 1788
    QPlainTextEdit* m_edContent = nullptr;   // 1293
    CSkinEdit* m_edSign = nullptr;           // 1789
    CGrapChexBox* m_chkSign = nullptr;       // 2433
    CSkinLabel* m_lblCount = nullptr;        // 2434
    CSkinBtn* m_btnSend = nullptr;           // 1787
    CSkinBtn* m_btnBook = nullptr;           // 2428
    CSkinLink* m_lnkAccount = nullptr;       // 1530
    CSkinLabel* m_lblBalance = nullptr;      // 1587
    CSkinLink* m_lnkRecharge = nullptr;      // 2430
    CSkinLink* m_lnkLog = nullptr;           // 2497
    CSkinLink* m_lnkAgreement = nullptr;     // 2432
    CSkinLabel* m_lblGreeting = nullptr;     // 2429
    CSkinLabel* m_lblFee = nullptr;          // 2459
    CGrapChexBox* m_rdoModem = nullptr;      // 1544
    CGrapChexBox* m_rdoNetwork = nullptr;    // 1633
    CSkinBtn* m_btnMin = nullptr;            // 1192
    CSkinBtn* m_btnClose = nullptr;          // 1194
    CBalloonTip* m_tip = nullptr;
};
