// Marketplace item mapping, orders and refunds, and their conversion into
// local sale bills.
#include "CBaseBLL.h"
#include "CClothingBLL.h"
#include "CNetDataBLL.h"
#include "CNetDataBLLInternal.h"
#include "CProductsBLL.h"
#include "CSaleBLL.h"
#include "CStocksBLL.h"
#include "ScopedTransaction.h"

#include <QDateTime>

using namespace NetSql;

namespace {

// Marketplace states as they arrive in the order head and are stored in net_tbbillmain.status.
// This one selects the rows that DeleteTBBills clears when it is given no order number.
const QString kWaiting = QStringLiteral("WAIT_SELLER_SEND_GOODS");
// Arrives with downloaded orders and is also written by UpdateTBBillState. An order in this state
// stays on the list of GetOrderBillsData for as long as its local_billcode is empty.
const QString kShipped = QStringLiteral("WAIT_BUYER_CONFIRM_GOODS");
// 300 × 86400 seconds, counted back from now by UpdateTBBillState.
constexpr qint64 kPurgeSeconds = 25920000;  // 300 days

// The order head array: position -> column of net_tbbillmain.
const QStringList kHeadColumns = {
    QStringLiteral("buyer_memo"),       QStringLiteral("consign_time"),    QStringLiteral("receiver_zip"),
    QStringLiteral("buyer_message"),    QStringLiteral("receiver_address"), QStringLiteral("buyer_rate"),
    QStringLiteral("receiver_phone"),   QStringLiteral("title"),           QStringLiteral("alipay_no"),
    QStringLiteral("created"),          QStringLiteral("total_fee"),       QStringLiteral("tid"),
    QStringLiteral("receiver_state"),   QStringLiteral("seller_nick"),     QStringLiteral("payment"),
    QStringLiteral("status"),           QStringLiteral("receiver_city"),   QStringLiteral("pay_time"),
    QStringLiteral("post_fee"),         QStringLiteral("receiver_mobile"), QStringLiteral("receiver_name"),
    QStringLiteral("buyer_nick"),       QStringLiteral("receiver_district"), QStringLiteral("seller_rate"),
    QStringLiteral("seller_memo")};
// Index of "tid" in kHeadColumns, counted from 0. It must follow when columns are inserted or
// moved before it, because SaveOrderBill deletes the earlier copy of the order by this text.
constexpr int kHeadTid = 11;
// The order of the 13 names is the order of the texts in a line row. Each row brings its own tid
// at position 11; nothing is copied from the head, so the joins on I.tid=M.tid rest on the caller
// filling it.
const QStringList kLineColumns = {QStringLiteral("num"),      QStringLiteral("title"),
                                  QStringLiteral("price"),    QStringLiteral("payment"),
                                  QStringLiteral("status"),   QStringLiteral("oid"),
                                  QStringLiteral("total_fee"), QStringLiteral("num_iid"),
                                  QStringLiteral("sku_properties_name"), QStringLiteral("sku_id"),
                                  QStringLiteral("cid"),      QStringLiteral("tid"),
                                  QStringLiteral("outer_id")};
// The 27 names stand in the order of the refund array. UpdateTBRefund reads the refund number from
// position 0, so refund_id has to stay first.
const QStringList kRefundColumns = {
    QStringLiteral("refund_id"), QStringLiteral("sid"),         QStringLiteral("refund_fee"),
    QStringLiteral("desc"),      QStringLiteral("payment"),     QStringLiteral("status"),
    QStringLiteral("reason"),    QStringLiteral("good_status"), QStringLiteral("order_status"),
    QStringLiteral("modified"),  QStringLiteral("has_good_return"), QStringLiteral("title"),
    QStringLiteral("num"),       QStringLiteral("created"),     QStringLiteral("company_name"),
    QStringLiteral("oid"),       QStringLiteral("total_fee"),   QStringLiteral("num_iid"),
    QStringLiteral("sku_id"),    QStringLiteral("sku_val"),     QStringLiteral("tid"),
    QStringLiteral("seller_nick"), QStringLiteral("buyer_nick"), QStringLiteral("price"),
    QStringLiteral("address"),   QStringLiteral("alipay_no"),   QStringLiteral("outer_id")};
// The older download form.
const QStringList kOldHeadColumns = {
    QStringLiteral("seller_nick"), QStringLiteral("buyer_nick"), QStringLiteral("title"),   QStringLiteral("created"),
    QStringLiteral("tid"),         QStringLiteral("seller_rate"), QStringLiteral("buyer_rate"), QStringLiteral("status"),
    QStringLiteral("payment"),     QStringLiteral("total_fee"),  QStringLiteral("post_fee"), QStringLiteral("pay_time"),
    QStringLiteral("consign_time"), QStringLiteral("buyer_memo"), QStringLiteral("alipay_no"),
    QStringLiteral("buyer_message")};
// Positions of the older line array that have a column (outer_iid is stored
// as outer_id; item_memo has no column).
const QStringList kOldLineColumns = {QStringLiteral("num_iid"), QStringLiteral("title"),   QStringLiteral("price"),
                                     QStringLiteral("num"),     QStringLiteral("total_fee"), QStringLiteral("payment"),
                                     QStringLiteral("sku_id"),  QStringLiteral("sku_properties_name"),
                                     QStringLiteral("outer_id"), QStringLiteral("status"), QStringLiteral("cid"),
                                     QStringLiteral("tid")};
// Runs parallel to kOldLineColumns: entry i says where the text for column i stands. Positions 10
// and 13 of the 14 texts are left out, so "cid", the column at index 10, is read from position 11
// and "tid" from 12. Both lists have to change together.
const std::vector<int> kOldLinePositions = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12};

