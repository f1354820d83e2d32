// Areas, couriers, their print setups and the data of a print run.
#include "CDBAdapter.h"

#include "WaybillFields.h"
#include "WaybillNames.h"

#include <CSuperLog.h>
#include <CUtil.h>
#include <CppSQLite3Exception.h>
#include <ProgramFolder.h>
#include <ScopedTransaction.h>

#include <QComboBox>
#include <QFileInfo>

namespace WN = WaybillNames;

namespace {

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// Copies every row of area.db's net_tbcity into City; false when area.db
// has none.
bool copyAreas(CppSQLite3DB& store, bool replace)
{
    // A second connection, local to this function. Its exceptions, like those of the store, are
    // left to InitAreaInfo and UpdateAreaInfo to catch.
    CppSQLite3DB area;
    area.open(ProgramFolder::file(WN::kAreaFile));
    CppSQLite3Query rows = area.execQuery(QStringLiteral("SELECT id, name, parent_id, type FROM net_tbcity;"));
    // Tested before the DELETE, so an empty source leaves the present areas in place.
    if (rows.eof())
        return false;
    // Deleting and copying form one unit: if an insert fails, the old areas come back. It also
    // spares a separate commit for each row.
    ScopedTransaction unit(store);
    if (replace)
        store.execDML(QStringLiteral("DELETE FROM City;"));
    for (; !rows.eof(); rows.nextRow())
        store.execDML(QStringLiteral("INSERT INTO City (id, name, parent_id, type) VALUES (?, ?, ?, ?);"),
                      {rows.getStringField(0), rows.getStringField(1), rows.getStringField(2), rows.getStringField(3)});
    unit.commit();
    return true;
}

}  // namespace

// Fills City only while it is empty, so areas already loaded are not touched. CreatTable must have
// run, because counting the rows of a missing table throws. Without area.db nothing happens and
// nothing is logged.
void CDBAdapter::InitAreaInfo()
{
    if (!QFileInfo::exists(ProgramFolder::file(WN::kAreaFile)))
        return;
    try {
        if (m_db.execScalar(QStringLiteral("SELECT COUNT(*) FROM City;")) <= 0)
            copyAreas(m_db, false);
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("InitAreaInfo 异常：%1").arg(e.errorMessage()));
    }
}

// Replaces all areas, whether or not City already has rows. 1 means replaced; 0 covers a missing
// area.db, an empty source and a logged failure, and in each of these the old areas stay.
int CDBAdapter::UpdateAreaInfo()
{
    if (!QFileInfo::exists(ProgramFolder::file(WN::kAreaFile)))
        return 0;
    try {
        return copyAreas(m_db, true) ? 1 : 0;
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("UpdateAreaInfo异常：%1").arg(e.errorMessage()));
        return 0;
    }
}

// Lists the areas directly below the named one, in their order of insertion. The name is first
// turned into an id, and then the rows with that parent_id are read.
CppSQLite3Query CDBAdapter::GetCityInfo(const QString& areaName)
{
    try {
        // Names may repeat: of two areas with the same name at indexid 5 and 90, the one at 5 is
        // taken.
        QString parent = m_db.execScalarStr(QStringLiteral("SELECT id FROM City WHERE name = ? ORDER BY indexid LIMIT 1;"),
                                            {areaName});
        // An unknown name leads to the areas under kProvincesParent instead of an empty list.
        if (parent.isEmpty())
            parent = WN::kProvincesParent;
        return m_db.execQuery(QStringLiteral("SELECT * FROM City WHERE parent_id = ? ORDER BY indexid;"), {parent});
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("GetCityInfo异常：%1").arg(e.errorMessage()));
        return {};
    }
}

// Returns all couriers without filtering on FInUse and without a fixed order.
CppSQLite3Query CDBAdapter::GetNoteType()
{
    try {
        return m_db.execQuery(QStringLiteral("SELECT * FROM NoteType;"));
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("GetNoteType异常：%1").arg(e.errorMessage()));
        return {};
    }
}

// The box is cleared before the query runs, so a failure leaves it empty or partly filled, not
// with its old entries.
void CDBAdapter::InitGdsComBox(QComboBox* box)
{
    if (!box)
        return;
    box->clear();
    try {
        // IsDefault is 1 for the default courier and 0 for the others, so the default comes first.
        // The order of the rest is not fixed.
        CppSQLite3Query q = m_db.execQuery(QStringLiteral("SELECT FNoteTypeName FROM NoteType ORDER BY IsDefault DESC;"));
        for (; !q.eof(); q.nextRow())
            box->addItem(q.getStringField(0));
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("InitGdsComBox异常：%1").arg(e.errorMessage()));
    }
}

