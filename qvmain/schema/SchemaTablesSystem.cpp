/*
 * Hands the schema code a list of SQLite table definitions as plain data; no statement is run
 * here. An entry holds the table name, its CREATE TABLE text, a list of index statements, an ALTER
 * TABLE text and a last text that is either the table's own name again or empty. SysPrintData is
 * the one table here with an index and an ALTER. None of the CREATE texts says IF NOT EXISTS, so
 * running one against a database that already has the table fails.
 */
#include "SchemaTables.h"

// Settings, shop profile, operators and rights, the service account, search
// history, usage records, memo notes, import staging, print data and the
// application catalogue.
std::vector<TableDefinition> SchemaTables::systemTables()
{
    // The slots are filled by position, so {} means "no indexes" in the third and an empty text in
    // the fourth and fifth. Adjacent literals join with nothing between them, so a column line
    // must bring its own comma and space. Editing a CREATE text changes only databases whose table
    // is created afterwards; a table that already exists gets a new column only through an ALTER.
    std::vector<TableDefinition> t;
    // Both columns refuse NULL, so a setting without a value has to be stored as an empty text.
    // Numbers are kept as text too. No key covers SettingType, so the table itself accepts a
    // second row of the same type.
    t.push_back({QStringLiteral("SysSetting"),
                 QStringLiteral("CREATE TABLE SysSetting ("
                                "SettingType VARCHAR(20) NOT NULL, "
                                "SettingVal VARCHAR(20) NOT NULL)"),
                 {},
                 {},
                 QStringLiteral("SysSetting")});
    // No key limits this table to one row. Columns with and without the word NULL behave alike:
    // both accept NULL. SQLite does not enforce the declared sizes, so NUMERIC(20,4) does not
    // round 1.23456 to four places and VARCHAR(30) does not cut a longer text. The Version default
    // applies only when an insert leaves the column out; an explicit NULL is stored as NULL.
    t.push_back({QStringLiteral("SystemInfo"),
                 QStringLiteral("CREATE TABLE SystemInfo ("
                                "Industry VARCHAR(30) NULL, "
                                "CompanyName VARCHAR(100) NULL, "
                                "OperMode VARCHAR(30) NULL, "
                                "Area VARCHAR(100) NULL, "
                                "Age VARCHAR(30) NULL, "
                                "Degree VARCHAR(30) NULL, "
                                "Sex VARCHAR(30) NULL, "
                                "IsIncludeNet INTEGER DEFAULT 0, "
                                "TotalHour NUMERIC(20,4) DEFAULT 0, "
                                "Version VARCHAR(30) DEFAULT '1.0.0.1', "
                                "StoreAddress VARCHAR(100), "
                                "Contact VARCHAR(100), "
                                "WebSite VARCHAR(100), "
                                "Email VARCHAR(100), "
                                "SafeEmail VARCHAR(100), "
                                "Field1 VARCHAR(100) NULL, "
                                "Field2 VARCHAR(100) NULL, "
                                "Field3 VARCHAR(100) NULL, "
                                "Field4 VARCHAR(100) NULL, "
                                "Field5 VARCHAR(100) NULL, "
                                "Field6 VARCHAR(100) NULL, "
                                "Field7 VARCHAR(100) NULL, "
                                "SysGUID VARCHAR(100) NULL, "
                                "CreateDate VARCHAR(30) NULL, "
                                "LastUpdateDate VARCHAR(30) NULL)"),
                 {},
                 {},
                 QStringLiteral("SystemInfo")});
    // AUTOINCREMENT keeps the ID of a removed row from being given out again. UserName is neither
    // required nor unique at this level, so whoever inserts must check for duplicates. IsFirstUse
    // is the one flag that starts at 1; the other flags start at 0.
    t.push_back({QStringLiteral("User"),
                 QStringLiteral("CREATE TABLE User ("
                                "ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "UserName VARCHAR(30), "
                                "Password VARCHAR(100) NULL, "
                                "Sex VARCHAR(30) NULL, "
                                "Birthday VARCHAR(30) NULL, "
                                "Tel VARCHAR(100) NULL, "
                                "Email VARCHAR(30) NULL, "
                                "IsRemPwd INTEGER DEFAULT 0, "
                                "Emotion VARCHAR(100) NULL, "
                                "HeadPic VARCHAR(255) NULL, "
                                "IsDisable INTEGER DEFAULT 0, "
                                "IsDelete INTEGER DEFAULT 0, "
                                "IsAdmin INTEGER DEFAULT 0, "
                                "IsFirstUse INTEGER DEFAULT 1, "
                                "CreateDate VARCHAR(30) NULL, "
                                "LastUpdateDate VARCHAR(30) NULL)"),
                 {},
                 {},
                 QStringLiteral("User")});
    // The tree is linked by code and not by ID: ParentResCode names another row's ResCode. It is
    // NOT NULL, so a row at the top still needs some value there, if only an empty text. No
    // foreign key checks that the parent exists.
    t.push_back({QStringLiteral("Resource"),
                 QStringLiteral("CREATE TABLE Resource ("
                                "ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "ResCode VARCHAR(30) NOT NULL, "
                                "ResName VARCHAR(30) NOT NULL, "
                                "ParentResCode VARCHAR(30) NOT NULL, "
                                "Level INTEGER DEFAULT 0, "
                                "OrderID INTEGER DEFAULT 0, "
                                "IsLeaf INTEGER DEFAULT 0, "
                                "Remark VARCHAR(50) NULL)"),
                 {},
                 {},
                 QStringLiteral("Resource")});
    // Pairs a user name with a resource code, one row per pair. There is no key and no foreign
    // key: the same pair can be inserted twice, and renaming or removing a row in User or Resource
    // leaves its pairs here untouched, so such a change must handle this table as well.
    t.push_back({QStringLiteral("UserResource"),
                 QStringLiteral("CREATE TABLE UserResource ("
                                "UserName VARCHAR(30) NOT NULL, "
                                "ResCode VARCHAR(30) NOT NULL)"),
                 {},
                 {},
                 QStringLiteral("UserResource")});
    // Keyed by UserName itself, with no number of its own, so a second insert of the same name
    // fails. NOT NULL is needed beside PRIMARY KEY because SQLite otherwise accepts NULL in a key
    // that is not an INTEGER one.
    t.push_back({QStringLiteral("OnlineUser"),
                 QStringLiteral("CREATE TABLE OnlineUser ("
                                "UserName VARCHAR(30) NOT NULL PRIMARY KEY, "
                                "Password VARCHAR(100) NULL, "
                                "UserNumber VARCHAR(30) NULL, "
                                "CompanyName VARCHAR(100) NULL, "
                                "Address VARCHAR(100) NULL, "
                                "PostCode VARCHAR(30) NULL, "
                                "Contactor VARCHAR(30) NULL, "
                                "Mobile VARCHAR(30) NULL, "
                                "Tel VARCHAR(30) NULL, "
                                "Fax VARCHAR(30) NULL, "
                                "Email VARCHAR(100) NULL, "
                                "IsDisable INTEGER DEFAULT 0, "
                                "IsDelete INTEGER DEFAULT 0, "
                                "CreateDate VARCHAR(30) NULL, "
                                "LastUpdateDate VARCHAR(30) NULL)"),
                 {},
                 {},
                 {}});
    // The keyword is the key, so a repeated keyword has to raise Hits on its row; a second plain
    // insert fails. Hits starts at 1 because the insert itself stands for the first hit. Keys
    // compare by exact case: "abc" and "ABC" are two rows.
    t.push_back({QStringLiteral("SearchHistory"),
                 QStringLiteral("CREATE TABLE SearchHistory ("
                                "Keyword VARCHAR(30) NOT NULL PRIMARY KEY, "
                                "Hits INTEGER DEFAULT 1)"),
                 {},
                 {},
                 {}});
    // UseTimes starts at 0, unlike Hits above, so a fresh row has counted nothing yet. No key
    // covers UseDate and FunNo together; keeping one row per pair is up to the code that writes.
    t.push_back({QStringLiteral("OperateInfo"),
                 QStringLiteral("CREATE TABLE OperateInfo ("
                                "UseDate VARCHAR(30) NOT NULL, "
                                "FunNo VARCHAR(30) NOT NULL, "
                                "UseTimes INTEGER DEFAULT 0)"),
                 {},
                 {},
                 {}});
    // An insert that names only the time and the content gets IsActive 1, WeekDay 1 and Aheadtime
    // 5, while the type, Frequency and the remaining flags get 0. UserName defaults to an empty
    // text and not to NULL, so a search for notes without a user must compare with ''.
    t.push_back({QStringLiteral("ActiveNotes"),
                 QStringLiteral("CREATE TABLE ActiveNotes ("
                                "ActiveNoteID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "ActiveNoteTime VARCHAR(30) NULL, "
                                "ActiveContent VARCHAR(1000) NULL, "
                                "ActiveNoteType INTEGER DEFAULT 0, "
                                "IsActive INTEGER DEFAULT 1, "
                                "IsLost INTEGER DEFAULT 0, "
                                "IsCancel INTEGER DEFAULT 0, "
                                "WeekDay INTEGER DEFAULT 1, "
                                "Aheadtime INTEGER DEFAULT 5, "
                                "Frequency INTEGER DEFAULT 0, "
                                "IsRead INTEGER DEFAULT 0, "
                                "UserName VARCHAR(30) DEFAULT '', "
                                "CreateDate VARCHAR(30) NULL)"),
                 {},
                 {},
                 {}});
    // An ordinary table in spite of its name: its rows stay in the database until they are
    // deleted. Count and price are text, so an imported value is kept just as it was written, and
    // it must be converted before it is compared or summed; as text, "10" sorts before "9".
    t.push_back({QStringLiteral("BillDataImportTemp"),
                 QStringLiteral("CREATE TABLE BillDataImportTemp ("
                                "ProdCode VARCHAR(50), "
                                "ProdName VARCHAR(50), "
                                "ProdCount VARCHAR(50), "
                                "ProdPrice VARCHAR(50))"),
                 {},
                 {},
                 {}});
    // The CREATE text makes five columns; KeyWordType exists only once the ALTER has run, as the
    // last column and with NULL in the rows already there. SQLite refuses to add a column twice,
    // so the ALTER may succeed once per table. The index serves a search by KeyWordName, alone or
    // together with KeyWordValue, and is not unique, so equal pairs may repeat.
    t.push_back({QStringLiteral("SysPrintData"),
                 QStringLiteral("CREATE TABLE SysPrintData ("
                                "RecordNo INTEGER DEFAULT 0, "
                                "EntryNo INTEGER DEFAULT 0, "
                                "KeyWordName VARCHAR(50) DEFAULT '', "
                                "KeyWordValue VARCHAR(50) DEFAULT '', "
                                "BillType VARCHAR(30) DEFAULT '')"),
                 {QStringLiteral("CREATE INDEX SysPrintData_INDEX ON SysPrintData(KeyWordName,KeyWordValue)")},
                 QStringLiteral("ALTER TABLE SysPrintData ADD COLUMN KeyWordType VARCHAR(100) NULL"),
                 {}});
    // Besides the generated ID, only FuncType and FuncName must be given. ID is this table's own
    // number; FuncId is a separate text that may be missing or repeated. IsNormal starts at 2, so
    // it is not a plain yes/no flag like its neighbours. Desc is an SQL keyword that SQLite
    // accepts as a bare column name here.
    t.push_back({QStringLiteral("Func"),
                 QStringLiteral("CREATE TABLE Func ("
                                "ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "STORE_ID VARCHAR(100) NULL, "
                                "ShelfId VARCHAR(100) NULL, "
                                "productType VARCHAR(100) NULL, "
                                "productId VARCHAR(100) NULL, "
                                "productCode VARCHAR(100) NULL, "
                                "orderUrl VARCHAR(200) NULL, "
                                "storeUrl VARCHAR(200) NULL, "
                                "priceLabel VARCHAR(100) NULL, "
                                "FuncId VARCHAR(100) NULL, "
                                "FuncType VARCHAR(100) NOT NULL, "
                                "FuncName VARCHAR(100) NOT NULL, "
                                "Desc VARCHAR(100) NULL, "
                                "SmallIcon VARCHAR(100) NULL, "
                                "BigIcon VARCHAR(100) NULL, "
                                "FuncStyle VARCHAR(100) NULL, "
                                "FuncURL VARCHAR(100) NULL, "
                                "Width INTEGER DEFAULT 0 NULL, "
                                "Height INTEGER DEFAULT 0 NULL, "
                                "FuncCode VARCHAR(100) NULL, "
                                "ResCode VARCHAR(100) NULL, "
                                "IsNormal INTEGER DEFAULT 2 NULL, "
                                "IsNetStore INTEGER DEFAULT 0 NULL, "
                                "IsApply INTEGER DEFAULT 0 NULL, "
                                "IsUse INTEGER DEFAULT 0 NULL, "
                                "OrderNo INTEGER DEFAULT 0 NULL, "
                                "Price NUMERIC(10,4) NULL, "
                                "ReleaseDate VARCHAR(100) NULL, "
                                "StartDate VARCHAR(100) NULL, "
                                "ExpireDate VARCHAR(100) NULL, "
                                "LimitVersion VARCHAR(100) NULL, "
                                "IsRecommend INTEGER DEFAULT 0 NULL, "
                                "UseCount INTEGER DEFAULT 0 NULL, "
                                "TotalUsers INTEGER DEFAULT 0 NULL, "
                                "TotalComments INTEGER DEFAULT 0 NULL, "
                                "Rating NUMERIC(10,4), "
                                "Version VARCHAR(30) NULL, "
                                "IsHot INTEGER DEFAULT 0 NULL, "
                                "Remark VARCHAR(30) NULL)"),
                 {},
                 {},
                 QStringLiteral("Func")});
    return t;
}
