#pragma once
#include "CTBProdLinkModel.h"
#include <SysSettings.h>
#include "StoreUi.h"

#include <QString>
#include <QStringList>
#include <memory>

class CBalloonTip;
class CGrapRadioBox;
class CPriceEntryRows;
class CProductMultiSelDlg;
class CQVMainServices;
class CSkinBtn;
class CSkinLabel;
class CSpreadGrid;
class CTBDataSyncDlg;
class CTBProdReadJob;
class CTBProdSaveJob;
class QTimer;

// The product synchronisation: the items on sale and in the warehouse are
// read on a worker (CTBProdReadJob), stored, and shown each with its linked
// or matching local product. The seller then links the rows: leaving, or
// Enter in, a local code or name applies the editing rules
// (CTBProdLinkModel), the name column has the product pick list, and
// "直接复制" proposes new products for the unlinked rows. "同步至钧衡簿"
// saves the rows as they stand (CTBProdSaveJob). After an earlier save the
// seller chooses the range of the read: the recent changes or all items.
class CTBProductDlg : public CStorePopupDlg {
    Q_OBJECT
public:
    enum Column {
        kColNumIid = 1,
        kColKind = 2,
        kColOuterId = 3,
        kColTitle = 4,
        kColCode = 5,
        kColName = 6,
        kColPick = 7,
        kColState = 8,
        kColProductId = 9,
        kColSkuId = 10,
        kColValue = 11,
        kColCount = 11,
    };
    static constexpr int kStartRows = 17;
    static constexpr int kTipMs = 4000;
    static constexpr int kWidth = 820;
    static constexpr int kHeight = 540;
    static constexpr const SysSettingDef& kLastUpdate = SysSettings::kTBProdLastUpdate;
    static constexpr COLORREF kActiveRowBack = 0xFFEBE1;
    static constexpr COLORREF kRowBack = 0xFFFFFF;
    // The range choice shows this long after phase 1 begins.
    static constexpr int kRangeDelayMs = 100;

    CTBProductDlg(CQVMainServices& main, CTBDataSyncDlg& hub, QWidget* parent = nullptr);
    ~CTBProductDlg() override;

    // Starts a read of the range chosen (all items before a first save).
    void StartRead();
    // The start button: a read, or after one the save.
    void OnStart();
    void StartSave();
    void OnCopy();
    // The active cell leaves (col, row): the editing rules of the local
    // code and name, and the active row's colours.
    void OnLeaveCell(int col, int row, int newCol, int newRow);
    // The grid's rows as the link model's, and back.
    [[nodiscard]] std::vector<CTBProdLinkModel::Row> GridRows() const;
    void ShowRows(const std::vector<CTBProdLinkModel::Row>& rows);
    void OnCancelRead();
    void OnClose();
    // Phase 1's range: the recent changes (since the last save) or all.
    void OnRange(bool recent);
    // The radios of the range, shown a moment after phase 1 begins.
    void ShowRangeChoice();
    // "重新读取" and "返回": back to the start, no range chosen.
    void OnReread();
    // Refused with a balloon while a read runs.
    void reject() override;
    // Shows one stored row with its local product.
    void ShowRow(const QStringList& record, const QString& kind);

    [[nodiscard]] int Phase() const { return m_phase; }
    [[nodiscard]] bool IsBusy() const;
    [[nodiscard]] int Rows() const { return m_rows; }
    [[nodiscard]] int Unmatched() const { return m_unmatched; }
    [[nodiscard]] QString StatusText() const;
    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CTBProdReadJob* Job() const { return m_job.get(); }
    [[nodiscard]] CSkinBtn* StartButton() const { return m_btnStart; }
    [[nodiscard]] CSkinBtn* CopyButton() const { return m_btnCopy; }
    [[nodiscard]] CSkinBtn* CancelButton() const { return m_btnCancelRead; }
    [[nodiscard]] CSkinBtn* RereadButton() const { return m_btnReread; }
    [[nodiscard]] CGrapRadioBox* RecentRadio() const { return m_radioRecent; }
    [[nodiscard]] CGrapRadioBox* AllRadio() const { return m_radioAll; }
    [[nodiscard]] CSkinLabel* RangeLabel() const { return m_lblRange; }
    [[nodiscard]] const QTimer& RangeTimer() const { return *m_rangeTimer; }
    // The prompts of the bottom line, 2468 to 2470, as shown.
    [[nodiscard]] QString PromptText() const;
    // The start of the change window the next read asks for.
    [[nodiscard]] const QString& StartModified() const { return m_startModified; }
    // Null until first used.
    [[nodiscard]] CProductMultiSelDlg* PickList() const { return m_pick; }
    [[nodiscard]] const QString& LastSearch() const { return m_lastSearch; }
    [[nodiscard]] int HighlightedRow() const;
    [[nodiscard]] const CBalloonTip& Balloon() const { return *m_tip; }
    // Pauses of the next reads (tests read without waiting).
    void SetPause(std::function<bool(int)> pause) { m_pause = std::move(pause); }

    // The pick list's choice: records "%s,%s,%s,%s~", the name second.
    void OnProductsChosen(const QString& records);
    // Enter in the grid: the pick list's choice first, then the rules of
    // the local code or name, and on to the next cell.
    void OnGridEnter();

signals:
    void ReadFinished();
    void SaveFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildGrid();
    void BuildBottomLine();
    void LayOutBottomLine();
    void SetPhase(int phase);
    void OnReadFinished(int onSale, int inventory, bool cancelled, const QString& text);
    // The session-expired box and, on OK, the login with the follow-up;
    // whether an account is held afterwards.
    bool SignInAgain(int followUp);

    void ConnectGridInput();
    void OnCellMoved(int col, int row);
    void OnCellClicked(int col, int row);
    void OnGridKeyUp(int vk);
    void OnNameTyped();
    void OnGridKeyPreview(int vk, bool* consumed);
    void ShowPickList(const QString& text);
    void HidePickList();
    void MoveRow(int step);
    void Highlight(int row);
    [[nodiscard]] int ActiveRow() const;
    [[nodiscard]] bool HoldsItem(int row) const;
    // The link model over the grid's rows (ShowRows shows them back).
    [[nodiscard]] CTBProdLinkModel LinkModel() const;

    CQVMainServices& m_main;
    CTBDataSyncDlg& m_hub;
    CSpreadGrid* m_grid = nullptr;
    CSkinLabel* m_lblStatus = nullptr;
    CSkinBtn* m_btnStart = nullptr;
    CSkinBtn* m_btnCancelRead = nullptr;
    CSkinBtn* m_btnClose = nullptr;
    CSkinBtn* m_btnCopy = nullptr;
    CSkinBtn* m_btnReread = nullptr;
    CSkinLabel* m_lblRange = nullptr;
    CGrapRadioBox* m_radioRecent = nullptr;
    CGrapRadioBox* m_radioAll = nullptr;
    QTimer* m_rangeTimer = nullptr;
    CSkinLabel* m_prompts[3] = {};
    CBalloonTip* m_tip = nullptr;
    CProductMultiSelDlg* m_pick = nullptr;
    std::unique_ptr<CPriceEntryRows> m_marker;
    QString m_lastSearch;
    QString m_startModified;
    std::unique_ptr<CTBProdReadJob> m_job;
    std::unique_ptr<CTBProdSaveJob> m_save;
    std::function<bool(int)> m_pause;
    QString m_lastUpdate;
    int m_phase = 0;
    int m_rows = 0;
    int m_unmatched = 0;
    int m_read = 0;
};
