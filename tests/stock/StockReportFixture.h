#pragma once
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"
#include "QtPrinters.h"
#include "RecordingExportUi.h"
#include "SchemaFixture.h"

#include <QDateTime>
#include <memory>
#include <string>

class CSpreadGrid;
class CStockContainerDlg;
class CStockDetailDlg;
class CStockReportDlg;

// A shop worked by hand for the stock report, the clock on 2026-12-15, so
// the report opens on 2026-12-01 .. 2026-12-15 (moving average costs):
//
//   绿茶 T1  opening 10 at 2.50; bought 10 at 3.50 on 2026-11-05: 20 at 3.00
//            (60.00) before December; bought 5 at 4.00 on 12-03 (25 at
//            3.20); sold 8 at 10 on 12-06, cost 25.60: 17 at 3.20 (54.40)
//   红茶 H1  no opening stock; bought 4 at 5.00 on 12-04: 4 (20.00)
//   花茶 F1  opening 3 at 2.00, no movement: 3 (6.00)
//
// Nothing is costed yet. The container is made (and shown) by Open(),
// after a test has set the rights or the decimals.
class StockReportFixture : public SchemaFixture {
protected:
    static inline const QDateTime kNow{QDate(2026, 12, 15), QTime(10, 30)};

    void SetUp() override;
    void TearDown() override;

    void GrantOnly(const QStringList& rights);
    void Open();
    // 统计 clicked.
    void RunStatistics();

    [[nodiscard]] CStockReportDlg* Report() const;
    [[nodiscard]] CStockDetailDlg* Ledger() const;
    // The report row of a product name; 0 when not listed.
    [[nodiscard]] int RowOf(const QString& name) const;
    [[nodiscard]] static std::string RowText(const CSpreadGrid* grid, int row, int from, int to);
    // Four more sales for the profit report: 甲商行 12-07 花茶 1 at 5,
    // 12-08 红茶 1 at 8; 乙商店 12-09 绿茶 2 at 10, 12-10 花茶 1 at 4.
    void AddProfitSales();
    // A sale of 花茶 (1 at 9, 2026-12-14) saved elsewhere, then the tab left
    // and shown again.
    void SellAndShowTheTabAgain();
    // Stocks rows that costing has not handled.
    [[nodiscard]] int UncostedRows();

    int tea = 0, black = 0, flower = 0;
    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<CStockContainerDlg> container;
    MsgBoxRecorder boxes;
    RecordingExportUi exportUi;
};
