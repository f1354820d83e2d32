#pragma once
#include "CTBDeliveryForm.h"
#include "StoreUi.h"

#include <QImage>
#include <QString>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinComboBox;
class CSkinEdit;
class CTBDataSyncDlg;
class QComboBox;

// Confirms the shipment of one marketplace order: the seller checks the
// sender's address (kept in net_tbaddress), the receiver's (from the order)
// and the delivery form, then the receiver's address and the delivery go
// to the marketplace proxy. Once the marketplace confirms it, the addresses
// and logistics data are stored and the order becomes a sale bill; the
// dialog ends with OK only when that bill was saved. Controls carry the
// names "ctl_<id>".
class CTBDeliveryDlg : public CStorePopupDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 430;
    static constexpr int kTipMs = 3000;
    static constexpr const char* kOperation = "453";
    static constexpr const char* kPhysical = "物流订单发货";
    static constexpr const char* kVirtual = "虚拟物品发货";

    // Control ids of the dialog's fields.
    enum Id {
        kSenderName = 2373,
        kSenderMobile = 2297,
        kSenderZip = 2370,
        kSenderState = 2355,
        kSenderCity = 2356,
        kSenderDistrict = 2357,
        kSenderAddress = 2339,
        kReceiverName = 2374,
        kReceiverMobile = 2298,
        kReceiverZip = 2377,
        kReceiverState = 2358,
        kReceiverCity = 2359,
        kReceiverDistrict = 2360,
        kReceiverAddress = 2348,
        kDeliveryForm = 2361,
        kCompany = 1491,
        kRefresh = 2362,
        kWaybill = 2351,
        kOk = 2080,
        kCancel = 1890,
        kClose = 1503,
    };

    // hub: the login check and the account; without one nothing is sent.
    CTBDeliveryDlg(CQVMainServices& main, CTBDataSyncDlg* hub, QString tid, QString nick, QWidget* parent = nullptr);
    ~CTBDeliveryDlg() override;

    // What the dialog does as it opens: the logistics companies when none
    // are kept, the area lists, the order's receiver and the stored sender.
    // false when it closed for a new marketplace login.
    bool Init();

    void OnButtonOK();
    void OnCancel();
    // "刷新物流公司信息": the companies fetched anew, the list filled again.
    void OnRefreshCompanies();
    // The companies after the login check; replace: empty the table first.
    void UpdateLogisticsCompanies(bool replace);
    void RefreshLogisticsCompanies(bool replace);
    void FillCompanyList();
    // The areas below the named one (empty or unknown: the provinces).
    void FillAreaList(QComboBox* list, const QString& parentName);
    // Makes the sale bill; ends the dialog with OK when it was saved.
    bool CreateSaleBill();

    [[nodiscard]] QWidget* Control(int id) const;
    [[nodiscard]] CSkinEdit* Edit(int id) const;
    [[nodiscard]] CSkinComboBox* List(int id) const;
    [[nodiscard]] CSkinBtn* Button(int id) const;
    [[nodiscard]] const CBalloonTip& Balloon() const { return *m_tip; }
    // The values of the last confirmation, as sent.
    [[nodiscard]] const CTBDeliveryForm& Form() const { return m_form; }
    [[nodiscard]] bool IsShipped() const { return m_shipped; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void PaintContent(QPainter& p) const override;

private:
    void BuildControls();
    CSkinBtn* AddLabel(const QString& text, int id);
    CSkinEdit* AddEdit(int id);
    CSkinComboBox* AddList(int id);
    void ConnectCascade(CSkinComboBox* state, CSkinComboBox* city, CSkinComboBox* district);
    // The lists below a changed province or city, each on its first entry.
    void FillChildren(QComboBox* parent, QComboBox* child, QComboBox* grandChild);
    // Selects the first entry that begins with the text, as a user would.
    void SelectArea(QComboBox* list, const QString& text);
    void OnDeliveryFormChanged();
    void LoadReceiver();
    void LoadSender();
    void ReadForm();
    void ShowFieldTip(QWidget* control, const QString& text);
    // The requests and the local updates; true when the marketplace took
    // the delivery.
    bool SendDelivery();
    void StoreDelivery();

    CQVMainServices& m_main;
    CTBDataSyncDlg* m_hub = nullptr;
    QString m_tid;
    QString m_nick;
    CTBDeliveryForm m_form;
    // Kept from the order and the stored sender; the dialog has no box.
    QString m_receiverPhone;
    QString m_senderPhone;
    // The marketplace took the delivery: a second confirmation only makes
    // the sale bill, it never sends the delivery again.
    bool m_shipped = false;
    bool m_closed = false;
    CBalloonTip* m_tip = nullptr;
    QImage m_band;
    QImage m_lineLeft;
    QImage m_lineRight;
};
