#pragma once
#include "CTBRefundBill.h"
#include <SysSettings.h>
#include "CTBRefundReader.h"
#include "StoreUi.h"

#include <SpreadApi.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <set>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinLabel;
class CSpreadGrid;
class CTBDataSyncDlg;
class CTBRefundReadJob;

// The refund dialog of the store synchronisation: the completed refunds
// with goods coming back are read on a worker (CTBRefundReadJob), stored
// and listed, four grid rows a refund; the seller corrects a returned
// quantity and turns refunds into return bills (CTBRefundBill), one by its
// 退货 button or all by "批量退货(&O)". Returns run on the user-interface
// thread and are refused while a reading runs, so the reading's stores and
// the returns never share the connection at once.
class CTBRefundDlg : public CStorePopupDlg {
    Q_OBJECT
public:
    enum Column {
        kColNo = 0,
        kColNumIid = 1,
        kColTitle = 2,
        kColPrice = 3,
        kColQuantity = 4,
        kColAmount = 5,
        kColRefunded = 6,
        kColAction = 7,
        kColRefundId = 8,
        kColCount = 8,
    };
    static constexpr int kStartRows = 19;
    static constexpr int kRowHeight = 23;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowsPerRefund = 4;
    static constexpr int kTipMs = 3000;
    static constexpr int kCloseTipMs = 4000;
    static constexpr int kWidth = 780;
    static constexpr int kHeight = 600;
    static constexpr const SysSettingDef& kLastUpdate = SysSettings::kTBRefundLastUpdate;
    static constexpr COLORREF kHeadBack = 0xFFFFFF;
    static constexpr COLORREF kHeadText = 0xA50000;
    static constexpr COLORREF kNoteText = 0x000000;
    static constexpr COLORREF kItemBack = 0xF0F0F0;
    static constexpr COLORREF kSelectedBack = 0xFFEBE1;
    static constexpr COLORREF kRowBack = 0xFFFFFF;
    static constexpr COLORREF kRowText = 0x643728;

    CTBRefundDlg(CQVMainServices& main, CTBDataSyncDlg& hub, QWidget* parent = nullptr);
    ~CTBRefundDlg() override;

    // "读取退款": the login check, then a reading on the worker.
    void OnReadRefunds();
    void OnCancelRead();
    void OnClose();
    // Refused with a tip while a reading runs.
    void reject() override;
    // Stores nothing: lists one stored refund in the next four rows.
    void ShowRefund(const QStringList& record);

    // Grid notifications.
    void OnGridSelect(int col, int row);
    void OnGridClick(int col, int row);
    void OnGridEdited(int col, int row, bool* cancel);
    void OnGridButton(int col, int row);
    void OnBatchReturn();
    // The return bill of the refund of an item row; reason set on failure.
    bool CreateRefundBill(int itemRow, QString& reason);

    [[nodiscard]] bool IsReading() const;
    [[nodiscard]] bool ReturnButtonEnabled(int headRow) const;
    [[nodiscard]] int ListedRefunds() const { return m_nextRefund - 1; }
    [[nodiscard]] QString StatusText() const;
    [[nodiscard]] QString LastSyncText() const;
    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSkinBtn* ReadButton() const { return m_btnRead; }
    [[nodiscard]] CSkinBtn* CancelLink() const { return m_btnCancelRead; }
    [[nodiscard]] CSkinBtn* BatchButton() const { return m_btnBatch; }
    [[nodiscard]] const CBalloonTip& Balloon() const { return *m_tip; }
    [[nodiscard]] CTBRefundReadJob* Job() const { return m_job.get(); }
    // Pauses of the next readings (tests read without waiting).
    void SetPause(std::function<bool(int)> pause) { m_pause = std::move(pause); }

signals:
    void ReadFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildGrid();
    void ResetRows();
    void OnReadFinished(const CTBRefundReader::Result& result);
    void SetReturnButtons(bool enabled);
    void ShowAction(int headRow, const QString& text, bool done);
    void TipAtCell(int col, int row, int dx, int dy, const QString& text);
    void ShowLastSync(const QString& time);
    [[nodiscard]] bool IsItemRow(int row) const;
    [[nodiscard]] CTBRefundBill::Settings BillSettings() const;

    CQVMainServices& m_main;
    CTBDataSyncDlg& m_hub;
    CSpreadGrid* m_grid = nullptr;
    CSkinLabel* m_lblStatus = nullptr;
    CSkinLabel* m_lblReading = nullptr;
    CSkinLabel* m_lblLastSync = nullptr;
    CSkinBtn* m_btnRead = nullptr;
    CSkinBtn* m_btnCancelRead = nullptr;
    CSkinBtn* m_btnBatch = nullptr;
    CSkinBtn* m_btnClose = nullptr;
    CBalloonTip* m_tip = nullptr;
    std::unique_ptr<CTBRefundReadJob> m_job;
    std::function<bool(int)> m_pause;
    SpreadCellType m_typeText;
    SpreadCellType m_typePrice;
    SpreadCellType m_typeQuantity;
    SpreadCellType m_typeMoney;
    SpreadCellType m_typeButton;
    SpreadCellType m_typeButtonOff;
    // Head rows whose 退货 button still waits.
    std::set<int> m_buttonRows;
    int m_nextRefund = 1;
    int m_selectedRow = 1;
};
