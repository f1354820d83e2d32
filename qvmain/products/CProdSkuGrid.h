#pragma once
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>

class CBalloonTip;
class CProjectPickerDlg;
class CQVMainServices;
class C_Grid;

// The colour x size stock grid of a clothing product: one row per colour,
// one column per size of the product's style type, row subtotals, column
// totals and the grand total (the product's current stock) in the last row.
// The product panel gives it the style type, the product and whether the
// operator may edit, places it, and saves it inside its own transaction.
//
// Cell tags keep what was loaded: the colour of each row in the colour
// cell, the SKUID in each quantity cell, so that the save can tell a
// renamed or cleared row from a new one.
class CProdSkuGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCols = 53;
    static constexpr int kColRowNo = 0;
    static constexpr int kColSubtotal = 1;
    static constexpr int kColColour = 2;
    static constexpr int kFirstSizeCol = 3;
    static constexpr int kMaxSizes = 50;
    static constexpr int kMinRows = 8;
    static constexpr int kRowHeight = 24;
    static constexpr double kSizeShare = 0.07;
    // Quantities must stay below 1e9 in absolute value.
    static constexpr double kMaxQuantity = 999999999.999999;
    static constexpr int kRepaintMs = 10;

    CProdSkuGrid(CQVMainServices& main, QWidget* parent);
    ~CProdSkuGrid() override;

    // --- what the panel tells the grid ---------------------------------------
    // The tip the panel shows its messages in; the grid's tips go there too.
    void SetTip(CBalloonTip* tip);
    // The fields the tips about style type and sizes point at.
    void SetAnchors(QWidget* styleEdit, QWidget* addSizeButton, QWidget* deleteSizeButton);
    // The style type as typed (sanitised here) and the product (0: new).
    void SetStyleType(const QString& styleType);
    void SetProductId(int productId) { m_productId = productId; }
    // Right 1002: without it the grid takes no input.
    void SetEditAllowed(bool allowed);

    // --- operations -----------------------------------------------------------
    void InitSkuGrid();
    // Clears and fills the grid for the style type and the product.
    void LoadStyleGrid();
    void ClearSkuGrid();
    // Columns shared over the width; the grid fills this widget.
    void LayoutGrid();
    // The read-only rule: no style type or no right to edit.
    void RefreshReadOnly();
    // The grid part of a product save, inside the caller's transaction;
    // false (after its tip) when the caller must roll back.
    bool save(const QString& styleType, int productId);
    void OnButtonAddSize();
    void OnButtonDeleteSize();
    void ShowCellTip(const QString& text, int row, int col);
    void HideColourList();
    // Writes a quantity into a cell and totals it, as a stock carried over.
    void PutQuantity(int row, int col, const QString& text);
    void SetLoading(bool on) { m_loading = on; }
    // The header texts of the size columns emptied and hidden (after the
    // save of an edited product).
    void ResetSizeColumns();

    // --- state ---------------------------------------------------------------
    [[nodiscard]] C_Grid* Grid() const { return m_grid; }
    [[nodiscard]] CProjectPickerDlg* ColourList() const { return m_colours; }
    [[nodiscard]] int SizeColumnCount() const { return m_sizeCount; }
    [[nodiscard]] int HighlightedRow() const { return m_highlightRow; }
    [[nodiscard]] int TotalsRow() const;
    [[nodiscard]] QString StyleType() const { return m_styleType; }
    [[nodiscard]] double Share(int col) const { return m_shares[std::size_t(col)]; }

    // The first column from 1 whose header tag is "颜色"; -1 without one.
    [[nodiscard]] int FindColourColumn() const;
    // The first column from 2 whose header is that size; -1 without one.
    [[nodiscard]] int FindSizeColumn(const QString& size) const;

    // --- grid events (public for the panel's keyboard and the tests) -------
    void OnGridRowChange(int row);
    void OnGridCellEdited(int row, int col);
    void RecalcTotals(int row, int col);
    void OnColourPicked(const QString& names);
    // Enter in the grid: totals, then right through the sizes in use and
    // round to the next row's colour.
    void OnEnterKey();
    void ShowColourPicker(const QString& filter, bool show);

signals:
    // The grand total, formatted: the product's current stock.
    void TotalChanged(const QString& total);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectGrid();
    void LoadSizeColumns();
    void LoadSkuStock();
    void NumberGridRows();
    void InsertRowBeforeTotals();
    void ScheduleRepaint();
    void MoveTo(int row, int col);
    void OnKeyPreview(int key, bool* consumed);
    void OnKeyEvent();
    void OnCellAction(int row, int col);
    void OnTextChanged(int row, int col);
    void OnEditEnded();
    void OnEditStarted();
    void RestorePendingCell();
    void ShowFieldTip(QWidget* field, const QString& text);
    [[nodiscard]] QString FormatCount(double value) const;
    [[nodiscard]] bool HasSizeInUse() const;

    CQVMainServices& m_main;
    C_Grid* m_grid;
    CProjectPickerDlg* m_colours;
    QPointer<CBalloonTip> m_tip;
    QPointer<QWidget> m_styleEdit;
    QPointer<QWidget> m_addSizeButton;
    QPointer<QWidget> m_deleteSizeButton;
    QTimer m_repaint;

    std::array<double, kCols> m_shares{};
    QString m_styleType;
    QString m_lastFilter;
    int m_productId = 0;
    bool m_editAllowed = false;
    int m_sizeCount = 0;
    int m_colourCount = 0;
    int m_highlightRow = 1;
    int m_curRow = 1;
    int m_curCol = kColColour;
    bool m_badPending = false;
    int m_badRow = 0;
    int m_badCol = 0;
    bool m_loading = false;
};
