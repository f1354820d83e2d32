#pragma once
#include "StoreUi.h"
#include <SysSettings.h>

#include <QString>
#include <QStringList>
#include <QTimer>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinLabel;
class CSpreadGrid;
class CTBDataSyncDlg;

// The shop synchronisation: reads the seller's marketplace shop once after
// opening, keeps the whole record in net_tbshop, shows its title and
// address, and on "同步" copies them into the shop's own name and address.
class CTBShopDlg : public CStorePopupDlg {
    Q_OBJECT
public:
    static constexpr int kReadDelayMs = 500;
    static constexpr int kTipMs = 3000;
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 300;
    static constexpr const SysSettingDef& kLastUpdate = SysSettings::kTBShopLastUpdate;
    // Texts of the shop record, in the order of net_tbshop's columns (the
    // last one is always empty).
    static constexpr int kRecordTexts = 16;

    CTBShopDlg(CQVMainServices& main, CTBDataSyncDlg& hub, QWidget* parent = nullptr);
    ~CTBShopDlg() override;

    // Reads the shop through the proxy and fills the grid.
    void RefreshShop();
    void OnSync();
    void OnClose();
    // The record of shop_get_response: "0" for a missing sid or cid.
    [[nodiscard]] static QStringList ShopRecord(const Json::Value& shop);

    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSkinBtn* SyncButton() const { return m_btnSync; }
    [[nodiscard]] CSkinBtn* CancelButton() const { return m_btnCancel; }
    [[nodiscard]] QString CountText() const;
    [[nodiscard]] QString CountLead() const;
    [[nodiscard]] QString LastSyncText() const;
    [[nodiscard]] const CBalloonTip& Balloon() const { return *m_tip; }
    [[nodiscard]] QTimer& ReadTimer() { return m_timer; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildGrid();
    void ShowLastSync(const QString& time);

    CQVMainServices& m_main;
    CTBDataSyncDlg& m_hub;
    CSpreadGrid* m_grid = nullptr;
    CSkinBtn* m_btnSync = nullptr;
    CSkinBtn* m_btnCancel = nullptr;
    CSkinBtn* m_btnClose = nullptr;
    CSkinLabel* m_lblLead = nullptr;
    CSkinLabel* m_lblCount = nullptr;
    CSkinLabel* m_lblTail = nullptr;
    CSkinLabel* m_lblLastSync = nullptr;
    CBalloonTip* m_tip = nullptr;
    QTimer m_timer;
};