QString Now() { return BllTexts::NowLong(); }

// Mapping rows of the item (and the SKU when given): WHERE clause and values.
QString MappingWhere(const QString& skuId) { return skuId.isEmpty() ? QStringLiteral("num_iid=?") : QStringLiteral("num_iid=? AND sku_id=?"); }
// Must give as many values as MappingWhere has question marks for the same skuId: one without a
// SKU, two with one. Without a SKU the pair matches every mapping row of the item, whatever its
// sku_id.
SqlParams MappingParams(const QString& numIid, const QString& skuId)
{
    return skuId.isEmpty() ? SqlParams{numIid} : SqlParams{numIid, skuId};
}

// Adds a row without looking for an existing one. The callers see to that: UpdateTBProdJHB deletes
// the matching rows first, and GetLocalProdID comes here only after its lookup found none.
void InsertMapping(CppSQLite3DB& db, const QString& numIid, const QString& productId, const QString& skuId)
{
    db.execDML(QStringLiteral("INSERT INTO net_tbprodjhb(num_iid,prodid,sku_id) VALUES(?,?,?)"),
               {numIid, productId, skuId});
}

// Ten-column rows of a clothing bill from ordinary rows: no colour, no size.
BillLines ClothingRows(const BillLines& lines, int lineCount)
{
    // The clothing save takes wider rows than the sale save, so the ordinary rows are copied and
    // extended; the caller's lines stay as they are.
    BillLines rows;
    // Bounded by both the stated count and the rows really there: a count of 5 with 3 rows gives
    // 3, and a zero or negative count gives an empty result.
    const int n = std::min<int>(lineCount, int(lines.size()));
    for (int i = 0; i < n; ++i) {
        QStringList row;
        for (int c = 0; c < BillLine::kColumns; ++c)
            row << BillLine::Text(lines[size_t(i)], c);
        // The two columns that ordinary rows lack go in as empty texts, so each row has the width
        // the clothing save expects.
        row << QString() << QString();
        rows.push_back(row);
    }
    return rows;
}

// Saves one bill through save(localErr) and marks the order or refund; the
// marking and the bill go or stay together.
template <typename Save>
int ConvertToBill(CppSQLite3DB& db, QString& billCode, const QString& table, const QString& keyColumn,
                  const QString& key, int success, Save save, QString& errText)
{
    // The unit lives inside the try block, so on an exception it is destroyed, and its uncommitted
    // work undone, before the handler logs anything.
    try {
        ScopedTransaction unit(db);
        QString saveErr;
        // The save runs inside this unit and reports into its own text, so errText changes only
        // when the conversion fails. A result of 1 or more is the new SaleID.
        const int saleId = save(saveErr);
        // Zero counts as a failure too and is returned as -1, because a 0 would read as success to
        // the callers. A negative result such as -2 is handed on unchanged. Returning here without
        // commit drops whatever the save had written.
        if (saleId < 1) {
            // The save's own failure, never a success after its rollback.
            errText = saveErr.isEmpty() ? QStringLiteral("单据保存失败") : saveErr;
            return saleId < 0 ? saleId : -1;
        }
        QString ignored;
        // The number is read back from the stored bill because an empty billCode lets the save
        // draw one. If the bill can't be found, the caller's text stays.
        CppSQLite3Query bill = CSaleBLL().QueryBillByID(db, saleId, ignored);
        billCode = bill.eof() ? billCode : bill.getStringField(QStringLiteral("BillCode"));
        // Ends the reading statement before the same connection writes and commits.
        bill.finalize();
        // Table and column names can't be bound, so they are put into the text; they come from the
        // constants in the four callers, while the values travel bound. The marks have effects
        // elsewhere: local_status '1' makes UpdateTBRefund refuse a new copy and DeleteOrderBill
        // keep the order, and a filled local_billcode takes a shipped order off the list of
        // GetOrderBillsData.
        db.execDML(QStringLiteral("UPDATE  %1 SET local_status='1' , local_billcode=?,local_date=? WHERE %2=?")
                       .arg(table, keyColumn),
                   {billCode, Now(), Safe(key)});
        unit.commit();
        // success only selects the form of the result: 0 makes the method return 0, any other
        // value makes it return the SaleID. With success 1 and a bill saved as 57, the caller gets
        // 57.
        return success == 0 ? 0 : saleId;
    } catch (const CppSQLite3Exception& e) {
        BllTexts::LogMessage(e, errText);
        return -1;
    }
}

}  // namespace

