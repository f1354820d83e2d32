// Print-template kinds and their key words, the search history, and the
// staging table of bill-line imports.
#include "BllFailure.h"
#include "BllTexts.h"
#include "CSysBLL.h"

// Looks up print-template kinds and their citations by kind name, keeps a hit count for each
// searched keyword, and holds bill lines in a staging table between import and use. The template
// and search methods catch the wrapper's exception and answer with an empty query or a plain
// number, while the staging methods let it reach the caller. A page working with key words gets
// the count and the open query from one call, because the total is read first and the list after
// it. Staged rows pile up until they are cleared, so an import has to empty the table before it
// fills it.
CppSQLite3Query CSysBLL::AddKeyWords(CppSQLite3DB& db, const QString& kindName, int& count, QString& errText)
{
    try {
        CppSQLite3Query counted = db.execQuery(
            QStringLiteral("select count(*) as RowCount from NoteCitation where FNoteType in "
                           "(select FCode from NoteType where FNoteTypeName = ?)"),
            {kindName});
        // The count is stored before the list is read, so a failure in the second query leaves a
        // filled count beside an empty result. errText is written on failure only; a caller that
        // tests it must pass it in empty.
        count = counted.getIntField(QStringLiteral("RowCount"));
        counted.finalize();
        return db.execQuery(QStringLiteral("select *from NoteCitation where FNoteType in "
                                           "(select FCode from NoteType where FNoteTypeName = ?) order by FID"),
                            {kindName});
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
        return {};
    }
}

// Returns the number of rows changed, or -1 both for an unknown kind and for a database error;
// only the error is reported through BllFailure.
int CSysBLL::UpdateNote(CppSQLite3DB& db, const QString& kindName, int edited)
{
    try {
        CppSQLite3Query q =
            db.execQuery(QStringLiteral("select FNoteTypeName from NoteType where FNoteTypeName = ?"), {kindName});
        if (q.eof())
            return -1;
        // Ends the reading statement before the same table is written.
        q.finalize();
        return db.execDML(QStringLiteral("update NoteType set FIsEdited = ? where FNoteTypeName = ?"), {edited, kindName});
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("UpdateNote"), e);
        return -1;
    }
}

// edited works as a switch, not as a value to match: 1 and 5 both select the rows whose FIsEdited
// is not 0. Kinds with FInUse other than 1 never appear.
CppSQLite3Query CSysBLL::GetNoteInfo(CppSQLite3DB& db, int edited)
{
    try {
        return db.execQuery(edited != 0
                                ? QStringLiteral("select *from NoteType where FIsEdited <> 0 and FInUse = 1 order by FOrderNO")
                                : QStringLiteral("select *from NoteType where FIsEdited = 0 and FInUse = 1 order by FOrderNO"));
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("GetNoteInfo"), e);
        return {};
    }
}

// A result of 0 can mean no test data or a failed query, so it does not prove that the table was
// readable.
int CSysBLL::CountPrintTestData(CppSQLite3DB& db, const QString& kindName)
{
    try {
        return db.execScalar(QStringLiteral("select count(*) from SysPrintTestData where BillType = ?"), {kindName});
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("CountPrintTestData"), e);
        return 0;
    }
}

// text is taken by value because GetSafeString edits it in place. With 25 matching keywords count
// becomes 25 while the returned query yields ten rows.
CppSQLite3Query CSysBLL::GetTop10SearchHistory(CppSQLite3DB& db, QString text, int& count)
{
    GetSafeString(text);
    const QString like = BllTexts::Contains(text);
    try {
        // The limit applies to the single counting row: the count is over
        // every match, the list the ten most searched.
        count = db.execScalar(QStringLiteral("Select count(1) from [SearchHistory] Where [Keyword] like ? "
                                             "ORDER BY [Hits] DESC LIMIT 10"),
                              {like});
        return db.execQuery(
            QStringLiteral("Select * from [SearchHistory] Where [Keyword] like ? ORDER BY [Hits] DESC LIMIT 10"), {like});
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Message(e);
        return {};
    }
}

// Adds the keyword with one hit or raises its hits by one, so the third save of a word leaves Hits
// at 3. The text passes through GetSafeString as in GetTop10SearchHistory, which keeps stored and
// searched words in the same form. The result is 0 on every path and says nothing about success.
int CSysBLL::SaveSearchHistory(CppSQLite3DB& db, QString text)
{
    GetSafeString(text);
    if (text.isEmpty())
        return 0;
    try {
        if (db.execScalar(QStringLiteral("Select count(1) from [SearchHistory] Where [Keyword] = ?"), {text}) == 0)
            db.execDML(QStringLiteral("INSERT INTO [SearchHistory] (Keyword, Hits) VALUES(?, 1)"), {text});
        else
            db.execDML(QStringLiteral("UPDATE [SearchHistory] SET Hits=Hits+1 Where [Keyword] = ?"), {text});
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Message(e);
    }
    return 0;
}

// All four values are stored as the text that came in; nothing here checks that count or price is
// a number.
int CSysBLL::InsertBillDataTemp(CppSQLite3DB& db, const QString& code, const QString& name, const QString& count,
                                const QString& price)
{
    return db.execDML(
        QStringLiteral(" INSERT INTO BillDataImportTemp(ProdCode,ProdName,ProdCount,ProdPrice)VALUES(?,?,?,?);"),
        {code, name, count, price});
}

// No order is requested, so a caller must not rely on getting the lines in import order.
CppSQLite3Query CSysBLL::GetBillDataTemp(CppSQLite3DB& db)
{
    return db.execQuery(QStringLiteral(" SELECT * FROM BillDataImportTemp;"));
}

// Returns the number of rows removed.
int CSysBLL::ClearBillDataTemp(CppSQLite3DB& db)
{
    return db.execDML(QStringLiteral("DELETE FROM BillDataImportTemp;"));
}
