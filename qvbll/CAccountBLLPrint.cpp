// Print rows of the cash book and of the income and expense reports.
#include "CAccountBLL.h"

#include "AccountTexts.h"
#include "CSuperLog.h"
#include "Money.h"
#include "PrintDataWriter.h"
#include "ScopedTransaction.h"

using Money::Text8;

namespace {

// Entry number for values that belong to the print as a whole. Rows are numbered from 1, so -1
// cannot meet a row's entry.
constexpr int kWholePrint = -1;

// The running sums of a print, held as they are stored.
struct Totals {
    double in = 0.0;
    double out = 0.0;
    // InsertPrintData presets this with the opening balance before the first Put. The report
    // leaves it at zero, so there it ends as income less expense.
    double balance = 0.0;

    // One row's amounts, written with the balance after it.
    void Put(PrintDataWriter& writer, int entry, double rowIn, double rowOut)
    {
        in = Money::Stored(in + rowIn);
        // The sums go through Money::Stored after every row, so the next row adds to the stored
        // figure and not to a raw double. With a balance of 100, a row of 50 in and 20 out leaves
        // 130.
        out = Money::Stored(out + rowOut);
        balance = Money::Stored(balance + rowIn - rowOut);
        writer.Put(entry, QStringLiteral("InAmount"), Text8(rowIn), PrintDataWriter::kMoney);
        writer.Put(entry, QStringLiteral("OutAmount"), Text8(rowOut), PrintDataWriter::kMoney);
        writer.Put(entry, QStringLiteral("Balance"), Text8(balance), PrintDataWriter::kMoney);
        // The row number is the entry itself. In the cash book the opening row holds 1, so the
        // first journal row prints as 2; in the report the first row prints as 1.
        writer.Put(entry, QStringLiteral("RowNo"), QString::number(entry));
    }
    // Call this after the last Put, because it writes the sums as they stand at that moment.
    void PutSums(PrintDataWriter& writer) const
    {
        writer.Put(kWholePrint, QStringLiteral("SumInAmount"), Text8(in), PrintDataWriter::kMoney);
        writer.Put(kWholePrint, QStringLiteral("SumOutAmount"), Text8(out), PrintDataWriter::kMoney);
        writer.Put(kWholePrint, QStringLiteral("SumBalance"), Text8(balance), PrintDataWriter::kMoney);
    }
};

// The header of a report: the shop, the period and the keys it was made with.
void putReportHeader(PrintDataWriter& writer, const QString& from, const QString& to, const QString& type,
                     const QString& item)
{
    writer.PutShop(kWholePrint);
    writer.Put(kWholePrint, QStringLiteral("AccountSdt"), from);
    writer.Put(kWholePrint, QStringLiteral("AccountEdt"), to);
    writer.Put(kWholePrint, QStringLiteral("AccountType"), type);
    writer.Put(kWholePrint, QStringLiteral("AccProType"), item);
}

}  // namespace

// Prints the opening balance as entry 1, the journal rows from entry 2 on and then the sums, in
// one transaction. A nonzero detail takes the rows from GetAccountListDetail, zero from
// GetAccountList. A database exception is logged here and does not reach the caller.
void CAccountBLL::InsertPrintData(CppSQLite3DB& db, QString fromDate, QString toDate, int detail, long /*unused*/,
                                  QString billType, long& count, QString& errText)
{
    try {
        ScopedTransaction unit(db);
        QString opening;
        {
            // The inner block ends the header query before the list is read and the print rows are
            // written.
            CppSQLite3Query header = GetAccountHeader(db, fromDate, errText);
            if (!header.eof())
                opening = header.getStringField(0);
        }
        // Covers both a header without a row and an empty field, so the opening row still shows a
        // figure.
        if (opening.isEmpty())
            opening = QStringLiteral("0.00");
        // Drops what the header query may have left, so a text found later does not stem from that
        // step.
        errText.clear();
        CppSQLite3Query rows = detail != 0 ? GetAccountListDetail(db, fromDate, toDate, count, errText)
                                           : GetAccountList(db, fromDate, toDate, count, errText);
        PrintDataWriter out(db, billType);
        Totals totals;
        totals.balance = Money::FromText(opening);
        if (!rows.isNull()) {
            out.PutShop(kWholePrint);
            // The period sits on entry 1 here, whereas putReportHeader files the same two names
            // under kWholePrint.
            out.Put(1, QStringLiteral("AccountSdt"), fromDate);
            out.Put(1, QStringLiteral("AccountEdt"), toDate);
            out.Put(1, QStringLiteral("AccountDate"), fromDate);
            out.Put(1, QStringLiteral("AccountDesp"), QStringLiteral("期初结存"));
            // The opening balance is printed as the text that was read; totals.balance holds the
            // same figure as a number for the rows that follow.
            out.Put(1, QStringLiteral("Balance"), opening, PrintDataWriter::kMoney);
            out.Put(1, QStringLiteral("RowNo"), QStringLiteral("1"));
            // Entry 1 is taken by the opening row, and the loop counts up before it writes.
            int entry = 1;
            for (; !rows.eof(); rows.nextRow()) {
                ++entry;
                for (const char* column : {"AccountDate", "BillCode", "AccountDesp", "CompanyName", "ProjectName"})
                    out.Put(entry, QLatin1String(column), rows.getStringField(QLatin1String(column)));
                totals.Put(out, entry, rows.getFloatField(QStringLiteral("InAmount")),
                           rows.getFloatField(QStringLiteral("OutAmount")));
            }
        }
        // An open SELECT would keep its read transaction alive past the commit below.
        rows.finalize();
        ++count;  // the opening row
        // The opening balance counts in SumBalance but not in the two other sums. Opening 100, in
        // 50 and out 20 give sums of 50, 20 and 130.
        totals.PutSums(out);
        // An exception above skips this line, so the print rows are not committed in part.
        unit.commit();
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("打印 %1,%2").arg(e.errorCode()).arg(e.errorMessage()), LOG_LEVEL_INFO, true);
    }
}

