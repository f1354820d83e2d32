#pragma once
#include "TBOrderList.h"

#include <SkinColor.h>

#include <QString>
#include <vector>

class CSpreadGrid;
class CQVMainServices;

// The order list's grid: per order a header row (order number, buyer,
// phone and address), its line rows and a subtotal row; the running order
// number in column 0 spans them all. 删除 (tag "0") stands on the last line
// row, 发货 (tag "1") on the subtotal row. Each row keeps its kind, so the
// highlight of the active row gives the other rows their own colours back.
class CTBOrderGrid {
public:
    enum Column {
        kColNumIid = 1,
        kColTitle = 2,
        kColSku = 3,
        kColPrice = 4,
        kColCount = 5,
        kColAmount = 6,
        kColPayment = 7,
        kColRemark = 8,
        kColTid = 9,
        kColAction = 10,
        kColLast = 10,
    };
    static constexpr int kShownRows = 19;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowHeight = 23;
    static constexpr COLORREF kHeadBack = SkinColor::Rgb(255, 255, 255);
    static constexpr COLORREF kHeadText = SkinColor::Rgb(0, 0, 255);
    static constexpr COLORREF kTotalBack = SkinColor::Rgb(240, 240, 240);
    static constexpr COLORREF kTotalText = SkinColor::Rgb(0, 0, 165);
    static inline const QString kDeleteTag = QStringLiteral("0");
    static inline const QString kDeliverTag = QStringLiteral("1");

    CTBOrderGrid(CSpreadGrid* grid, const CQVMainServices& main);

    // Headers, types and row heights of an empty list of rows rows.
    void Reset(int rows = kShownRows);
    void SetWidths(int gridWidth);
    // Grows the grid to at least rows rows.
    void EnsureRows(int rows);
    void SetRows(int rows);

    // The whole order from row on; returns the row after its subtotal row.
    int WriteOrder(int row, int number, const TBListedOrder& order);
    // The same in steps, for the reading's page display.
    void WriteHead(int row, int number, const TBListedOrder& order);
    void WriteLine(int row, const TBListedOrder& order, const TBOrderLine& line);
    // The subtotal row after the lines, the spans and the two buttons.
    void CloseOrder(int headRow, int number, const TBListedOrder& order);
    // Running numbers in column 0 from row to the last row.
    void NumberRows(int row, int firstNumber);

    // Every row in its own colours, the row on the highlight.
    void Highlight(int row);

    // "小计 ... 本单实收金额%s （其中含运费:%s ）" of the order.
    [[nodiscard]] QString SubtotalText(const TBListedOrder& order) const;
    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }

private:
    enum class Kind { Empty, Head, Line, Total };
    void ApplyTypes();
    void Paint(int row);
    void SetKind(int row, Kind kind);

    CSpreadGrid* m_grid;
    const CQVMainServices& m_main;
    std::vector<Kind> m_kinds;  // index: row
};
