#pragma once
#include "CTBProdLinkModel.h"
#include "StoreUi.h"

#include <QString>
#include <QStringList>
#include <memory>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinLabel;
class CSpreadGrid;
class CTBDataSyncDlg;
class CTBProdReadJob;
class CTBProdSaveJob;

// The product synchronisation, its reading half: the items on sale and in
// the warehouse are read on a worker (CTBProdReadJob), stored, and shown
// each with its linked or matching local product. Linking and saving are
// Leaving a local code or name applies the editing rules
// (CTBProdLinkModel), "同步至钧衡簿" saves the rows as they stand
// (CTBProdSaveJob) and "直接复制" proposes new products for the unlinked
// rows. The pick list of the name column is not built yet.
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
    static constexpr const char* kLastUpdateKey = "TBProdLastUpdate";
    static constexpr COLORREF kActiveRowBack = 0xFFEBE1;
    static constexpr COLORREF kRowBack = 0xFFFFFF;

    CTBProductDlg(CQVMainServices& main, CTBDataSyncDlg& hub, QWidget* parent = nullptr);
    ~CTBProductDlg() override;

    // Starts a read; the range follows the last synchronisation time.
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
    [[nodiscard]] const CBalloonTip& Balloon() const { return *m_tip; }
    // Pauses of the next reads (tests read without waiting).
    void SetPause(std::function<bool(int)> pause) { m_pause = std::move(pause); }

signals:
    void ReadFinished();
    void SaveFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildGrid();
    void SetPhase(int phase);
    void OnReadFinished(int onSale, int inventory, bool cancelled, const QString& text);

    CQVMainServices& m_main;
    CTBDataSyncDlg& m_hub;
    CSpreadGrid* m_grid = nullptr;
    CSkinLabel* m_lblStatus = nullptr;
    CSkinBtn* m_btnStart = nullptr;
    CSkinBtn* m_btnCancelRead = nullptr;
    CSkinBtn* m_btnClose = nullptr;
    CSkinBtn* m_btnCopy = nullptr;
    CBalloonTip* m_tip = nullptr;
    std::unique_ptr<CTBProdReadJob> m_job;
    std::unique_ptr<CTBProdSaveJob> m_save;
    std::function<bool(int)> m_pause;
    QString m_lastUpdate;
    int m_phase = 0;
    int m_rows = 0;
    int m_unmatched = 0;
    int m_read = 0;
};
