// The store's connection, schema and seed rows.
#include "CDBAdapter.h"

#include "WaybillCouriers.h"
#include "WaybillFields.h"
#include "WaybillNames.h"

#include <CSuperLog.h>
#include <CppSQLite3Exception.h>
#include <IniFile.h>
#include <ProgramFolder.h>
#include <ScopedTransaction.h>

#include <QSet>

#include <memory>

namespace WN = WaybillNames;

namespace {

// Owns the one instance: built by the first GetInstance, destroyed by ReleaseInstance. No lock
// guards it, so both must be called from the same thread.
std::unique_ptr<CDBAdapter> g_instance;

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// Besides ID and IsPrint, the columns are the fields of WaybillFields.h in
// their order, declared as their rows declare them (a test holds the two).
const char* const kExpressBill =
    "CREATE TABLE ExpressBill (ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "SellerName VARCHAR(30) NOT NULL DEFAULT '', SellerPhone VARCHAR(30) DEFAULT '', "
    "SellerMobile VARCHAR(30) DEFAULT '', FromState VARCHAR(30) DEFAULT '', FromCity VARCHAR(30) DEFAULT '', "
    "FromDistrict VARCHAR(30) DEFAULT '', SellerAddr VARCHAR(100) DEFAULT '', SellerPostCode VARCHAR(30) DEFAULT '', "
    "SellerCompany VARCHAR(100) DEFAULT '', SellerSign VARCHAR(30) DEFAULT '', "
    "BuyerName VARCHAR(30) NOT NULL DEFAULT '', BuyerPhone VARCHAR(30) DEFAULT '', "
    "BuyerMobile VARCHAR(30) DEFAULT '', ToState VARCHAR(30) DEFAULT '', ToCity VARCHAR(30) DEFAULT '', "
    "ToDistrict VARCHAR(30) DEFAULT '', BuyerAddr VARCHAR(100) DEFAULT '', BuyerPostCode VARCHAR(30) DEFAULT '', "
    "BuyerCompany VARCHAR(100) DEFAULT '', GdsCompany VARCHAR(30) DEFAULT '', DeliverDate VARCHAR(30) DEFAULT '', "
    "ExpressID VARCHAR(30) DEFAULT '', IsPrint INTEGER DEFAULT 0, Note VARCHAR(300) DEFAULT '');";
// id and parent_id form the tree of areas and are text. indexid only records the order of
// insertion, which GetCityInfo uses to sort and to choose between areas of the same name.
const char* const kCity =
    "CREATE TABLE City ([indexid] INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, [id] VARCHAR(100) NULL, "
    "[name] VARCHAR(100) NULL, [parent_id] VARCHAR(100) NULL, [type] VARCHAR(100) NULL);";
const char* const kExpressUser =
    "CREATE TABLE ExpressUser (ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, Name VARCHAR(30) NOT NULL DEFAULT '', "
    "Type INTEGER, CompanyName VARCHAR(100) DEFAULT '', Phone VARCHAR(30) DEFAULT '', Mobile VARCHAR(30) DEFAULT '', "
    "Address VARCHAR(100) DEFAULT '', State VARCHAR(30) DEFAULT '', City VARCHAR(30) DEFAULT '', "
    "District VARCHAR(30) DEFAULT '', PostCode VARCHAR(30) DEFAULT '', SignName VARCHAR(30) DEFAULT '', "
    "Note VARCHAR(300) DEFAULT '');";
// Serves the lookups by name and type in SavePerson and GetExpressUserByName. It is not UNIQUE, so
// one row per pair rests on SavePerson counting before it inserts.
const char* const kExpressUserIndex = "CREATE INDEX ExpressUser_INDEX ON ExpressUser (Name, Type);";
// Couriers are addressed by FNoteTypeName in the print setup methods and by FCode in NoteCitation.
// Neither column is UNIQUE, so an update by name changes every row that bears it.
const char* const kNoteType =
    "CREATE TABLE NoteType ([FID] INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, [FCode] VARCHAR(10) NOT NULL, "
    "[FNoteTypeName] VARCHAR(30) NOT NULL, [FNoteFileName] VARCHAR(30) NULL, [FIsEdited] INTEGER DEFAULT 0, "
    "[FSmallIcon] VARCHAR(30) NULL, [FBigIcon] VARCHAR(30) NULL, [FOrderNO] INTEGER DEFAULT 0, "
    "[FPrintSetup] VARCHAR(2048000) NULL, [FEntrysPerNote] INTEGER DEFAULT 0, [OtherPrintSet] VARCHAR(1000) NULL, "
    "[FNotePrintID] INTEGER DEFAULT 0, [FInUse] INTEGER DEFAULT 0, [FPrintTable] VARCHAR(30), "
    "[FLeft] INTEGER DEFAULT 0, IsDefault INTEGER DEFAULT 0, [FTop] INTEGER DEFAULT 0);";
const char* const kSysPrintData =
    "CREATE TABLE SysPrintData (RecordNo INTEGER DEFAULT 0, EntryNo INTEGER DEFAULT 0, KeyWordName VARCHAR(50), "
    "KeyWordValue VARCHAR(50), BillType VARCHAR(30));";
// Run right after the table is created, so SysPrintData ends up with the same columns as
// SysPrintTestData. GetQueryData needs that, because it uses one statement for both and swaps only
// the table name.
const char* const kSysPrintDataAlter = "ALTER TABLE SysPrintData ADD COLUMN KeyWordType VARCHAR(100) NULL;";
const char* const kSysPrintDataIndex = "CREATE INDEX SysPrintData_INDEX ON SysPrintData (KeyWordName, KeyWordValue);";
const char* const kSysPrintTestData =
    "CREATE TABLE SysPrintTestData (RecordNo INTEGER DEFAULT 1, EntryNo INTEGER DEFAULT 0, KeyWordName VARCHAR(50), "
    "KeyWordValue VARCHAR(50), BillType VARCHAR(30), KeyWordType VARCHAR(100) NULL);";
const char* const kSysPrintTestDataIndex =
    "CREATE INDEX SysPrintTestData_INDEX ON SysPrintTestData (KeyWordName, KeyWordValue);";
// FNoteType holds a courier's NoteType.FCode, while this table's own FCode holds a keyword.
// GetQueryData therefore joins FCode here to KeyWordName, not to the courier's code.
const char* const kNoteCitation =
    "CREATE TABLE NoteCitation ([FID] INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, [FNoteType] VARCHAR(10) NOT NULL, "
    "[FCode] VARCHAR(30) NOT NULL, [FCitationName] VARCHAR(50) NOT NULL, [FInEntry] INTEGER DEFAULT 0, "
    "[FIsMoney] INTEGER DEFAULT 0);";

// Pads to three digits: 7 gives 007 and 42 gives 042. Codes are stored and compared as text, so an
// unpadded 7 would be a different code.
QString codeOf(int i) { return QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')); }

}  // namespace

// Only constructs the object. The caller still has to run OpenDB and then CreatTable before using
// the tables.
CDBAdapter& CDBAdapter::GetInstance()
{
    // Plain new is used because the constructor is private and std::make_unique could not reach
    // it.
    if (!g_instance)
        g_instance.reset(new CDBAdapter);
    return *g_instance;
}

// References obtained from GetInstance dangle after this. A later GetInstance builds a new object,
// which has to be opened again.
void CDBAdapter::ReleaseInstance() { g_instance.reset(); }

// Opens the store and, if the ini file asks for it, drops the two courier tables. They are not
// rebuilt here: CreatTable finds them missing and creates and seeds them, so it has to follow.
void CDBAdapter::OpenDB()
{
    try {
        m_db.open(ProgramFolder::file(WN::kStoreFile));
        const QString ini = ProgramFolder::file(WN::kIni);
        // Only emptiness is tested, so any text left in the key requests the rebuild, even 0.
        const QString recreate =
            IniFile::readString(ini, WN::kSetting, WN::kRecreateKey).left(WN::kIniValueMaxChars);
        if (!recreate.isEmpty()) {
            if (m_db.tableExists(QStringLiteral("NoteType")))
                m_db.execDML(QStringLiteral("DROP TABLE NoteType;"));
            if (m_db.tableExists(QStringLiteral("NoteCitation")))
                m_db.execDML(QStringLiteral("DROP TABLE NoteCitation;"));
            // Cleared last: if a drop throws, this line is skipped and the request stands for the
            // next OpenDB. Were it not cleared, each OpenDB would drop the tables again, along
            // with the saved print setups and the chosen default courier.
            IniFile::writeString(ini, WN::kSetting, WN::kRecreateKey, QString());
        }
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("CDBAdapter::GetInstance()失败,%1").arg(e.errorMessage()));
    }
}