// Returns 1 when a default exists. Otherwise it returns 0 and leaves name and code as the caller
// set them; ParseJsonData2DB relies on this when it passes in empty strings.
int CDBAdapter::GetDefaultNoteType(QString& name, QString& code)
{
    try {
        CppSQLite3Query q = m_db.execQuery(QStringLiteral("SELECT FNoteTypeName, FCode FROM NoteType WHERE IsDefault = 1;"));
        if (q.eof())
            return 0;
        name = q.getStringField(0);
        code = q.getStringField(1);
        return 1;
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("GetDefaultNoteType异常：%1").arg(e.errorMessage()));
        return 0;
    }
}

// Returns the number of couriers marked, or -1 for an empty name or a failure. 0 means that no
// courier has this name; the former default is cleared in that case too.
int CDBAdapter::SetDefaultNoteType(const QString& name)
{
    QString safe = name;
    CUtil::GetSafeString(safe);
    if (safe.isEmpty())
        return -1;
    try {
        // Clearing and marking belong together: if the second update throws, the former default is
        // restored.
        ScopedTransaction unit(m_db);
        m_db.execDML(QStringLiteral("UPDATE NoteType SET IsDefault = 0;"));
        const int rows = m_db.execDML(QStringLiteral("UPDATE NoteType SET IsDefault = 1 WHERE FNoteTypeName = ?;"), {safe});
        unit.commit();
        return rows;
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("SetDefaultNoteType异常：%1").arg(e.errorMessage()));
        return -1;
    }
}

// An unknown code and a failed query both give an empty string. SeedTestData skips the code in
// either case.
QString CDBAdapter::GetNoteNameByCode(const QString& code)
{
    try {
        return m_db.execScalarStr(QStringLiteral("SELECT FNoteTypeName FROM NoteType WHERE FCode = ?;"), {code});
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("GetNoteNameByCode异常：%1").arg(e.errorMessage()));
        return {};
    }
}

// The name must match exactly. An empty result can mean an unknown courier or a logged failure.
QString CDBAdapter::GetNoteFileName(const QString& name)
{
    try {
        return m_db.execScalarStr(QStringLiteral("SELECT FNoteFileName FROM NoteType WHERE FNoteTypeName = ?;"), {name});
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("GetNoteFileName异常：%1").arg(e.errorMessage()));
        return {};
    }
}

// Returns the courier's citations in seed order and their number in count. An unknown name makes
// the subselect NULL, which equals nothing, so count becomes 0 and no rows come back. If the
// counting query throws, count keeps the caller's value.
CppSQLite3Query CDBAdapter::AddKeyWords(const QString& name, int& count)
{
    // Only this fixed text is inserted into the two statements; the name itself is bound to the
    // question mark in it.
    const QString code = QStringLiteral("(SELECT FCode FROM NoteType WHERE FNoteTypeName = ?)");
    try {
        count = m_db.execScalar(QStringLiteral("SELECT COUNT(*) FROM NoteCitation WHERE FNoteType = %1;").arg(code), {name});
        return m_db.execQuery(QStringLiteral("SELECT * FROM NoteCitation WHERE FNoteType = %1 ORDER BY FID;").arg(code),
                              {name});
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("AddKeyWords异常：%1").arg(e.errorMessage()));
        return {};
    }
}

// Reads the five values that UpdatePrintSetup writes. For a courier just seeded, FPrintSetup and
// OtherPrintSet are NULL and the three numbers are 0.
CppSQLite3Query CDBAdapter::GetPrintSetup(const QString& name)
{
    try {
        return m_db.execQuery(QStringLiteral("SELECT FPrintSetup, FEntrysPerNote, FLeft, FTop, OtherPrintSet FROM NoteType "
                                             "WHERE FNoteTypeName = ?;"),
                              {name});
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("GetPrintSetup异常：%1").arg(e.errorMessage()));
        return {};
    }
}

