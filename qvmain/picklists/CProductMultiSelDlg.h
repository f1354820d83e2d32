#pragma once
#include "CPickListBase.h"

#include <QIcon>
#include <QPointer>

class CQVMainServices;
class CSkinBtn;
class CSkinLabel;
class CSpreadGrid;
class C_Grid;

// The product pick list of the pages that take a product: under a text box
// (one product) or over a grid cell (several, with Ctrl or Shift). It lists
// what the main window's product quick search finds for the typed text;
// before the cache holds any product, the business library's product list
// stands in. The choice is a text of records "%s,%s,%s,%s~" (name, name,
// unit, price; unit empty and price "0" as the list holds them), one per
// chosen row in list order, told by ProductsChosen; under a text box the
// box already holds the first product's name.
class CProductMultiSelDlg : public CPickListBase {
    Q_OBJECT
public:
    enum Mode { kNoMode = 0, kBelowEdit = 1, kSpreadCell = 2, kCGridCell = 3 };
    static constexpr int kRowHeight = 20;
    static constexpr int kListHeight = 200;
    static constexpr int kMinWidth = 300;
    static constexpr int kNameWidth = 269;
    // The most matches asked of the quick search.
    static constexpr int kMaxHits = 1000;

    explicit CProductMultiSelDlg(QWidget* parent);
    ~CProductMultiSelDlg() override;

    // Mode 1 under the box, within the category (empty: all), with a
    // "全部货品" row first when allRow. 0 (nothing shown) without a box or
    // main window, else 0 too.
    int ShowBelow(const QString& text, QLineEdit* box, CQVMainServices* main, const QString& category, bool allRow);
    // Mode 3 over the C_Grid cell, with the application's main window
    // (g_pMainDlg). The rows listed. The flags of the grid modes are not
    // used (the "全部货品" row belongs to mode 1).
    int ShowForGrid(const QString& text, C_Grid* grid, int row, int col, bool flag = false);
    // Mode 2 over the cell of col in the Spread grid's active row, with
    // the OK button and the multi-select hint. The rows listed.
    int ShowFiltered(const QString& text, CSpreadGrid* grid, int col, CQVMainServices* main, bool flag = false);

    [[nodiscard]] int GetMode() const { return m_mode; }
    // The stored "include the industry product library" setting, read at
    // every fill.
    [[nodiscard]] bool IncludesIndustryProducts() const { return m_includeIndustry; }
    [[nodiscard]] QWidget* Target() const { return m_target; }
    // The record of a row: columns 1, 0, 2 and 3 and "~".
    [[nodiscard]] QString RecordOf(int row) const;

signals:
    // The chosen products' records, for the text box or grid.
    void ProductsChosen(QWidget* target, const QString& records);

protected:
    // Enter: every selected row.
    void Commit(int row) override;
    void RowClicked(int row, bool doubleClick) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The rows listed for the text; also reads the stored setting.
    int FillList(const QString& text, const QString& category);
    // "code|name|type|icon" entries for the text.
    [[nodiscard]] QStringList Search(const QString& text, const QString& category) const;
    void LayOut();
    void PlaceAndShow();
    // Hides, giving the target its focus (or its cell's caret) back.
    void HideToTarget();
    // The records of the selected rows; nothing when none is selected.
    void DeliverSelected();
    void Deliver(const QString& records);

    CSkinBtn* m_okButton;
    CSkinLabel* m_tipLabel;
    QIcon m_icons[2];
    int m_mode = kNoMode;
    QPointer<QWidget> m_target;
    CQVMainServices* m_main = nullptr;
    int m_gridCol = 1;
    int m_gridRow = 0;
    bool m_allRow = false;
    bool m_includeIndustry = false;
};
