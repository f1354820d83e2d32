#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The cash journal: every amount that comes in or goes out (table Account)
// and the month totals (AccountMonth). Three kinds of rows share it: one
// row per day for the money received on sales and one for the money paid on
// purchases (ProjectType 1), receipts from and payments to partners that
// settle debts (2), and the user's own entries under the income and expense
// items (3). Account types are "收入" and "支出"; any other text counts as
// expense. Every writer keeps each month's row equal to the sums of that
// month's journal rows, and a receipt or payment moves the partner's debt
// with its row. The compound writers are units of their own (savepoints
// inside the caller's transaction). Texts are made safe and travel bound.
// Stateless: an object is a handle to a set of operations on the connection
// each method is given. The implementation is spread over CAccountBLL*.cpp.
class QVBLL_API CAccountBLL {
public:
    // One chart entry: "[name]" (cut to six characters and "...") and the
    // value as "%.08lf".
    using ChartEntry = std::pair<QString, QString>;

    CAccountBLL() = default;
    CAccountBLL(const CAccountBLL&) = default;
    CAccountBLL& operator=(const CAccountBLL&) = default;
    virtual ~CAccountBLL();

    // ---- The user's entries (ProjectType 3) ----
    // Exceptions pass unless said otherwise.
    [[nodiscard]] bool IsExist(CppSQLite3DB& db, int accountId);
    // A missing item of that name is created (a stopped one of this account
    // type enabled again, its question left in errText), so is a missing
    // partner (income: a customer, expense: a supplier). Returns the rows
    // changed in the month totals (0 when no row was booked: no item named);
    // -1 database failure, -2 partner not created, -3 the item name belongs
    // to the other account type (message), all logged.
    int InsertAccount(CppSQLite3DB& db, QString accountType, QString date, QString code, QString description,
                      QString partnerName, QString itemName, double amount, QString& errText);
    // Delete and insert as one unit; the entry gets a new AccountID.
    int UpdateAccount(CppSQLite3DB& db, int accountId, QString accountType, QString date, QString code,
                      QString description, QString partnerName, QString itemName, double amount, QString& errText);
    // Takes the row out of its month; a receipt or payment gives its amount
    // back to the partner's debt. 0; -1 with "ID号为…的收支单不存在或者其日期为
    // 空!" for an unknown row, or when the debt could not be moved.
    int DeleteAccount(CppSQLite3DB& db, int accountId, QString& errText);
    // Adds the amount to the month of the date (made when missing); a
    // negative amount takes it back. The rows changed.
    int UpdateAccountMonth(CppSQLite3DB& db, QString date, QString accountType, double amount, QString& errText);

    // ---- The bills' day rows (ProjectType 1) ----
    // Adds the amount to the day's "销售收入" / "进货支出" row (made when
    // missing, carrying that first booking's partner) and to its month.
    // 0; -1 when the row could not be made (logged). A database failure
    // passes in the sale form; the purchase form catches it (its message in
    // errText).
    int UpdateAccountBySale(CppSQLite3DB& db, QString billDate, QString amount, QString customerName,
                            QString& errText);
    int UpdateAccountByPur(CppSQLite3DB& db, QString billDate, QString amount, QString supplierName,
                           QString& errText);

    // ---- Receipts and payments of debts (ProjectType 2) ----
    // Books the row ("收订金/欠款" / "付订金/欠款"), lowers the partner's debt
    // (a missing partner becomes a customer / supplier) and adds to the
    // month, as one unit. The month rows changed; -1 on failure (logged).
    int InsertAccountByRec(CppSQLite3DB& db, QString partnerName, QString date, QString code, QString description,
                           double amount, QString& errText);
    int InsertAccountByPay(CppSQLite3DB& db, QString partnerName, QString date, QString code, QString description,
                           double amount, QString& errText);
    // Delete and insert as one unit; a new code keeps the old one in the
    // description ("   原单号："); moving to another month advances that
    // month's "SKD" / "FKD" counter.
    int UpdateAccountByRec(CppSQLite3DB& db, int accountId, QString partnerName, QString date, QString code,
                           QString description, double amount, QString& errText);
    int UpdateAccountByPay(CppSQLite3DB& db, int accountId, QString partnerName, QString date, QString code,
                           QString description, double amount, QString& errText);

    // ---- Renames: rows changed, -1 with the message ----
    int UpdateBillComName(CppSQLite3DB& db, int companyId, QString name, QString code, QString& errText);
    // The journal holds no product columns: nothing to change (0).
    int UpdateBillProName(CppSQLite3DB& db, int productId, QString name, QString code, QString& errText);

