#pragma once
#include "BillTips.h"

#include <QString>
#include <QStringList>

#include <functional>

class CBalloonTip;
class CNumEdit;
class CQVMainServices;
class CSkinEdit;
class CSkinLabel;
class QDateEdit;
class QWidget;

// The steps of a save that both bill entry pages take alike: the head read
// from the page and checked, the texts of one line, and the store as one
// unit of work with its failure told. What a page checks in its rows and
// which library stores its bills stay the page's own.
namespace BillPageSave {

// The head fields of an entry page.
struct HeadForm {
    const QDateEdit* date = nullptr;
    const CSkinLabel* code = nullptr;
    const CSkinEdit* remark = nullptr;
    const CNumEdit* due = nullptr;
    const CNumEdit* rate = nullptr;
    const CNumEdit* paid = nullptr;
};

// The head as stored (see BillHead), read from the page; amount is the bill
// amount in money decimals, empty when the page shows none.
[[nodiscard]] QStringList ReadHead(const HeadForm& form, const QString& amount, bool isReturn);

// The head checks, a refusal shown at its field (false); `stored` for a
// bill already stored. A bill that passes is stored with the mode's walk-in
// partner when it names none, and one whose amount is below `zero` owes and
// pays nothing; newPartner tells that the store makes its partner from the
// name typed.
[[nodiscard]] bool PassHead(CQVMainServices& main, const QString& mode, const QString& prompt, CBalloonTip* tip,
                            const BillTips::HeadFields& at, double zero, bool stored, QString& partner,
                            QStringList& head, bool& newPartner);

// A stored bill (`stored`) about to move from the partner it was stored
// with (`storedPartner`) to another one: asks first, since its debt moves
// with it. False when the user says No; the partner field then has the
// focus.
[[nodiscard]] bool ConfirmPartner(const QString& mode, bool stored, const QString& storedPartner,
                                  const QString& partner, QWidget* partnerField);

// One line as the stores take it (see BillLine), the numbers in the
// program's decimals, in a row of `columns` texts.
struct LineCells {
    QString code;
    QString name;
    QString unit;
    double price = 0;
    double qty = 0;
    double amount = 0;
    QString remark;
    QString productId;
};
[[nodiscard]] QStringList MakeLine(const CQVMainServices& main, const LineCells& cells, int columns);

// A store of the page's bill. A saved bill moves its month's code counter
// on only when its date left the month it started in (startDate,
// codeMonthDate as "yyyy-MM-..."); date is the head's.
struct StoreRun {
    QString mode;
    QString startDate;
    QString codeMonthDate;
    QString date;
};
// The library's insert (saved false) or update: the stored bill's id, or a
// negative refusal with its text in errText.
using StoreCall = std::function<int(bool saved, QString& errText)>;
// Points at the line a refusal names; false when the refusal is to be told
// in a message instead.
using PointCall = std::function<bool(bool saved, int result, const QString& errText)>;

// Runs the store in one transaction, rolled back on a refusal or a fault
// (both told); true once committed. billId is the page's: empty or "0" for
// a new bill, the stored bill's id once it is stored; billCode then holds
// the code the bill was stored under, which is not the one the page passed
// when another bill took that one meanwhile.
[[nodiscard]] bool Store(CQVMainServices& main, const StoreRun& run, QString& billId, QString& billCode,
                         const StoreCall& store, const PointCall& point);

// The page once the store went through: the code label shows the code the
// bill was stored under (`stored`), which also becomes the code a date back
// in the bill's first month returns to (`startCode`) when the bill is dated
// in that month; a code taken meanwhile (`shown` differs) and a partner the
// store made (`newPartner`, the words of BillSaveRules::NewPartnerText) are
// told in a balloon at the label. The balloon's text, empty when there was
// nothing to tell.
struct StoredCode {
    CSkinLabel* label = nullptr;
    CBalloonTip* tip = nullptr;
    QString shown;
    QString stored;
    bool inStartMonth = false;
    QString newPartner;
};
QString ShowStoredCode(const StoredCode& code, QString& startCode);

}  // namespace BillPageSave
