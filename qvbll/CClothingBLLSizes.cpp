// The sizes offered for each style (StyleTypeSizeRel), in display order.
#include "CClothingBLL.h"
#include "CClothingBLLInternal.h"

using namespace ClothingSql;

namespace {

// Maintains which sizes each style offers and carries renamed styles and sizes into the tables
// that hold their own copies. StyleTypeSizeRel is tied to the SKUs in StyleData by style and size
// name, not by an ID, so a rename has to be applied to each table by its own method. The remove
// checks are separate from the removals and must be called first. Result codes differ between
// methods: 2 and 3 are refusals, -1 is a logged failure, and success is 0 or 1. Some methods catch
// database exceptions, others let them pass to the caller.
const QString kSkuTaken = QStringLiteral("您输入的款码资料已经存在，不允许重复添加!");

// The SKUs (StyleData B) of the style and size of one StyleTypeSizeRel row.
const QString kSkuOfRel = QStringLiteral("B.StyleName=(SELECT StyleName FROM StyleTypeSizeRel WHERE ID=?) AND "
                                         "B.SizeName=(SELECT SizeName FROM StyleTypeSizeRel WHERE ID=?)");

// Touches stopped rows only; a style that StyleType lacks is not added.
void StartStyleType(CppSQLite3DB& db, const QString& style)
{
    db.execDML(QStringLiteral("UPDATE StyleType SET IsDisable=0 WHERE STName=? AND IsDisable=1"), {style});
}

}  // namespace

// Returns 0 when a stopped row was started again, 1 when a row was added and 2 for a duplicate. A
// failing count is treated as no row, so the method then goes on to the next step.
int CClothingBLL::AddStyleTypeSizeRel(CppSQLite3DB& db, int, QString style, QString, QString size, QString,
                                      QString& errText)
{
    style = Safe(style);
    size = Safe(size);
    // The stopped row must be looked for first: the duplicate test below does not look at
    // IsDisable and would refuse it with 2.
    if (Exists(db,
               QStringLiteral("SELECT COUNT(*) FROM StyleTypeSizeRel WHERE StyleName=? AND SizeName=? AND IsDisable=1"),
               {style, size}, errText)) {
        StartStyleType(db, style);
        db.execDML(QStringLiteral("UPDATE StyleTypeSizeRel SET IsDisable=0 WHERE StyleName=? AND SizeName=?"),
                   {style, size});
        return 0;
    }
    if (Exists(db,
               QStringLiteral("SELECT COUNT(*) FROM StyleTypeSizeRel WHERE StyleName=? AND SizeName=? AND IsDelete=0"),
               {style, size}, errText)) {
        errText = kSkuTaken;
        return 2;
    }
    StartStyleType(db, style);
    // A new size goes to the end of its style: with a highest SortID of 3 it gets 4, and the first
    // size of a style gets 1.
    const int sort =
        db.execScalar(QStringLiteral("SELECT IFNULL(MAX(SortID),0) FROM StyleTypeSizeRel WHERE StyleName=?"), {style});
    db.execDML(QStringLiteral("INSERT INTO StyleTypeSizeRel(SortID,StyleName,StyleSearchCode,SizeName,SizeSearchCode,"
                              "IsDisable,IsDelete) VALUES(?,?,?,?,?,0,0)"),
               {sort + 1, style, FirstPY(style), size, FirstPY(size)});
    return 1;
}

// Changes the relation row alone. SKUs and bill lines keep the old names until
// UpdateStyleDataSize, UpdateClthSKUBillItemsByTypeSize and their style counterparts are run.
int CClothingBLL::UpdateStyleTypeSizeRel(CppSQLite3DB& db, int id, int, QString style, QString, QString size,
                                         QString, QString& errText)
{
    style = Safe(style);
    size = Safe(size);
    // The row's own ID is excluded, so saving it with unchanged names is no duplicate.
    if (Exists(db,
               QStringLiteral("SELECT COUNT(*) FROM StyleTypeSizeRel WHERE StyleName=? AND SizeName=? AND ID<>? AND "
                              "IsDelete=0"),
               {style, size, id}, errText)) {
        errText = kSkuTaken;
        return 2;
    }
    const QString sql = QStringLiteral(
        "UPDATE StyleTypeSizeRel SET StyleName=?,StyleSearchCode=?,SizeName=?,SizeSearchCode=? WHERE ID=?");
    try {
        db.execDML(sql, {style, FirstPY(style), size, FirstPY(size), id});
    } catch (const CppSQLite3Exception& e) {
        return Titled(QStringLiteral("更新款码明细资料执行失败!"), e, sql, &errText);
    }
    return 1;
}