// ---- Item mapping ----

CppSQLite3Query CNetDataBLL::GetTPProdToJHB(CppSQLite3DB& db, QString numIid, QString skuId, QString outerId)
{
    numIid = Safe(numIid);
    skuId = Safe(skuId);
    outerId = Safe(outerId);
    // The linked product; an item never linked gets the product of its
    // outer code. One statement, its texts made once: a read looks up every
    // row it shows.
    static const QString kLinked = QStringLiteral(
        "SELECT P.ProductID AS ProductID,P.ProductName AS ProductName,P.ProductCode AS ProductCode,P.SearchCode AS "
        "SearchCode,J.sku_id AS SkuID,1 AS Status FROM Products AS P, net_tbprodjhb AS J WHERE P.ProductID=J.prodid "
        "AND J.num_iid=?");
    // The suggestion by code is suppressed as soon as a mapping exists, so a linked item never
    // shows a second, guessed product. With a SKU the closing part added below narrows this to
    // that SKU: another variant's link doesn't hide the suggestion.
    static const QString kByCode = QStringLiteral(
        " UNION ALL SELECT ProductID,ProductName,ProductCode,SearchCode,'' AS SkuID,0 AS Status FROM Products WHERE "
        "ProductCode=? AND NOT EXISTS (SELECT 1 FROM net_tbprodjhb WHERE num_iid=?");
    // Indexed by [has SKU][has outer code]. The texts hold 1, 3, 2 and 5 question marks in the
    // order [0][0], [0][1], [1][0], [1][1], and the parameter list built below has to match.
    static const QString kTexts[2][2] = {
        {kLinked, kLinked + kByCode + QLatin1Char(')')},
        {kLinked + QStringLiteral(" AND J.sku_id=?"),
         kLinked + QStringLiteral(" AND J.sku_id=?") + kByCode + QStringLiteral(" AND sku_id=?)")}};
    const bool sku = !skuId.isEmpty();
    const bool byCode = !outerId.isEmpty();
    const QString& sql = kTexts[sku][byCode];
    // Values follow the question marks from left to right. With SKU and code these are item, SKU,
    // code, item, SKU: the last two belong to the NOT EXISTS part, which asks for the same mapping
    // again.
    SqlParams params = MappingParams(numIid, skuId);
    if (byCode) {
        params.push_back(outerId);
        params.push_back(numIid);
        if (sku)
            params.push_back(skuId);
    }
    try {
        // Without an item number the caller still gets a real query, one that yields no rows and
        // has only the ProductID column.
        if (numIid.isEmpty())
            return db.execQuery(QStringLiteral("SELECT ProductID FROM Products WHERE 0"));
        return db.execQuery(sql, params);
    } catch (const CppSQLite3Exception& e) {
        Log(QStringLiteral("%1,sql=%2").arg(e.errorMessage(), sql));
        return {};
    }
}

int CNetDataBLL::UpdateTBProdJHB(CppSQLite3DB& db, QString numIid, QString skuId, QString, QString productCode,
                                 QString productName, QString& errText)
{
    numIid = Safe(numIid);
    skuId = Safe(skuId);
    // Stops before the transaction opens, so neither a product nor a mapping is touched for an
    // empty item number.
    if (numIid.isEmpty())
        return -1;
    QString sql;
    try {
        ScopedTransaction unit(db);
        // Runs inside the unit: a product that AddNetProd has to make disappears again when the
        // mapping after it fails. Its name decides which product is linked; the code is used only
        // for a new one.
        CppSQLite3Query product = AddNetProd(db, productCode, productName);
        if (product.eof())
            return -1;
        const QString productId = product.getStringField(QStringLiteral("ProductID"));
        product.finalize();
        // The old links go first, so that one row is left for this key. With a SKU only that
        // variant's link is replaced; without one, all links of the item are, including those of
        // its variants.
        sql = QStringLiteral("DELETE FROM net_tbprodjhb WHERE ") + MappingWhere(skuId);
        db.execDML(sql, MappingParams(numIid, skuId));
        // Only for the log message: InsertMapping builds its own statement, and this text tells
        // the handler which step failed.
        sql = QStringLiteral("INSERT INTO net_tbprodjhb");
        InsertMapping(db, numIid, productId, skuId);
        unit.commit();
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
        Log(QStringLiteral("UpdateTBProdJHB() ERR:\r\n sql=%1\r\n%2").arg(sql, e.errorMessage()));
        return -1;
    }
    return 0;
}