// Replaces all five values at once, so the caller must also pass those it does not mean to change.
// Returns the number of rows changed: 0 for an unknown name, -1 on failure. FIsEdited is left to
// SetNoteEdited.
int CDBAdapter::UpdatePrintSetup(const QString& setup, int entriesPerNote, int left, int top, const QString& other,
                                 const QString& name)
{
    try {
        return m_db.execDML(QStringLiteral("UPDATE NoteType SET FPrintSetup = ?, FEntrysPerNote = ?, FLeft = ?, FTop = ?, "
                                           "OtherPrintSet = ? WHERE FNoteTypeName = ?;"),
                            {setup, entriesPerNote, left, top, other, name});
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("UpdatePrintSetup异常：%1").arg(e.errorMessage()));
        return -1;
    }
}

int CDBAdapter::SetNoteEdited(const QString& name, int edited)
{
    try {
        return m_db.execDML(QStringLiteral("UPDATE NoteType SET FIsEdited = ? WHERE FNoteTypeName = ?;"), {edited, name});
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("SetNoteEdited异常：%1").arg(e.errorMessage()));
        return -1;
    }
}

// Spreads one bill over SysPrintData, one row per citation, holding the keyword and the value of
// its field. BillType is the bill's GdsCompany, which must equal a courier's name for GetQueryData
// to find the rows. Rows are only added, so a recordNo used again without DeleteSysPrintData
// leaves the earlier values beside the new ones.
void CDBAdapter::InsertPrintData(const WaybillRecord& record, int recordNo)
{
    try {
        // A bill gets all its keywords or none, so a failure does not leave it half written.
        ScopedTransaction unit(m_db);
        for (const WaybillFields::Citation& c : WaybillFields::kCitations)
            m_db.execDML(QStringLiteral("INSERT INTO SysPrintData (RecordNo, EntryNo, KeyWordName, KeyWordValue, BillType, "
                                        "KeyWordType) VALUES (?, -1, ?, ?, ?, ?);"),
                         {recordNo, QString::fromUtf8(c.keyword), record.*(c.field), record.GdsCompany,
                          WN::kKeyWordType});
        unit.commit();
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("InsertPrintData异常：%1").arg(e.errorMessage()));
    }
}

// Looks up the value behind a cited name for one courier and one record. The citation gives the
// keyword, the keyword finds the data row, and the courier ties both together: by code on the
// citation, by name on the data. Sample selects the test data instead of the current print run.
CppSQLite3Query CDBAdapter::GetQueryData(const QString& courier, const QString& cited, int recordNo, int entryNo,
                                         bool sample)
{
    // A table name cannot be bound, so one of two fixed names is inserted. A citation may be
    // stored with a leading @: asking for X finds both X and @X.
    QString sql = QStringLiteral(
                      "SELECT d.KeyWordValue, d.KeyWordType, c.FIsMoney, c.FCitationName, d.KeyWordName FROM %1 d "
                      "JOIN NoteCitation c ON d.KeyWordName = c.FCode "
                      "JOIN NoteType t ON c.FNoteType = t.FCode AND d.BillType = t.FNoteTypeName "
                      "WHERE t.FNoteTypeName = ? AND (c.FCitationName = ? OR c.FCitationName = '@' || ?) "
                      "AND d.RecordNo = ?")
                      .arg(sample ? QStringLiteral("SysPrintTestData") : QStringLiteral("SysPrintData"));
    // The cited name appears twice because the statement compares it in two places, each with its
    // own placeholder.
    SqlParams params{courier, cited, cited, recordNo};
    // A negative entryNo means no filter, not a search for that number. InsertPrintData and
    // SeedTestData store -1, so their rows are found with a negative entryNo, while 0 would
    // exclude them.
    if (entryNo >= 0) {
        sql += QStringLiteral(" AND d.EntryNo = ?");
        params.emplace_back(entryNo);
    }
    try {
        return m_db.execQuery(sql + QLatin1Char(';'), params);
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("GetQueryData异常：%1").arg(e.errorMessage()));
        return {};
    }
}

// Empties the print run's data and leaves the samples in SysPrintTestData. Returns the number of
// rows removed; 0 can mean an empty table or a logged failure.
int CDBAdapter::DeleteSysPrintData()
{
    try {
        return m_db.execDML(QStringLiteral("DELETE FROM SysPrintData;"));
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("DeleteSysPrintData异常：%1").arg(e.errorMessage()));
        return 0;
    }
}
