#pragma once
#include "CTBOrderReader.h"
#include "StoreUi.h"

#include <QString>
#include <functional>
#include <memory>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class CTBDataSyncDlg;
class CTBOrderFeed;
class CTBOrderGrid;
class CTBOrderReadJob;

// "钧衡簿-淘宝订单信息": the shop's stored orders that wait for shipment,
// three kinds of rows per order (CTBOrderGrid), with 删除 (the local copy
// only) and 发货 per order. "读取订单" reads the waiting orders on a worker
// (CTBOrderReadJob); the pages are shown as they arrive (CTBOrderFeed).
// While a reading runs, the grid's buttons do nothing and closing is
// refused with a tip.
class CTBOrderDlg : public CStorePopupDlg {
    Q_OBJECT
public:
    // Runs the delivery of the order; true when it was shipped or billed,
    // after which the list is read again.
    using DeliveryHook = std::function<bool(QWidget* parent, const QString& tid)>;

    static constexpr int kWidth = 880;
    static constexpr int kHeight = 612;
    static constexpr int kTipMs = 3000;
    static constexpr int kCloseTipMs = 4000;
    static inline const QString kPrompt = QStringLiteral("输入买家昵称或商品名称");

    CTBOrderDlg(CQVMainServices& main, CTBDataSyncDlg& hub, QWidget* parent = nullptr);
    ~CTBOrderDlg() override;

    void SetDeliveryHook(DeliveryHook hook) { m_deliver = std::move(hook); }
    // The pauses of the next readings between pages and after each line
    // row shown (tests read without waiting).
    void SetPause(std::function<bool(int)> pause) { m_pause = std::move(pause); }
    void SetLineDelay(int ms);

    void OnReadOrders();
    void OnCancelRead();
    // Lists the waiting orders, the shop nickname fetched first when none.
    void OnQuery();
    void ShowOrders();
    void ShowLastSyncTime();
    void OnGridButton(int col, int row);
    void OnGridClick();
    void OnGridSelect();
    void OnClose();
    // Refused with a tip while a reading runs.
    void reject() override;

    [[nodiscard]] bool IsReading() const { return m_reading; }
    [[nodiscard]] const QString& ShopNick() const { return m_nick; }
    [[nodiscard]] int ShownCount() const { return m_shown; }
    [[nodiscard]] QString Message1() const;
    [[nodiscard]] QString Message2() const;
    [[nodiscard]] QString SyncText() const;
    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CTBOrderGrid& Orders() const { return *m_orders; }
    [[nodiscard]] CSkinBtn* ReadButton() const { return m_btnRead; }
    [[nodiscard]] CSkinBtn* CancelButton() const { return m_btnCancelRead; }
    [[nodiscard]] CSkinBtn* QueryButton() const { return m_btnQuery; }
    [[nodiscard]] CSkinBtn* CloseButton() const { return m_btnClose; }
    [[nodiscard]] CSkinBtn* CornerCloseButton() const { return m_btnCloseX; }
    [[nodiscard]] CSkinEdit* SearchEdit() const { return m_edtSearch; }
    [[nodiscard]] const CBalloonTip& Balloon() const { return *m_tip; }

signals:
    // A reading ended and its last page is shown.
    void ReadFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Enter runs the focused read or close button; otherwise Enter and
    // Escape do nothing.
    void keyPressEvent(QKeyEvent* event) override;
    void PaintContent(QPainter& p) const override;

private:
    void BuildControls();
    bool FetchShopNick();
    void ShowTip(QWidget* control, const QString& text, int ms);
    void OnPageStored(const QString& tids);
    void OnStatus(const QString& text);
    void OnReadDone(const CTBOrderReader::Result& result);
    void FinishReading();
    void HighlightActiveRow();
    void CloseCancelled();

    CQVMainServices& m_main;
    CTBDataSyncDlg& m_hub;
    CSpreadGrid* m_grid = nullptr;
    std::unique_ptr<CTBOrderGrid> m_orders;
    CTBOrderFeed* m_feed = nullptr;
    CSkinLabel* m_lblMsg1 = nullptr;
    CSkinLabel* m_lblMsg2 = nullptr;
    CSkinBtn* m_btnCancelRead = nullptr;
    CSkinBtn* m_btnRead = nullptr;
    CSkinBtn* m_btnClose = nullptr;
    CSkinBtn* m_btnCloseX = nullptr;
    CSkinBtn* m_btnConfirm = nullptr;
    CSkinBtn* m_btnQuery = nullptr;
    CSkinBtn* m_btnSync = nullptr;
    CSkinEdit* m_edtSearch = nullptr;
    CBalloonTip* m_tip = nullptr;
    std::unique_ptr<CTBOrderReadJob> m_job;
    std::function<bool(int)> m_pause;
    DeliveryHook m_deliver;
    CTBOrderReader::Result m_result;
    QString m_nick;
    int m_total = 0;
    int m_shown = 0;
    int m_highlightRow = 1;
    bool m_reading = false;
    bool m_jobDone = false;
    bool m_selecting = false;
};
