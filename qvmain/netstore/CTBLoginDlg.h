#pragma once
#include "StoreUi.h"

#include <QString>
#include <QTimer>

class CSkinBtn;
class CSkinEdit;
class CTBDataSyncDlg;

// The marketplace login: asks the proxy for a key and an authorisation
// page, lets the seller open that page in the browser and, on his
// confirmation, asks the proxy whether the authorisation went through. On
// success the hub gets the account and runs the follow-up command.
class CTBLoginDlg : public CStorePopupDlg {
    Q_OBJECT
public:
    // Login button states.
    enum State { kWaitingKey = 0, kKeyIssued = 1, kPageOpened = 2, kFailed = -1 };
    static constexpr int kKeyDelayMs = 100;
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 170;

    CTBLoginDlg(CTBDataSyncDlg& hub, int followUp, QWidget* parent = nullptr);
    ~CTBLoginDlg() override;

    // The key request (timer 10 runs it after opening and after a retry).
    void GenerateKey();
    void OnButtonLogin();
    void OnClose();

    [[nodiscard]] int State() const { return m_nState; }
    [[nodiscard]] const QString& Account() const { return m_strAccount; }
    [[nodiscard]] const QString& AuthUrl() const { return m_strUrl; }
    [[nodiscard]] QString MessageLine() const;
    [[nodiscard]] CSkinBtn* LoginButton() const { return m_btnLogin; }
    [[nodiscard]] QTimer& KeyTimer() { return m_timer; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetState(int state, const QString& buttonText);
    void Fail(const QString& url, const QString& tag, const QString& text);
    void ForgetKey();
    void Authorise();

    CTBDataSyncDlg& m_hub;
    int m_nFollowUp = 0;
    int m_nState = kWaitingKey;
    QString m_strAccount;
    QString m_strUrl;
    CSkinEdit* m_edMessage = nullptr;
    CSkinBtn* m_btnLogin = nullptr;
    CSkinBtn* m_btnClose = nullptr;
    QTimer m_timer;
};
