#pragma once
#include "CProdSkuGrid.h"
#include "ProductsFixture.h"

#include <QWidget>
#include <memory>

class CBalloonTip;
class CSkinBtn;
class CSkinEdit;

// Stands in for the clothing product panel: the style-type edit, the two
// size buttons and the balloon tip above the grid, which lies from y 120
// to 31 pixels above the bottom; it keeps the last total the grid sent.
class SkuGridHost : public QWidget {
public:
    explicit SkuGridHost(CQVMainServices& main);

    // Style type, product and right 1002 handed over, then the grid built
    // as a product load does.
    void Load(const QString& style, int productId, bool editAllowed = true);

    CSkinEdit* styleEdit;
    CSkinBtn* addSize;
    CSkinBtn* deleteSize;
    CBalloonTip* tip;
    CProdSkuGrid* grid;
    QString total;
    int totals = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The seeded shop with the style type 风衣 (sizes S, M, L) and the product
// 夹克 of that style with stock in three colours:
//   红色 S 2, M 3 (红色 S is on a clothing sale line), 蓝色 M 5, 黑色 L 1
// shown in the host at 820 x 420, active.
class SkuGridFixture : public ProductsFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A product of the style with one stock row per colour (size S).
    int AddStyledProduct(const QString& name, const QStringList& colours);
    void PutStock(int productId, const QString& colour, const QString& size, double count);
    [[nodiscard]] double Stock(int productId, const QString& colour, const QString& size);
    [[nodiscard]] int StockRows(int productId, const QString& colour);
    // The grid row of a colour; 0 without one.
    [[nodiscard]] int RowOf(const QString& colour) const;
    [[nodiscard]] QString CellText(int row, int col) const;
    // Types into a cell and leaves it, as the operator does.
    void Edit(int row, int col, const QString& text);
    // Keys at the grid as the operator presses them.
    void GridKey(Qt::Key key);
    [[nodiscard]] C_Grid* Grid() const { return host->grid->Grid(); }

    std::unique_ptr<SkuGridHost> host;
    int jacket = 0;
};
