// Style types, colours and the general size list of the clothing mode.
#include "CClothingBLL.h"
#include "CClothingBLLInternal.h"

using namespace ClothingSql;

namespace {

// Maintains the style type, colour and size dictionaries, whose names are copied as text into SKU,
// bill and product rows. A name is normalised with Safe, checked against live rows and then
// written. Renaming a style type also rewrites its copies, while a colour's copies are changed by
// two separate methods that the caller must run. IsDisable stops an entry and IsDelete hides it.
// Results are 0 for done and mostly 2 for a taken name and 3 for stock in the way, but
// ColorRemoveCheck uses 2 for bill use. Some methods turn SQLite errors into a result, others let
// them pass to the caller.
const QString kTypeTaken = QStringLiteral("您输入的款型名称已经存在，不允许重复添加!");
const QString kColorTaken = QStringLiteral("您输入的颜色名称已经存在，不允许重复添加!");

// Start-or-add on a dictionary table: a stopped name is started (0), a live
// one is a duplicate (2, message), else a row is inserted with the sort
// number newSort() gives (0). Exceptions pass.
template <typename Sort>
int StartOrAdd(CppSQLite3DB& db, const QString& table, const QString& column, const QString& name,
               const QString& message, Sort newSort, QString& errText)
{
    // Stopped rows must be tested first: one that is not deleted also matches the duplicate test
    // below and would be refused instead of started.
    if (Exists(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=? AND IsDisable=1").arg(table, column), {name},
               errText)) {
        // Only the flag changes; the row keeps its old sort number and search code, and newSort()
        // is not called.
        db.execDML(QStringLiteral("UPDATE %1 SET IsDisable=0 WHERE %2=?").arg(table, column), {name});
        return 0;
    }
    if (Exists(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=? AND IsDelete=0").arg(table, column), {name},
               errText)) {
        errText = message;
        return 2;
    }
    // Table and column names are put into the text because SQL parameters can only stand for
    // values; the name itself is bound. newSort() runs only here, so a lookup of the highest
    // number is made only for a real insert.
    db.execDML(QStringLiteral("INSERT INTO %1(%2,SearchCode,SortID,IsDisable,IsDelete) VALUES(?,?,?,0,0)")
                   .arg(table, column),
               {name, FirstPY(name), newSort()});
    return 0;
}

// Live rows (started ones only unless showAll) whose name or search code
// holds the key, the ones named by the key first, then by search code.
CppSQLite3Query DictionaryList(CppSQLite3DB& db, const QString& table, const QString& column, const QString& key,
                               int showAll, QString& errText)
{
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE IsDelete=0 %2 AND (%3 LIKE ? OR SearchCode LIKE ?) "
                                       "ORDER BY %4, SearchCode")
                            .arg(table, showAll == 0 ? QStringLiteral("AND IsDisable=0") : QString(), column,
                                 BllTexts::ExactFirst(column));
    try {
        const QString safe = Safe(key);
        const QString pattern = BllTexts::Contains(safe);
        // The order follows the text: two patterns for the LIKE tests, then the plain key for the
        // exact-match ordering.
        return db.execQuery(sql, {pattern, pattern, safe});
    } catch (const CppSQLite3Exception& e) {
        Titled(QStringLiteral("SQL执行失败!"), e, sql, &errText);
        return {};
    }
}

}  // namespace

// ---- Style types ----

int CClothingBLL::AddStyleType(CppSQLite3DB& db, QString name, int sortId, QString& errText)
{
    name = Safe(name);
    auto sort = [&]() {
        // -1 means "after the last one". Any other number is raised by one as well: with a highest
        // SortID of 7, -1 gives 8, while a passed 4 gives 5. An empty table starts at 1.
        const int base = sortId == -1 ? db.execScalar(QStringLiteral("SELECT IFNULL(MAX(SortID),0) FROM StyleType"))
                                      : sortId;
        return base + 1;
    };
    return StartOrAdd(db, QStringLiteral("StyleType"), QStringLiteral("STName"), name, kTypeTaken, sort, errText);
}

