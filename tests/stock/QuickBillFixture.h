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

class CQuickBillDlg;

// The quick entry itself on a shop of customers, suppliers and the two
// products above: 老王 and 老李 buy, 供货商甲 supplies.
class QuickEntryFixture : public QuickBillFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A shown entry of the bill type ("销售" or "进货"), 900 x 400.
    CQuickBillDlg& OpenEntry(const QString& billType);
    // A line of a stored product by its code, quantity and price typed.
    void PutLine(int line, const QString& code, const QString& qty, const QString& price = QString());
    // A line typed by name only (a product the save creates).
    void PutNewLine(int line, const QString& code, const QString& name, const QString& qty, const QString& price);
    void CheckDebt(const QString& debt);
    void SetPartner(const QString& name);
    [[nodiscard]] int Count(const QString& sql);
    [[nodiscard]] int Counter(const QString& prefix);
    [[nodiscard]] QString Today() const;
    // Everything a save could have changed, for "nothing changed".
    [[nodiscard]] QString State();

    // Sales bills beyond the opening bills of the shop's partners.
    [[nodiscard]] int Sales();

    std::unique_ptr<CQuickBillDlg> entry;
    int shopSales = 0;
};
