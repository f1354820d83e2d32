#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Receivables (what customers owe: sale bills and the income journal rows
// that receive debts) and payables (what the shop owes: purchase bills and
// the expense rows that pay them), derived for a date range from the debt
// left on the bills and the journal rows of ProjectType 2. Partners are
// matched through the code and name copied onto the bills and rows. Every
// Rec method has a Pay twin with the same parameters. Texts are made safe
// and travel bound; dates are "yyyy-mm-dd", both ends included.
// Stateless: an object is a handle to a set of operations on the connection
// each method is given.
class QVBLL_API CRecPayBLL {
public:
    using ChartEntry = std::pair<QString, QString>;  // "[name]", "%.08lf"

    CRecPayBLL() = default;
    CRecPayBLL(const CRecPayBLL&) = default;
    CRecPayBLL& operator=(const CRecPayBLL&) = default;
    virtual ~CRecPayBLL();

    // Per partner: CompanyID, CompanyCode, CompanyName, InitAmount (balance
    // at the start), AddAmount, GetAmount; all-zero partners left out;
    // ordered by code, then name. A failure: message in errText (logged),
    // empty result.
    [[nodiscard]] CppSQLite3Query GetRecLists(CppSQLite3DB& db, QString startDate, QString endDate, QString codeKey,
                                              QString nameKey, long& count, QString& errText);
    [[nodiscard]] CppSQLite3Query GetPayLists(CppSQLite3DB& db, QString startDate, QString endDate, QString codeKey,
                                              QString nameKey, long& count, QString& errText);
    // One row, InitAmount: the partner's balance before the date.
    [[nodiscard]] CppSQLite3Query GetRecItemHeader(CppSQLite3DB& db, QString date, QString code, QString name,
                                                   QString& errText);
    [[nodiscard]] CppSQLite3Query GetPayItemHeader(CppSQLite3DB& db, QString date, QString code, QString name,
                                                   QString& errText);
    // The partner's statement: ID, ProjectType (1 a bill), BillDate,
    // BillCode, Note, OweAmount, InAmount; by date, then in the order entered.
    [[nodiscard]] CppSQLite3Query GetRecItem(CppSQLite3DB& db, QString startDate, QString endDate, QString code,
                                             QString name, long& count, QString& errText);
    [[nodiscard]] CppSQLite3Query GetPayItem(CppSQLite3DB& db, QString startDate, QString endDate, QString code,
                                             QString name, long& count, QString& errText);
    // At most n partners with a positive end balance, highest first. 0; -1
    // on a failure (message in errText, logged).
    int GetRecChartData(CppSQLite3DB& db, int n, QString startDate, QString endDate, QString codeKey,
                        QString nameKey, std::vector<ChartEntry>& table, QString& errText);
    int GetPayChartData(CppSQLite3DB& db, int n, QString startDate, QString endDate, QString codeKey,
                        QString nameKey, std::vector<ChartEntry>& table, QString& errText);
    // The list and statement prints: SysPrintData is emptied first;
    // lastEntry receives the number of lines. 0; a database failure while
    // writing reaches the caller as the wrapper's exception.
    int InsertRecPrintData(CppSQLite3DB& db, QString codeKey, QString nameKey, QString startDate, QString endDate,
                           long headerBlocks, QString billType, long& lastEntry, QString& errText);
    int InsertPayPrintData(CppSQLite3DB& db, QString codeKey, QString nameKey, QString startDate, QString endDate,
                           long headerBlocks, QString billType, long& lastEntry, QString& errText);
    int InsertRecItemPrintData(CppSQLite3DB& db, QString code, QString name, QString startDate, QString endDate,
                               long headerBlocks, QString billType, long& lastEntry, QString& errText);
    int InsertPayItemPrintData(CppSQLite3DB& db, QString code, QString name, QString startDate, QString endDate,
                               long headerBlocks, QString billType, long& lastEntry, QString& errText);

private:
    [[nodiscard]] CppSQLite3Query GetRecListsOrderByAmount(CppSQLite3DB& db, QString startDate, QString endDate,
                                                           QString codeKey, QString nameKey, QString& errText);
    [[nodiscard]] CppSQLite3Query GetPayListsOrderByAmount(CppSQLite3DB& db, QString startDate, QString endDate,
                                                           QString codeKey, QString nameKey, QString& errText);
    // The twins' one body; pay selects the purchase side.
    [[nodiscard]] CppSQLite3Query Lists(CppSQLite3DB& db, bool pay, bool byAmount, QString startDate,
                                        QString endDate, QString codeKey, QString nameKey, long* count,
                                        QString& errText);
    [[nodiscard]] CppSQLite3Query ItemHeader(CppSQLite3DB& db, bool pay, QString date, QString code, QString name,
                                             QString& errText);
    [[nodiscard]] CppSQLite3Query Item(CppSQLite3DB& db, bool pay, QString startDate, QString endDate, QString code,
                                       QString name, long& count, QString& errText);
    int Chart(CppSQLite3DB& db, bool pay, int n, QString startDate, QString endDate, QString codeKey,
              QString nameKey, std::vector<ChartEntry>& table, QString& errText);
    int ListPrint(CppSQLite3DB& db, bool pay, QString codeKey, QString nameKey, QString startDate, QString endDate,
                  long headerBlocks, const QString& billType, long& lastEntry, QString& errText);
    int ItemPrint(CppSQLite3DB& db, bool pay, QString code, QString name, QString startDate, QString endDate,
                  long headerBlocks, const QString& billType, long& lastEntry, QString& errText);
};
