#pragma once
#include <QString>

class CppSQLite3DB;

// The head checks both bill entry pages make before a bill is stored; each
// gives the refusal text, empty when the bill passes. Also what both tell
// when the store itself fails.
namespace BillSaveChecks {

// A partner already stored as the other kind of company: a supplier on a
// sale or a customer on a purchase. An unknown partner passes (the store
// creates it), as does a failed look-up.
[[nodiscard]] QString PartnerKindRefusal(CppSQLite3DB& db, const QString& partner, const QString& mode);

// The signs of the amount after discount and the paid amount follow the
// bill amount's, and no more is paid than is due.
enum class AmountField { None, Due, Paid };
struct AmountRefusal {
    AmountField field = AmountField::None;
    QString text;
};
[[nodiscard]] AmountRefusal CheckAmounts(double total, double due, double paid);

// A bill that leaves a debt needs a partner who may owe: none of the
// default partners.
[[nodiscard]] QString DebtRefusal(const QString& partner, const QString& prompt, bool purchase, double owing);

// All of them in the order a page asks, after the bill amount is there:
// the field the refusal belongs to and its text.
enum class HeadField { None, Partner, Amount, Due, Paid, Debt };
struct HeadRefusal {
    HeadField field = HeadField::None;
    QString text;
};
[[nodiscard]] HeadRefusal CheckHead(CppSQLite3DB& db, const QString& mode, const QString& prompt,
                                    const QString& partner, const QString& amountText, const QString& dueText,
                                    const QString& paidText);

// A failed store: the caption of its message (an update of a saved bill or
// a new one), the text when the library refused with errText, and the text
// when the store threw `fault`. An update says that it failed.
[[nodiscard]] QString StoreCaption(bool saved);
[[nodiscard]] QString StoreFailureText(bool saved, const QString& errText);
[[nodiscard]] QString StoreFaultText(bool saved, const QString& errText, const QString& fault);

}  // namespace BillSaveChecks