// Tries three sources in turn: an existing mapping, a product with the outer code, and a product
// made by AddNetProd. The last two store a mapping, so the next call for the same item and SKU
// ends at the first lookup. The made name joins title, properties and item number: "Shirt", "Red"
// and "1001" give "Shirt Red 1001", which keeps items with equal titles apart. Opens no
// transaction of its own.
QString CNetDataBLL::GetLocalProdID(CppSQLite3DB& db, QString numIid, QString outerId, QString skuId, QString title,
                                    QString skuProperties)
{
    numIid = Safe(numIid);
    outerId = Safe(outerId);
    skuId = Safe(skuId);
    CppSQLite3Query mapped = db.execQuery(
        QStringLiteral("SELECT prodid FROM net_tbprodjhb WHERE ") + MappingWhere(skuId), MappingParams(numIid, skuId));
    if (mapped.isNull())
        return QStringLiteral("0");
    if (!mapped.eof())
        return mapped.getStringField(0);
    // The lookup is closed before the writes that follow on the same tables.
    mapped.finalize();
    if (!outerId.isEmpty()) {
        // Several products may share a code; the one with the lowest ProductID is taken, so
        // repeated calls agree.
        CppSQLite3Query byCode = db.execQuery(
            QStringLiteral("SELECT ProductID FROM Products WHERE ProductCode=? ORDER BY ProductID LIMIT 1"), {outerId});
        if (!byCode.eof()) {
            const QString productId = byCode.getStringField(0);
            byCode.finalize();
            InsertMapping(db, numIid, productId, skuId);
            return productId;
        }
    }
    // Every item and variant gets a product of its own name.
    CppSQLite3Query made =
        AddNetProd(db, outerId, QStringLiteral("%1 %2 %3").arg(Safe(title), Safe(skuProperties), numIid));
    // Without a product there is nothing to link, so no mapping is stored and a later call tries
    // again.
    if (made.eof())
        return QStringLiteral("0");
    const QString productId = made.getStringField(QStringLiteral("ProductID"));
    made.finalize();
    InsertMapping(db, numIid, productId, skuId);
    return productId;
}

// Only reads: unlike GetLocalProdID it neither makes a product nor stores a mapping. productId is
// cleared at the start and set only on success, so it is empty whenever the result is false;
// productCode and productName then keep what the caller had in them.
bool CNetDataBLL::GetLocalProdBySkuID(CppSQLite3DB& db, QString numIid, QString skuId, QString& productId,
                                      QString& productCode, QString& productName)
{
    productId.clear();
    numIid = Safe(numIid);
    skuId = Safe(skuId);
    const QString sql = QStringLiteral("SELECT prodid FROM net_tbprodjhb WHERE ") + MappingWhere(skuId);
    try {
        CppSQLite3Query mapped = db.execQuery(sql, MappingParams(numIid, skuId));
        if (mapped.eof() || mapped.getStringField(0).isEmpty())
            return false;
        const QString id = mapped.getStringField(0);
        mapped.finalize();
        // The mapping holds just an ID, so the product itself is looked up. A link whose product
        // no longer exists gives false, just like no link at all.
        CppSQLite3Query product = CProductsBLL().GetProductsByID(db, id.toInt());
        if (product.eof())
            return false;
        productId = id;
        productCode = product.getStringField(QStringLiteral("ProductCode"));
        productName = product.getStringField(QStringLiteral("ProductName"));
        return true;
    } catch (const CppSQLite3Exception& e) {
        Log(QStringLiteral("err:%1,sql:%2").arg(e.errorMessage(), sql));
        return false;
    }
}

// Counts the lines without a mapping and wants none: three lines with one unmapped item count 1
// and give false. Only the item number is compared, so a link of any variant is enough for the
// line. An order number with no stored lines counts 0 and gives true.
bool CNetDataBLL::IsCanDeliver(CppSQLite3DB& db, QString tid)
{
    return db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbbillitem AS I WHERE I.tid=? AND NOT EXISTS "
                                        "(SELECT 1 FROM net_tbprodjhb AS J WHERE J.num_iid=I.num_iid)"),
                         {Safe(tid)}) == 0;
}