void CDBAdapter::CloseDB()
{
    try {
        m_db.close();
    } catch (const CppSQLite3Exception& e) {
        log(e.errorMessage());
    }
}

// Each table is tested on its own, so a repeated call leaves existing tables and their rows alone.
// Seed rows are written only together with their table; rows deleted later are not put back. An
// exception skips the commit, and the whole unit is undone. The caller gets no result, only the
// log entry.
void CDBAdapter::CreatTable()
{
    try {
        ScopedTransaction unit(m_db);
        // Records the statement before running it, so that the catch below can log the text that
        // failed. The seeding methods and AddMissingBillColumns set m_lastSql themselves for the
        // same reason.
        const auto run = [this](const char* sql) {
            m_lastSql = QString::fromUtf8(sql);
            m_db.execDML(m_lastSql);
        };
        // A new table already has every column, so only an existing one is checked for missing
        // ones.
        if (!m_db.tableExists(QStringLiteral("ExpressBill")))
            run(kExpressBill);
        else
            AddMissingBillColumns();
        if (!m_db.tableExists(QStringLiteral("City")))
            run(kCity);
        if (!m_db.tableExists(QStringLiteral("ExpressUser"))) {
            run(kExpressUser);
            run(kExpressUserIndex);
        }
        // Has to come before SysPrintTestData, because SeedTestData reads the courier names that
        // SeedCouriers writes here.
        if (!m_db.tableExists(QStringLiteral("NoteType"))) {
            run(kNoteType);
            SeedCouriers();
        }
        if (!m_db.tableExists(QStringLiteral("SysPrintData"))) {
            run(kSysPrintData);
            run(kSysPrintDataAlter);
            run(kSysPrintDataIndex);
        }
        if (!m_db.tableExists(QStringLiteral("SysPrintTestData"))) {
            run(kSysPrintTestData);
            run(kSysPrintTestDataIndex);
            SeedTestData();
        }
        if (!m_db.tableExists(QStringLiteral("NoteCitation"))) {
            run(kNoteCitation);
            SeedCitations();
        }
        unit.commit();
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("CreatTable Err:\r\n%1,\r\n%2").arg(m_lastSql, e.errorMessage()));
    }
}

