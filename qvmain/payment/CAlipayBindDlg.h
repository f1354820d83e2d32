#pragma once
#include "AlipayGateway.h"

#include <CCaptionlessDlg.h>

#include <QDateTime>
#include <QImage>

#include <functional>

class CBalloonTip;
class CGrapChexBox;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;

// "绑定支付宝账号": the administrator types the cashier account and the last
// four digits of its registered phone number and accepts the agreement;
// the bind request goes out, the holder confirms by answering an SMS, and
// two account queries decide whether the binding is in force. A confirmed
// binding ends with OK, m_nBound 1 and the account the gateway reports in
// m_strAccount.
class CAlipayBindDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 260;

    explicit CAlipayBindDlg(CQVMainServices* main = nullptr, QWidget* parent = nullptr);
    ~CAlipayBindDlg() override;

    int m_nBound = 0;
    QString m_strAccount;

    void SetClock(std::function<QDateTime()> clock);
    [[nodiscard]] const CBalloonTip& Balloon() const { return *m_tip; }

public slots:
    void OnButtonOK();
    void OnCheckAgree();
    void OnButtonCancel();
    void OnLinkAgreement();
    void OnLinkRegister();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void PaintContent(QPainter& p) const override;

private:
    void LayoutControls();

    CQVMainServices* m_main = nullptr;
    ServiceHosts m_hosts;
    AlipayGateway m_gateway;
    bool m_busy = false;
    QImage m_title;

    CBalloonTip* m_tip = nullptr;
    CSkinBtn* m_btnHeading = nullptr;     // 2494
    CSkinBtn* m_lblAccount = nullptr;     // 2485
    CSkinBtn* m_lblMobile = nullptr;      // 2488
    CSkinEdit* m_edAccount = nullptr;     // 2486
    CSkinEdit* m_edMobile = nullptr;      // 1294
    CGrapChexBox* m_chkAgree = nullptr;   // 2553
    CSkinBtn* m_btnAgreement = nullptr;   // 2489
    CSkinBtn* m_btnRegister = nullptr;    // 1192
    CSkinBtn* m_btnOk = nullptr;          // 1530
    CSkinBtn* m_btnCancel = nullptr;      // 1193
    CSkinBtn* m_btnClose = nullptr;       // 1194
};
