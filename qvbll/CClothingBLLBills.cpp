// Clothing bills: an ordinary sale or purchase bill whose lines are split by
// size into SKU lines (ClthSKUBillItems) that move the SKU stock.
#include "CClothingBLL.h"
#include "CClothingBLLInternal.h"
#include "CProductsBLL.h"
#include "CPurBLL.h"
#include "CSaleBLL.h"
#include "Money.h"
#include "ScopedTransaction.h"

#include <algorithm>
#include <cmath>

using namespace ClothingSql;

namespace {

// Table and column names of one kind of bill. They are spliced into the SQL text with arg(),
// because a bound parameter can stand for a value but not for an identifier.
struct Side {
    const char* heads;
    const char* lines;
    const char* key;
    const char* itemKey;
};

// Anything other than kSale gets the purchase names, so callers must have ruled out other types
// first, as InsertBill and DeleteClthBillByID do on entry.
const Side& SideOf(int billType)
{
    static const Side sale{"SaleBills", "SaleBillItems", "SaleID", "SaleItemID"};
    static const Side pur{"PurBills", "PurBillItems", "PurID", "PurItemID"};
    return billType == CClothingBLL::kSale ? sale : pur;
}

// One SKU line waiting for its bill line's identifier.
struct SkuLine {
    // Zero-based position of the bill line in BillLines. WriteSkuLines later uses it as an index
    // into the stored lines' identifiers, so it must not be renumbered when lines yield no SKU.
    int row = 0;
    int productId = 0;
    QString skuId, style, color, size;
    double count = 0;
};

struct LineProduct {
    int id = 0;
    // True when Products.StyleID is above zero. It is kept apart from styleType because the two
    // columns are tested separately.
    bool hasStyle = false;
    QString styleType;
};

// The product of a line as the ordinary save will find it (the same calls,
// so the save finds this very row again).
bool ResolveProduct(CppSQLite3DB& db, int billType, const QStringList& row, LineProduct& product)
{
    using namespace BillLine;
    CProductsBLL products;
    const QString name = Safe(Text(row, kProductName));
    const QString code = Safe(Text(row, kProductCode));
    const QString unit = Safe(Text(row, kUnitName));
    const QString zero = QStringLiteral("0.0");
    bool alreadyExists = false;
    CppSQLite3Query q = billType == CClothingBLL::kSale
                            ? products.AddProducts(db, name, code, QString(), unit, zero, zero, zero, zero, false,
                                                   QString(), alreadyExists)
                            : products.AddProducts(db, name, code, unit, QStringLiteral("0"));
    if (q.eof())
        return false;
    product.id = q.getIntField(QStringLiteral("ProductID"));
    // The first result is closed here, since only the identifier is needed from it and a second
    // query follows on the same connection.
    q.finalize();
    CppSQLite3Query p =
        db.execQuery(QStringLiteral("SELECT StyleID,StyleType FROM Products WHERE ProductID=?"), {product.id});
    if (p.eof())
        return false;
    product.hasStyle = p.getIntField(0) > 0;
    product.styleType = p.getStringField(1);
    return true;
}

// Reports one failure in both places: the caller's errText, whose earlier content is replaced, and
// the log.
void Fail(QString& errText, const QString& text)
{
    errText = text;
    CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true);
}

