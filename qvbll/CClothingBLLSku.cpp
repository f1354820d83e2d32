// SKU rows (StyleData) and the per-product SKU stock (ProdStyleStock).
#include "CClothingBLL.h"
#include "CClothingBLLInternal.h"
#include "CProductsBLL.h"
#include "Money.h"

#include <algorithm>
#include <array>

using namespace ClothingSql;

namespace {

// Keeps the SKU rows, one for each style, colour and size, and the stock each product holds per
// SKU. GetStyleDataSkuId links the two: it turns three names into a SKUID, creating the SKU and
// its dictionary entries when needed, and the save methods then write stock under that ID. Saving
// sets a stock figure, while AddProdStyleStock and DecProdStyleStock shift it together with the
// product total. No method here opens a transaction, so a caller that needs several writes to
// stand or fall together must hold one. Success codes vary between methods, with -1 for a logged
// failure.
const QString kSkuTaken = QStringLiteral("您输入的款码资料已经存在，不允许重复添加!");

// The columns of ClthSKUBillItems a caller may name (the row id is not one).
constexpr std::array kBillSkuColumns = {"BillType", "BillCode", "BillItemID", "ProdID",   "SKUID",
                                        "StyleName", "ColorName", "SizeName",  "ItemCount"};

// Coat, Red and M give Coat-Red-M. The ID is fixed when the SKU is created; the rename methods
// here leave it unchanged.
QString SkuIdOf(const QString& style, const QString& color, const QString& size)
{
    return QStringLiteral("%1-%2-%3").arg(style, color, size);
}

}  // namespace

// Returns 0 after an insert and 2 when a row not marked deleted already has the three names. A row
// marked deleted does not block a new one. The unnamed arguments are ignored, since the sort
// number and search codes are worked out here.
int CClothingBLL::AddStyleData(CppSQLite3DB& db, QString skuId, int, QString style, QString, QString color,
                               QString, QString size, QString, QString& errText)
{
    style = Safe(style);
    color = Safe(color);
    size = Safe(size);
    if (Exists(db,
               QStringLiteral("SELECT COUNT(*) FROM StyleData WHERE StyleName=? AND ColorName=? AND SizeName=? AND "
                              "IsDelete=0"),
               {style, color, size}, errText)) {
        errText = kSkuTaken;
        return 2;
    }
    skuId = Safe(skuId);
    if (skuId.isEmpty())
        skuId = SkuIdOf(style, color, size);
    // A colour's sizes share the sort number of the colour within the style.
    CppSQLite3Query first = db.execQuery(
        QStringLiteral("SELECT SortID FROM StyleData WHERE StyleName=? AND ColorName=? LIMIT 1"), {style, color});
    // If Coat in Red already has a size with SortID 4, a new size gets 4 as well; the first size
    // of a colour gets 0 until SaveStyleProd sets a number.
    const int sort = first.eof() ? 0 : first.getIntField(0);
    // Ends the read on StyleData before the same table is written.
    first.finalize();
    db.execDML(QStringLiteral("INSERT INTO StyleData(SKUID,SortID,StyleName,StyleSearchCode,ColorName,ColorSearchCode,"
                              "SizeName,SizeSearchCode,IsDisable,IsDelete) VALUES(?,?,?,?,?,?,?,?,0,0)"),
               {skuId, sort, style, FirstPY(style), color, FirstPY(color), size, FirstPY(size)});
    return 0;
}

// The SKUID and sort number passed in are ignored, so both keep their stored values and references
// by SKUID stay valid. Returns 0 on success, 2 for a duplicate and -1 on failure.
int CClothingBLL::UpdateStyleData(CppSQLite3DB& db, int id, QString, int, QString style, QString, QString color,
                                  QString, QString size, QString, QString& errText)
{
    style = Safe(style);
    color = Safe(color);
    size = Safe(size);
    if (Exists(db,
               QStringLiteral("SELECT COUNT(*) FROM StyleData WHERE StyleName=? AND ColorName=? AND SizeName=? AND "
                              "ID<>? AND IsDelete=0"),
               {style, color, size, id}, errText)) {
        errText = kSkuTaken;
        return 2;
    }
    const QString sql = QStringLiteral("UPDATE StyleData SET StyleName=?,StyleSearchCode=?,ColorName=?,"
                                       "ColorSearchCode=?,SizeName=?,SizeSearchCode=? WHERE ID=?");
    try {
        db.execDML(sql, {style, FirstPY(style), color, FirstPY(color), size, FirstPY(size), id});
    } catch (const CppSQLite3Exception& e) {
        return Titled(QStringLiteral("更新款码明细资料执行失败!"), e, sql, &errText);
    }
    return 0;
}

