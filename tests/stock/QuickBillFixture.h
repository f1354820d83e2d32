#pragma once
#include "CQuickBillGrid.h"
#include "HeadlessMainServices.h"
#include "QuickBillHost.h"
#include "SchemaFixture.h"

#include <QWidget>

#include <memory>

class CBalloonTip;

// The dialog around the quick entry's line grid, as far as the grid asks
// of it: bill kind, the debt box and edit, the discount state, the lines
// that fit. Lays the two grids out as the quick entry does.
class QuickBillTestHost : public QWidget, public IQuickBillHost {
public:
    QuickBillTestHost(CQVMainServices& main, bool purchase);

    [[nodiscard]] bool IsPurchase() const override { return purchase; }
    [[nodiscard]] bool DebtChecked() const override { return debtChecked; }
    void SetDebtText(const QString& text) override { debt = text; }
    void EndDiscountState() override { ++discountEnds; }
    [[nodiscard]] int LinesThatFit() const override { return fit; }

    void Arrange();

    bool purchase = false;
    bool debtChecked = false;
    QString debt;
    int discountEnds = 0;
    int fit = CQuickBillGrid::kStartLines;
    CBalloonTip* tip = nullptr;
    CQuickBillGrid* lines = nullptr;
};

// Two products with codes on a fresh shop, the grid in a shown host:
//   可乐 C1  sale 3.00  purchase 2.00  stock 5   unit 瓶
//   芬达 F1  sale 5.00  purchase 4.00  stock -2  unit 罐
class QuickBillFixture : public SchemaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A shown host of the bill kind (900 x 400).
    CQuickBillGrid& Open(bool purchase = false);
    // Typed into the cell through its editor, as the operator types.
    void Type(int col, int line, const QString& text);
    // A key pressed where the focus is (the cell editor or the grid).
    void Press(Qt::Key key);
    void At(int col, int line);
    [[nodiscard]] QString Cell(int col, int line) const;
    [[nodiscard]] QString Total(int col) const;
    [[nodiscard]] QPoint Active() const;

    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<QuickBillTestHost> host;
    CQuickBillGrid* grid = nullptr;
    int cola = 0;
    int fanta = 0;
};
