/*
 * Builds five table definitions in memory and returns them by value; the function itself runs no
 * SQL. Each entry holds a table name, one complete SQLite CREATE TABLE statement and a list of
 * index statements, which is filled only for SysPrintTestData. The statements lack IF NOT EXISTS,
 * so running one where the table already stands fails. Apart from the primary keys no uniqueness
 * or foreign key is declared, so the database accepts repeated codes and parent ids that match no
 * row.
 */
#include "SchemaTables.h"

// Income and expense items, industry categories, print-template kinds and
// key words, and the print preview samples.
std::vector<TableDefinition> SchemaTables::catalogueTables()
{
    std::vector<TableDefinition> t;
    // SyncState has no default, so an insert that omits it stores NULL, while Companies stores 0.
    // A filter SyncState = 0 therefore misses such rows here; they need IS NULL.
    t.push_back({QStringLiteral("Project"),
                 QStringLiteral("CREATE TABLE Project ("
                                "ProjectID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "ProjectName VARCHAR(100)NOT NULL, "
                                "ProjectType INTEGER NULL, "
                                "AccountType VARCHAR(30) NULL, "
                                "SearchCode VARCHAR(30) NULL, "
                                "IsDisable INTEGER DEFAULT 0, "
                                "IsDelete INTEGER DEFAULT 0, "
                                "IsSystem INTEGER DEFAULT 0, "
                                "SyncState INTEGER NULL, "
                                "UserID INTEGER DEFAULT 0, "
                                "UserName VARCHAR(30) DEFAULT '', "
                                "CreateDate VARCHAR(30) NULL, "
                                "LastUpdateDate VARCHAR(30) NULL)"),
                 {},
                 {},
                 QStringLiteral("Project")});
    // AUTOINCREMENT hands out ids from 1, so the ParentID default of 0 matches no generated row.
    t.push_back({QStringLiteral("SystemProdType"),
                 QStringLiteral("CREATE TABLE SystemProdType ("
                                "ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "TypeName VARCHAR(100) NOT NULL, "
                                "SearchCode VARCHAR(30) NULL, "
                                "ParentID INTEGER DEFAULT 0, "
                                "Code VARCHAR(30) NULL, "
                                "CreateDate VARCHAR(30) NULL)"),
                 {},
                 {},
                 QStringLiteral("SystemProdType")});
    // SQLite doesn't enforce declared lengths: the 2048000 of FPrintSetup neither cuts nor rejects
    // a longer text. FCode and FNoteTypeName have no default, so an insert must supply both.
    t.push_back({QStringLiteral("NoteType"),
                 QStringLiteral("CREATE TABLE NoteType ("
                                "FID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "FCode VARCHAR(10) NOT NULL, "
                                "FNoteTypeName VARCHAR(30) NOT NULL, "
                                "FNoteFileName VARCHAR(30) NULL, "
                                "FIsEdited INTEGER DEFAULT 0, "
                                "FSmallIcon VARCHAR(30) NULL, "
                                "FBigIcon VARCHAR(30) NULL, "
                                "FOrderNO INTEGER DEFAULT 0, "
                                "FPrintSetup VARCHAR(2048000) NULL, "
                                "FEntrysPerNote INTEGER DEFAULT 0, "
                                "OtherPrintSet VARCHAR(1000) NULL, "
                                "FNotePrintID INTEGER DEFAULT 0, "
                                "FInUse INTEGER DEFAULT 0, "
                                "FPrintTable VARCHAR(30), "
                                "FLeft INTEGER DEFAULT 0, "
                                "FTop INTEGER DEFAULT 0)"),
                 {},
                 {},
                 QStringLiteral("NoteType")});
    // The same FCode may occur under several FNoteType values, and even twice under one, so a
    // lookup by FCode alone can return more than one row.
    t.push_back({QStringLiteral("NoteCitation"),
                 QStringLiteral("CREATE TABLE NoteCitation ("
                                "FID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "FNoteType VARCHAR(10) NOT NULL, "
                                "FCode VARCHAR(30) NOT NULL, "
                                "FCitationName VARCHAR(50) NOT NULL, "
                                "FInEntry INTEGER DEFAULT 0, "
                                "FIsMoney INTEGER DEFAULT 0)"),
                 {},
                 {},
                 QStringLiteral("NoteCitation")});
    // Without a declared key, identical rows can coexist. The index leads with KeyWordName: it
    // serves a search by name or by name and value, not one by KeyWordValue or BillType alone. The
    // closing semicolon is optional to SQLite.
    t.push_back({QStringLiteral("SysPrintTestData"),
                 QStringLiteral("CREATE TABLE SysPrintTestData ("
                                "RecordNo INTEGER DEFAULT 0, "
                                "EntryNo INTEGER DEFAULT 0, "
                                "KeyWordName VARCHAR(50) DEFAULT '', "
                                "KeyWordValue VARCHAR(50) DEFAULT '', "
                                "BillType VARCHAR(30) DEFAULT '', "
                                "KeyWordType VARCHAR(100) NULL)"),
                 {QStringLiteral("CREATE INDEX SysPrintTestData_INDEX ON SysPrintTestData(KeyWordName,KeyWordValue);")},
                 {},
                 QStringLiteral("SysPrintTestData")});
    return t;
}
