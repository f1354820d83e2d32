#pragma once
#include "PartnerStanding.h"
#include "QvbllExport.h"
#include "SaveRefusal.h"

#include <QString>

// The head checks both bill entry pages make before a bill is stored, as
// functions of the values the page read; also what both tell when the
// store itself fails.
namespace BillSaveRules {

// A partner already stored as the other kind of company (a supplier on a
// sale or a customer on a purchase) is refused; one not stored passes and
// is made by the store.
[[nodiscard]] QVBLL_API SaveCheck CheckPartner(const QString& mode, const QString& partner,
                                               const PartnerStanding& standing);

// A stored bill about to be stored with another partner than it was
// (`from`, `to` as stored): the question the page asks first; empty when the
// partner stays.
[[nodiscard]] QVBLL_API QString PartnerChangeQuestion(const QString& mode, const QString& from, const QString& to);
// A partner the store makes from the name typed, as the saved balloon says.
[[nodiscard]] QVBLL_API QString NewPartnerText(const QString& mode, const QString& partner);

// The signs of the amount after discount and the paid amount follow the
// bill amount's, and no more is paid than is due (a refusal at Paid, not of
// the sign).
[[nodiscard]] QVBLL_API SaveCheck CheckAmounts(double total, double due, double paid);

// A bill that leaves a debt needs a partner who may owe: none of the
// default partners. The text, empty when the partner may owe.
[[nodiscard]] QVBLL_API QString DebtRefusal(const QString& partner, const QString& prompt, bool purchase, double owing);

// A stored bill paid more than its total now leaves due, as a price
// corrected after the payment does: said in the words of the mode (收款 on a
// sale, 付款 on a purchase) with the two amounts as the page shows them.
[[nodiscard]] QVBLL_API QString OverpaidText(const QString& mode, const QString& paidText, const QString& dueText);

// The head of a bill as the page read it, after the bill amount is there.
struct Head {
    QString mode;     // "销售" or "进货"
    QString prompt;   // the partner box's prompt, told when a debt needs a partner
    QString partner;  // empty when none is named
    PartnerStanding standing;
    QString amountText;  // the bill amount; empty when the page shows none
    double amount = 0;
    double due = 0;
    double paid = 0;
    QString dueText;  // both as the page shows them
    QString paidText;
    bool stored = false;  // a bill already stored
};

// All of them in the order a page asks. A stored bill that pays more than
// is due is told so in OverpaidText.
[[nodiscard]] QVBLL_API SaveCheck CheckHead(const Head& head);

// A failed store: the caption of its message (an update of a saved bill or
// a new one), the text when the library refused with errText, and the text
// when the store threw `fault`. An update says that it failed.
[[nodiscard]] QVBLL_API QString StoreCaption(bool saved);
[[nodiscard]] QVBLL_API QString StoreFailureText(bool saved, const QString& errText);
[[nodiscard]] QVBLL_API QString StoreFaultText(bool saved, const QString& errText, const QString& fault);

// A bill without a line.
[[nodiscard]] QVBLL_API QString NoLinesText();

// A line whose code stands for another product than its name, found before
// the store. The ordinary page tells a store's refusal of such a line on a
// new bill in the words of StoreMismatchText (the same, the breaks spaced
// otherwise).
[[nodiscard]] QVBLL_API QString MismatchText();
[[nodiscard]] QVBLL_API QString StoreMismatchText(bool saved);

// The line a refused store names in errText as "code~name": a line is that
// one when its code or its name is the one named (an empty one names
// nothing).
struct FailedLine {
    QString code;
    QString name;
    [[nodiscard]] QVBLL_API bool Names(const QString& lineCode, const QString& lineName) const;
};
[[nodiscard]] QVBLL_API FailedLine ReadFailedLine(const QString& errText);

}  // namespace BillSaveRules