// Finds or makes by name, not by code. For a name that exists, productCode is ignored and the
// stored code stays. Opens no transaction, so a caller that needs the product, its stock entry and
// its own writes as one has to open it, as UpdateTBProdJHB does.
CppSQLite3Query CNetDataBLL::AddNetProd(CppSQLite3DB& db, QString productCode, QString productName)
{
    productCode = Safe(productCode);
    productName = Safe(productName);
    QString sql = QStringLiteral("SELECT COUNT(*) FROM Products WHERE ProductName=?");
    try {
        if (db.execScalar(sql, {productName}) == 0) {
            const QString typeName = CBaseBLL().GetDefaultTypeName(db);
            // A new product is always put under TypeID 2 with UnitID 0 and an empty unit name;
            // only the type's name is looked up.
            sql = QStringLiteral("INSERT INTO Products(ProductName,ProductCode,SearchCode,TypeID,TypeName,UnitID,"
                                 "UnitName) VALUES(?,?,?,2,?,0,'')");
            db.execDML(sql, {productName, productCode, BllTexts::FirstPY(productName), typeName});
            // Reads back the ID of the row just inserted, the highest of that name. The stock call
            // and the returned query both need it.
            const int id = db.execScalar(
                QStringLiteral("SELECT ProductID FROM Products WHERE ProductName=? ORDER BY ProductID DESC LIMIT 1"),
                {productName});
            CStocksBLL().AddStockVirtual(db, BllTexts::Today(), id, productName, productCode, typeName, QString(),
                                         QStringLiteral("0"), QStringLiteral("0"));
            sql = QStringLiteral("SELECT * FROM Products WHERE ProductID=?");
            return db.execQuery(sql, {id});
        }
        // A disabled product comes back into use when the marketplace needs it. Only the lowest ID
        // of the name is enabled, which is also the first row of the query below: with 4 and 9
        // both disabled, 4 is enabled and returned first, and 9 stays disabled.
        sql = QStringLiteral("UPDATE Products SET IsDisable=0 WHERE ProductID=(SELECT ProductID FROM Products WHERE "
                             "ProductName=? ORDER BY ProductID LIMIT 1) AND IsDisable=1");
        db.execDML(sql, {productName});
        sql = QStringLiteral("SELECT * FROM Products WHERE ProductName=? ORDER BY ProductID");
        return db.execQuery(sql, {productName});
    } catch (const CppSQLite3Exception& e) {
        Log(QStringLiteral("err:%1;%2").arg(e.errorMessage(), sql));
        return {};
    }
}

// ---- Orders ----

int CNetDataBLL::SaveOrderBill(CppSQLite3DB& db, const QStringList& head, const Rows& lines, int lineCount,
                               QString& errText)
{
    // Taken before the unit opens, since it keys both deletes; the same text is stored again as
    // part of the head.
    const QString tid = At(head, kHeadTid);
    QString sql;
    try {
        ScopedTransaction unit(db);
        sql = QStringLiteral("DELETE FROM net_tbbillmain WHERE tid=?");
        db.execDML(sql, {tid});
        // Lines go by either number, so a line that carries this order's number only as its oid is
        // cleared as well.
        sql = QStringLiteral("DELETE FROM net_tbbillitem WHERE tid=? OR oid=?");
        db.execDML(sql, {tid, tid});
        // The extra columns stand after the 25 of the head: creatdatetime gets one more question
        // mark, local_status the fixed text '0'. The stored copy therefore starts as not handled.
        sql = InsertSql(QStringLiteral("net_tbbillmain"), kHeadColumns, QStringLiteral("creatdatetime,local_status"),
                        QStringLiteral("?,'0'"));
        SqlParams values = FirstValues(head, int(kHeadColumns.size()));
        // The 26th value, for the question mark of creatdatetime. It has to be added last, because
        // that mark follows those of the head.
        values.push_back(Now());
        int changed = db.execDML(sql, values);
        sql = InsertSql(QStringLiteral("net_tbbillitem"), kLineColumns, QStringLiteral("local_prodid"),
                        QStringLiteral("''"));
        const int n = std::min<int>(lineCount, int(lines.size()));
        for (int i = 0; i < n; ++i)
            changed = db.execDML(sql, FirstValues(lines[size_t(i)], int(kLineColumns.size())));
        unit.commit();
        // Rows changed by the last insert. Each insert writes one row, so this is 1 with or
        // without lines.
        return changed;
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("SaveOrderBill(),%1,%2").arg(e.errorMessage(), sql);
        Log(errText);
        return -1;
    }
}