// Prints one row per line of GetAccReportList with a running balance that starts at zero. The
// header comes last, because it depends on the count the query returns.
void CAccountBLL::InsertAccReportPrintData(CppSQLite3DB& db, QString accountTypeKey, QString itemKey,
                                           QString fromDate, QString toDate, long /*unused*/, QString billType,
                                           long& count, QString& errText)
{
    try {
        ScopedTransaction unit(db);
        CppSQLite3Query rows = GetAccReportList(db, accountTypeKey, itemKey, fromDate, toDate, count, errText);
        PrintDataWriter out(db, billType);
        Totals totals;
        int entry = 0;
        for (; !rows.eof(); rows.nextRow()) {
            ++entry;
            out.Put(entry, QStringLiteral("ProjectName"), rows.getStringField(QStringLiteral("ProjectName")));
            totals.Put(out, entry, rows.getFloatField(QStringLiteral("InAmount")),
                       rows.getFloatField(QStringLiteral("OutAmount")));
        }
        rows.finalize();
        // A report without rows gets neither header nor sums.
        if (count > 0) {
            putReportHeader(out, fromDate, toDate, accountTypeKey, itemKey);
            totals.PutSums(out);
        }
        unit.commit();
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("打印%1, %2").arg(e.errorCode()).arg(e.errorMessage()), LOG_LEVEL_INFO, true);
    }
}

// Lists the entries behind one report item with a single amount column. It opens no transaction
// and has no handler, so a CppSQLite3Exception raised here reaches the caller.
void CAccountBLL::InsertAccItemReportPrintData(CppSQLite3DB& db, QString accountType, QString itemName,
                                               QString fromDate, QString toDate, long /*unused*/, QString billType,
                                               long& count, QString& errText)
{
    CppSQLite3Query rows = GetAccReportDetailList(db, accountType, itemName, fromDate, toDate, count, errText);
    PrintDataWriter out(db, billType);
    double sum = 0.0;
    int entry = 0;
    for (; !rows.eof(); rows.nextRow()) {
        ++entry;
        // The row's own AccountType picks the column, not the accountType argument, so a list may
        // mix both kinds. The sum takes the amounts without regard to kind: an InAmount of 30 and
        // an OutAmount of 20 give 50.
        const double amount = AccountTexts::IsIncome(rows.getStringField(QStringLiteral("AccountType")))
                                  ? rows.getFloatField(QStringLiteral("InAmount"))
                                  : rows.getFloatField(QStringLiteral("OutAmount"));
        sum = Money::Stored(sum + amount);
        for (const char* column : {"AccountDate", "BillCode", "AccountDesp", "CompanyName", "ProjectName"})
            out.Put(entry, QLatin1String(column), rows.getStringField(QLatin1String(column)));
        out.Put(entry, QStringLiteral("Amount"), Text8(amount), PrintDataWriter::kMoney);
        out.Put(entry, QStringLiteral("RowNo"), QString::number(entry));
    }
    rows.finalize();
    if (count > 0) {
        putReportHeader(out, fromDate, toDate, accountType, itemName);
        out.Put(kWholePrint, QStringLiteral("SumAmount"), Text8(sum), PrintDataWriter::kMoney);
    }
}
