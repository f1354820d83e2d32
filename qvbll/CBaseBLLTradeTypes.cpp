/*
 * Reads product types from SystemProdType by ParentID or name, and reads or deletes
 * UserSelProdType rows by name. Each method runs a single statement with the name bound after
 * Safe, and catches nothing, so a wrapper exception reaches the caller.
 */
#include "CBaseBLL.h"

#include "BllTexts.h"

using BllTexts::Safe;

CppSQLite3Query CBaseBLL::GetSystemProdType(CppSQLite3DB& db, int parentId)
{
    return db.execQuery(QStringLiteral("SELECT * FROM SystemProdType WHERE ParentID=? ORDER BY ID;"), {parentId});
}

int CBaseBLL::GetSystemProdTypeID(CppSQLite3DB& db, QString typeName)
{
    return db.execScalar(QStringLiteral("SELECT ID FROM SystemProdType WHERE TypeName=?;"), {Safe(typeName)});
}

CppSQLite3Query CBaseBLL::GetUserSelProdType(CppSQLite3DB& db, QString typeName)
{
    return db.execQuery(QStringLiteral("SELECT * FROM UserSelProdType WHERE TypeName=? LIMIT 1;"), {Safe(typeName)});
}

int CBaseBLL::DeleteUserSelProdType(CppSQLite3DB& db, QString typeName)
{
    return db.execDML(QStringLiteral("DELETE FROM UserSelProdType WHERE TypeName=?;"), {Safe(typeName)});
}

// Counts only rows with IsImport=1, so a name that GetUserSelProdType finds can still give false.
bool CBaseBLL::IsExistUserSelType(CppSQLite3DB& db, QString typeName)
{
    return db.execScalar(QStringLiteral("SELECT count(*) FROM UserSelProdType WHERE TypeName=? AND IsImport=1;"),
                         {Safe(typeName)}) > 0;
}
