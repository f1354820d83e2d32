/*
 * Returns the definitions of seven tables in which style, colour and size names are repeated as
 * text rather than referenced by id. SKUID is the column shared by StyleData, ProdStyleStock and
 * ClthSKUBillItems, so queries can match variants, stock and bill lines on it. No entry lists an
 * index, so searches on columns other than ID scan the table unless SQLite builds a temporary
 * index for the query.
 */
#include "SchemaTables.h"

// Style types, colours, sizes, variants, variant stock and variant bill
// lines of the clothing trade.
std::vector<TableDefinition> SchemaTables::clothingTables()
{
    std::vector<TableDefinition> t;
    // SortID defaults to 0, so rows inserted without it tie; a query needs a second sort column,
    // such as ID, for a fixed order among them.
    t.push_back({QStringLiteral("StyleType"),
                 QStringLiteral("CREATE TABLE StyleType ("
                                "ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "STName VARCHAR(30) NULL, "
                                "SearchCode VARCHAR(30) NULL, "
                                "SortID INTEGER DEFAULT 0, "
                                "IsDisable INTEGER DEFAULT 0, "
                                "IsDelete INTEGER DEFAULT 0)"),
                 {},
                 {},
                 QStringLiteral("StyleType")});
    t.push_back({QStringLiteral("StyleColor"),
                 QStringLiteral("CREATE TABLE StyleColor ("
                                "ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "CName VARCHAR(30) NULL, "
                                "SearchCode VARCHAR(30) NULL, "
                                "SortID INTEGER DEFAULT 0, "
                                "IsDisable INTEGER DEFAULT 0, "
                                "IsDelete INTEGER DEFAULT 0)"),
                 {},
                 {},
                 QStringLiteral("StyleColor")});
    // One row holds a full combination of style, colour and size under a SKUID. The names are
    // copies: renaming a colour in StyleColor leaves ColorName here unchanged until the code
    // updates it too. SKUID must be given but may repeat, since only ID is unique.
    t.push_back({QStringLiteral("StyleData"),
                 QStringLiteral("CREATE TABLE StyleData ("
                                "ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "SKUID VARCHAR(30) NOT NULL, "
                                "SortID INTEGER DEFAULT 0, "
                                "StyleName VARCHAR(30) NULL, "
                                "StyleSearchCode VARCHAR(30) NULL, "
                                "ColorName VARCHAR(30) NULL, "
                                "ColorSearchCode VARCHAR(30) NULL, "
                                "SizeName VARCHAR(30) NULL, "
                                "SizeSearchCode VARCHAR(30) NULL, "
                                "IsDisable INTEGER DEFAULT 0, "
                                "IsDelete INTEGER DEFAULT 0)"),
                 {},
                 {},
                 {}});
    // A row pairs one style with one size, so a style offered in 3 sizes takes 3 rows. The pair is
    // held by name, and the same pair can be stored twice.
    t.push_back({QStringLiteral("StyleTypeSizeRel"),
                 QStringLiteral("CREATE TABLE StyleTypeSizeRel ("
                                "ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "SortID INTEGER DEFAULT 0, "
                                "StyleName VARCHAR(30) NULL, "
                                "StyleSearchCode VARCHAR(30) NULL, "
                                "SizeName VARCHAR(30) NULL, "
                                "SizeSearchCode VARCHAR(30) NULL, "
                                "IsDisable INTEGER DEFAULT 0, "
                                "IsDelete INTEGER DEFAULT 0)"),
                 {},
                 {},
                 QStringLiteral("StyleTypeSizeRel")});
    // Two rows may carry the same SKUID and ProdID, so code that expects a single stock figure
    // must update the existing row instead of inserting another. NUMERIC(10,4) doesn't round in
    // SQLite: 1.23456 stays 1.23456, and rounding to four places is up to the caller.
    t.push_back({QStringLiteral("ProdStyleStock"),
                 QStringLiteral("CREATE TABLE ProdStyleStock ("
                                "ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "SKUID VARCHAR(30) NOT NULL, "
                                "ProdID INTEGER DEFAULT 0, "
                                "CurStocks NUMERIC(10,4) DEFAULT 0, "
                                "IsDisable INTEGER DEFAULT 0, "
                                "IsDelete INTEGER DEFAULT 0)"),
                 {},
                 {},
                 {}});
    // BillType, BillCode and BillItemID have no default, so an insert that leaves one out fails.
    // SKUID may be NULL here, unlike in StyleData and ProdStyleStock, and a NULL matches nothing
    // in a join on SKUID. This table has no IsDisable or IsDelete column, so the filter used on
    // the other clothing tables can't be applied to it.
    t.push_back({QStringLiteral("ClthSKUBillItems"),
                 QStringLiteral("CREATE TABLE ClthSKUBillItems ("
                                "ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "BillType INTEGER NOT NULL, "
                                "BillCode VARCHAR(30) NOT NULL, "
                                "BillItemID INTEGER NOT NULL, "
                                "ProdID INTEGER DEFAULT 0, "
                                "SKUID VARCHAR(50) NULL, "
                                "StyleName VARCHAR(30) NULL, "
                                "ColorName VARCHAR(30) NULL, "
                                "SizeName VARCHAR(30) NULL, "
                                "ItemCount NUMERIC(10,4) DEFAULT 0)"),
                 {},
                 {},
                 {}});
    // The general size list of the size upkeep; laid out as the colours.
    t.push_back({QStringLiteral("StyleSize"),
                 QStringLiteral("CREATE TABLE StyleSize ("
                                "ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "SName VARCHAR(30) NULL, "
                                "SearchCode VARCHAR(30) NULL, "
                                "SortID INTEGER DEFAULT 0, "
                                "IsDisable INTEGER DEFAULT 0, "
                                "IsDelete INTEGER DEFAULT 0)"),
                 {},
                 {},
                 {}});
    return t;
}