// Moves the SKU stock of the bill's lines, first, as each line's does
// before its product stock: a product's first SKU row takes the stock it
// had before the bill. Collects the SKU lines to write once the bill's
// lines have their identifiers. false with errText on a failure.
bool MoveSkuStock(CClothingBLL& bll, CppSQLite3DB& db, int billType, const BillLines& lines, int rows,
                  std::vector<SkuLine>& skuLines, QString& errText)
{
    // The product is resolved afresh for each line, so a later line of the same product sees the
    // StyleType that an earlier line may have just given it.
    for (int i = 0; i < rows; ++i) {
        const QStringList& row = lines[size_t(i)];
        LineProduct product;
        if (!ResolveProduct(db, billType, row, product))
            break;  // the save reports the line
        // Size text is laid out as style|colour|size|quantity, with further size|quantity pairs
        // behind. For example, "Coat|Red|M|2|L|3" means two M and three L of a red Coat.
        const QString sizeText = BillLine::Text(row, CClothingBLL::kSizeText);
        QStringList parts;
        CSysBLL::splitString(sizeText, '|', parts);
        QString style = product.styleType;
        QString color;
        // A style in the text needs at least one complete size pair behind it, hence more than
        // three parts. Otherwise the style stays the product's own StyleType and the colour stays
        // empty.
        if (parts.size() > 3 && !parts.at(0).isEmpty()) {
            style = Safe(parts.at(0));
            color = Safe(parts.at(1));
        }
        if (!product.hasStyle && !style.isEmpty())
            static_cast<void>(bll.GetStyleDataByName(db, style));
        const double lineCount8 = Money::FromText(BillLine::Text(row, BillLine::kCount));
        // A line without sizes moves its whole count on the product's first SKU, requested with
        // "-1", and only if the product has a style type. It adds no SkuLine, so a bill made up of
        // such lines is reversed from its ordinary lines in DeleteClthBillByID.
        if (sizeText.isEmpty()) {
            if (!style.isEmpty() &&
                bll.UpdateProdStyleStockByBill(db, product.id, billType, QString(), QString(), QString(), lineCount8,
                                               QStringLiteral("-1")) < 0) {
                Fail(errText, QStringLiteral("更新尺码库失败！PID=%1").arg(product.id));
                return false;
            }
            continue;
        }
        // Pairs start at index 2 and advance by two: in "Coat|Red|M|2|L|3", p=2 reads M and 2, p=4
        // reads L and 3. A size at the end without a quantity counts as 0.
        for (int p = 2; p < parts.size(); p += 2) {
            const QString size = Safe(parts.at(p));
            const QString qtyText = p + 1 < parts.size() ? parts.at(p + 1) : QString();
            const double qty = Money::FromText(qtyText.isEmpty() ? QStringLiteral("0") : qtyText);
            const QString skuId = bll.GetStyleDataSkuId(db, style, color, size);
            // A pair without a SKU, or with a quantity within kStockEpsilon of zero, moves no
            // stock and gets no SKU line. The absolute value lets negative quantities through.
            if (skuId.isEmpty() || std::fabs(qty) <= kStockEpsilon)
                continue;
            // The SKU line records the same quantity and SKU that the next call moves. Deleting
            // the bill negates these stored counts, so the two must stay equal.
            skuLines.push_back({i, product.id, skuId, style, color, size, qty});
            if (bll.UpdateProdStyleStockByBill(db, product.id, billType, style, color, size, qty, skuId) < 0) {
                Fail(errText, QStringLiteral("更新货品尺码库存失败；PID=%1;SN=%2,CN=%3,SS=%4")
                                  .arg(product.id)
                                  .arg(style, color, size));
                return false;
            }
        }
    }
    return true;
}