    // ---- Balance, lists and charts (empty results with the failure in errText) ----
    // One row, column Balance: the money on hand before the date (closed
    // months from their totals, the month so far from its bills and
    // non-bill rows); NULL when there is no data at all.
    [[nodiscard]] CppSQLite3Query GetAccountHeader(CppSQLite3DB& db, QString date, QString& errText);
    // Journal rows with an amount, dates inclusive, by date and one day's
    // rows in the order they were entered: AccountID, BillCode,
    // AccountDate, AccountDesp, CompanyName, ProjectType, AccountType,
    // ProjectName, InAmount, OutAmount, Entered (the time it was written).
    [[nodiscard]] CppSQLite3Query GetAccountList(CppSQLite3DB& db, QString fromDate, QString toDate, long& count,
                                                 QString& errText);
    // Each list also comes without its count, for a page that sizes its
    // grid as it reads the rows: the count would run the whole list twice.
    [[nodiscard]] CppSQLite3Query GetAccountList(CppSQLite3DB& db, QString fromDate, QString toDate, QString& errText);
    // The same period with each bill in place of the day rows, in the same
    // order: AccountID, AccountDate, BillCode, InAmount, OutAmount,
    // AccountDesp, CompanyName, ProjectName, ProjectType, AccountType, Entered.
    [[nodiscard]] CppSQLite3Query GetAccountListDetail(CppSQLite3DB& db, QString fromDate, QString toDate,
                                                       long& count, QString& errText);
    [[nodiscard]] CppSQLite3Query GetAccountListDetail(CppSQLite3DB& db, QString fromDate, QString toDate,
                                                       QString& errText);
    // Expense per item (OutAmount, ProjectName), largest first.
    [[nodiscard]] CppSQLite3Query GetAccChartData(CppSQLite3DB& db, const QDateTime& from, const QDateTime& to,
                                                  int& count, QString& errText);
    // Sums per item and type (AccountType, ProjectName, InAmount,
    // OutAmount) of the items whose type and name hold the keys.
    [[nodiscard]] CppSQLite3Query GetAccReportList(CppSQLite3DB& db, QString accountTypeKey, QString itemKey,
                                                   QString fromDate, QString toDate, long& count, QString& errText);
    [[nodiscard]] CppSQLite3Query GetAccReportList(CppSQLite3DB& db, QString accountTypeKey, QString itemKey,
                                                   QString fromDate, QString toDate, QString& errText);
    // The detail rows of one item and type, in the journal's order.
    [[nodiscard]] CppSQLite3Query GetAccReportDetailList(CppSQLite3DB& db, QString accountType, QString itemName,
                                                         QString fromDate, QString toDate, long& count,
                                                         QString& errText);
    [[nodiscard]] CppSQLite3Query GetAccReportDetailList(CppSQLite3DB& db, QString accountType, QString itemName,
                                                         QString fromDate, QString toDate, QString& errText);
    // The items of the type with an amount, largest first: the first
    // maxEntries go into table (emptied first). Returns the number of all
    // such items; -1 on failure.
    int GetAccReportChartData(CppSQLite3DB& db, int maxEntries, QString accountType, QString itemKey,
                              QString fromDate, QString toDate, std::vector<ChartEntry>& table, QString& errText);

    // ---- Print rows (SysPrintData) ----
    // The journal with its opening row and running balance; count receives
    // the rows listed plus the opening row. As one unit: a database failure
    // leaves nothing and is logged.
    void InsertPrintData(CppSQLite3DB& db, QString fromDate, QString toDate, int detail, long unused,
                         QString billType, long& count, QString& errText);
    // The report by item; as one unit like InsertPrintData.
    void InsertAccReportPrintData(CppSQLite3DB& db, QString accountTypeKey, QString itemKey, QString fromDate,
                                  QString toDate, long unused, QString billType, long& count, QString& errText);
    // The detail of one item; exceptions pass.
    void InsertAccItemReportPrintData(CppSQLite3DB& db, QString accountType, QString itemName, QString fromDate,
                                      QString toDate, long unused, QString billType, long& count, QString& errText);

private:
    // Writes one journal row: rows inserted (0 when no item of that name
    // exists), -1 database failure, -2 partner not created, -3 item name taken.
    int InsertAccount(CppSQLite3DB& db, int projectType, QString code, QString accountType, QString date,
                      QString description, QString partnerName, QString itemName, int isSystem, double amount,
                      QString& errText);
    int BookBillDay(CppSQLite3DB& db, bool sale, QString billDate, QString amount, QString partnerName,
                    QString& errText);
    int InsertRecPay(CppSQLite3DB& db, bool receipt, QString partnerName, QString date, QString code,
                     QString description, double amount, QString& errText);
    int UpdateRecPay(CppSQLite3DB& db, bool receipt, int accountId, QString partnerName, QString date, QString code,
                     QString description, double amount, QString& errText);
};
