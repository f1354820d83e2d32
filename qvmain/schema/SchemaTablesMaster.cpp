/*
 * Returns the definitions of eight tables, with secondary indexes on those for partners, prices,
 * products, online products and the category tree. Product, partner, unit and type names are
 * stored beside their ids, which lets a row be shown without a join but means that a rename must
 * be written to every copy. No foreign key guards those ids, and the indexes aren't unique, so the
 * code that writes the rows has to keep them consistent. Creation order matters only within an
 * entry: the table must exist before its index statements run.
 */
#include "SchemaTables.h"

// Partners, products, customer prices, units and categories.
std::vector<TableDefinition> SchemaTables::masterTables()
{
    // The braces fill the entry by position: name, CREATE statement, index statements, a list left
    // empty throughout, and a last string that is either the table name or empty. Name, statement
    // and last string are written alike, so swapping two of them may pass the compiler unnoticed.
    std::vector<TableDefinition> t;
    // Most columns default to an empty string or 0, so a short insert yields few NULLs;
    // CompanyName has no default and must be supplied. A default applies only when the column is
    // left out: writing NULL explicitly to Tel, for example, still stores NULL. The index starts
    // with CompanyName, so a search by CompanyCode alone can't seek in it.
    t.push_back({QStringLiteral("Companies"),
                 QStringLiteral("CREATE TABLE Companies ("
                                "CompanyID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "CompanyName VARCHAR(100) NOT NULL, "
                                "CompanyCode VARCHAR(30) DEFAULT '', "
                                "SearchCode VARCHAR(30)DEFAULT '', "
                                "FullName VARCHAR(100)DEFAULT '', "
                                "CompanyType INTEGER DEFAULT 0, "
                                "ContactGroup VARCHAR(30) DEFAULT '', "
                                "Contact VARCHAR(30) DEFAULT '', "
                                "Tel VARCHAR(30) DEFAULT '', "
                                "Mobile VARCHAR(30) DEFAULT '', "
                                "Fax VARCHAR(30) DEFAULT '', "
                                "QQ VARCHAR(30) DEFAULT '', "
                                "Email VARCHAR(30) DEFAULT '', "
                                "Address VARCHAR(100) DEFAULT '', "
                                "PostCode VARCHAR(30) DEFAULT '', "
                                "CurAmount NUMERIC(10,2) DEFAULT 0.00, "
                                "InitAmount NUMERIC (10,2) DEFAULT 0.00, "
                                "IsSystem INTEGER DEFAULT 0, "
                                "IsBoth INTEGER DEFAULT 0, "
                                "IsDisable INTEGER DEFAULT 0, "
                                "IsDelete INTEGER DEFAULT 0, "
                                "IsSelect INTEGER DEFAULT 0, "
                                "SyncState INTEGER DEFAULT 0, "
                                "UserID INTEGER DEFAULT 0, "
                                "UserName VARCHAR(30) DEFAULT '', "
                                "CreateDate VARCHAR(30) DEFAULT '', "
                                "LastUpdateDate VARCHAR(30) DEFAULT '', "
                                "Remark VARCHAR(300) DEFAULT '')"),
                 {QStringLiteral("CREATE INDEX Companies_INDEX ON Companies(CompanyName,CompanyCode)")},
                 {},
                 QStringLiteral("Companies")});
    // Product and company are both held as id, code and name, and each index pairs a product
    // column with CompanyName: one serves lookups by ProductCode, the other by ProductID. A search
    // by CompanyID gets no help from either. Price has no default, so a row without one reads as
    // NULL, distinct from a price of 0. Several rows may exist for one product and company, so a
    // writer must look for an existing row before it inserts.
    t.push_back({QStringLiteral("CompPrice"),
                 QStringLiteral("CREATE TABLE CompPrice ("
                                "CompPriceID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "SearchCode VARCHAR(30) NULL, "
                                "ProductID INTEGER DEFAULT 0, "
                                "ProductName VARCHAR(30) NULL, "
                                "ProductCode VARCHAR(30) NULL, "
                                "ProdSearchCode VARCHAR(30) NULL, "
                                "CompanyID INTEGER NULL, "
                                "CompanyCode VARCHAR(30) NULL, "
                                "CompanyName VARCHAR(30) NULL, "
                                "CompSearchCode VARCHAR(30) NULL, "
                                "TypeID INTEGER NULL, "
                                "TypeName VARCHAR(30) NULL, "
                                "UnitID INTEGER NULL, "
                                "UnitName VARCHAR(30) NULL, "
                                "Price NUMERIC(10,4) NULL, "
                                "UserID INTEGER NULL, "
                                "UserName VARCHAR(30) NULL, "
                                "LastUpdateDate VARCHAR(30) NULL)"),
                 {QStringLiteral("CREATE INDEX CompPrice_INDEX1 ON CompPrice(ProductCode,CompanyName)"),
                  QStringLiteral("CREATE INDEX CompPrice_PIDCNAME ON CompPrice(ProductID,CompanyName)")},
                 {},
                 {}});
    // CurStock, InitStock and InitAmount have no default, whereas the prices and the stock limits
    // start at 0. Arithmetic on NULL stays NULL: CurStock + 5 gives NULL on a row never given a
    // stock, but 5 on a row holding 0, so either the insert writes 0 or the update wraps the
    // column in COALESCE. A row inserted without flags gets IsLocal 1, IsDisable 0 and IsDelete 0;
    // the first index covers these in that order and so favours queries that fix IsLocal.
    // ProductCode is indexed but may repeat.
    t.push_back({QStringLiteral("Products"),
                 QStringLiteral("CREATE TABLE Products ("
                                "ProductID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "ServerID INTEGER NULL, "
                                "ProductName VARCHAR(100), "
                                "ProductCode VARCHAR(30) NULL, "
                                "Spec VARCHAR(100) NULL, "
                                "SearchCode VARCHAR(30) NULL, "
                                "UnitID INTEGER NULL, "
                                "UnitName VARCHAR(30) NULL, "
                                "TypeID INTEGER NULL, "
                                "TypeName VARCHAR(30) NULL, "
                                "StyleID INTEGER NULL, "
                                "StyleType VARCHAR(30) NULL, "
                                "WareHouseID INTEGER DEFAULT 0, "
                                "WareHouseName VARCHAR(100) NULL, "
                                "InPrice NUMERIC(10,4) DEFAULT 0, "
                                "OutPrice NUMERIC(10,4) DEFAULT 0, "
                                "Price NUMERIC(10,4) DEFAULT 0, "
                                "WholesalePrice NUMERIC(10,4) DEFAULT 0, "
                                "NetPrice NUMERIC(10,4) DEFAULT 0, "
                                "InitStock NUMERIC(10,4) NULL, "
                                "InitAmount NUMERIC(10,2) NULL, "
                                "CurStock NUMERIC(10,4) NULL, "
                                "HighStock NUMERIC(10,4) DEFAULT 0, "
                                "LowStock NUMERIC(10,4) DEFAULT 0, "
                                "IsLocal INTEGER DEFAULT 1, "
                                "IsDisable INTEGER DEFAULT 0, "
                                "IsDelete INTEGER DEFAULT 0, "
                                "SyncState INTEGER NULL, "
                                "UserID INTEGER DEFAULT 0, "
                                "UserName VARCHAR(30) DEFAULT '', "
                                "CreateDate VARCHAR(30) NULL, "
                                "LastUpdateDate VARCHAR(30) NULL, "
                                "Remark VARCHAR(300))"),
                 {QStringLiteral("CREATE INDEX Products_ISDELDIS ON Products(IsLocal,IsDisable,IsDelete)"),
                  QStringLiteral("CREATE INDEX Products_PCode ON Products(ProductCode)"),
                  QStringLiteral("CREATE INDEX Products_PName ON Products(ProductName)"),
                  QStringLiteral("CREATE INDEX Products_SearchCode ON Products(SearchCode)")},
                 {},
                 {}});
    // No column is required and no key is declared, so rows may repeat or be wholly NULL. The
    // comma closing each piece of the literal matters: without the one after INT, SQLite would
    // read "Flag INT UpdateValue VARCHAR(50)" as one column Flag with a long type name, and
    // UpdateValue would vanish without an error.
    t.push_back({QStringLiteral("ProdCache"),
                 QStringLiteral("CREATE TABLE ProdCache ("
                                "Flag INT, "
                                "UpdateValue VARCHAR(50), "
                                "OldValue VARCHAR(50))"),
                 {},
                 {},
                 {}});
    // ProductID is numbered independently of Products, so id 7 here and id 7 there need not be the
    // same item. The three-column index can be searched from ProductName onward; a lookup by
    // ProductCode or SearchCode alone can't seek in it. The second index serves filters that start
    // with IsDisable.
    t.push_back({QStringLiteral("OnlineProducts"),
                 QStringLiteral("CREATE TABLE OnlineProducts ("
                                "ProductID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "ProductName VARCHAR(100), "
                                "ProductCode VARCHAR(100) NULL, "
                                "SearchCode VARCHAR(100) NULL, "
                                "UnitID INTEGER NULL, "
                                "UnitName VARCHAR(30) NULL, "
                                "TypeID INTEGER NULL, "
                                "TypeName VARCHAR(30) NULL, "
                                "Spec VARCHAR(30) NULL, "
                                "NetPrice NUMERIC(10,4) DEFAULT 0, "
                                "IsDisable INTEGER DEFAULT 0, "
                                "IsDelete INTEGER DEFAULT 0, "
                                "Remark VARCHAR(300))"),
                 {QStringLiteral("CREATE INDEX OnlineProducts_Index ON OnlineProducts(ProductName,ProductCode,SearchCode)"),
                  QStringLiteral("CREATE INDEX OnlineProducts_ISDELDIS ON OnlineProducts(IsDisable,IsDelete)")},
                 {},
                 QStringLiteral("OnlineProducts")});
    // Rows of different kinds share this table and are told apart by BaseType, which has no
    // default and must be supplied. The same BaseName can occur under two types, so a lookup by
    // name needs the type as well.
    t.push_back({QStringLiteral("BaseData"),
                 QStringLiteral("CREATE TABLE BaseData ("
                                "ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "BaseName VARCHAR(30) NOT NULL, "
                                "SearchCode VARCHAR(30) NULL, "
                                "BaseType INTEGER NOT NULL, "
                                "UserID INTEGER DEFAULT 0, "
                                "UserName VARCHAR(30) DEFAULT '', "
                                "CreateDate VARCHAR(30) NULL, "
                                "LastUpdateDate VARCHAR(30) NULL, "
                                "Remark VARCHAR(50) NULL)"),
                 {},
                 {},
                 QStringLiteral("BaseData")});
    // SQLite keeps index names unique across the whole database, not per table, so BaseData can't
    // be given an index called BaseData_INDEX while this one exists. ParentID and Level are
    // independent columns: changing a row's ParentID leaves its Level, and that of the rows below
    // it, as they were.
    t.push_back({QStringLiteral("AdvancedBaseData"),
                 QStringLiteral("CREATE TABLE AdvancedBaseData ("
                                "ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "BaseName VARCHAR(30) NOT NULL, "
                                "SearchCode VARCHAR(30) NULL, "
                                "BaseType INTEGER NOT NULL, "
                                "ParentID INTEGER DEFAULT 0, "
                                "Level INTEGER DEFAULT 0, "
                                "SortID INTEGER DEFAULT 0, "
                                "UserID INTEGER DEFAULT 0, "
                                "UserName VARCHAR(30) DEFAULT '', "
                                "CreateDate VARCHAR(30) NULL, "
                                "LastUpdateDate VARCHAR(30) NULL, "
                                "Remark VARCHAR(50) NULL)"),
                 // The category tree's index carries the name BaseData_INDEX.
                 {QStringLiteral("CREATE INDEX BaseData_INDEX ON AdvancedBaseData(BaseName,BaseType)")},
                 {},
                 QStringLiteral("AdvancedBaseData")});
    // TypeName and Industry must both be supplied, and the same pair can be stored more than once.
    // IsImport stays 0 unless the insert sets it.
    t.push_back({QStringLiteral("UserSelProdType"),
                 QStringLiteral("CREATE TABLE UserSelProdType ("
                                "ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "TypeName VARCHAR(100) NOT NULL, "
                                "Industry VARCHAR(100) NOT NULL, "
                                "IsImport INTEGER DEFAULT 0, "
                                "CreateDate VARCHAR(30) NULL, "
                                "LastUpdateDate VARCHAR(30) NULL)"),
                 {},
                 {},
                 {}});
    return t;
}