CppSQLite3Query CNetDataBLL::GetOrderBillsData(CppSQLite3DB& db, QString sellerNick, QString keyword, QString,
                                               QString, long& count, QString tidList, QString& errText)
{
    sellerNick = Safe(sellerNick);
    keyword = Safe(keyword);
    // An order the marketplace took as shipped whose sale bill was not made
    // stays listed, so that its bill can still be made.
    const QString waiting =
        QStringLiteral("M.seller_nick=? AND (M.status='%1' OR (M.status='%2' AND IFNULL(M.local_billcode,'')=''))")
            .arg(kWaiting, kShipped);
    const QString rows =
        QStringLiteral("SELECT M.*, I.oid AS oid, I.num_iid AS num_iid, I.title AS ProdName, I.price AS ProdPrice, "
                       "I.num AS ProdCount, I.total_fee AS ProdAmount, I.payment AS ProdPayment, I.sku_id AS sku_id, "
                       "I.sku_properties_name AS sku_properties_name, M.buyer_memo AS buyer_memo, M.seller_memo AS "
                       "seller_memo FROM net_tbbillmain AS M, net_tbbillitem AS I WHERE I.tid=M.tid AND ") +
        waiting;
    QString sql;
    try {
        // Shared by the count and the row query. Both have the seller's question mark first and
        // those of the filter after it, so one list fits both; a change of order in one text has
        // to be made in the other.
        SqlParams params{sellerNick};
        QString filter;
        QString countSql;
        if (!keyword.isEmpty()) {
            const QString pattern = BllTexts::Contains(keyword);
            const QString match = QStringLiteral("(M.buyer_nick LIKE ? OR I.title LIKE ?)");
            // The inner query has its own M and I, which hide the outer ones, so it picks whole
            // orders. One matching title thus brings in all lines of its order. The count below
            // works on lines instead: an order of three lines with one matching title adds 1 to
            // count and 3 rows to the result.
            filter = QStringLiteral(" AND M.tid IN (SELECT M.tid FROM net_tbbillmain AS M, net_tbbillitem AS I WHERE "
                                    "I.tid=M.tid AND %1)")
                         .arg(match);
            countSql = QStringLiteral("SELECT COUNT(*) FROM net_tbbillmain AS M, net_tbbillitem AS I WHERE "
                                      "I.tid=M.tid AND ") +
                       waiting + QStringLiteral(" AND ") + match;
            params.push_back(pattern);
            params.push_back(pattern);
        } else if (!tidList.trimmed().isEmpty()) {
            // The list's order numbers travel bound, one parameter each.
            QStringList marks;
            // Empty pieces are dropped: "'11',,'12'" gives the two numbers 11 and 12. If nothing
            // is left, the filter becomes IN (), which SQLite accepts and which matches no order.
            for (QString t : tidList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                t = t.trimmed();
                // The quotes are removed because a bound value is compared as it stands. The
                // length test keeps a lone quote, which is both start and end of its text, from
                // being cut.
                if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
                    t = t.mid(1, t.size() - 2);
                params.push_back(Safe(t));
                marks << QStringLiteral("?");
            }
            filter = QStringLiteral(" AND M.tid IN (%1)").arg(marks.join(QLatin1Char(',')));
            // Counts orders, not lines: the items table isn't joined here, nor in the unfiltered
            // case below.
            countSql = QStringLiteral("SELECT COUNT(*) FROM net_tbbillmain AS M WHERE ") + waiting + filter;
        } else {
            countSql = QStringLiteral("SELECT COUNT(*) FROM net_tbbillmain AS M WHERE ") + waiting;
        }
        sql = countSql;
        count = db.execScalar(sql, params);
        // Newest orders first. The tid comes next so that orders created at the same moment don't
        // mix their lines, and the item id fixes the sequence within an order.
        sql = rows + filter + QStringLiteral(" ORDER BY M.created DESC, M.tid, I.id");
        return db.execQuery(sql, params);
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("GetOrderBillsData,%1,sql=%2").arg(e.errorMessage(), sql);
        Log(errText);
        return {};
    }
}

CppSQLite3Query CNetDataBLL::GetOrderBillByID(CppSQLite3DB& db, QString tid, QString& errText)
{
    const QString sql = QStringLiteral("Select * from net_tbbillmain where tid = ? ");
    // Made safe outside the try block, so the error message shows the number that was really
    // searched for.
    tid = Safe(tid);
    try {
        return db.execQuery(sql, {tid});
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("GetOrderBillByID,BillID=%1,ERror=%2,sql=%3").arg(tid, e.errorMessage(), sql);
        Log(errText);
        return {};
    }
}

CppSQLite3Query CNetDataBLL::GetOrderBillItemByID(CppSQLite3DB& db, QString tid, long& count, QString& errText)
{
    try {
        const QString t = Safe(tid);
        // Counted separately because the query is read row by row and the caller wants the number
        // of lines beforehand.
        count = db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbbillitem WHERE tid=?"), {t});
        return db.execQuery(QStringLiteral("SELECT * FROM net_tbbillitem WHERE tid=? ORDER BY id"), {t});
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("GetOrderBillItemByID,") + e.errorMessage();
        return {};
    }
}

// Yields at most one row, the latest of the stamps that SaveOrderBill writes. Rows without a stamp
// come last, since SQLite sorts NULL lowest and the order is descending.
CppSQLite3Query CNetDataBLL::GetLastDT(CppSQLite3DB& db)
{
    try {
        return db.execQuery(
            QStringLiteral("select creatdatetime from net_tbbillmain order by creatdatetime desc limit 1"));
    } catch (const CppSQLite3Exception& e) {
        Log(QStringLiteral("GetLastDT 异常：%1").arg(e.errorMessage()));
        return {};
    }
}

