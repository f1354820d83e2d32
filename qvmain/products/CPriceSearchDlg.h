#pragma once
#include "CLibProdEditDlg.h"
#include "CPricePager.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinLabel;

// The "报价" tab: the shop's own enabled products that hold a keyword in
// their name, code or search code, a page of them at a time, with stock,
// unit and the three prices. The table is painted here (no grid control);
// the pager under it turns the pages. A result row is corrected in place:
// double click, the row's "修改" button or Enter on it opens the row editor
// over the row.
//
// The main window calls SearchPrice with the keyword of its search box
// (already in the safe form) and ClosePopups before its own commands.
class CPriceSearchDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderTop = 33;
    static constexpr int kHeaderHeight = 25;
    static constexpr int kRowHeight = 24;
    static constexpr int kTableTop = kHeaderTop + kHeaderHeight;  // 58

    explicit CPriceSearchDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CPriceSearchDlg() override;

    // Rows of a page of that client height: at least one.
    [[nodiscard]] static int RowsForHeight(int height);
    // The keyword as the no-result lines show it: cut to ten characters
    // and "..." when longer than twelve.
    [[nodiscard]] static QString DisplayKeyword(const QString& keyword);

    void SetKeyword(const QString& keyword) { m_keyword = keyword; }
    // A search for the keyword (the cue text of the search box is none).
    void OnButtonSearch();
    // Clears the main window's search suggestions and repaints.
    void Redraw();
    void HideTips();
    // The row editor's save ended: close it and read the row again.
    void OnEditorSaved(int productId);
    void OnModify();

    // What the page shows, for the main window and the tests.
    [[nodiscard]] const QStringList& Rows() const { return m_rows; }
    [[nodiscard]] int RowsPerPage() const { return m_rowsPerPage; }
    [[nodiscard]] const CPricePager& Pager() const { return m_pager; }
    [[nodiscard]] int HoverIndex() const { return m_hoverIndex; }
    [[nodiscard]] int NameWidth() const { return m_nameWidth; }
    [[nodiscard]] QRect RowRect(int index) const;
    [[nodiscard]] CSkinLabel* Summary() const { return m_summary; }
    [[nodiscard]] CSkinLabel* NoResultLine(int i) const { return m_noResult[i]; }
    [[nodiscard]] CSkinBtn* RowButton() const { return m_rowButton; }
    [[nodiscard]] CSkinBtn* PagerButton(int slot) const { return m_pagerButtons[slot]; }
    [[nodiscard]] CLibProdEditDlg* Editor() const { return m_editor; }
    [[nodiscard]] CBalloonTip* MessageTip() const { return m_tipA; }
    [[nodiscard]] CBalloonTip* HintTip() const { return m_tipB; }
    // Runs from a search until the rows take the pointer (and the hint shows).
    [[nodiscard]] const QTimer& HintTimer() const { return m_hintTimer; }
    // The texts of the painted cells of a row slot, left to right (the
    // code cell first when codes are shown); for the tests.
    [[nodiscard]] QStringList CellTexts(int index) const;

public slots:
    void SearchPrice(const QString& keyword);
    void ClosePopups();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Column {
        int x;
        int width;
        Qt::Alignment align;
    };

    void StartSearch();
    void QueryPage();
    void ShowNoResult(bool show);
    void LayoutControls();
    void UpdatePager();
    void HighlightPageButton(int k);
    void OnPagerButton(int slot);
    int HitTestRow(const QPoint& pos);
    void PlaceRowButton(int index);
    void CloseEditor();
    void RefreshRow(int productId);
    void OnHintTimer();
    void OnTipLink(const QString& msg);
    void InvalidateTable();
    [[nodiscard]] bool ShowCodes() const;
    [[nodiscard]] std::array<Column, 7> HeaderColumns() const;
    [[nodiscard]] std::array<Column, 7> RowColumns() const;
    [[nodiscard]] QString HintIni() const;

    CQVMainServices& m_main;
    QString m_keyword;
    bool m_searchDone = false;
    QStringList m_rows;
    int m_hoverIndex = -1;
    int m_lastHit = -1;
    int m_rowsPerPage = 9;
    int m_nameWidth = 220;
    bool m_hoverArmed = false;
    CPricePager m_pager;
    QPointer<CLibProdEditDlg> m_editor;
    QImage m_title;
    QTimer m_hintTimer;

    CSkinLabel* m_summary = nullptr;
    std::array<CSkinLabel*, 3> m_noResult{};
    CSkinBtn* m_info = nullptr;
    CSkinBtn* m_rowButton = nullptr;
    std::array<CSkinBtn*, CPricePager::kButtons> m_pagerButtons{};
    CBalloonTip* m_tipA = nullptr;
    CBalloonTip* m_tipB = nullptr;
};
