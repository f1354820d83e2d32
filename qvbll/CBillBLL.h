#pragma once
#include "QvbllExport.h"

#include "BillLines.h"
#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>

// What the sale book (CSaleBLL) and the purchase book (CPurBLL) share: the
// same operations over their own tables, with the signs of their side. One
// side sells to a customer (stock out, money in), the other buys from a
// supplier (stock in, money out). Stateless: an object is a handle to a set
// of operations on the connection each method is given; only the two books
// make one.
class QVBLL_API CBillBLL {
public:
    CBillBLL(const CBillBLL&) = default;
    CBillBLL& operator=(const CBillBLL&) = default;
    virtual ~CBillBLL();

    // ---- Saving, editing and deleting bills ----
    // Saves a bill as one unit and returns its new identifier. An empty
    // partner name takes the default partner (the default customer, which
    // may not be left owing; the newest built-in supplier); a name not on
    // file becomes a new partner (one of the other kind with that name is
    // reused as it is). An empty number draws the next one of the bill
    // date's month ("JHD" ones on the purchase side) and takes it; a number
    // already used moves on to the next free one (at most 100 times). Each
    // line's product is found or made, its stock moved, its price
    // remembered (an empty purchase price is 0); the amount received or
    // paid ("进货支出") goes into the day's journal row, the ledger gets the
    // bill's rows, and the amount due left unpaid is added to the partner's
    // debt. -1 with the message; -2 with "product code~product name" of a
    // line whose code belongs to another product. A database failure in any
    // step is -1 with the engine's message (logged), on both sides alike;
    // nothing of the bill stays either way.
    // Amounts are decimal texts; the discount rate is in percent.
    int InsertBill(CppSQLite3DB& db, QString billCode, QString billDate, QString companyName, QString billAmount,
                   QString dueAmount, QString discountRate, QString paidAmount, QString remark,
                   const BillLines& lines, int lineCount, QString userName, QString& errText, QString billType);
    // Deletes the bill and saves the new content in its place (a new
    // identifier), as one unit: the result of the save, or -1.
    int UpdateBillByID(CppSQLite3DB& db, int billId, QString billCode, QString billDate, QString companyName,
                       QString billAmount, QString dueAmount, QString discountRate, QString paidAmount,
                       QString remark, const BillLines& lines, int lineCount, QString userName, QString& errText,
                       QString billType);
    // Reverses every effect of the bill and removes it, as one unit: 1; -1
    // with "单据不存在" for an unknown bill or the message of the reversal
    // that failed.
    int DeleteBillByID(CppSQLite3DB& db, int billId, QString& errText);
    // 1 when a bill has exactly this number, else 0; exceptions pass.
    [[nodiscard]] int CheckBillCode(CppSQLite3DB& db, QString billCode);
    // The number the bill is stored under, which a save that found its
    // number taken moved on; empty for an unknown bill. Exceptions pass.
    [[nodiscard]] QString QueryBillCodeByID(CppSQLite3DB& db, int billId);

    // ---- Opening-balance bills and renames ----
    // The partner's opening debt as a bill of its own (IsSystem 1, remark
    // "虚拟单据", dated 1970-01-01, the first number of that month, no
    // lines), added to its debt. 1, or -1.
    int InsertVirtualBill(CppSQLite3DB& db, QString amount, int companyId, QString& errText);
    // The new opening amount (empty: 0; else a number) on the partner's
    // opening-balance bill; the debt is the caller's. 1 (also without such
    // a bill), or -1.
    int UpdateVirtualBill(CppSQLite3DB& db, QString amount, int companyId, QString& errText);
    // The partner's new name and code on its bills: heads changed, or -1.
    int UpdateBillComName(CppSQLite3DB& db, int companyId, QString name, QString code, QString& errText);
    // The product's new name and code on the bill lines: lines changed, or -1.
    int UpdateBillProName(CppSQLite3DB& db, int productId, QString name, QString code, QString& errText);

    // ---- Bill queries and lists (read only) ----
    // Empty results (0 for the count) on a failure, with the text in errText.
    [[nodiscard]] CppSQLite3Query QueryBillByID(CppSQLite3DB& db, int billId, QString& errText);
    [[nodiscard]] CppSQLite3Query QueryBillByCode(CppSQLite3DB& db, QString billCode, QString& errText);
    // The number of bill lines of the product.
    [[nodiscard]] int QueryBillByProductID(CppSQLite3DB& db, int productId, QString& errText);
    [[nodiscard]] CppSQLite3Query QueryBillItemByID(CppSQLite3DB& db, int billId, QString& errText);
    [[nodiscard]] CppSQLite3Query QueryBillItemByCode(CppSQLite3DB& db, QString billCode, QString& errText);
    // Bills with lines, of a customer or supplier on file, dated within the
    // dates (empty: from "1970-01-01", to "2999-12-31"), the keyword in the
    // bill, its lines or the partner's search code; newest first.
    [[nodiscard]] CppSQLite3Query QuryBillList(CppSQLite3DB& db, QString startDate, QString endDate,
                                               QString keyword, QString& errText);
    // Every line of the listed bills with their head's fields.
    [[nodiscard]] CppSQLite3Query QuryBillItemList(CppSQLite3DB& db, QString startDate, QString endDate,
                                                   QString keyword, QString& errText);
    // The bill's lines joined with its head, for editing; exceptions pass.
    [[nodiscard]] CppSQLite3Query GetBillDataByBillID(CppSQLite3DB& db, int billId);

    // ---- Print data of a bill ----
    // Appended to SysPrintData (never emptied here, no transaction of their
    // own): the head words, one numbered set per line and "Count"; an
    // unknown bill writes "Count" 0 alone. lines receives the lines written.
    // The clothing layouts (here per colour; the books name the one per
    // size variant) print a line per variant, with the bill's total taken
    // from the printed lines. 0, or -1 with the message in errText (logged).
    int InsertPrintData(CppSQLite3DB& db, QString billCode, long unused, long& lines, QString& errText);
    int InsertPrintDataByCloClor(CppSQLite3DB& db, QString billCode, long unused, long& lines, QString& errText);

protected:
    explicit CBillBLL(bool sale) : m_sale(sale) {}

    // The print data of a bill laid out a line per size variant.
    int PrintBySize(CppSQLite3DB& db, const QString& billCode, long& lines, QString& errText);
    // The bills of QuryBillList with their sums; rows receives their number.
    int PrintList(CppSQLite3DB& db, const QString& startDate, const QString& endDate, const QString& keyword,
                  long& rows, QString& errText);

private:
    bool m_sale;  // the sale book, else the purchase book
};