// Runs inside CreatTable's unit and lets exceptions pass to its catch. SQLite appends an added
// column at the end of the table, so the column order of an upgraded store can differ from that of
// a new one. Code that reads SELECT * from ExpressBill should go by column name, not position.
void CDBAdapter::AddMissingBillColumns()
{
    // A store made before a field was added lacks its column; the insert and
    // the update name every field, so it gets the column with its default and
    // keeps its rows. Column names are compared as SQLite does, without case.
    QSet<QString> present;
    {
        // Yields one row per existing column. The inner block ends this query before the ALTER
        // statements run on the same table.
        CppSQLite3Query q = m_db.execQuery(QStringLiteral("PRAGMA table_info(ExpressBill);"));
        for (; !q.eof(); q.nextRow())
            present.insert(q.getStringField(QStringLiteral("name")).toLower());
    }
    for (const WaybillFields::Field& f : WaybillFields::kFields) {
        const QString column = QString::fromUtf8(f.column);
        if (present.contains(column.toLower()))
            continue;
        // Identifiers and declarations cannot be bound as parameters, so they are put into the
        // text; both come from the constant field table. SQLite adds a NOT NULL column only if it
        // has a non-null default, so a new required field must declare one.
        m_lastSql =
            QStringLiteral("ALTER TABLE ExpressBill ADD COLUMN %1 %2;").arg(column, QString::fromUtf8(f.declaration));
        m_db.execDML(m_lastSql);
    }
}