void CNetDataBLL::UpdateTBBillState(CppSQLite3DB& db, QString tid)
{
    // local_billcode isn't touched, so an order without a bill stays on the list of
    // GetOrderBillsData until one of the conversions fills it.
    db.execDML(QStringLiteral("UPDATE net_tbbillmain SET status=?,local_status='1' WHERE tid=?"),
               {kShipped, Safe(tid)});
    // The time of day is replaced by midnight, so orders paid at any hour of the cut-off day are
    // kept. Times are compared as texts, which works because year, month and day come first and
    // have fixed widths.
    const QString cutOff =
        QDateTime::currentDateTime().addSecs(-kPurgeSeconds).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    // Lines before heads: the subquery finds them through the heads, and once those were gone the
    // lines could no longer be reached.
    db.execDML(QStringLiteral("DELETE FROM net_tbbillitem WHERE tid IN (SELECT tid FROM net_tbbillmain WHERE "
                              "pay_time<?)"),
               {cutOff});
    db.execDML(QStringLiteral("DELETE FROM net_tbbillmain WHERE pay_time<?"), {cutOff});
}

void CNetDataBLL::DeleteTBBills(CppSQLite3DB& db, QString tid)
{
    tid = Safe(tid);
    // A given order is removed whatever its status. The check comes after Safe, so a number that
    // ends up empty there takes the other path and clears all waiting orders.
    if (!tid.isEmpty()) {
        db.execDML(QStringLiteral("DELETE FROM net_tbbillitem WHERE tid=?"), {tid});
        db.execDML(QStringLiteral("DELETE FROM net_tbbillmain WHERE tid=?"), {tid});
        return;
    }
    // Again the lines first, as they are selected through the status of their heads.
    db.execDML(QStringLiteral("DELETE FROM net_tbbillitem WHERE tid IN (SELECT tid FROM net_tbbillmain WHERE "
                              "status=?)"),
               {kWaiting});
    db.execDML(QStringLiteral("DELETE FROM net_tbbillmain WHERE status=?"), {kWaiting});
}

int CNetDataBLL::DeleteOrderBill(CppSQLite3DB& db)
{
    try {
        ScopedTransaction unit(db);
        // IFNULL makes an order without any local_status count as not handled; a plain comparison
        // with NULL would not be true and would leave it behind. Orders marked '1' keep both head
        // and lines.
        db.execDML(QStringLiteral("DELETE FROM net_tbbillitem WHERE tid IN (SELECT tid FROM net_tbbillmain WHERE "
                                  "IFNULL(local_status,'')<>'1')"));
        db.execDML(QStringLiteral("DELETE FROM net_tbbillmain WHERE IFNULL(local_status,'')<>'1'"));
        unit.commit();
    } catch (const CppSQLite3Exception& e) {
        Log(QStringLiteral("DeleteOrderBill(),%1,%2").arg(e.errorMessage(), QStringLiteral("DELETE FROM net_tbbillmain")));
        return -1;
    }
    return 0;
}

int CNetDataBLL::UpdateTBBillData(CppSQLite3DB& db, const QStringList& head, const Rows& lines, int lineCount,
                                  QString& errText)
{
    errText.clear();
    const int n = std::min<int>(lineCount, int(lines.size()));
    // Checked before any statement runs, so a download without lines leaves the tables as they are
    // and reports its own message.
    if (n <= 0) {
        errText = QStringLiteral("ERR: UpdateTBBillData()\r\n DataRows is NULL");
        return -1;
    }
    QString sql;
    try {
        sql = QStringLiteral("DELETE FROM net_billmain");
        db.execDML(sql);
        sql = QStringLiteral("DELETE FROM net_billitem");
        db.execDML(sql);
        sql = InsertSql(QStringLiteral("net_tbbillmain"), kOldHeadColumns);
        db.execDML(sql, FirstValues(head, int(kOldHeadColumns.size())));
        // The column list has 12 names for 14 texts a row, so the values are picked by
        // kOldLinePositions instead of being taken from the front as for the head.
        sql = InsertSql(QStringLiteral("net_tbbillitem"), kOldLineColumns);
        for (int i = 0; i < n; ++i)
            db.execDML(sql, Values(lines[size_t(i)], kOldLinePositions));
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("Err: UpdateTBBillData()\r\n%1\r\nsql=%2").arg(e.errorMessage(), sql);
        Log(errText);
        return -1;
    }
    return 0;
}

// ---- Refunds ----

int CNetDataBLL::UpdateTBRefund(CppSQLite3DB& db, const QStringList& refund, QString)
{
    const QString refundId = At(refund, 0);
    try {
        // A refund that ConvertToBill has marked is left alone: replacing its row would lose the
        // mark and the number of its bill, and it could be turned into a second one.
        if (db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbrefund WHERE refund_id=? AND local_status='1'"),
                          {refundId}) > 0)
            return 0;
        ScopedTransaction unit(db);
        // Delete and insert form one unit, so a failed insert brings the earlier copy back.
        db.execDML(QStringLiteral("DELETE FROM net_tbrefund WHERE refund_id=?"), {refundId});
        db.execDML(InsertSql(QStringLiteral("net_tbrefund"), kRefundColumns, QStringLiteral("local_prodid"),
                             QStringLiteral("''")),
                   FirstValues(refund, int(kRefundColumns.size())));
        unit.commit();
    } catch (const CppSQLite3Exception& e) {
        Log(e.errorMessage());
        return -1;
    }
    return 1;
}

