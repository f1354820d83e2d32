#pragma once
#include <QString>

class CppSQLite3DB;

// The head checks both bill entry pages make before a bill is stored; each
// gives the refusal text, empty when the bill passes. Also what both tell
// when the store itself fails.
namespace BillSaveChecks {

// What the books know of a bill's partner by its name: one already stored
// as the other kind of company (a supplier on a sale or a customer on a
// purchase) is refused; one not stored at all passes and is made by the
// store (`unknown`). No partner and a failed look-up pass as known.
struct PartnerStanding {
    QString refusal;
    bool unknown = false;
};
[[nodiscard]] PartnerStanding CheckPartner(CppSQLite3DB& db, const QString& partner, const QString& mode);

// A stored bill about to be stored with another partner than it was
// (`from`, `to` as stored): the question the page asks first; empty when the
// partner stays.
[[nodiscard]] QString PartnerChangeQuestion(const QString& mode, const QString& from, const QString& to);
// A partner the store makes from the name typed, as the saved balloon says.
[[nodiscard]] QString NewPartnerText(const QString& mode, const QString& partner);

// The signs of the amount after discount and the paid amount follow the
// bill amount's, and no more is paid than is due.
enum class AmountField { None, Due, Paid };
struct AmountRefusal {
    AmountField field = AmountField::None;
    QString text;
    bool overpaid = false;  // more paid than is due
};
[[nodiscard]] AmountRefusal CheckAmounts(double total, double due, double paid);

// A bill that leaves a debt needs a partner who may owe: none of the
// default partners.
[[nodiscard]] QString DebtRefusal(const QString& partner, const QString& prompt, bool purchase, double owing);

// A stored bill paid more than its total now leaves due, as a price
// corrected after the payment does: said in the words of the mode (收款 on a
// sale, 付款 on a purchase) with the two amounts as the page shows them.
[[nodiscard]] QString OverpaidText(const QString& mode, const QString& paidText, const QString& dueText);

// All of them in the order a page asks, after the bill amount is there:
// the field the refusal belongs to and its text. A stored bill (`stored`)
// that pays more than is due is told so in OverpaidText. A head that
// passes tells whether the store makes its partner.
enum class HeadField { None, Partner, Amount, Due, Paid, Debt };
struct HeadRefusal {
    HeadField field = HeadField::None;
    QString text;
    bool newPartner = false;
};
[[nodiscard]] HeadRefusal CheckHead(CppSQLite3DB& db, const QString& mode, const QString& prompt,
                                    const QString& partner, const QString& amountText, const QString& dueText,
                                    const QString& paidText, bool stored);

// A failed store: the caption of its message (an update of a saved bill or
// a new one), the text when the library refused with errText, and the text
// when the store threw `fault`. An update says that it failed.
[[nodiscard]] QString StoreCaption(bool saved);
[[nodiscard]] QString StoreFailureText(bool saved, const QString& errText);
[[nodiscard]] QString StoreFaultText(bool saved, const QString& errText, const QString& fault);

// A bill without a line.
[[nodiscard]] QString NoLinesText();

// A line whose code stands for another product than its name, found before
// the store. The ordinary page tells a store's refusal of such a line on a
// new bill in the words of StoreMismatchText (the same, the breaks spaced
// otherwise).
[[nodiscard]] QString MismatchText();
[[nodiscard]] QString StoreMismatchText(bool saved);

// The line a refused store names in errText as "code~name": a grid row is
// that line when its code or its name is the one named (an empty one names
// nothing).
struct FailedLine {
    QString code;
    QString name;
    [[nodiscard]] bool Names(const QString& rowCode, const QString& rowName) const;
};
[[nodiscard]] FailedLine ReadFailedLine(const QString& errText);

}  // namespace BillSaveChecks
