/*
 * Defines the sale and purchase bills with their lines, the stock ledger, the cash journal, its
 * monthly sums and the bill numbering, as SQL text that runs elsewhere. Two helpers write the
 * statements that sales and purchases share; the other tables are spelled out in billTables, whose
 * list SchemaTables::all joins to the rest. SchemaShape compares declarations token by token, so
 * changing a type or default here makes tables created with the former text count as different. A
 * new column reaches only tables created afterwards, since CREATE TABLE does not alter an existing
 * one.
 */
#include "SchemaTables.h"

namespace {

// Sale and purchase bills share their columns; only the key differs.
QString billHead(const QString& table, const QString& key)
{
    // With SaleBills and SaleID the text begins CREATE TABLE SaleBills (SaleID INTEGER NOT NULL
    // PRIMARY KEY AUTOINCREMENT. AUTOINCREMENT keeps the number of a deleted bill from being given
    // out again. SQLite enforces neither the lengths nor the decimals declared here: 1.005 in a
    // NUMERIC(10,2) column is stored unrounded, so rounding is up to the writer. Dates are text
    // and compare as text, so a range of BillDate follows the calendar only if the dates are
    // written year first and with fixed widths.
    return QStringLiteral("CREATE TABLE %1 ("
                          "%2 INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                          "BillCode VARCHAR(30) DEFAULT '', "
                          "BillType INTEGER DEFAULT 0, "
                          "CompanyID INTEGER DEFAULT 0, "
                          "CompanyCode VARCHAR(30) DEFAULT '', "
                          "CompanyName VARCHAR(100) DEFAULT '', "
                          "BillAmount NUMERIC(10,2) DEFAULT 0.00, "
                          "DiscountAmount NUMERIC(10,2) DEFAULT 0.00, "
                          "DiscountRate NUMERIC(10,6) DEFAULT 1.00, "
                          "GetAmount NUMERIC(10,2) DEFAULT 0.00, "
                          "OweAmount NUMERIC(10,2) DEFAULT 0.00, "
                          "BillDate VARCHAR(30) DEFAULT '', "
                          "IsDelete INTEGER DEFAULT 0, "
                          "IsSystem INTEGER DEFAULT 0, "
                          "SyncState INTEGER DEFAULT 0, "
                          "UserID INTEGER DEFAULT 0, "
                          "UserName VARCHAR(30) DEFAULT '', "
                          "CreateDate VARCHAR(30) DEFAULT '', "
                          "LastUpdateDate VARCHAR(30) DEFAULT '', "
                          "Remark VARCHAR(300) DEFAULT '')")
        .arg(table, key);
}

// The third name is the column that ties a line to its bill, such as PurID in PurBillItems. No
// foreign key is declared, so SQLite neither checks that the bill exists nor removes the lines
// along with it. That column and ProductID are NOT NULL without a default, so an insert must
// supply both; the other columns may be left out.
QString billItems(const QString& table, const QString& key, const QString& billKey)
{
    return QStringLiteral("CREATE TABLE %1 ("
                          "%2 INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                          "%3 INTEGER NOT NULL, "
                          "BillCode VARCHAR(30) DEFAULT '', "
                          "ProductID INTEGER NOT NULL, "
                          "ProductCode VARCHAR(30) DEFAULT '', "
                          "ProductName VARCHAR(100) DEFAULT '', "
                          "SearchCode VARCHAR(30) DEFAULT '', "
                          "TypeID INTEGER DEFAULT 0, "
                          "TypeName VARCHAR(30) DEFAULT '', "
                          "SKUID VARCHAR(30) DEFAULT '', "
                          "ItemCount NUMERIC(10,4) DEFAULT 0, "
                          "UnitID INTEGER DEFAULT 0, "
                          "UnitName VARCHAR(30) DEFAULT '', "
                          "Price NUMERIC(10,4) DEFAULT 0, "
                          "Amount NUMERIC(10,2) DEFAULT 0, "
                          "IsDelete INTEGER DEFAULT 0, "
                          "SyncState INTEGER DEFAULT 0, "
                          "UserID INTEGER DEFAULT 0, "
                          "UserName VARCHAR(30) DEFAULT '', "
                          "CreateDate VARCHAR(30) DEFAULT '', "
                          "LastUpdateDate VARCHAR(30) DEFAULT '', "
                          "Remark VARCHAR(300) DEFAULT '')")
        .arg(table, key, billKey);
}

}  // namespace