CppSQLite3Query CNetDataBLL::GetRefundByID(CppSQLite3DB& db, QString refundId)
{
    return db.execQuery(QStringLiteral(" SELECT * FROM net_tbrefund WHERE refund_id=?;"), {Safe(refundId)});
}

// ---- Into local bills ----

int CNetDataBLL::InsertTBBillToSaleBill(CppSQLite3DB& db, QString& billCode, QString billDate, QString billAmount,
                                        QString dueAmount, QString discountRate, QString paidAmount, QString remark,
                                        const BillLines& lines, int lineCount, QString userName, QString tid,
                                        QString& errText)
{
    // The 0 before the lambda asks ConvertToBill for a plain 0 on success. The lambda captures by
    // reference, which is fine as it runs only during this call.
    return ConvertToBill(
        db, billCode, QStringLiteral("net_tbbillmain"), QStringLiteral("tid"), tid, 0,
        [&](QString& err) {
            // Gets err, not errText: ConvertToBill decides what the caller sees. The last argument
            // marks the bill as coming from an order.
            return CSaleBLL().InsertBill(db, billCode, billDate, QString::fromUtf8(kNetCustomer), billAmount, dueAmount,
                                         discountRate, paidAmount, remark, lines, lineCount, userName, err,
                                         QStringLiteral("3"));
        },
        errText);
}

int CNetDataBLL::InsertTBBillToClthBill(CppSQLite3DB& db, QString& billCode, QString billDate, QString billAmount,
                                        QString dueAmount, QString discountRate, QString paidAmount, QString remark,
                                        const BillLines& lines, int lineCount, QString userName, QString tid,
                                        QString& errText)
{
    // Converted before the unit opens. The save is then given the size of these rows, not
    // lineCount, which may be larger.
    const BillLines rows = ClothingRows(lines, lineCount);
    // The 1 makes ConvertToBill return the new SaleID; the other three conversions pass 0 and
    // return 0.
    return ConvertToBill(
        db, billCode, QStringLiteral("net_tbbillmain"), QStringLiteral("tid"), tid, 1,
        [&](QString& err) {
            return CClothingBLL().InsertBill(db, CClothingBLL::kSale, billCode, billDate,
                                             QString::fromUtf8(kNetCustomer), billAmount, dueAmount, discountRate,
                                             paidAmount, remark, rows, int(rows.size()), userName, err,
                                             QStringLiteral("3"));
        },
        errText);
}

int CNetDataBLL::InsertRefundToSaleBill(CppSQLite3DB& db, QString& billCode, QString billDate, QString billAmount,
                                        QString dueAmount, QString discountRate, QString paidAmount, QString remark,
                                        const BillLines& lines, int lineCount, QString userName, QString refundId,
                                        QString& errText)
{
    // Differs from the order form in what gets marked, the net_tbrefund row with this refund_id,
    // and in the kind "4" given to the save.
    return ConvertToBill(
        db, billCode, QStringLiteral("net_tbrefund"), QStringLiteral("refund_id"), refundId, 0,
        [&](QString& err) {
            return CSaleBLL().InsertBill(db, billCode, billDate, QString::fromUtf8(kNetCustomer), billAmount, dueAmount,
                                         discountRate, paidAmount, remark, lines, lineCount, userName, err,
                                         QStringLiteral("4"));
        },
        errText);
}

int CNetDataBLL::InsertRefundToClthBill(CppSQLite3DB& db, QString& billCode, QString billDate, QString billAmount,
                                        QString dueAmount, QString discountRate, QString paidAmount, QString remark,
                                        const BillLines& lines, int lineCount, QString userName, QString refundId,
                                        QString& errText)
{
    const BillLines rows = ClothingRows(lines, lineCount);
    // Goes through the clothing save with kSale, as an order does; only the kind "4" sets the bill
    // apart as a refund. Success is 0 here, not the SaleID.
    return ConvertToBill(
        db, billCode, QStringLiteral("net_tbrefund"), QStringLiteral("refund_id"), refundId, 0,
        [&](QString& err) {
            return CClothingBLL().InsertBill(db, CClothingBLL::kSale, billCode, billDate,
                                             QString::fromUtf8(kNetCustomer), billAmount, dueAmount, discountRate,
                                             paidAmount, remark, rows, int(rows.size()), userName, err,
                                             QStringLiteral("4"));
        },
        errText);
}