// Marks the row deleted instead of removing it, and returns 1 when done. Any bill line with the
// SKUID refuses this with 2, even one whose count is zero, which StyleTypeSizeRelRemoveCheck would
// let pass.
int CClothingBLL::RemoveStyleData(CppSQLite3DB& db, int id)
{
    QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM ClthSKUBillItems WHERE SKUID IN (SELECT SKUID FROM StyleData WHERE ID=?)");
    try {
        if (db.execScalar(sql, {id}) > 0)
            return 2;
        sql = QStringLiteral("UPDATE StyleData SET IsDelete=1 WHERE ID=?");
        db.execDML(sql, {id});
    } catch (const CppSQLite3Exception& e) {
        return Titled(QStringLiteral("删除款码明细资料执行失败!"), e, sql);
    }
    return 1;
}

// One SKU used on a bill refuses the whole style with 2, and no row is marked. Success is 0 here,
// not 1 as in RemoveStyleData.
int CClothingBLL::RemoveStyleDataByStyleName(CppSQLite3DB& db, QString style)
{
    style = Safe(style);
    QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM ClthSKUBillItems WHERE SKUID IN (SELECT SKUID FROM StyleData WHERE StyleName=?)");
    try {
        if (db.execScalar(sql, {style}) > 0)
            return 2;
        sql = QStringLiteral("UPDATE StyleData SET IsDelete=1 WHERE StyleName=?");
        db.execDML(sql, {style});
    } catch (const CppSQLite3Exception& e) {
        return Titled(QStringLiteral("删除款码资料执行失败!"), e, sql);
    }
    return 0;
}

// Switches one SKU without looking at its stock; unlike StopOrStartStyleTypeSizeRelByID it never
// returns 3.
int CClothingBLL::StopOrStartStyleDataByID(CppSQLite3DB& db, int isDisable, int id)
{
    const QString sql = QStringLiteral("UPDATE StyleData SET IsDisable=? WHERE ID=?");
    try {
        db.execDML(sql, {isDisable, id});
    } catch (const CppSQLite3Exception& e) {
        return Titled(QStringLiteral("停用尺码资料执行失败!"), e, sql);
    }
    return 0;
}

int CClothingBLL::StopOrStartStyleDataByTypeName(CppSQLite3DB& db, int isDisable, QString style)
{
    style = Safe(style);
    if (SkuHasStock(db, QStringLiteral("B.StyleName=?"), {style}))
        return 3;
    db.execDML(QStringLiteral("UPDATE StyleData SET IsDisable=? WHERE StyleName=?"), {isDisable, style});
    return 0;
}

// Rows marked deleted stay hidden even with showAll, which adds just the stopped ones. The key is
// compared as a full name or full search code.
CppSQLite3Query CClothingBLL::QueryStyleDataListByStyleTypeName(CppSQLite3DB& db, QString key, int showAll,
                                                                 QString& errText)
{
    const QString sql = QStringLiteral("SELECT * FROM StyleData WHERE IsDelete=0 %1 AND (StyleName=? OR "
                                       "StyleSearchCode=?) ORDER BY StyleName DESC")
                            .arg(showAll == 0 ? QStringLiteral("AND IsDisable=0") : QString());
    try {
        key = Safe(key);
        return db.execQuery(sql, {key, key});
    } catch (const CppSQLite3Exception& e) {
        Titled(QStringLiteral("SQL执行失败!"), e, sql, &errText);
        return {};
    }
}

// Returns 1 on success and lets exceptions pass. The search code is derived from the new name, and
// the unnamed argument is ignored. Bill lines need UpdateClthSKUBillItemsStyleType as well.
int CClothingBLL::UpdateStyleDataStyleName(CppSQLite3DB& db, QString newName, QString, QString oldName)
{
    newName = Safe(newName);
    db.execDML(QStringLiteral("UPDATE StyleData SET StyleName=?,StyleSearchCode=? WHERE StyleName=?"),
               {newName, FirstPY(newName), Safe(oldName)});
    return 1;
}

