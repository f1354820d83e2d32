// Print rows of the receivable and payable reports and statements.
#include "CRecPayBLL.h"

#include "Money.h"
#include "PrintDataWriter.h"

using W = PrintDataWriter;

// One pass over the Lists query writes the detail lines and adds up the totals as it goes. Both
// returns of the print helpers are 0, so a failed query shows only in errText.
int CRecPayBLL::ListPrint(CppSQLite3DB& db, bool pay, QString codeKey, QString nameKey, QString startDate,
                          QString endDate, long headerBlocks, const QString& billType, long& lastEntry,
                          QString& errText)
{
    errText.clear();
    // The print table is emptied before anything is read, so the rows of an earlier print are gone
    // even when the query below fails.
    db.execDML(QStringLiteral(" DELETE FROM SysPrintData;"));
    // lastEntry is only lent to Lists here; the value the caller sees is set at the end.
    CppSQLite3Query q = Lists(db, pay, false, startDate, endDate, codeKey, nameKey, &lastEntry, errText);
    W out(db, billType);
    // The next free line number. It is not set back per block, so no two detail lines share an
    // entry.
    int entry = 1;
    // A null query or a message in errText skips the blocks altogether, which leaves lastEntry at
    // 0.
    for (long block = 1; block <= headerBlocks && !q.isNull() && errText.isEmpty(); ++block) {
        const int b = int(block);
        double init = 0, add = 0, got = 0;
        for (; !q.eof(); q.nextRow(), ++entry) {
            const double rowInit = q.getFloatField(QStringLiteral("InitAmount"));
            const double rowAdd = q.getFloatField(QStringLiteral("AddAmount"));
            const double rowGet = q.getFloatField(QStringLiteral("GetAmount"));
            init += rowInit;
            add += rowAdd;
            got += rowGet;
            out.PutColumns(entry, q, {"CompanyName"}, W::kText, b);
            out.PutColumns(entry, q, {"InitAmount", "AddAmount", "GetAmount"}, W::kMoney, b);
            // The balance is worked out per row: 100 opening, 50 added and 30 received give 120.
            out.PutNumber(entry, QStringLiteral("Balance"), rowInit + rowAdd - rowGet, W::kMoney, b);
            out.PutRowNo(entry);
        }
        // Entry -1 holds the values that belong to the block as a whole, apart from the numbered
        // lines.
        out.PutShop(-1, b);
        out.Put(-1, QStringLiteral("BillSdt"), startDate, W::kText, b);
        out.Put(-1, QStringLiteral("BillEdt"), endDate, W::kText, b);
        out.PutNumber(-1, QStringLiteral("SumInitAmount"), init, W::kMoney, b);
        out.PutNumber(-1, QStringLiteral("SumGetAmount"), got, W::kMoney, b);
        out.PutNumber(-1, QStringLiteral("SumAddAmount"), add, W::kMoney, b);
        out.PutNumber(-1, QStringLiteral("SumBalance"), init + add - got, W::kMoney, b);
    }
    // entry already points past the last line: three rows leave it at 4 and give 3, no rows give
    // 0.
    lastEntry = entry - 1;
    return 0;
}