int CClothingBLL::RemoveStyleTypeSizeRel(CppSQLite3DB& db, int id)
{
    // The SKUs must go first, because the condition reads the style and size from the relation
    // row. With that row gone the subqueries give NULL and no SKU would match. The alias is
    // stripped because this DELETE declares none, and the ID is bound once for each subquery.
    db.execDML(QStringLiteral("DELETE FROM StyleData WHERE ") + QString(kSkuOfRel).remove(QStringLiteral("B.")), {id, id});
    db.execDML(QStringLiteral("DELETE FROM StyleTypeSizeRel WHERE ID=?"), {id});
    return 0;
}

// Returns 2 when a bill line with a count other than zero uses a SKU of this style and size, 3
// when such a SKU has stock, and 0 when neither holds. An unknown ID matches no SKU and gives 0.
int CClothingBLL::StyleTypeSizeRelRemoveCheck(CppSQLite3DB& db, int id)
{
    if (db.execScalar(QStringLiteral("SELECT COUNT(*) FROM ClthSKUBillItems AS C, StyleData AS B WHERE "
                                     "C.SKUID=B.SKUID AND C.ItemCount<>0 AND ") +
                          kSkuOfRel,
                      {id, id}) > 0)
        return 2;
    return SkuHasStock(db, kSkuOfRel, {id, id}) ? 3 : 0;
}

// Removes the size rows of the style but, unlike RemoveStyleTypeSizeRel, leaves its SKUs in
// StyleData.
int CClothingBLL::RemoveStyleTypeSizeRelByStyleName(CppSQLite3DB& db, QString style)
{
    db.execDML(QStringLiteral("DELETE FROM StyleTypeSizeRel WHERE StyleName=?"), {Safe(style)});
    return 0;
}

int CClothingBLL::StyleTypeSizeRelRemoveCheckBySN(CppSQLite3DB& db, QString style)
{
    style = Safe(style);
    // The statement text is replaced before the second count, so that the failure text shows the
    // one that failed.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ClthSKUBillItems WHERE StyleName=? AND ItemCount<>0");
    try {
        if (db.execScalar(sql, {style}) > 0)
            return 2;
        sql = QStringLiteral("SELECT COUNT(*) FROM Products WHERE StyleType=?");
        // Here 3 means that a product still uses the style, whereas in StyleTypeSizeRelRemoveCheck
        // it means stock.
        return db.execScalar(sql, {style}) > 0 ? 3 : 0;
    } catch (const CppSQLite3Exception& e) {
        return Titled(QStringLiteral("删除尺码资料执行失败!"), e, sql);
    }
}

int CClothingBLL::StopOrStartStyleTypeSizeRelByID(CppSQLite3DB& db, int isDisable, int id)
{
    const QString sql = QStringLiteral("UPDATE StyleTypeSizeRel SET IsDisable=? WHERE ID=?");
    try {
        // Starting is never held back by stock (see StopOrStartStyleTypeByTypeName).
        if (isDisable == 1 && SkuHasStock(db, kSkuOfRel, {id, id}))
            return 3;
        db.execDML(sql, {isDisable, id});
    } catch (const CppSQLite3Exception& e) {
        return Titled(QStringLiteral("停用尺码资料执行失败!"), e, sql);
    }
    return 0;
}

// A single SKU of the style with stock refuses the stop for all its sizes, and nothing is written
// then.
int CClothingBLL::StopOrStartStyleTypeSizeRelByTypeName(CppSQLite3DB& db, int isDisable, QString style)
{
    style = Safe(style);
    const QString sql = QStringLiteral("UPDATE StyleTypeSizeRel SET IsDisable=? WHERE StyleName=?");
    try {
        if (isDisable == 1 && SkuHasStock(db, QStringLiteral("B.StyleName=?"), {style}))
            return 3;
        db.execDML(sql, {isDisable, style});
    } catch (const CppSQLite3Exception& e) {
        return Titled(QStringLiteral("停用款码资料执行失败!"), e, sql);
    }
    return 0;
}

