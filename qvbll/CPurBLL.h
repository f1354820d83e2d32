#pragma once
#include "QvbllExport.h"

#include "BillLines.h"
#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>

// Stateless business class: an object is a handle to a set of operations
// on the connection each method is given.
class QVBLL_API CPurBLL {
public:
    CPurBLL() = default;
    CPurBLL(const CPurBLL&) = default;
    CPurBLL& operator=(const CPurBLL&) = default;
    virtual ~CPurBLL();

    // ---- Saving, editing and deleting bills ----
    // The twin of CSaleBLL's saves on the purchase side: the default partner
    // is the newest built-in supplier, the lines add to stock, the amount
    // paid goes into the day's "进货支出" row, the ledger gets goods-in rows
    // and the rest left unpaid is added to what the shop owes the supplier.
    // Numbers are "JHD" ones. Results, units and failures as there; a line's
    // empty price is 0.
    int InsertBill(CppSQLite3DB& db, QString billCode, QString billDate, QString companyName, QString billAmount,
                   QString dueAmount, QString discountRate, QString paidAmount, QString remark,
                   const BillLines& lines, int lineCount, QString userName, QString& errText, QString billType);
    int UpdateBillByID(CppSQLite3DB& db, int billId, QString billCode, QString billDate, QString companyName,
                       QString billAmount, QString dueAmount, QString discountRate, QString paidAmount,
                       QString remark, const BillLines& lines, int lineCount, QString userName, QString& errText,
                       QString billType);
    int DeleteBillByID(CppSQLite3DB& db, int billId, QString& errText);
    [[nodiscard]] int CheckBillCode(CppSQLite3DB& db, QString billCode);

    // ---- Opening-balance bills and renames (as CSaleBLL's) ----
    int InsertVirtualBill(CppSQLite3DB& db, QString amount, int companyId, QString& errText);
    int UpdateVirtualBill(CppSQLite3DB& db, QString amount, int companyId, QString& errText);
    int UpdateBillComName(CppSQLite3DB& db, int companyId, QString name, QString code, QString& errText);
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

    // ---- Print data of a bill and of the bill list ----
    // Appended to SysPrintData (never emptied here, no transaction of their
    // own): the head words, one numbered set per line and "Count"; an
    // unknown bill writes "Count" 0 alone. lines receives the lines written.
    // The clothing layouts print a line per size variant / per colour, with
    // the bill's total taken from the printed lines. 0, or -1 with the
    // message in errText (logged).
    int InsertPrintData(CppSQLite3DB& db, QString billCode, long unused, long& lines, QString& errText);
    int InsertPrintDataByClo(CppSQLite3DB& db, QString billCode, long unused, long& lines, QString& errText);
    int InsertPrintDataByCloClor(CppSQLite3DB& db, QString billCode, long unused, long& lines, QString& errText);
    // The bills of QuryBillList with their sums; rows receives their number.
    int InsertPurListPrintData(CppSQLite3DB& db, QString unused, QString startDate, QString endDate, QString keyword,
                                QString unused2, long& rows, QString& errText);
};
