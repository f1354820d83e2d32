#pragma once
#include <SkinColor.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class CBalloonTip;
class CCompanyPickerDlg;
class CProductMultiSelDlg;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;

// The special prices of one product for many customers at once (the
// CompPrice rows of that product): a borderless child panel with the
// product field and its pick list, a grid of customer name, "…" (opens the
// customer pick list) and price per row, and 保存 / 取消. A name entered
// into a row offers the customer's current price, or the wholesale price.
// Refusals are balloon tips at the product field or at the grid row they
// concern; a good save empties the grid and keeps the product.
//
// The host constructs it as its child, gives it a product with SetProduct
// and, on CancelRequested, hides it and takes the focus back.
class CProdCustPriceDlg : public QWidget {
    Q_OBJECT
public:
    // Grid columns (0 is the row header).
    enum Column { kColName = 1, kColPick = 2, kColPrice = 3, kColProductID = 4 };
    static constexpr int kDataCols = 4;
    static constexpr int kDefaultRows = 13;
    static constexpr int kMinSmallScreenRows = 12;
    static constexpr int kGridTop = 34;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowHeight = 23;
    // Room below the grid for the buttons.
    static constexpr int kBottomRoom = 57;
    static constexpr double kMaxPrice = 999999.999999;
    static constexpr int kTipDelay = 3000;
    static constexpr COLORREF kNormalBack = 0xFFFFFF;
    static constexpr COLORREF kSelectedBack = SkinColor::Rgb(225, 235, 255);
    static constexpr COLORREF kRowText = SkinColor::Rgb(40, 55, 100);
    static constexpr COLORREF kLineColor = SkinColor::Rgb(178, 178, 178);

    // main: g_pMainDlg when null.
    explicit CProdCustPriceDlg(QWidget* parent = nullptr, CQVMainServices* main = nullptr);
    ~CProdCustPriceDlg() override;

    // Loads the product (0 or a missing one: an empty field and label),
    // highlights the active row and shows the panel.
    void SetProduct(int productId);

    // The actions of the buttons and of the pick lists' choices.
    void OnSave();
    void OnCancel();
    void OnCustomersChosen(const QString& names);
    void OnProductChosen();

    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSkinEdit* ProductEdit() const { return m_edProduct; }
    [[nodiscard]] CSkinBtn* DropButton() const { return m_btnDrop; }
    [[nodiscard]] CSkinBtn* SaveButton() const { return m_btnSave; }
    [[nodiscard]] CSkinBtn* CancelButton() const { return m_btnCancel; }
    [[nodiscard]] QString PriceText() const;
    [[nodiscard]] const CBalloonTip& Tip() const { return *m_tip; }
    // Null until first used.
    [[nodiscard]] CCompanyPickerDlg* CustomerList() const { return m_custList; }
    [[nodiscard]] CProductMultiSelDlg* ProductList() const { return m_prodList; }
    [[nodiscard]] int HighlightedRow() const { return m_nRow; }
    [[nodiscard]] int RowsThatFit() const { return m_nFitRows; }

    // The prompt of the empty product field; it counts as no product.
    [[nodiscard]] static QString PromptText();

signals:
    // 取消: the host hides the panel and takes the focus.
    void CancelRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitGrid();
    void LayOut();
    // Rows that fit into the panel's height, by the small-screen rule.
    [[nodiscard]] int FitRows() const;
    // The row count after a layout or a cancel: never below the last row
    // that holds a customer.
    void SetRowCount(int rows);
    [[nodiscard]] int LastFilledRow() const;
    void PaintRow(int row, bool selected);

    // The active cell becomes the highlighted row; on the "…" cell the
    // customer list opens.
    void OnGridClick();
    void Highlight(int row, int col);
    void OnGridKeyUp(int vk);
    // Fills the customer list for the name being typed in column 1.
    void OnCustomerTyped();
    void OnGridKeyPreview(int vk, Qt::KeyboardModifiers mods, bool* consumed);
    void OnLeaveCell(int col, int row);
    void MoveRow(int step);
    // The customer's special price (or the wholesale price) and the product
    // for the name in column 1.
    void UpdateRowFromCustomer(int row);
    void ShowCustomerList(const QString& search);
    void HideCustomerList();
    void ShowProductList(const QString& search);
    void HideProductList();
    [[nodiscard]] QString ProductName() const;
    void ShowPrices(double retail, double wholesale);
    void ClearGrid();
    [[nodiscard]] QString FormatPrice(double value) const;
    // Tips at the product field and at a grid cell (right edge + dx).
    void TipAtProduct(const QString& text);
    void TipAtCell(int row, int dx, const QString& text);

    CQVMainServices* m_main;
    CSkinLabel* m_lblProduct;
    CSkinEdit* m_edProduct;
    CSkinBtn* m_btnDrop;
    CSkinBtn* m_btnPrices;
    CSpreadGrid* m_grid;
    CSkinBtn* m_btnSave;
    CSkinBtn* m_btnCancel;
    CBalloonTip* m_tip;
    CCompanyPickerDlg* m_custList = nullptr;  // children of the panel
    CProductMultiSelDlg* m_prodList = nullptr;
    int m_nFitRows = kDefaultRows;
    int m_nRow = 1;
    int m_nCol = 1;
    QString m_strLastCustomer;
};
