#pragma once
#include <QImage>
#include <QString>

class CPeriodRow;
class CQVMainServices;
class CSkinBtn;
class CSpreadGrid;
class QObject;
class QWidget;

// The controls of a ledger page (a partner's statement, a product's stock
// ledger): the title, the previous and next buttons, the period row, 统计,
// 返回, 导出, 打印 and 预览, the grid with its drawn scroll bar, and the title
// strip picture. The page derives from it; the widgets are its children.
class LedgerControls {
public:
    // The control identifiers of one page, as its tests and skin know them.
    struct Ids {
        int title, prev, next, rangeButton, stat, back, exportButton, print, preview;
    };

protected:
    // Makes the controls on page; print and preview stay disabled until a
    // statement is shown.
    void CreateLedgerControls(QWidget* page, CQVMainServices& main, const QString& title, const QString& prevText,
                              const QString& nextText);
    // The button of that identifier, or nullptr.
    [[nodiscard]] CSkinBtn* LedgerButton(int id, const Ids& ids) const;
    // filter sees the keys of the buttons and the period's list button, and
    // of its word edit when wordEdit.
    void WatchKeys(QObject* filter, bool wordEdit) const;
    // The top row on a page this wide: the title at the left, 统计 at the
    // right with the period, next and previous (stepWidth wide) before it.
    void PlaceTopRow(int width, int stepWidth = 72) const;
    void ShowPrinting(bool shown) const;  // 打印, 预览 and 导出
    [[nodiscard]] bool ScrollBarIsShown() const;

    CSkinBtn* m_title = nullptr;
    CSkinBtn* m_prev = nullptr;
    CSkinBtn* m_next = nullptr;
    CPeriodRow* m_period = nullptr;
    CSkinBtn* m_stat = nullptr;
    CSkinBtn* m_back = nullptr;
    CSkinBtn* m_export = nullptr;
    CSkinBtn* m_print = nullptr;
    CSkinBtn* m_preview = nullptr;
    CSpreadGrid* m_grid = nullptr;
    CSkinBtn* m_barUp = nullptr;
    CSkinBtn* m_bar = nullptr;
    CSkinBtn* m_barDown = nullptr;
    QImage m_childTitle;
};