// Renames a style type and its copies. The copies are found by oldName, not by id, so oldName must
// be the name they hold now. No transaction is opened here and SQLite errors pass through, so the
// caller needs one if the copies and the dictionary row are to change together.
int CClothingBLL::UpdateStyleType(CppSQLite3DB& db, QString newName, int id, int sortId, QString oldName,
                                  QString& errText)
{
    newName = Safe(newName);
    oldName = Safe(oldName);
    // The row's own id is left out, so saving with an unchanged name is not a duplicate.
    if (Exists(db, QStringLiteral("SELECT COUNT(*) FROM StyleType WHERE STName=? AND ID<>? AND IsDelete=0"),
               {newName, id}, errText)) {
        errText = kTypeTaken;
        return 2;
    }
    // Mind the argument order: this call takes the old name first, the next two take the new name
    // first and the old one last.
    UpdateClthSKUBillItemsStyleType(db, oldName, newName);
    UpdateStyleDataStyleName(db, newName, QString(), oldName);
    UpdateStyleTypeSizeRelStyleName(db, newName, QString(), oldName);
    db.execDML(QStringLiteral("UPDATE Products SET StyleType=? WHERE StyleType=?"), {newName, oldName});
    db.execDML(QStringLiteral("UPDATE StyleType SET STName=?,SearchCode=?,SortID=? WHERE ID=?"),
               {newName, FirstPY(newName), sortId, id});
    return 0;
}

// Deletes the row for good, without looking at stock or bills, and returns 0 even if no row had
// the name.
int CClothingBLL::RemoveStyleTypeByName(CppSQLite3DB& db, QString name)
{
    db.execDML(QStringLiteral("DELETE FROM StyleType WHERE STName=?"), {Safe(name)});
    return 0;
}

// Returns 3 and leaves the flag alone when stock blocks the stop, otherwise 0.
int CClothingBLL::StopOrStartStyleTypeByTypeName(CppSQLite3DB& db, int isDisable, QString name)
{
    name = Safe(name);
    // Only stopping is held back by stock: a stopped style whose SKUs hold
    // stock must still be able to come back.
    if (isDisable == 1 && SkuHasStock(db, QStringLiteral("B.StyleName=?"), {name}))
        return 3;
    db.execDML(QStringLiteral("UPDATE StyleType SET IsDisable=? WHERE STName=?"), {isDisable, name});
    return 0;
}

CppSQLite3Query CClothingBLL::QueryStyleTypeList(CppSQLite3DB& db, QString key, int showAll, QString& errText)
{
    return DictionaryList(db, QStringLiteral("StyleType"), QStringLiteral("STName"), key, showAll, errText);
}

CppSQLite3Query CClothingBLL::getStyleTypeByTypeName(CppSQLite3DB& db, QString name)
{
    // Stopped types are found too, unlike in GetStyleDataByName and GetStyleName.
    const QString sql = QStringLiteral("SELECT * FROM StyleType WHERE STName=? AND IsDelete=0");
    try {
        return db.execQuery(sql, {Safe(name)});
    } catch (const CppSQLite3Exception& e) {
        Titled(QStringLiteral("SQL执行失败!"), e, sql);
        return {};
    }
}

// This lookup can write: a missing style type is created and a stopped one is started before the
// row is read.
CppSQLite3Query CClothingBLL::GetStyleDataByName(CppSQLite3DB& db, QString name)
{
    name = Safe(name);
    QString local;
    // The result and the message are dropped on purpose: 2 only says that the name is already
    // live, which suits the select that follows.
    AddStyleType(db, name, -1, local);
    return db.execQuery(QStringLiteral("SELECT * FROM StyleType WHERE STName=? AND IsDisable=0 AND IsDelete=0"),
                        {name});
}

CppSQLite3Query CClothingBLL::GetClthStyleData(CppSQLite3DB& db)
{
    return db.execQuery(QStringLiteral(
        "SELECT STName,SearchCode FROM StyleType WHERE IsDisable=0 AND IsDelete=0 ORDER BY SortID ASC"));
}

CppSQLite3Query CClothingBLL::GetStyleName(CppSQLite3DB& db, QString name)
{
    name = Safe(name);
    try {
        // An empty name lists all live, started types instead of searching for a blank one.
        if (name.isEmpty())
            return db.execQuery(QStringLiteral("SELECT * FROM StyleType WHERE IsDisable=0 AND IsDelete=0"));
        return db.execQuery(QStringLiteral("SELECT * FROM StyleType WHERE IsDisable=0 AND IsDelete=0 AND STName=?"),
                            {name});
    } catch (const CppSQLite3Exception& e) {
        LogNamed(QStringLiteral("GetStyleName:%s"), e);
        return {};
    }
}

