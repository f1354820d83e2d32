/*
 * Fills the print data for one bill or for a list of bills, for sales and purchases alike. Side
 * holds the names that differ between the two, and billSql builds from them one query whose rows
 * repeat the bill's head beside each line. Bill takes the head from the first row, then walks all
 * rows for the lines, while List prints the rows of the bill list query and their sums. Everything
 * goes out through a PrintDataWriter, either under a line number counted from 1 or under kWhole.
 * Both return 0, or -1 with errText set and logged when the database throws.
 */
#include "BillPrintRows.h"
#include "DiscountRate.h"

#include "BllTexts.h"
#include "CPurBLL.h"
#include "CSaleBLL.h"
#include "CSysBLL.h"
#include "Money.h"
#include "PrintDataWriter.h"

namespace BillPrintRows {

namespace {

using W = PrintDataWriter;
// The row number for values that belong to the whole print and not to one line.
constexpr int kWhole = -1;

// What differs between a sale and a purchase. The table and column names are pasted into the SQL
// text, where identifiers cannot be bound, so they must stay constants of the program.
struct Side {
    QString kind;        // the print kind
    // The table of bill heads, the table of bill lines, and the key column of the lines, which
    // also gives their order.
    QString heads, lines, lineKey;
    int partnerType;     // 1 customer, 2 supplier
    QString remarkWord;  // the partner's remark
    // %1 takes the engine's message and %2 the statement it concerns.
    QString failure;     // error text prefix
};

const Side& side(bool sale)
{
    // Both sides are built once and live until the program ends, so callers may hold the returned
    // reference.
    static const Side s{QStringLiteral("销售单"), QStringLiteral("SaleBills"), QStringLiteral("SaleBillItems"),
                        QStringLiteral("SaleItemID"), 1, QStringLiteral("CustomerRemark"),
                        QStringLiteral("SalePrintErr:%1\r\n%2")};
    static const Side p{QStringLiteral("进货单"), QStringLiteral("PurBills"), QStringLiteral("PurBillItems"),
                        QStringLiteral("PurItemID"), 2, QStringLiteral("ProviderRemark"),
                        QStringLiteral("PurPrintErr:%1\r\n%2")};
    return sale ? s : p;
}

// The head on every row, the line (NULL without lines) and, for the
// clothing layouts, its variants: ?1 the bill number.
QString billSql(const Side& s, bool sale, Layout layout)
{
    // The %n marks are names filled in by arg, while ?1 is left alone by arg and bound when the
    // query runs.
    const QString head = QStringLiteral(
        "SELECT A.CompanyName, A.BillDate, A.BillCode, A.DiscountAmount, A.OweAmount, A.DiscountRate AS DisCountRate, "
        "A.BillAmount, A.GetAmount, A.Remark, B.%1 AS ItemID, B.ProductName, B.ProductCode, B.UnitName, B.Price, "
        "B.Remark AS ItemRemark, ");
    if (layout == Layout::Plain)
        return (head + QStringLiteral("B.ItemCount, B.Amount FROM %2 A LEFT JOIN %3 B ON B.BillCode=A.BillCode "
                                      "WHERE A.BillCode=?1 ORDER BY B.%1"))
            .arg(s.lineKey, s.heads, s.lines);
    // BySize keeps one row per stored variant. The other clothing layout adds the sizes up, so red
    // S 2 and red M 3 become one red row of 5. min(ID) gives such a group an ID, which the outer
    // query needs both for sorting and to see that a variant exists. The %1 here is the bill type,
    // 1 for a sale and 2 for a purchase, filled in before this text becomes %4 below.
    const QString variants =
        layout == Layout::BySize
            ? QStringLiteral("SELECT BillItemID, ID, StyleName, ColorName, SizeName, ItemCount FROM ClthSKUBillItems "
                             "WHERE BillType=%1 AND BillCode=?1")
            : QStringLiteral("SELECT BillItemID, min(ID) AS ID, StyleName, ColorName, '' AS SizeName, "
                             "sum(ItemCount) AS ItemCount FROM ClthSKUBillItems WHERE BillType=%1 AND BillCode=?1 "
                             "GROUP BY BillItemID, ProdID, StyleName, ColorName");
    // K.ID is NULL when a line has no variants, and the line's own count and amount are used.
    // Otherwise each variant is priced by itself: a line of 10 at 12.5 with variants of 4 and 6
    // prints 50 and 75, not 125 twice.
    return (head + QStringLiteral("CASE WHEN K.ID IS NULL THEN B.ItemCount ELSE K.ItemCount END AS ItemCount, "
                                  "CASE WHEN K.ID IS NULL THEN B.Amount ELSE K.ItemCount*B.Price END AS Amount, "
                                  "ifnull(K.StyleName,'') AS StyleName, ifnull(K.ColorName,'') AS ColorName, "
                                  "ifnull(K.SizeName,'') AS SizeName "
                                  "FROM %2 A LEFT JOIN %3 B ON B.BillCode=A.BillCode LEFT JOIN (%4) K "
                                  "ON K.BillItemID=B.%1 WHERE A.BillCode=?1 ORDER BY B.%1, K.ID"))
        .arg(s.lineKey, s.heads, s.lines, variants.arg(sale ? 1 : 2));
}

double number(const CppSQLite3Query& q, const char* column) { return q.getFloatField(QLatin1String(column)); }

// The partner's contact, remark and balances when it is an active partner
// of the bill's kind.
void putPartner(CppSQLite3DB& db, W& out, const Side& s, const QString& name)
{
    CppSQLite3Query c = db.execQuery(QStringLiteral("SELECT * FROM Companies WHERE IsDisable=0 AND CompanyType=? "
                                                    "AND CompanyName=? LIMIT 1;"),
                                     {s.partnerType, name});
    // Without a match no partner field is put, not even a zero balance; the name is already out,
    // taken from the bill.
    if (c.eof())
        return;
    out.PutColumns(kWhole, c, {"Contact", "Tel", "Fax"});
    // Put under a word of its own, because putHead uses "Remark" for the bill's remark.
    out.Put(kWhole, s.remarkWord, c.getStringField(QStringLiteral("Remark")));
    out.PutColumns(kWhole, c, {"Email", "QQ", "Address", "PostCode"});
    out.PutNumber(kWhole, QStringLiteral("InitAmount"), number(c, "InitAmount"), W::kMoney);
    out.PutNumber(kWhole, QStringLiteral("CurAmount"), number(c, "CurAmount"), W::kMoney);
}

void putRate(W& out, const CppSQLite3Query& q)
{
    // A bill whose rate is NULL gets no DisCountRate value at all.
    if (!q.fieldIsNull(QStringLiteral("DisCountRate")))
        out.Put(kWhole, QStringLiteral("DisCountRate"),
                DiscountRate::PercentText(number(q, "DisCountRate")) + QLatin1Char('%'));
}

// Used for the clothing layouts, whose total is known only after the last line.
void putTotal(W& out, double amount)
{
    out.Put(kWhole, QStringLiteral("BillAmountRMB"), CSysBLL::Double2RMB(amount));
    out.PutNumber(kWhole, QStringLiteral("BillAmount"), amount, W::kMoney);
}

// Reads the row q stands on and does not advance it, so the caller's loop still gets that row as
// its first line.
void putHead(CppSQLite3DB& db, W& out, const Side& s, bool sale, bool clothing, const CppSQLite3Query& q)
{
    const QString partner = q.getStringField(QStringLiteral("CompanyName"));
    out.Put(kWhole, QStringLiteral("CompanyName"), partner);
    out.PutShop(kWhole);
    putPartner(db, out, s, partner);
    out.PutColumns(kWhole, q, {"BillDate", "BillCode", "Remark"});
    const double total = number(q, "BillAmount");
    // The total is put at a different point for each kind: before the discount for a purchase,
    // after the rate and with the amount in words first for a sale. Clothing layouts put none
    // here, since Bill adds theirs at the end.
    if (!sale && !clothing) {
        out.PutNumber(kWhole, QStringLiteral("BillAmount"), total, W::kMoney);
        out.Put(kWhole, QStringLiteral("BillAmountRMB"), CSysBLL::Double2RMB(total));
    }
    out.PutNumber(kWhole, QStringLiteral("DiscountAmount"), number(q, "DiscountAmount"), W::kMoney);
    out.PutNumber(kWhole, QStringLiteral("OweAmount"), number(q, "OweAmount"), W::kMoney);
    putRate(out, q);
    if (sale && !clothing) {
        out.Put(kWhole, QStringLiteral("BillAmountRMB"), CSysBLL::Double2RMB(total));
        out.PutNumber(kWhole, QStringLiteral("BillAmount"), total, W::kMoney);
    }
    out.PutNumber(kWhole, QStringLiteral("GetAmount"), number(q, "GetAmount"), W::kMoney);
}

}  // namespace

// An unknown bill number is no failure: no head or line is put, Count is 0, lines becomes 0 and
// the result is 0. When the database throws, lines keeps the caller's value.
int Bill(CppSQLite3DB& db, bool sale, Layout layout, QString billCode, long& lines, QString& errText)
{
    const Side& s = side(sale);
    const bool clothing = layout != Layout::Plain;
    const QString sql = billSql(s, sale, layout);
    try {
        // Runs before the writer is made, so a failing query reaches the catch with nothing put.
        CppSQLite3Query q = db.execQuery(sql, {BllTexts::Safe(billCode)});
        W out(db, s.kind);
        double count = 0;
        double printed = 0;
        int line = 0;
        if (!q.eof()) {
            putHead(db, out, s, sale, clothing, q);
            for (; !q.eof(); q.nextRow()) {
                // A bill without lines prints one empty line in the plain layout only.
                if (clothing && q.fieldIsNull(QStringLiteral("ItemID")))
                    continue;
                // Counts printed rows, not stored bill lines: a line with three variants adds 3 in
                // the BySize layout. A plain bill without lines ends at 1, a clothing one at 0.
                ++line;
                out.PutColumns(line, q, {"ProductName", "ProductCode"});
                if (clothing) {
                    out.Put(line, QStringLiteral("ProdStyleType"), q.getStringField(QStringLiteral("StyleName")));
                    out.Put(line, QStringLiteral("ProdColor"), q.getStringField(QStringLiteral("ColorName")));
                    if (layout == Layout::BySize)
                        out.Put(line, QStringLiteral("ProdSize"), q.getStringField(QStringLiteral("SizeName")));
                }
                out.PutColumns(line, q, {"UnitName"});
                out.PutNumber(line, QStringLiteral("ItemCount"), number(q, "ItemCount"), W::kCount);
                out.PutNumber(line, QStringLiteral("Price"), number(q, "Price"), W::kPrice);
                out.PutNumber(line, QStringLiteral("Amount"), number(q, "Amount"), W::kMoney);
                out.PutColumns(line, q, {"ItemRemark"});
                out.PutRowNo(line);
                count += number(q, "ItemCount");
                printed += number(q, "Amount");
            }
            // The clothing total is the sum of the amounts just printed, not the BillAmount stored
            // with the bill, so it agrees with the rows above it.
            if (clothing)
                putTotal(out, Money::Stored(printed));
        }
        q.finalize();
        out.PutNumber(kWhole, QStringLiteral("Count"), count, W::kCount);
        lines = line;
        return 0;
    } catch (const CppSQLite3Exception& e) {
        errText = s.failure.arg(e.errorMessage(), sql);
        CSuperLog::WriteLog(errText, LOG_LEVEL_INFO, true);
    }
    return -1;
}

// Each bill is one entry, and the three sums build up in the same pass, so they cover exactly the
// rows printed.
int List(CppSQLite3DB& db, bool sale, QString startDate, QString endDate, QString keyword, long& rows,
         QString& errText)
{
    const Side& s = side(sale);
    try {
        CppSQLite3Query q = sale ? CSaleBLL().QuryBillList(db, startDate, endDate, keyword, errText)
                                 : CPurBLL().QuryBillList(db, startDate, endDate, keyword, errText);
        // A null query ends here before a writer is made, and rows keeps the caller's value. A
        // query that merely has no rows goes on and prints the shop and zero sums.
        if (q.isNull())
            return 0;
        W out(db, s.kind + QStringLiteral("列表"));
        out.PutShop(kWhole);
        double amount = 0, discounted = 0, got = 0;
        int entry = 0;
        for (; !q.eof(); q.nextRow()) {
            ++entry;
            out.PutColumns(entry, q, {"BillDate", "BillCode", "CompanyName"});
            for (const char* column : {"BillAmount", "DiscountAmount", "GetAmount"})
                out.PutNumber(entry, QLatin1String(column), number(q, column), W::kMoney);
            out.PutColumns(entry, q, {"Remark"});
            out.PutRowNo(entry);
            amount += number(q, "BillAmount");
            discounted += number(q, "DiscountAmount");
            got += number(q, "GetAmount");
        }
        rows = entry;
        // SumInAmount is the billed total and SumOutAmount the sum of GetAmount, for both kinds:
        // bills of 100 and 250 with 80 and 250 settled give 350 and 330. Only the place of the
        // discount sum differs, between the two for a sale and last for a purchase.
        out.PutNumber(kWhole, QStringLiteral("SumInAmount"), amount, W::kMoney);
        if (sale)
            out.PutNumber(kWhole, QStringLiteral("SumDiscountAmount"), discounted, W::kMoney);
        out.PutNumber(kWhole, QStringLiteral("SumOutAmount"), got, W::kMoney);
        if (!sale)
            out.PutNumber(kWhole, QStringLiteral("SumDiscountAmount"), discounted, W::kMoney);
        return 0;
    } catch (const CppSQLite3Exception& e) {
        // The list query's text is not at hand here, so this fixed text fills %2 whichever
        // statement failed.
        errText = s.failure.arg(e.errorMessage(), QStringLiteral("INSERT INTO SysPrintData"));
        CSuperLog::WriteLog(errText, LOG_LEVEL_INFO, true);
    }
    return -1;
}

}  // namespace BillPrintRows
