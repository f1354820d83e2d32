#pragma once
#include <QString>

// What the quick entry's line grid asks of the dialog around it: the kind
// of bill, the debt box and its edit, the discounted-amount state and how
// many lines the window shows.
class IQuickBillHost {
public:
    virtual ~IQuickBillHost() = default;

    // A purchase takes the purchase price, a sale the sale price.
    [[nodiscard]] virtual bool IsPurchase() const = 0;
    // Whether "有欠款" is checked.
    [[nodiscard]] virtual bool DebtChecked() const = 0;
    // The dialog's own fill of the debt edit (not an edit of the operator).
    virtual void SetDebtText(const QString& text) = 0;
    // A changed total ends the discount of a loaded bill.
    virtual void EndDiscountState() = 0;
    // Lines that fit the window; the grid never shrinks below it.
    [[nodiscard]] virtual int LinesThatFit() const = 0;
};