// ---- Colours ----

int CClothingBLL::AddStyleColor(CppSQLite3DB& db, QString name, int sortId, QString& errText)
{
    // A colour's sort number is stored as passed; the -1 rule and the added one of AddStyleType do
    // not apply here.
    return StartOrAdd(db, QStringLiteral("StyleColor"), QStringLiteral("CName"), Safe(name), kColorTaken,
                      [sortId]() { return sortId; }, errText);
}

// Changes the dictionary row only. SKU and bill rows keep the old colour name until
// UpdateStyleDataColor and UpdateClthSKUBillItemsColor are run with both names, so the old name
// must be read before this call.
int CClothingBLL::UpdateStyleColor(CppSQLite3DB& db, QString name, int id, int sortId, QString& errText)
{
    name = Safe(name);
    if (Exists(db, QStringLiteral("SELECT COUNT(*) FROM StyleColor WHERE CName=? AND ID<>? AND IsDelete=0"),
               {name, id}, errText)) {
        errText = kColorTaken;
        return 2;
    }
    const QString sql = QStringLiteral("UPDATE StyleColor SET CName=?,SearchCode=?,SortID=? WHERE ID=?");
    try {
        db.execDML(sql, {name, FirstPY(name), sortId, id});
    } catch (const CppSQLite3Exception& e) {
        return Titled(QStringLiteral("更新颜色资料执行失败!"), e, sql, &errText);
    }
    return 0;
}

// Removes the row for good and does not check its use; ColorRemoveCheck answers that separately.
int CClothingBLL::RemoveStyleColor(CppSQLite3DB& db, int id)
{
    const QString sql = QStringLiteral("DELETE FROM StyleColor WHERE ID=?");
    try {
        db.execDML(sql, {id});
    } catch (const CppSQLite3Exception& e) {
        return Titled(QStringLiteral("删除颜色资料执行失败!"), e, sql);
    }
    return 0;
}

// Tells whether a colour is still in use: 2 for bill items with a non-zero count, 3 for SKU stock
// rows, 0 for neither. The bill test comes first, so 2 wins when both hold.
int CClothingBLL::ColorRemoveCheck(CppSQLite3DB& db, int id)
{
    const QString name = QueryStyleColorNameByID(db, id);
    if (db.execScalar(QStringLiteral("SELECT COUNT(*) FROM ClthSKUBillItems WHERE ColorName=? AND ItemCount<>0"),
                      {name}) > 0)
        return 2;
    // Any stock row counts here, even one with quantity 0, which is stricter than the stock test
    // used for stopping a colour.
    if (db.execScalar(QStringLiteral("SELECT COUNT(*) FROM ProdStyleStock AS A, StyleData AS B WHERE "
                                     "A.SKUID=B.SKUID AND B.ColorName=?"),
                      {name}) > 0)
        return 3;
    return 0;
}

int CClothingBLL::StopOrStartStyleColor(CppSQLite3DB& db, int isDisable, int id)
{
    const QString sql = QStringLiteral("UPDATE StyleColor SET IsDisable=? WHERE ID=?");
    try {
        // Only disabling is held back by stock: a disabled colour that still
        // has stock must stay possible to enable again.
        if (isDisable == 1 &&
            SkuHasStock(db, QStringLiteral("B.ColorName=(SELECT CName FROM StyleColor WHERE ID=?)"), {id}))
            return 3;
        db.execDML(sql, {isDisable, id});
    } catch (const CppSQLite3Exception& e) {
        return Titled(QStringLiteral("停用颜色资料执行失败!"), e, sql);
    }
    return 0;
}

CppSQLite3Query CClothingBLL::QueryStyleColorList(CppSQLite3DB& db, QString key, int showAll, QString& errText)
{
    return DictionaryList(db, QStringLiteral("StyleColor"), QStringLiteral("CName"), key, showAll, errText);
}