// The key must equal the full style name or its search code; there is no partial match. Styles
// that share a search code come back together, mixed by SortID.
CppSQLite3Query CClothingBLL::QueryStyleTypeSizeRelListByStyleTypeName(CppSQLite3DB& db, QString key, int showAll,
                                                                        QString& errText)
{
    const QString sql = QStringLiteral("SELECT * FROM StyleTypeSizeRel WHERE IsDelete=0 %1 AND (StyleName=? OR "
                                       "StyleSearchCode=?) ORDER BY SortID,StyleSearchCode,SizeSearchCode")
                            .arg(showAll == 0 ? QStringLiteral("AND IsDisable=0") : QString());
    try {
        key = Safe(key);
        return db.execQuery(sql, {key, key});
    } catch (const CppSQLite3Exception& e) {
        Titled(QStringLiteral("SQL执行失败!"), e, sql, &errText);
        return {};
    }
}

// The error text is dropped here, so a failure looks to the caller like a style without sizes.
// Stopped sizes are left out.
CppSQLite3Query CClothingBLL::GetClthStyleSizeDataByName(CppSQLite3DB& db, QString style)
{
    QString local;
    return QueryStyleTypeSizeRelListByStyleTypeName(db, style, 0, local);
}

QString CClothingBLL::QueryStyleTypeSizeRelSizeNameByID(CppSQLite3DB& db, int id)
{
    CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT SizeName FROM StyleTypeSizeRel WHERE ID=?"), {id});
    return q.eof() ? QString() : q.getStringField(0);
}

// The position in the list becomes the SortID: S, M, L get 1, 2, 3. Sizes not in the list keep
// their old number and can tie with new ones. A failure midway leaves the earlier updates in place
// unless the caller holds a transaction.
int CClothingBLL::UpdateSizeOrder(CppSQLite3DB& db, QString style, const std::vector<QString>& sizes)
{
    style = Safe(style);
    try {
        CppSQLite3Statement update =
            db.compileStatement(QStringLiteral("UPDATE StyleTypeSizeRel SET SortID=? WHERE StyleName=? AND SizeName=?"));
        int sort = 0;
        for (const QString& size : sizes) {
            update.bindAll({++sort, style, Safe(size)});
            update.execDML();
        }
    } catch (const CppSQLite3Exception& e) {
        LogNamed(QStringLiteral("UpdateSizeOrder:%s"), e);
        return -1;
    }
    return 0;
}

int CClothingBLL::UpdateStyleTypeSizeRelStyleName(CppSQLite3DB& db, QString newName, QString, QString oldName)
{
    newName = Safe(newName);
    db.execDML(QStringLiteral("UPDATE StyleTypeSizeRel SET StyleName=?,StyleSearchCode=? WHERE StyleName=?"),
               {newName, FirstPY(newName), Safe(oldName)});
    return 0;
}

// The SKUID stays as it is, so bill lines and stock still find the SKU. An ID such as Coat-Red-M
// can thus belong to a row whose size is now L; read names from the columns, not from the ID.
int CClothingBLL::UpdateStyleDataSize(CppSQLite3DB& db, QString style, QString newSize, QString oldSize)
{
    newSize = Safe(newSize);
    db.execDML(QStringLiteral("UPDATE StyleData SET SizeName=?,SizeSearchCode=? WHERE StyleName=? AND SizeName=?"),
               {newSize, FirstPY(newSize), Safe(style), Safe(oldSize)});
    return 0;
}

// Bill lines store the size name themselves, so changing StyleData does not reach them.
int CClothingBLL::UpdateClthSKUBillItemsByTypeSize(CppSQLite3DB& db, QString style, QString newSize, QString oldSize)
{
    db.execDML(QStringLiteral("UPDATE ClthSKUBillItems SET SizeName=? WHERE StyleName=? AND SizeName=?"),
               {Safe(newSize), Safe(style), Safe(oldSize)});
    return 0;
}