// Prints a statement with a running balance: the opening line sets it, and each row of Item then
// moves it on. The row order that Item delivers therefore decides the figures in the Amount
// column.
int CRecPayBLL::ItemPrint(CppSQLite3DB& db, bool pay, QString code, QString name, QString startDate,
                          QString endDate, long headerBlocks, const QString& billType, long& lastEntry,
                          QString& errText)
{
    errText.clear();
    db.execDML(QStringLiteral(" DELETE FROM SysPrintData;"));
    CppSQLite3Query header = ItemHeader(db, pay, startDate, code, name, errText);
    W out(db, billType);
    int entry = 1;
    // Declared outside the block loop, so a block that finds no header row goes on from the
    // balance reached before it, or from 0 in the first block.
    double balance = 0;
    for (long block = 1; block <= headerBlocks && !header.isNull() && errText.isEmpty(); ++block) {
        const int b = int(block);
        // Each block uses up one header row; the nextRow below moves on to the one for the
        // following block.
        if (!header.eof()) {
            // The opening line carries the balance before the range.
            const QString opening = header.getStringField(0);
            balance = Money::FromText(opening);
            out.Put(entry, QStringLiteral("BillDate"), startDate, W::kText, b);
            out.Put(entry, QStringLiteral("BillCode"), QString(), W::kText, b);
            out.Put(entry, QStringLiteral("Note"), QStringLiteral("期初结存"), W::kText, b);
            // The opening line has no movement of its own, so both amounts are put as empty text
            // and not as 0.
            out.Put(entry, QStringLiteral("OweAmount"), QString(), W::kMoney, b);
            out.Put(entry, QStringLiteral("InAmount"), QString(), W::kMoney, b);
            out.PutNumber(entry, QStringLiteral("Amount"), balance, W::kMoney, b);
            out.PutRowNo(entry);
            ++entry;
            header.nextRow();
        }
        long rows = 0;
        // Item is run anew for each block, because the loop below reads its cursor to the end.
        // rows is needed for the call only.
        CppSQLite3Query q = Item(db, pay, startDate, endDate, code, name, rows, errText);
        double owe = 0, in = 0;
        for (; !q.eof() && errText.isEmpty(); q.nextRow(), ++entry) {
            const double rowOwe = q.getFloatField(QStringLiteral("OweAmount"));
            const double rowIn = q.getFloatField(QStringLiteral("InAmount"));
            // The balance goes through Money::Stored at every step, so the next row starts from
            // the figure just printed. From 500, a row owing 200 with 50 paid in gives 650.
            balance = Money::Stored(balance + rowOwe - rowIn);
            owe += rowOwe;
            in += rowIn;
            out.PutColumns(entry, q, {"BillDate", "BillCode", "Note"}, W::kText, b);
            out.PutColumns(entry, q, {"OweAmount", "InAmount"}, W::kMoney, b);
            out.PutNumber(entry, QStringLiteral("Amount"), balance, W::kMoney, b);
            out.PutRowNo(entry);
        }
        out.PutShop(-1, b);
        out.Put(-1, QStringLiteral("CompanyName"), name, W::kText, b);
        out.Put(-1, QStringLiteral("BillSdt"), startDate, W::kText, b);
        out.Put(-1, QStringLiteral("BillEdt"), endDate, W::kText, b);
        out.PutNumber(-1, QStringLiteral("SumOweAmount"), owe, W::kMoney, b);
        out.PutNumber(-1, QStringLiteral("SumInAmount"), in, W::kMoney, b);
        // SumAmount is the closing balance and not the sum of the Amount column: lines showing 500
        // and 650 give 650 here.
        out.PutNumber(-1, QStringLiteral("SumAmount"), balance, W::kMoney, b);
    }
    lastEntry = entry - 1;
    return 0;
}

int CRecPayBLL::InsertRecPrintData(CppSQLite3DB& db, QString codeKey, QString nameKey, QString startDate,
                                   QString endDate, long headerBlocks, QString billType, long& lastEntry,
                                   QString& errText)
{
    // The receivable and payable calls differ only in this flag: false takes the receivable side,
    // true the payable side.
    return ListPrint(db, false, codeKey, nameKey, startDate, endDate, headerBlocks, billType, lastEntry, errText);
}

int CRecPayBLL::InsertPayPrintData(CppSQLite3DB& db, QString codeKey, QString nameKey, QString startDate,
                                   QString endDate, long headerBlocks, QString billType, long& lastEntry,
                                   QString& errText)
{
    return ListPrint(db, true, codeKey, nameKey, startDate, endDate, headerBlocks, billType, lastEntry, errText);
}

int CRecPayBLL::InsertRecItemPrintData(CppSQLite3DB& db, QString code, QString name, QString startDate,
                                       QString endDate, long headerBlocks, QString billType, long& lastEntry,
                                       QString& errText)
{
    // The statement wrappers follow the same rule, but take one partner's code and name where the
    // lists take search keys.
    return ItemPrint(db, false, code, name, startDate, endDate, headerBlocks, billType, lastEntry, errText);
}

int CRecPayBLL::InsertPayItemPrintData(CppSQLite3DB& db, QString code, QString name, QString startDate,
                                       QString endDate, long headerBlocks, QString billType, long& lastEntry,
                                       QString& errText)
{
    return ItemPrint(db, true, code, name, startDate, endDate, headerBlocks, billType, lastEntry, errText);
}