CppSQLite3Query CClothingBLL::GetClthStyleColorData(CppSQLite3DB& db)
{
    return db.execQuery(
        QStringLiteral("SELECT CName FROM StyleColor WHERE IsDisable=0 AND IsDelete=0 ORDER BY SearchCode"));
}

// Gives an empty string when no colour has the id. Stopped and deleted rows are found as well.
QString CClothingBLL::QueryStyleColorNameByID(CppSQLite3DB& db, int id)
{
    CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT CName FROM StyleColor WHERE ID=?"), {id});
    return q.eof() ? QString() : q.getStringField(0);
}

int CClothingBLL::UpdateStyleDataColor(CppSQLite3DB& db, QString newName, QString oldName)
{
    newName = Safe(newName);
    // The search code is rebuilt with the name; otherwise the SKUs would still be found under the
    // old colour's code.
    db.execDML(QStringLiteral("UPDATE StyleData SET ColorName=?,ColorSearchCode=? WHERE ColorName=?"),
               {newName, FirstPY(newName), Safe(oldName)});
    return 0;
}

// Takes the old name first, the reverse of UpdateStyleDataColor; swapped strings would compile and
// rename the wrong way.
int CClothingBLL::UpdateClthSKUBillItemsColor(CppSQLite3DB& db, QString oldName, QString newName)
{
    db.execDML(QStringLiteral("UPDATE ClthSKUBillItems SET ColorName=? WHERE ColorName=?"),
               {Safe(newName), Safe(oldName)});
    return 0;
}

// ---- General size list ----

int CClothingBLL::AddStyleSize(CppSQLite3DB& db, QString name, int sortId, QString& errText)
{
    name = Safe(name);
    QString countErr;
    // A stopped size counts as taken and is not started again, unlike style types and colours.
    // Only the result 2 reports it: errText stays untouched and the local text is dropped.
    if (Exists(db, QStringLiteral("SELECT COUNT(*) FROM StyleSize WHERE SName=? AND IsDelete=0"), {name}, countErr))
        return 2;
    const QString sql =
        QStringLiteral("INSERT INTO StyleSize(SName,SearchCode,SortID,IsDisable,IsDelete) VALUES(?,?,?,0,0)");
    try {
        db.execDML(sql, {name, FirstPY(name), sortId});
    } catch (const CppSQLite3Exception& e) {
        return Titled(QStringLiteral("新增尺码资料执行失败!"), e, sql, &errText);
    }
    return 0;
}

int CClothingBLL::UpdateStyleSize(CppSQLite3DB& db, QString name, int id, int sortId, QString& errText)
{
    name = Safe(name);
    QString countErr;
    // Leaving out the row's own id lets a size be saved with only its sort number changed.
    if (Exists(db, QStringLiteral("SELECT COUNT(*) FROM StyleSize WHERE SName=? AND ID<>? AND IsDelete=0"),
               {name, id}, countErr))
        return 2;
    const QString sql = QStringLiteral("UPDATE StyleSize SET SName=?,SearchCode=?,SortID=? WHERE ID=?");
    try {
        db.execDML(sql, {name, FirstPY(name), sortId, id});
    } catch (const CppSQLite3Exception& e) {
        return Titled(QStringLiteral("更新尺码资料执行失败!"), e, sql, &errText);
    }
    return 0;
}

// Sizes are only marked as deleted. The row stays, but its name is free again because the
// duplicate tests look at IsDelete=0.
int CClothingBLL::RemoveStyleSize(CppSQLite3DB& db, int id)
{
    const QString sql = QStringLiteral("UPDATE StyleSize SET IsDelete=1 WHERE ID=?");
    try {
        db.execDML(sql, {id});
    } catch (const CppSQLite3Exception& e) {
        return Titled(QStringLiteral("删除尺码资料执行失败!"), e, sql);
    }
    return 0;
}

// Sizes are stopped without a stock test, so 3 is not a result here.
int CClothingBLL::StopOrStartStyleSize(CppSQLite3DB& db, int isDisable, int id)
{
    const QString sql = QStringLiteral("UPDATE StyleSize SET IsDisable=? WHERE ID=?");
    try {
        db.execDML(sql, {isDisable, id});
    } catch (const CppSQLite3Exception& e) {
        return Titled(QStringLiteral("停用尺码资料执行失败!"), e, sql);
    }
    return 0;
}