// Marks the stored bill's head synchronised (the ordinary save leaves the
// mark at its default) and writes its SKU lines under the identifiers its
// lines got. Throws CppSQLite3Exception.
void WriteSkuLines(CppSQLite3DB& db, int billType, int billId, const std::vector<SkuLine>& skuLines,
                   const QString& insertSql)
{
    const Side& side = SideOf(billType);
    db.execDML(QStringLiteral("UPDATE %1 SET SyncState=1 WHERE %2=?").arg(QLatin1String(side.heads),
                                                                         QLatin1String(side.key)),
               {billId});
    // The code is read back from the stored head instead of being taken from the caller, because
    // DeleteClthBillByID finds the SKU lines by the code in that head.
    const QString code = db.execScalarStr(
        QStringLiteral("SELECT BillCode FROM %1 WHERE %2=?").arg(QLatin1String(side.heads), QLatin1String(side.key)),
        {billId});
    // Identifiers in ascending order are matched to bill lines by position, which relies on the
    // ordinary save storing lines in their given order. With identifiers 41, 42 and 43, a SKU line
    // with row 1 belongs to 42.
    std::vector<int> itemIds;
    for (CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT %1 FROM %2 WHERE %3=? ORDER BY %1")
                                              .arg(QLatin1String(side.itemKey), QLatin1String(side.lines),
                                                   QLatin1String(side.key)),
                                          {billId});
         !q.eof(); q.nextRow())
        itemIds.push_back(q.getIntField(0));
    CppSQLite3Statement insert = db.compileStatement(insertSql);
    for (const SkuLine& s : skuLines) {
        // Fewer stored lines than expected would leave a SKU line without an owner. Throwing makes
        // InsertBill return -1 before its commit.
        if (size_t(s.row) >= itemIds.size())
            throw CppSQLite3Exception(-1, QStringLiteral("单据明细与尺码行不符"));
        insert.bindAll({billType, code, itemIds[size_t(s.row)], s.productId, s.skuId, s.style, s.color, s.size,
                        Money::Stored(s.count)});
        insert.execDML();
    }
}

}  // namespace

// Runs three steps in one unit: SKU stock, ordinary bill save, then SKU lines, which need the
// identifiers the save creates. Returns the new bill's identifier, -1 for an unknown type or a
// failed SKU step, or the ordinary save's own result when that is below 1.
int CClothingBLL::InsertBill(CppSQLite3DB& db, int billType, QString billCode, QString billDate,
                             QString companyName, QString billAmount, QString dueAmount, QString discountRate,
                             QString paidAmount, QString remark, const BillLines& lines, int lineCount,
                             QString userName, QString& errText, QString billKind)
{
    if (billType != kSale && billType != kPurchase)
        return -1;
    // Keeps the line index within the list: a count of 5 with 3 lines gives 3, and a negative
    // count gives 0. The same figure goes to the ordinary save, so both work on the same lines.
    const int rows = std::clamp(lineCount, 0, int(lines.size()));
    const QString lineFailed = QStringLiteral("写入明细失败！\r\n %1 \r\n %2");

    // Every early return below leaves before commit(), so stock moved in the first step is not
    // committed without its bill and SKU lines.
    ScopedTransaction unit(db);
    std::vector<SkuLine> skuLines;
    try {
        if (!MoveSkuStock(*this, db, billType, lines, rows, skuLines, errText))
            return -1;
    } catch (const CppSQLite3Exception& e) {
        Fail(errText, lineFailed.arg(e.errorMessage(), QStringLiteral("ProdStyleStock")));
        return -1;
    }

    const int billId =
        billType == kSale
            ? CSaleBLL().InsertBill(db, billCode, billDate, companyName, billAmount, dueAmount, discountRate,
                                    paidAmount, remark, lines, rows, userName, errText, billKind)
            : CPurBLL().InsertBill(db, billCode, billDate, companyName, billAmount, dueAmount, discountRate,
                                   paidAmount, remark, lines, rows, userName, errText, billKind);
    // The ordinary save has its own errText parameter, so its result is passed on here without
    // adding another message.
    if (billId < 1)
        return billId;

    const QString insertSql = QStringLiteral("INSERT INTO ClthSKUBillItems(BillType,BillCode,BillItemID,ProdID,SKUID,"
                                             "StyleName,ColorName,SizeName,ItemCount) VALUES(?,?,?,?,?,?,?,?,?)");
    try {
        WriteSkuLines(db, billType, billId, skuLines, insertSql);
    } catch (const CppSQLite3Exception& e) {
        Fail(errText, lineFailed.arg(e.errorMessage(), insertSql));
        return -1;
    }
    unit.commit();
    return billId;
}

