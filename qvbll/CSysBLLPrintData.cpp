// The print data a template reads back: the rows the pages wrote into
// SysPrintData (or the designer's samples in SysPrintTestData) for a kind,
// all of them or those of one key word.
#include "CSysBLL.h"

CppSQLite3Query CSysBLL::GetPrintRows(CppSQLite3DB& db, const QString& kindName, int sample, QString& errText)
{
    const QString source = sample != 0 ? QStringLiteral("SysPrintTestData") : QStringLiteral("SysPrintData");
    try {
        return db.execQuery(QStringLiteral("select t.KeyWordValue,t.KeyWordType,a.FCitationName,t.EntryNo "
                                           "from %1 t,NoteCitation a,NoteType b "
                                           "where a.FNoteType = b.FCode and t.KeyWordName = a.FCode "
                                           "and t.BillType = b.FNoteTypeName and b.FNoteTypeName = ? "
                                           "order by t.rowid")
                                .arg(source),
                            {kindName});
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
        return {};
    }
}

CppSQLite3Query CSysBLL::GetQueryData(CppSQLite3DB& db, const QString& kindName, const QString& keyWord,
                                      long /*unused*/, long lineNo, int sample, QString& errText)
{
    const QString source = sample != 0 ? QStringLiteral("SysPrintTestData") : QStringLiteral("SysPrintData");
    QString sql = QStringLiteral(
                      "select t.KeyWordValue,t.KeyWordType,a.FIsMoney,a.FCitationName "
                      "from %1 t,NoteCitation a,NoteType b "
                      "where a.FNoteType = b.FCode and t.KeyWordName = a.FCode and t.BillType = b.FNoteTypeName "
                      "and b.FNoteTypeName = ? and (a.FCitationName = ? or a.FCitationName = ?)")
                      .arg(source);
    SqlParams params{kindName, keyWord, QStringLiteral("@") + keyWord};
    if (lineNo >= 0) {
        sql += QStringLiteral(" and t.EntryNo = ?");
        params.emplace_back(static_cast<long long>(lineNo));
    }
    // Several rows of one key word come in the order they were written: the
    // designer keeps the last.
    sql += QStringLiteral(" order by t.rowid");
    try {
        return db.execQuery(sql, params);
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
        return {};
    }
}