// Despite its name this writes: a missing SKU is created, and the colour, style and size entries
// are brought up to date on each call, also when the SKU was found. The result is empty when no
// row matched and one of the names is empty, so callers must test for that. Database exceptions
// can pass to the caller.
QString CClothingBLL::GetStyleDataSkuId(CppSQLite3DB& db, QString style, QString color, QString size)
{
    style = Safe(style);
    color = Safe(color);
    size = Safe(size);
    // Neither IsDelete nor IsDisable is tested, so a stopped or deleted SKU gives back its old ID
    // and no second row is created for the same names.
    CppSQLite3Query q = db.execQuery(
        QStringLiteral("SELECT SKUID FROM StyleData WHERE StyleName=? AND ColorName=? AND SizeName=? LIMIT 1"),
        {style, color, size});
    QString skuId = q.eof() ? QString() : q.getStringField(0);
    // Must be read before finalize, as the query cannot be asked afterwards.
    const bool found = !q.eof();
    q.finalize();
    QString local;
    if (!found && !style.isEmpty() && !color.isEmpty() && !size.isEmpty()) {
        skuId = SkuIdOf(style, color, size);
        AddStyleData(db, skuId, 0, style, QString(), color, QString(), size, QString(), local);
    }
    // The dictionaries follow the SKU: stopped entries start, missing ones
    // are added (duplicates are no failure here).
    if (!color.isEmpty())
        AddStyleColor(db, color, 0, local);
    if (!style.isEmpty())
        AddStyleType(db, style, 0, local);
    // A size that was stopped for this style is started again by this call, and its style with it.
    if (!style.isEmpty() && !size.isEmpty())
        AddStyleTypeSizeRel(db, 0, style, QString(), size, QString(), local);
    return skuId;
}

// Offers only SKUs in use, neither stopped nor deleted. A failure is logged and looks like an
// empty list.
CppSQLite3Query CClothingBLL::GetSizeByStyleName(CppSQLite3DB& db, QString style)
{
    try {
        return db.execQuery(QStringLiteral("SELECT DISTINCT SizeName,SizeSearchCode FROM StyleData WHERE StyleName=? "
                                           "AND IsDisable=0 AND IsDelete=0 ORDER BY SortID"),
                            {Safe(style)});
    } catch (const CppSQLite3Exception& e) {
        LogNamed(QStringLiteral("GetSizeByStyleName:%s"), e);
        return {};
    }
}

// There is no sort here, so callers must not rely on the order of the colours.
CppSQLite3Query CClothingBLL::GetColorByStyleName(CppSQLite3DB& db, QString style)
{
    try {
        return db.execQuery(QStringLiteral("SELECT DISTINCT ColorName,ColorSearchCode FROM StyleData WHERE "
                                           "StyleName=? AND IsDisable=0 AND IsDelete=0"),
                            {Safe(style)});
    } catch (const CppSQLite3Exception& e) {
        LogNamed(QStringLiteral("GetColorByStyleName:%s"), e);
        return {};
    }
}

// Unlike GetSizeByStyleName this includes the sizes of stopped and deleted SKUs.
CppSQLite3Query CClothingBLL::GetStyleSizebyStyle(CppSQLite3DB& db, QString style)
{
    try {
        return db.execQuery(
            QStringLiteral("SELECT DISTINCT SizeName FROM StyleData WHERE StyleName=? ORDER BY SortID"), {Safe(style)});
    } catch (const CppSQLite3Exception& e) {
        LogNamed(QStringLiteral("GetStyleSizebyStyle:%s"), e);
        return {};
    }
}

// Gives at most one row, so it serves to test whether the style has the size at all, stopped and
// deleted SKUs included.
CppSQLite3Query CClothingBLL::GetStyleSizebyName(CppSQLite3DB& db, QString style, QString size)
{
    try {
        return db.execQuery(QStringLiteral("SELECT DISTINCT SizeName FROM StyleData WHERE StyleName=? AND SizeName=? "
                                           "ORDER BY SortID"),
                            {Safe(style), Safe(size)});
    } catch (const CppSQLite3Exception& e) {
        LogNamed(QStringLiteral("GetStyleSizebyName:%s"), e);
        return {};
    }
}

// The old name comes first here, while UpdateStyleDataStyleName takes the new one first. Both are
// plain strings, so the compiler will not notice a swap.
int CClothingBLL::UpdateClthSKUBillItemsStyleType(CppSQLite3DB& db, QString oldName, QString newName)
{
    db.execDML(QStringLiteral("UPDATE ClthSKUBillItems SET StyleName=? WHERE StyleName=?"),
               {Safe(newName), Safe(oldName)});
    return 0;
}