// Replaces the bill by deleting it and inserting it again, which takes the old quantities out of
// SKU stock before the new ones go in. billId is not handed to InsertBill, so callers must go on
// with the returned identifier. An unknown type passes the delete with 0 and is then refused by
// InsertBill with -1.
int CClothingBLL::UpdateBillByID(CppSQLite3DB& db, int billId, int billType, QString billCode, QString billDate,
                                 QString companyName, QString billAmount, QString dueAmount, QString discountRate,
                                 QString paidAmount, QString remark, const BillLines& lines, int lineCount,
                                 QString userName, QString& errText, QString billKind)
{
    // The outer unit spans both halves, each of which opens its own. It is committed only once the
    // new bill has an identifier.
    ScopedTransaction unit(db);
    if (DeleteClthBillByID(db, billId, billType, errText) < 0)
        return -1;
    const int result = InsertBill(db, billType, billCode, billDate, companyName, billAmount, dueAmount, discountRate,
                                  paidAmount, remark, lines, lineCount, userName, errText, billKind);
    if (result > 0)
        unit.commit();
    return result;
}

// Takes the bill's quantities back out of SKU stock, removes its SKU lines and then has the
// ordinary delete remove the bill. Returns 0 for an unknown type, -1 when a stock move fails, and
// otherwise the ordinary delete's result, where 1 leads to the commit.
int CClothingBLL::DeleteClthBillByID(CppSQLite3DB& db, int billId, int billType, QString& errText)
{
    if (billType != kSale && billType != kPurchase)
        return 0;
    const Side& side = SideOf(billType);
    ScopedTransaction unit(db);
    // Must be read while the head still exists, as SKU lines are keyed by bill type and code, not
    // by the bill's identifier.
    const QString code = db.execScalarStr(
        QStringLiteral("SELECT BillCode FROM %1 WHERE %2=?").arg(QLatin1String(side.heads), QLatin1String(side.key)),
        {billId});
    struct Back {
        int productId;
        double count;
        QString skuId;
    };
    // The moves are gathered completely before any stock is written, so no query is left open over
    // the tables that the next steps change.
    std::vector<Back> moves;
    for (CppSQLite3Query q = db.execQuery(
             QStringLiteral("SELECT ProdID,ItemCount,SKUID FROM ClthSKUBillItems WHERE BillType=? AND BillCode=?"),
             {billType, code});
         !q.eof(); q.nextRow())
        moves.push_back({q.getIntField(0), q.getFloatField(1), q.getStringField(2)});
    // Remembered now because the fallback below fills the same list, after which its being
    // non-empty no longer says whether SKU lines exist.
    const bool hasSkuLines = !moves.empty();
    if (!hasSkuLines) {
        // A bill saved without sizes moved each product's first SKU.
        for (CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT ProductID,ItemCount FROM %1 WHERE %2=?")
                                                  .arg(QLatin1String(side.lines), QLatin1String(side.key)),
                                              {billId});
             !q.eof(); q.nextRow())
            moves.push_back({q.getIntField(0), q.getFloatField(1), QStringLiteral("-1")});
    }
    // The type stays the same and the count is negated, so the sign rule in
    // UpdateProdStyleStockByBill turns the move round. A sale of 3 took 3 off; passing -3 puts 3
    // back on. Names can stay empty because the SKU is given.
    for (const Back& m : moves) {
        if (UpdateProdStyleStockByBill(db, m.productId, billType, QString(), QString(), QString(), -m.count,
                                       m.skuId) == -1)
            return -1;
    }
    if (hasSkuLines)
        db.execDML(QStringLiteral("DELETE FROM ClthSKUBillItems WHERE BillType=? AND BillCode=?"), {billType, code});
    const int result =
        billType == kSale ? CSaleBLL().DeleteBillByID(db, billId, errText) : CPurBLL().DeleteBillByID(db, billId, errText);
    if (result == 1)
        unit.commit();
    return result;
}

