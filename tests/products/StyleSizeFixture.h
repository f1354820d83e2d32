#pragma once
#include "CStyleSizeDlg.h"
#include "ProductsFixture.h"

#include <memory>

class CSpreadGrid;

// The seeded shop plus a style type of its own, 风衣 with the sizes S, M
// and L (search code FY), and the style types and sizes page over it, shown
// at 900 x 600 with 风衣 selected.
class StyleSizeFixture : public ProductsFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void MakePage();
    void SelectStyle(const QString& name);
    [[nodiscard]] QStringList TreeNames() const;
    // The size names the grid lists, top down.
    [[nodiscard]] QStringList GridSizes() const;
    [[nodiscard]] int GridRowOf(const QString& size) const;
    [[nodiscard]] int SizeID(const QString& style, const QString& size);
    // Stock of a SKU of the style and size, on product 7.
    void PutStock(const QString& style, const QString& size, double count);
    // A clothing sale line of the style and size with that quantity.
    void PutBillLine(const QString& style, const QString& size, double count);
    // Clicks the button cell as the operator does.
    void ClickCell(int col, int row);

    std::unique_ptr<CStyleSizeDlg> dlg;
};