// Changes the column on every bill line with this SKUID, across all bills and bill types.
int CClothingBLL::UpdateClthSKUBillItemsBySkuid(CppSQLite3DB& db, QString column, QString value, QString skuId)
{
    // The column name becomes part of the statement: only the table's own.
    const auto known = std::find_if(kBillSkuColumns.begin(), kBillSkuColumns.end(),
                                    [&](const char* c) { return column == QLatin1String(c); });
    if (known == kBillSkuColumns.end()) {
        CSuperLog::WriteLog(QStringLiteral("UpdateClthSKUBillItemsBySkuid:列名[%1]无效").arg(column), LOG_LEVEL_INFO,
                            true);
        return -1;
    }
    // The name is taken from the list, not from the caller; the value and the SKUID are bound.
    db.execDML(QStringLiteral("UPDATE ClthSKUBillItems SET %1=? WHERE SKUID=?").arg(QLatin1String(*known)),
               {Safe(value), Safe(skuId)});
    return 0;
}

// ---- Products and their SKU stock ----

int CClothingBLL::SaveProdStyle(CppSQLite3DB& db, QString style, int productId)
{
    style = Safe(style);
    try {
        const int styleId = db.execScalar(
            QStringLiteral("SELECT ID FROM StyleType WHERE STName=? AND IsDisable=0 ORDER BY ID LIMIT 1"), {style});
        if (styleId > 0)
            db.execDML(QStringLiteral("UPDATE Products SET StyleID=?,StyleType=? WHERE ProductID=?"),
                       {styleId, style, productId});
    } catch (const CppSQLite3Exception& e) {
        LogNamed(QStringLiteral("SaveProdStyle:%s"), e);
        return -1;
    }
    return 0;
}

// Saves a set of colour and size rows for one product, creating missing SKUs on the way. It stops
// at the first failing row, and the rows before it stay saved unless the caller rolls back. An
// empty set is refused with -1. The product's own style and total stock are not touched here.
int CClothingBLL::SaveStyleProd(CppSQLite3DB& db, int productId, QString style, std::vector<medata>& rows)
{
    if (rows.empty())
        return -1;
    try {
        for (const medata& row : rows) {
            const QString skuId = GetStyleDataSkuId(db, style, row.colorName, row.sizeName);
            if (skuId.isEmpty())
                return -1;
            // SortID belongs to the SKU and not to the product, so the new number holds for each
            // product that uses this SKU.
            db.execDML(QStringLiteral("UPDATE StyleData SET SortID=? WHERE SKUID=?"), {row.sortId, skuId});
            const int saved = SaveProdStyleStock(db, productId, skuId, row.count);
            if (saved < 0)
                return saved;
        }
    } catch (const CppSQLite3Exception& e) {
        LogNamed(QStringLiteral("SaveStyleProd:%s"), e);
        return -1;
    }
    return 0;
}

// Saves one SKU given by names and looks the product up by name and code. Unlike the overload with
// rows it also writes the style to the product, and the result is that of SaveProdStyle.
int CClothingBLL::SaveStyleProd(CppSQLite3DB& db, QString productCode, QString productName, QString style,
                                QString color, QString size, double count)
{
    if (style.isEmpty() || color.isEmpty() || size.isEmpty()) {
        CSuperLog::WriteLog(QStringLiteral("款式:%1，颜色：%2，尺码：%3").arg(style, color, size), LOG_LEVEL_INFO, true);
        return -1;
    }
    try {
        CppSQLite3Query product = CProductsBLL().GetProductByNameCode(db, productName, productCode);
        const int productId = product.eof() ? 0 : product.getIntField(QStringLiteral("ProductID"));
        product.finalize();
        const QString skuId = GetStyleDataSkuId(db, style, color, size);
        // GetStyleDataSkuId tests the names again after passing them through Safe, so its result
        // can be empty although the check above let them through.
        if (skuId.isEmpty()) {
            CSuperLog::WriteLog(QStringLiteral("保存款型失败，strSKUID为空"), LOG_LEVEL_INFO, true);
            return -1;
        }
        SaveProdStyleStock(db, productId, skuId, count);
        return SaveProdStyle(db, style, productId);
    } catch (const CppSQLite3Exception& e) {
        LogNamed(QStringLiteral("SaveStyleProd:%s"), e);
        return -1;
    }
}

// Sets the stock rather than adding to it: with 5 stored, saving 3 leaves 3, where
// AddProdStyleStock would give 8. Products.CurStock is not changed.
int CClothingBLL::SaveProdStyleStock(CppSQLite3DB& db, int productId, QString skuId, double count)
{
    skuId = Safe(skuId);
    // The statement text is kept in a variable that always holds the statement about to run, so
    // the log names the one that failed.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ProdStyleStock WHERE ProdID=? AND SKUID=? AND IsDisable=0");
    try {
        if (db.execScalar(sql, {productId, skuId}) > 0) {
            sql = QStringLiteral("UPDATE ProdStyleStock SET CurStocks=? WHERE ProdID=? AND SKUID=?");
            db.execDML(sql, {Money::Stored(count), productId, skuId});
        } else {
            // IsDisable is not named here, so the count above finds this row next time only if the
            // table's default for it is 0.
            sql = QStringLiteral("INSERT INTO ProdStyleStock(ProdID,SKUID,CurStocks) VALUES(?,?,?)");
            db.execDML(sql, {productId, skuId, Money::Stored(count)});
        }
    } catch (const CppSQLite3Exception& e) {
        LogNamed2(QStringLiteral("SaveProdStyleStock:%s,%s"), e, sql);
        return -1;
    }
    return 0;
}