// Changes one product's stock of one SKU, opening the stock row if needed. A skuId of "-1" picks
// the product's first SKU by SortID, an empty one is looked up from style, colour and size, and
// any other is used as given. Returns 0 when done or when no SKU is found, and -1 on a database
// error.
int CClothingBLL::UpdateProdStyleStockByBill(CppSQLite3DB& db, int productId, int billType, QString style,
                                             QString color, QString size, double count, QString skuId)
{
    // Doubles as a marker for the error handler: it holds text only while a missing stock row is
    // being opened, so the handler can log the statement that was running.
    QString createSql;
    try {
        if (skuId == QLatin1String("-1")) {
            CppSQLite3Query first = db.execQuery(
                QStringLiteral("SELECT  A.SKUID AS SKUID FROM   ProdStyleStock  AS  A,StyleData  AS B  WHERE  "
                               "A.ProdID=? AND  A.SKUID=B.SKUID  ORDER BY  B.SortID LIMIT 1;"),
                {productId});
            skuId = first.eof() ? QString() : first.getStringField(0);
        } else if (skuId.isEmpty()) {
            skuId = GetStyleDataSkuId(db, style, color, size);
        }
        skuId = Safe(skuId);
        // Finding no SKU is not an error: a product that has no SKU stock simply has nothing to
        // move here.
        if (skuId.isEmpty())
            return 0;
        style = Safe(style);

        // CurStock has to be the figure from before this bill, since it may become the opening
        // stock below. That is why the SKU move comes ahead of the ordinary save.
        CppSQLite3Query product =
            db.execQuery(QStringLiteral("SELECT CurStock,StyleType FROM Products WHERE ProductID=?"), {productId});
        const bool exists = !product.eof();
        const double curStock = exists ? product.getFloatField(0) : 0.0;
        const QString styleType = exists ? product.getStringField(1) : QString();
        product.finalize();

        if (db.execScalar(QStringLiteral("SELECT COUNT(*) FROM ProdStyleStock WHERE ProdID=? AND SKUID=? AND "
                                         "IsDisable=0"),
                          {productId, skuId}) == 0) {
            // Only a product without a style type passes on its stock. With 10 in stock, buying 4
            // M and 2 L under a named style opens M at 10 and moves it to 14. StyleType is set by
            // then, so L opens at 0 and ends at 2, making 16 in all.
            double opening = 0.0;
            if (exists && styleType.isEmpty()) {
                // A product taking its first SKU keeps its stock there.
                if (!style.isEmpty()) {
                    // Setting StyleType is what stops the next SKU from taking the same opening
                    // stock again. If several style types share the name, the lowest ID is used;
                    // if none has it, StyleID becomes NULL.
                    createSql = QStringLiteral("UPDATE Products SET StyleType=?,StyleID=(SELECT ID FROM StyleType "
                                               "WHERE STName=? ORDER BY ID LIMIT 1) WHERE ProductID=?");
                    db.execDML(createSql, {style, style, productId});
                }
                opening = curStock;
            }
            createSql = QStringLiteral("INSERT INTO ProdStyleStock(ProdID,SKUID,CurStocks) VALUES(?,?,?)");
            db.execDML(createSql, {productId, skuId, Money::Stored(opening)});
            // The row now exists, so a failure in the move that follows is logged from the
            // exception rather than with this statement.
            createSql.clear();
        }
        // A sale lowers stock and a purchase raises it, so count is the quantity as written on the
        // bill. Other types change no quantity.
        const double move = billType == kSale ? -count : billType == kPurchase ? count : 0.0;
        if (billType == kSale || billType == kPurchase)
            db.execDML(QStringLiteral("UPDATE ProdStyleStock SET CurStocks=CurStocks+(?) WHERE ProdID=? AND SKUID=?"),
                       {Money::Stored(move), productId, skuId});
    } catch (const CppSQLite3Exception& e) {
        if (!createSql.isEmpty())
            CSuperLog::WriteLog(QStringLiteral("UpdateProdStyleStockByBill") + createSql, LOG_LEVEL_INFO, true);
        else
            LogNamed(QStringLiteral("UpdateProdStyleStockByBill:%s"), e);
        return -1;
    }
    return 0;
}

// Returns 1 when the code is already used and 0 when it is free. Each kind of bill is checked in
// its own table, so a sale and a purchase may share a code; any type but kSale is checked against
// purchases.
int CClothingBLL::CheckBillCode(CppSQLite3DB& db, QString billCode, int billType)
{
    return db.execScalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BillCode=?")
                             .arg(billType == kSale ? QStringLiteral("SaleBills") : QStringLiteral("PurBills")),
                         {Safe(billCode)}) > 0
               ? 1
               : 0;
}

