#pragma once
#include "AlipayGateway.h"

#include <CCaptionlessDlg.h>

#include <QDateTime>
#include <QImage>
#include <QString>

#include <functional>
#include <thread>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;

// The barcode cashier "条码收银": the assistant checks the amount, scans the
// payment barcode on the customer's phone and confirms. As it opens, a
// worker asks the gateway which cashier account is bound; administrators
// bind one (CAlipayBindDlg) or unbind it here. m_nPaid tells the opener
// whether a payment was collected. Every gateway request runs off the
// window's thread with the commands disabled.
//
// A charge whose outcome is unknown (a gateway time-out, an unknown code,
// no answer) is asked after by its order number before anything is
// reported, and until that is settled the next confirmation asks again
// instead of charging the customer a second time.
class CAlipayCashierDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 210;
    static constexpr int kQueryTries = 4;
    static constexpr int kQueryPauseMs = 3000;

    explicit CAlipayCashierDlg(CQVMainServices* main = nullptr, QWidget* parent = nullptr);
    ~CAlipayCashierDlg() override;

    // Runs the cashier modally for the amount: 1 when a payment was taken.
    static int Run(CQVMainServices* main, double amount);

    double m_fAmount = 0;
    int m_nPaid = 0;
    QString m_strAccount;
    QString m_strMobile;
    int m_nChecking = 0;
    QString m_strIntroUrl;

    // Test seams: the clock of the order numbers and the requests, the pause
    // between queries, the last-four prompt of an unbinding (false: not
    // confirmed) and the binding dialog (the confirmed account, or empty).
    void SetClock(std::function<QDateTime()> clock);
    void SetQueryPauseMs(int ms) { m_pauseMs = ms; }
    void SetLastFourPrompt(std::function<bool(QString&)> prompt) { m_askLastFour = std::move(prompt); }
    void SetBindDialog(std::function<QString()> run) { m_runBind = std::move(run); }

    [[nodiscard]] const CBalloonTip& Balloon() const { return *m_tip; }
    [[nodiscard]] QString HintText() const;
    [[nodiscard]] QString ResultText() const;
    [[nodiscard]] QString PendingOrder() const { return m_pendingOrder; }
    [[nodiscard]] const AlipayGateway& Gateway() const { return m_gateway; }

signals:
    // From the account check's worker.
    void bindChecked(int result, const QString& account, const QString& mobile);

public slots:
    void OnButtonBind();
    void OnButtonPay();
    void OnButtonCancel();
    void OnLinkIntro();
    void OnLinkHelp();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void PaintContent(QPainter& p) const override;

private:
    void OnInitDialog();
    void StartCheck();
    void OnBindChecked(int result, const QString& account, const QString& mobile);
    void ShowBound();
    void ShowUnbound();
    void LayoutControls();
    void SetCommandsEnabled(bool on);
    void SetHint(const QString& text, COLORREF colour);
    void Collected(const QString& amount);
    void Failed(const QString& balloon, const QString& hint);
    void PrepareNext();
    // Asks after an order up to kQueryTries times while its outcome stays
    // unknown.
    AlipayGateway::TradeState SettleUnknown(const QString& order);
    // The steps of OnButtonPay. true when the pending charge of unknown
    // outcome is settled and a new charge may go on.
    bool SettlePending();
    // The amount and barcode typed, or false with the field's tip shown.
    bool ReadCharge(QString& amount, QString& barcode);
    // The gateway asked the customer to confirm by SMS: wait for the trade.
    void AwaitConfirmedTrade(const AlipayGateway& gateway, const QString& order, const QString& amount);
    // The charge's outcome is unknown: ask the gateway before telling.
    void SettleAfterCharge(const QString& order, const QString& amount);
    void ShowRefusal(int result);
    void EndBusy();
    [[nodiscard]] QString NewOrderNo() const;
    [[nodiscard]] bool AskLastFour(QString& digits);
    [[nodiscard]] QString RunBindDialog();

    CQVMainServices* m_main = nullptr;
    AlipayGateway m_gateway;
    std::function<QDateTime()> m_clock;
    std::function<bool(QString&)> m_askLastFour;
    std::function<QString()> m_runBind;
    int m_pauseMs = kQueryPauseMs;
    bool m_initDone = false;
    bool m_busy = false;
    std::thread m_checker;
    QString m_pendingOrder;   // a charge whose outcome is not known yet
    QString m_pendingAmount;
    QImage m_title;
    QImage m_pass;

    CBalloonTip* m_tip = nullptr;
    CSkinEdit* m_edAmount = nullptr;   // 2482
    CSkinEdit* m_edBarcode = nullptr;  // 2483
    CSkinBtn* m_lblAmount = nullptr;   // 1023
    CSkinBtn* m_lblBarcode = nullptr;  // 1024
    CSkinBtn* m_btnUnit = nullptr;     // 2493
    CSkinBtn* m_btnHint = nullptr;     // 2495
    CSkinBtn* m_btnAccountLabel = nullptr;  // 1587
    CSkinBtn* m_btnAccount = nullptr;  // 2484
    CSkinBtn* m_btnBind = nullptr;     // 1193
    CSkinBtn* m_btnPay = nullptr;      // 1530
    CSkinBtn* m_btnCancel = nullptr;   // 1483
    CSkinBtn* m_btnClose = nullptr;    // 1194
    CSkinBtn* m_btnIntro = nullptr;    // 1000
    CSkinBtn* m_btnHelp = nullptr;     // 1001
    CSkinBtn* m_btnResult = nullptr;   // 2496
    CSkinBtn* m_btnPassPic = nullptr;  // 2253
};
