/*
 * Reads and changes the flat dictionary rows of BaseData and carries a rename on into the tables
 * that hold copies of the name. Names and search keys pass through Safe and are then bound as
 * parameters. Apart from ListBaseData, the database methods catch the wrapper's exception, pass it
 * to LogMessage with errText and return an empty query, false or 1. Inserts and renames take their
 * search code from FirstPY, which asks m_sysBll.
 */
#include "CBaseBLL.h"

#include "BllTexts.h"
#include "ScopedTransaction.h"

using BllTexts::LogMessage;
using BllTexts::Safe;

CBaseBLL::~CBaseBLL() = default;

QString CBaseBLL::FirstPY(const QString& text)
{
    QString in = text;
    QString out;
    m_sysBll.GetFirstPY(in, out);
    return out;
}

CppSQLite3Query CBaseBLL::GetBaseDataByType(CppSQLite3DB& db, QString key, int baseType, QString& errText)
{
    try {
        // The key is bound in two forms: as a pattern for the two LIKE tests, and plain as the
        // last parameter for the placeholder that ExactFirst brings into the ORDER BY. Ties fall
        // back to rowid, the stored order.
        const QString safe = Safe(key);
        const QString pattern = BllTexts::EndsWith(safe);
        return db.execQuery(QStringLiteral("SELECT * FROM BaseData WHERE BaseType=? AND (BaseName LIKE ? OR "
                                           "SearchCode LIKE ?) ORDER BY %1, rowid;")
                                .arg(BllTexts::ExactFirst(QStringLiteral("BaseName"))),
                            {baseType, pattern, pattern, safe});
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return {};
}

CppSQLite3Query CBaseBLL::ListBaseData(CppSQLite3DB& db, int baseType)
{
    return db.execQuery(QStringLiteral("SELECT * FROM BaseData WHERE BaseType=?"), {baseType});
}

// False stands for a missing name and also for a failed query; errText tells the two apart.
bool CBaseBLL::IsExist(CppSQLite3DB& db, QString name, int baseType, QString& errText)
{
    try {
        return db.execScalar(QStringLiteral("SELECT count(*) FROM BaseData WHERE BaseName=? AND BaseType=?;"),
                             {Safe(name), baseType}) > 0;
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return false;
}

int CBaseBLL::InsertBaseData(CppSQLite3DB& db, QString name, int baseType, QString& errText)
{
    name = Safe(name);
    // An empty name returns the success code although no row is written.
    if (name.isEmpty())
        return 0;
    if (IsExist(db, name, baseType, errText)) {
        errText = name + QStringLiteral("存在");
        return 1;
    }
    try {
        // One reading of the clock serves both dates, so a new row starts with equal CreateDate
        // and LastUpdateDate.
        const QString now = BllTexts::NowLong();
        db.execDML(QStringLiteral("INSERT INTO BaseData(BaseName,SearchCode,BaseType,UserID,UserName,CreateDate,"
                                  "LastUpdateDate,Remark) VALUES(?,?,?,'0','',?,?,'');"),
                   {name, FirstPY(name), baseType, now, now});
        return 0;
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return 1;
}

int CBaseBLL::UpdateBaseData(CppSQLite3DB& db, int baseType, QString oldName, QString newName, QString& errText)
{
    oldName = Safe(oldName);
    newName = Safe(newName);
    try {
        const int id = db.execScalar(QStringLiteral("SELECT ID FROM BaseData WHERE BaseName=? AND BaseType=?;"),
                                     {oldName, baseType});
        // The entry's own ID is left out of the count, so saving it under its present name is not
        // refused as taken.
        if (db.execScalar(QStringLiteral("SELECT count(*) FROM BaseData WHERE BaseName=? AND BaseType=? AND ID<>?;"),
                          {newName, baseType, id}) > 0)
            return 2;
        // The rename and its spread are one unit: a failure half way must not
        // leave products and bills under a name the dictionary no longer has.
        ScopedTransaction unit(db);
        db.execDML(QStringLiteral("UPDATE BaseData SET BaseName=?, SearchCode=?, LastUpdateDate=? WHERE ID=?;"),
                   {newName, FirstPY(newName), BllTexts::NowLong(), id});
        // Only the column that the dictionary names follows the rename.
        const QString column = baseType == kUnit ? QStringLiteral("UnitName")
                               : baseType == kFlatCategory ? QStringLiteral("TypeName")
                                                           : QString();
        // Types other than unit and flat category have no copies to follow, so for them the rename
        // ends with BaseData.
        if (!column.isEmpty()) {
            // SQLite cannot bind table or column names, so these are put into the text from the
            // fixed literals above, while both names are bound. The copies are found by the old
            // name, as these rows are matched by text and not by ID.
            for (const char* table : {"Products", "SaleBillItems", "PurBillItems", "Stocks"})
                db.execDML(QStringLiteral("UPDATE %1 SET %2=? WHERE %2=?;").arg(QLatin1String(table), column),
                           {newName, oldName});
        }
        unit.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return 1;
}

// Removes the dictionary entry only; copies of the name in products, bill lines and stock rows
// stay. A name that matches no row also returns 0.
int CBaseBLL::DeleteBaseDataByName(CppSQLite3DB& db, QString name, int baseType, QString& errText)
{
    try {
        db.execDML(QStringLiteral("DELETE FROM BaseData WHERE BaseName=? AND BaseType=?;"), {Safe(name), baseType});
        return 0;
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return 1;
}

int CBaseBLL::DeleteBaseData(CppSQLite3DB& db, int id, QString& errText)
{
    try {
        db.execDML(QStringLiteral("DELETE FROM BaseData WHERE ID=?;"), {id});
        return 0;
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return 1;
}