// The type arrives as text here, "1" for sales and "2" for purchases. Any other text gives a
// default-constructed query, and the last parameter is left untouched.
CppSQLite3Query CClothingBLL::QueryBillByID(CppSQLite3DB& db, QString billType, int billId, QString&)
{
    if (billType == QLatin1String("1"))
        return CSaleBLL().GetBillDataByBillID(db, billId);
    if (billType == QLatin1String("2"))
        return CPurBLL().GetBillDataByBillID(db, billId);
    return {};
}

// Builds the size grid of one bill line: a row for each size of its style, with the stored count
// or an empty text. If the style has S, M and L and the line holds 2 of M, the rows carry '', 2
// and ''. Style and colour come from one of the line's SKU rows, so a line is taken to have a
// single style and colour.
CppSQLite3Query CClothingBLL::QuryBillItemStyleSize(CppSQLite3DB& db, QString billType, QString billCode,
                                                    QString itemId, QString productId)
{
    const QString lineSql = QStringLiteral("SELECT StyleName,ColorName FROM ClthSKUBillItems WHERE BillType=? AND "
                                           "BillCode=? AND BillItemID=? AND ProdID=?  LIMIT %1;");
    const SqlParams line{billType.toInt(), Safe(billCode), itemId.toInt(), productId.toInt()};
    CppSQLite3Query q = db.execQuery(lineSql.arg(1), line);
    const QString style = q.eof() ? QString() : q.getStringField(0);
    const QString color = q.eof() ? QString() : q.getStringField(1);
    q.finalize();
    // LIMIT 0 returns a valid result with no rows for a line that has no SKU lines. Its columns
    // are only StyleName and ColorName, so callers should test for the end before reading sizes.
    if (style.isEmpty())
        return db.execQuery(lineSql.arg(0), line);
    return db.execQuery(
        QStringLiteral("SELECT R.StyleName AS StyleName, ? AS ColorName, R.SizeName AS SizeName, "
                       "IFNULL((SELECT C.ItemCount FROM ClthSKUBillItems AS C WHERE C.BillType=? AND C.BillCode=? AND "
                       "C.BillItemID=? AND C.StyleName=R.StyleName AND C.ColorName=? AND C.SizeName=R.SizeName "
                       "LIMIT 1),'') AS ItemCount FROM StyleTypeSizeRel AS R WHERE R.StyleName=? ORDER BY R.SortID"),
        {color, billType.toInt(), Safe(billCode), itemId.toInt(), color, style});
}

namespace {

// The colours of the SKUs a product (named by the mark) holds stock rows of.
const QString kProductColours = QStringLiteral("SELECT B.ColorName FROM StyleData AS B WHERE B.SKUID IN (SELECT "
                                               "A.SKUID FROM ProdStyleStock AS A, Products AS P WHERE "
                                               "A.ProdID=P.ProductID AND P.ProductName=?)");

}  // namespace

// Lists colours matching the key, first those the product already has SKU stock rows of (flg '1'),
// then the others from StyleColor (flg '0'). UNION merges the repeats that arise when several
// sizes share a colour. A database error is logged and gives an empty query.
CppSQLite3Query CClothingBLL::QueryColorForBill(CppSQLite3DB& db, QString productName, QString key)
{
    const QString own = kProductColours + QStringLiteral(" AND (B.ColorSearchCode LIKE ? OR B.ColorName LIKE ?)");
    // In each group the colour named by the key comes first.
    const QString sql = QStringLiteral("SELECT flg, ColorName FROM (SELECT '1' AS flg, ColorName FROM (%1) UNION "
                                       "SELECT '0' AS flg, CName AS ColorName FROM StyleColor WHERE CName NOT IN (%1) "
                                       "AND (SearchCode LIKE ? OR CName LIKE ?)) ORDER BY flg DESC, %2, ColorName ASC")
                            .arg(own, BllTexts::ExactFirst(QStringLiteral("ColorName")));
    try {
        const QString name = Safe(productName);
        const QString safe = Safe(key);
        const QString pattern = BllTexts::Contains(safe);
        // Values follow the order of the marks: the product's colour query appears twice and takes
        // name and two patterns each time, then come two patterns for StyleColor and the plain key
        // for the ordering. Changing either text means changing this list.
        return db.execQuery(sql, {name, pattern, pattern, name, pattern, pattern, pattern, pattern, safe});
    } catch (const CppSQLite3Exception& e) {
        LogNamed2(QStringLiteral("QueryColorInProd:%s,%s"), e, sql);
        return {};
    }
}