// Bills and their lines, the stock ledger, the cash journal and the bill
// numbering.
std::vector<TableDefinition> SchemaTables::billTables()
{
    // The entries are filled by position: name, CREATE statement, indexes, ALTER statement, seed
    // name. An empty pair of braces at the end therefore means no ALTER or no seed. The order of
    // the entries is free, because get finds them by name and kCoreOrder decides when each core
    // table is made.
    std::vector<TableDefinition> t;
    // kLookupIndexes creates the date index again under the same name, for tables that came
    // without it. Name and column must agree in both places: IF NOT EXISTS looks only at the name,
    // and BeyondOf compares the stored statement.
    t.push_back({QStringLiteral("SaleBills"),
                 billHead(QStringLiteral("SaleBills"), QStringLiteral("SaleID")),
                 {QStringLiteral("CREATE INDEX SaleBills_INDEX_Date ON SaleBills(BillDate)"),
                  QStringLiteral("CREATE INDEX SaleBills_INDEX_FULL ON SaleBills(BillCode,CompanyName,CompanyCode)")},
                 {},
                 {}});
    // Index names are shared by the whole database in SQLite, not kept per table, so the purchase
    // indexes need names of their own.
    t.push_back({QStringLiteral("PurBills"),
                 billHead(QStringLiteral("PurBills"), QStringLiteral("PurID")),
                 {QStringLiteral("CREATE INDEX PurBills_Date ON PurBills(BillDate)"),
                  QStringLiteral("CREATE INDEX PurBills_FULL ON PurBills(BillCode,CompanyName,CompanyCode)")},
                 {},
                 {}});
    // The index on SaleID finds the lines of one bill without reading the table. It is not unique,
    // as a bill can have several lines.
    t.push_back({QStringLiteral("SaleBillItems"),
                 billItems(QStringLiteral("SaleBillItems"), QStringLiteral("SaleItemID"), QStringLiteral("SaleID")),
                 {QStringLiteral("CREATE INDEX SaleBillItem_INDEX_ID ON SaleBillItems(SaleID)"),
                  QStringLiteral("CREATE INDEX SaleBillItem_INDEX_Code ON SaleBillItems(BillCode)"),
                  QStringLiteral("CREATE INDEX SaleBillItem_INDEX_Product ON SaleBillItems(ProductCode,ProductName,SearchCode)")},
                 {},
                 {}});
    // All three arguments are strings, so the compiler would not notice a swap: with the last two
    // exchanged, PurID would become the line's own automatic key.
    t.push_back({QStringLiteral("PurBillItems"),
                 billItems(QStringLiteral("PurBillItems"), QStringLiteral("PurItemID"), QStringLiteral("PurID")),
                 {QStringLiteral("CREATE INDEX PurBillItem_INDEX_ID ON PurBillItems(PurID)"),
                  QStringLiteral("CREATE INDEX PurBillItem_INDEX_Code ON PurBillItems(BillCode)"),
                  QStringLiteral("CREATE INDEX PurBillItem_INDEX_Product ON PurBillItems(ProductCode,ProductName,SearchCode)")},
                 {},
                 {}});
    // The first index returns a product's rows by date, and by SortID within equal dates, without
    // a sort. IsCale2 defaults to 0, so a row inserted without it meets the condition IsCale2<>1
    // of the Stocks_changed index; an explicit NULL would not, because NULL<>1 is not true.
    // BillType is text here, as the condition of Stocks_sale_date expects, while the bill tables
    // declare theirs as INTEGER.
    t.push_back({QStringLiteral("Stocks"),
                 QStringLiteral("CREATE TABLE Stocks ("
                                "StockID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "SortID INTEGER NULL, "
                                "BillType VARCHAR(30) NULL, "
                                "BillDate VARCHAR(30) NULL, "
                                "BillCode VARCHAR(30) NULL, "
                                "BillItemID INTEGER NULL, "
                                "ProductID INTEGER NULL, "
                                "ProductName VARCHAR(100) NULL, "
                                "ProductCode VARCHAR(30) NULL, "
                                "SearchCode VARCHAR(30) NULL, "
                                "CompanyID INTEGER NULL, "
                                "CompanyCode VARCHAR(30) NULL, "
                                "CompanyName VARCHAR(30) NULL, "
                                "CompanySearchCode VARCHAR(30) NULL, "
                                "TypeID INTEGER NULL, "
                                "TypeName VARCHAR(30) NULL, "
                                "UnitID INTEGER NULL, "
                                "UnitName VARCHAR(30) NULL, "
                                "SKUID VARCHAR(30) DEFAULT '', "
                                "InCount NUMERIC(10,4) DEFAULT 0, "
                                "InPrice NUMERIC(10,4) DEFAULT 0, "
                                "InAmount NUMERIC(10,2) DEFAULT 0, "
                                "OutCount NUMERIC(10,4) DEFAULT 0, "
                                "SalePrice NUMERIC(10,4) DEFAULT 0, "
                                "SaleAmount NUMERIC(10,4) DEFAULT 0, "
                                "OutPrice NUMERIC(10,4) DEFAULT 0, "
                                "OutAmount NUMERIC(10,2) DEFAULT 0, "
                                "LastCount NUMERIC(10,4) DEFAULT 0, "
                                "LastPrice NUMERIC(10,4) DEFAULT 0, "
                                "LastAmount NUMERIC(10,2) DEFAULT 0, "
                                "IsSystem INTEGER DEFAULT 0, "
                                "IsVirtual INTEGER DEFAULT 0, "
                                "IsCale INTEGER DEFAULT 0, "
                                "IsCale2 INTEGER DEFAULT 0, "
                                "SyncState INTEGER NULL, "
                                "UserID INTEGER DEFAULT 0, "
                                "UserName VARCHAR(30) DEFAULT '', "
                                "CreateDate VARCHAR(30) NULL, "
                                "LastUpdateDate VARCHAR(30))"),
                 // Lower-case "stocks" as the statements have always named it.
                 {QStringLiteral("CREATE INDEX stocks_index ON stocks(ProductID,BillDate,SortID)"),
                  QStringLiteral("CREATE INDEX stocks_index_product ON stocks(ProductID)")},
                 {},
                 {}});
    // The date index comes from kLookupIndexes, after the tables are made. InAmount and OutAmount
    // have no default, so an amount left out is NULL, not 0: 100 minus NULL gives NULL, whereas
    // SUM over each column skips such rows.
    t.push_back({QStringLiteral("Account"),
                 QStringLiteral("CREATE TABLE Account ("
                                "AccountID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "AccountDate VARCHAR(30) NULL, "
                                "AccountCode VARCHAR(30) NULL, "
                                "CompanyID INTEGER NULL, "
                                "CompanyCode VARCHAR(30) NULL, "
                                "CompanyName VARCHAR(100) NULL, "
                                "ProjectID INTEGER NULL, "
                                "ProjectName VARCHAR(30) NULL, "
                                "ProjectType INTEGER NULL, "
                                "AccountType VARCHAR(30) NULL, "
                                "InAmount NUMERIC(10,2) NULL, "
                                "OutAmount NUMERIC(10,2) NULL, "
                                "AccountDesp VARCHAR(100) NULL, "
                                "IsSystem INTEGER DEFAULT 0, "
                                "IsDelete INTEGER DEFAULT 0, "
                                "SyncState INTEGER NULL, "
                                "UserID INTEGER DEFAULT 0, "
                                "UserName VARCHAR(30) DEFAULT '', "
                                "CreateDate VARCHAR(30) NULL, "
                                "LastUpdateDate VARCHAR(30) NULL, "
                                "Remark VARCHAR(300) NULL)"),
                 {},
                 {},
                 {}});
    // Month must be given but is not unique, so the table itself does not stop a second row for
    // the same month.
    t.push_back({QStringLiteral("AccountMonth"),
                 QStringLiteral("CREATE TABLE AccountMonth ("
                                "AccountMonthID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                "Month VARCHAR(30) NOT NULL, "
                                "InAmount NUMERIC(10,2) NULL, "
                                "OutAmount NUMERIC(10,2) NULL, "
                                "Balance NUMERIC(10,2) NULL)"),
                 {},
                 {},
                 {}});
    // The one table in this list with seed rows, and the one without a declared key: nothing here
    // prevents two rows with the same type, prefix and month. LastNO starts at 0 when an insert
    // leaves it out.
    t.push_back({QStringLiteral("BillCode"),
                 QStringLiteral("CREATE TABLE BillCode ("
                                "BillType VARCHAR(30) NULL, "
                                "PreCode VARCHAR(30) NULL, "
                                "YearMonth VARCHAR(30) NULL, "
                                "LastNO INTEGER DEFAULT 0)"),
                 {},
                 {},
                 QStringLiteral("BillCode")});
    return t;
}
