#pragma once
#include "CWaybillerLink.h"
#include "StoreUi.h"

#include <QDate>
#include <QString>
#include <QStringList>

class CBalloonTip;
class CQVMainServices;
class CQueryCondListDlg;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class CTBDataSyncDlg;
class QDateEdit;

// The waybill print list "钧衡簿-快递单打印": the stored marketplace orders
// created in a date range, newest first; the ticked ones go to the waybill
// program as one print job (started when it is not running), and count as
// printed once more when it has stored them.
class CTBWaybillListDlg : public CStorePopupDlg {
    Q_OBJECT
public:
    static constexpr int kGridCols = 10;
    static constexpr int kGridRows = 17;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowHeight = 25;
    static constexpr int kTipMs = 3000;
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 560;
    enum Column { kColTick = 1, kColPrinted, kColTid, kColStatus, kColBuyer, kColReceiver, kColMobile, kColAddress,
                  kColGoods, kColMessage };
    static const QDate kFirstDay;
    static const QDate kLastDay;

    CTBWaybillListDlg(CQVMainServices& main, CTBDataSyncDlg& hub, QWidget* parent = nullptr);
    ~CTBWaybillListDlg() override;

    void OnQuery();
    void OnDateRange();
    void OnFromDateChange();
    void OnToDateChange();
    void OnPrint();
    void OnCloseButton();
    // 1 when the waybill program stored the job, else 0.
    int PrintWaybills(const QStringList& tids);
    // The job text, or empty when the seller gave no sender address.
    QString BuildPrintData(const QStringList& tids);
    static bool GetWaybillerPath(QString& path) { return CWaybillerLink::FindProgram(path); }
    QString GetOrderGoods(const QString& tid);
    // The tags of the ticked rows, top to bottom.
    [[nodiscard]] QStringList TickedOrders() const;

    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSkinEdit* RangeEdit() const { return m_range; }
    [[nodiscard]] QDateEdit* FromDate() const { return m_from; }
    [[nodiscard]] QDateEdit* ToDate() const { return m_to; }
    [[nodiscard]] CSkinBtn* PrintButton() const { return m_btnPrint; }
    [[nodiscard]] CSkinBtn* QueryButton() const { return m_btnQuery; }
    [[nodiscard]] CSkinBtn* RangeButton() const { return m_btnRange; }
    [[nodiscard]] CQueryCondListDlg* RangeList() const { return m_rangeList; }
    [[nodiscard]] const CBalloonTip& Balloon() const { return *m_tip; }
    [[nodiscard]] CWaybillerLink& Link() { return m_link; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void InitGridHeader();
    void LayoutControls();
    void SetDates(const QDate& from, const QDate& to);

    CQVMainServices& m_main;
    CTBDataSyncDlg& m_hub;
    CWaybillerLink m_link;
    CSpreadGrid* m_grid = nullptr;
    CSkinLabel* m_lblDate = nullptr;
    CSkinEdit* m_range = nullptr;
    CSkinBtn* m_btnRange = nullptr;
    QDateEdit* m_from = nullptr;
    CSkinLabel* m_lblTo = nullptr;
    QDateEdit* m_to = nullptr;
    CSkinBtn* m_btnQuery = nullptr;
    CSkinBtn* m_btnPrint = nullptr;
    CSkinBtn* m_btnClose = nullptr;
    CQueryCondListDlg* m_rangeList = nullptr;
    CBalloonTip* m_tip = nullptr;
    bool m_writingDates = false;
};