// Every courier starts in use and none as the default, so GetDefaultNoteType finds nothing until
// SetDefaultNoteType has been called. FOrderNO follows the order of kAll, starting at 1.
void CDBAdapter::SeedCouriers()
{
    m_lastSql = QStringLiteral(
        "INSERT INTO NoteType (FCode, FNoteTypeName, FNoteFileName, FSmallIcon, FBigIcon, FOrderNO, FInUse, IsDefault) "
        "VALUES (?, ?, ?, ?, ?, ?, 1, 0);");
    int order = 0;
    for (const WaybillCouriers::Courier& c : WaybillCouriers::kAll) {
        m_db.execDML(m_lastSql, {QString::fromUtf8(c.code), QString::fromUtf8(c.name), QString::fromUtf8(c.file),
                                 QString::fromUtf8(c.smallIcon), QString::fromUtf8(c.bigIcon), ++order});
    }
}

// Writes the full set of samples for each courier that has a code from 001 up to kCitationCodes.
// BillType takes the courier's name, not its code, since GetQueryData joins it to FNoteTypeName.
// All rows get RecordNo 1 and EntryNo -1, so a sample query must ask for record 1.
void CDBAdapter::SeedTestData()
{
    m_lastSql = QStringLiteral(
        "INSERT INTO SysPrintTestData (RecordNo, EntryNo, KeyWordName, KeyWordValue, BillType, KeyWordType) "
        "VALUES (1, -1, ?, ?, ?, ?);");
    for (int i = 1; i <= WN::kCitationCodes; ++i) {
        const QString name = GetNoteNameByCode(codeOf(i));
        // No courier has this code, or the lookup failed and was logged. Rows with an empty
        // BillType would belong to no courier.
        if (name.isEmpty())
            continue;
        for (const auto& sample : WaybillFields::kSamples)
            m_db.execDML(m_lastSql,
                         {QString::fromUtf8(sample[0]), QString::fromUtf8(sample[1]), name, WN::kKeyWordType});
    }
}

// Unlike SeedTestData, this does not look the couriers up: every code gets the full list of
// citations, even if no courier uses it. With 3 codes and 20 citations it would write 60 rows.
void CDBAdapter::SeedCitations()
{
    m_lastSql = QStringLiteral(
        "INSERT INTO NoteCitation (FNoteType, FCode, FCitationName, FInEntry, FIsMoney) VALUES (?, ?, ?, 0, 0);");
    for (int i = 1; i <= WN::kCitationCodes; ++i) {
        for (const WaybillFields::Citation& c : WaybillFields::kCitations)
            m_db.execDML(m_lastSql, {codeOf(i), QString::fromUtf8(c.keyword), QString::fromUtf8(c.citation)});
    }
}

// Puts couriers and citations back to their seed rows, so saved print setups, edited marks and the
// default courier are lost. SysPrintTestData is not dropped and keeps its rows. The result is 1 on
// every path, so a failure shows only in the log.
int CDBAdapter::DropNoteTables()
{
    try {
        // Both drops succeed or neither does. If they fail, CreatTable finds both tables still
        // there and leaves them as they are.
        ScopedTransaction unit(m_db);
        m_db.execDML(QStringLiteral("DROP TABLE IF EXISTS NoteType;"));
        m_db.execDML(QStringLiteral("DROP TABLE IF EXISTS NoteCitation;"));
        unit.commit();
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("DropNoteTables异常：%1").arg(e.errorMessage()));
    }
    CreatTable();
    return 1;
}