namespace {

// Shifts SKU stock and product total by the same amount so that they move in step. The stock row
// must already exist, as an UPDATE adds none. If the second statement fails, the first has already
// been made, and only the caller's transaction can take it back.
int MoveProdStyleStock(CppSQLite3DB& db, const QString& skuId, const QString& productId, double count,
                       const QString& form)
{
    try {
        // Converted once and used in both statements, so that the two figures cannot drift apart
        // by rounding.
        const double stored = Money::Stored(count);
        // The product ID arrives as text; toInt gives 0 for text that is not a number.
        db.execDML(QStringLiteral("UPDATE ProdStyleStock SET CurStocks=CurStocks+? WHERE ProdID=? AND SKUID=?"),
                   {stored, productId.toInt(), Safe(skuId)});
        db.execDML(QStringLiteral("UPDATE Products SET CurStock=CurStock+? WHERE ProductID=?"),
                   {stored, productId.toInt()});
    } catch (const CppSQLite3Exception& e) {
        LogNamed(form, e);
        return -1;
    }
    return 0;
}

}  // namespace

int CClothingBLL::AddProdStyleStock(CppSQLite3DB& db, QString skuId, QString productId, double count)
{
    return MoveProdStyleStock(db, skuId, productId, count, QStringLiteral("AddProdStyleStock:%s"));
}

// The shift is added with its sign turned: taking 3 from a SKU stock of 10 and a total of 50
// leaves 7 and 47. The result may fall below zero, as nothing here checks the remaining stock.
int CClothingBLL::DecProdStyleStock(CppSQLite3DB& db, QString skuId, QString productId, double count)
{
    return MoveProdStyleStock(db, skuId, productId, -count, QStringLiteral("DecProdStyleStock:%s"));
}

// The deleted quantity is not taken off Products.CurStock. Returns 0 also when no row matched.
int CClothingBLL::DeleteProdStockBySkuid(CppSQLite3DB& db, int productId, QString skuId)
{
    const QString sql = QStringLiteral("DELETE FROM ProdStyleStock WHERE ProdID=? AND SKUID=?");
    try {
        db.execDML(sql, {productId, Safe(skuId)});
    } catch (const CppSQLite3Exception& e) {
        LogNamed2(QStringLiteral("DeleteProdStockBySkuid:%s  %s"), e, sql);
        return -1;
    }
    return 0;
}

// Passes on the result of execDML instead of a fixed 0, so test for a negative value to detect
// failure.
int CClothingBLL::DeleteClthProdStockByID(CppSQLite3DB& db, int productId)
{
    try {
        return db.execDML(QStringLiteral("DELETE FROM ProdStyleStock WHERE ProdID=?"), {productId});
    } catch (const CppSQLite3Exception& e) {
        LogNamed(QStringLiteral("DeleteClthProdStockByID:%s"), e);
        return -1;
    }
}

// Returns 1 when a bill line of the product uses a SKU of this style and colour in any size,
// whatever its count. The SKUs are found through the product's ProdStyleStock rows, so ask before
// deleting those; afterwards the answer is 0.
int CClothingBLL::IsExistSKUIDInCloBillItem(CppSQLite3DB& db, int productId, QString style, QString color)
{
    try {
        return db.execScalar(QStringLiteral("SELECT COUNT(*) FROM ClthSKUBillItems WHERE ProdID=? AND SKUID IN "
                                            "(SELECT A.SKUID FROM ProdStyleStock AS A, StyleData AS B WHERE "
                                            "A.SKUID=B.SKUID AND A.ProdID=? AND B.StyleName=? AND B.ColorName=?)"),
                             {productId, productId, Safe(style), Safe(color)}) > 0
                   ? 1
                   : 0;
    } catch (const CppSQLite3Exception& e) {
        LogNamed(QStringLiteral("IsExistSKUIDInCloBillItem:%s"), e);
        // A failure gives the same 0 as no match, so only the log tells them apart.
        return 0;
    }
}