// Checks a line's size text before it is stored and returns the first colour or size that is not
// known, colour first. An empty result means nothing was found, which includes text without a
// style. It reads the same style|colour|size|quantity layout as MoveSkuStock.
CClothingBLL::UnknownVariant CClothingBLL::FindUnknownVariant(CppSQLite3DB& db, QString productName,
                                                            const QString& sizeText, const QStringList& ownSizes)
{
    QStringList parts;
    CSysBLL::splitString(sizeText, '|', parts);
    // value() gives an empty string for a missing part, so short or empty text needs no length
    // check here.
    const QString style = Safe(parts.value(0));
    const QString color = Safe(parts.value(1));
    if (style.isEmpty())
        return {};
    try {
        // A colour is unknown only if it is missing both from StyleColor and from the product's
        // own SKU colours. An empty colour is accepted.
        if (!color.isEmpty() &&
            db.execScalar(QStringLiteral("SELECT COUNT(*) FROM StyleColor WHERE CName=?"), {color}) == 0 &&
            db.execScalar(QStringLiteral("SELECT COUNT(*) FROM (%1) AS C WHERE C.ColorName=?").arg(kProductColours),
                          {Safe(productName), color}) == 0)
            return {UnknownVariant::kColour, color};
        // Sizes passed in by the caller are accepted in addition to the style's undeleted ones.
        QStringList sizes = ownSizes;
        for (CppSQLite3Query q = db.execQuery(
                 QStringLiteral("SELECT SizeName FROM StyleTypeSizeRel WHERE StyleName=? AND IsDelete=0"), {style});
             !q.eof(); q.nextRow())
            sizes << q.getStringField(0);
        for (int p = 2; p < parts.size(); p += 2) {
            const QString size = Safe(parts.at(p));
            const QString qtyText = parts.value(p + 1);
            const double qty = Money::FromText(qtyText.isEmpty() ? QStringLiteral("0") : qtyText);
            // Only sizes with a real quantity are judged, matching what MoveSkuStock would move.
            // If S and M are allowed, "Coat|Red|M|2|XL|1" reports XL, while "XL|0" in its place
            // passes.
            if (std::fabs(qty) > kStockEpsilon && !sizes.contains(size))
                return {UnknownVariant::kSize, size};
        }
    } catch (const CppSQLite3Exception& e) {
        // Unread lists refuse nothing: the store that follows reports its own failure.
        LogNamed(QStringLiteral("FindUnknownVariant:%s"), e);
    }
    return {};
}

// Turns the result of FindUnknownVariant into the user's message, or an empty text when nothing
// was unknown. lineNo is shown as given, and style is used only in the size message.
QString CClothingBLL::UnknownVariantText(int lineNo, const QString& style, const UnknownVariant& unknown)
{
    // The names go into one arg() call together, so a percent mark followed by a digit inside a
    // name is not taken for a placeholder.
    if (unknown.part == UnknownVariant::kColour)
        return QStringLiteral("第%1行的颜色\"%2\"不存在").arg(QString::number(lineNo), unknown.name);
    if (unknown.part == UnknownVariant::kSize)
        return QStringLiteral("第%1行的尺码\"%2\"不是款型\"%3\"的尺码")
            .arg(QString::number(lineNo), unknown.name, style);
    return {};
}
