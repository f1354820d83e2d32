#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QList>
#include <QString>
#include <QStringList>

// Products: the shop's own (IsLocal 1) and the catalogue products of the
// industry product library (IsLocal 0); customer prices; the change list of
// the product quick-search cache; lists, lookups and print rows. Texts are
// made safe (CSysBLL::GetSafeString) before use; texts that stand for
// numbers count as 0 when empty or not numeric, and numbers are stored with
// eight decimals. Unless said otherwise a method has no failure handler:
// the wrapper's exception reaches the caller, which runs it inside its
// transaction. A writer of several rows is one unit of its own (a savepoint
// inside the caller's transaction). The implementation is spread over
// CProductsBLL*.cpp by area.
class QVBLL_API CProductsBLL {
public:
    CProductsBLL() = default;
    CProductsBLL(const CProductsBLL&) = default;
    CProductsBLL& operator=(const CProductsBLL&) = default;
    virtual ~CProductsBLL();

    // Change kinds of ProdCache: what the quick-search lists do with a row.
    enum CacheFlag {
        kCacheAdded = 1,       // append to the local list
        kCacheChanged = 2,     // replace the entry holding OldValue
        kCacheRemoved = 3,     // remove from the local list
        kCacheNetAdded = 4,    // append to the catalogue list
        kCacheNetRemoved = 5,  // remove from the catalogue list
    };
    // Kinds of UpdateProductPrice.
    static constexpr int kSaleBill = 1;
    static constexpr int kPurchaseBill = 2;

    // ---- Questions ----
    // A stock row other than the opening row.
    [[nodiscard]] bool IsHasBill(CppSQLite3DB& db, int productId);
    // No sale or purchase bill line names the product (false also when the
    // count itself fails).
    [[nodiscard]] bool IsDeletable(CppSQLite3DB& db, int productId);
    // Another local product has exactly this name and code.
    [[nodiscard]] bool IsExists(CppSQLite3DB& db, int productId, QString name, QString code);
    // Any product, of any kind and state, has this name.
    [[nodiscard]] bool IsExists(CppSQLite3DB& db, QString name);
    [[nodiscard]] bool IsExistsByCode(CppSQLite3DB& db, QString code);
    [[nodiscard]] bool IsExistsNet(CppSQLite3DB& db, QString name, QString unused);
    [[nodiscard]] bool IsExistsNameOrCode(CppSQLite3DB& db, QString name, QString code);
    [[nodiscard]] bool IsExistsCode(CppSQLite3DB& db, QString code);
    // False when the code and the name lead to different products.
    [[nodiscard]] bool CheckProdCodeAndName(CppSQLite3DB& db, QString code, QString name);

    // ---- Life of a product ----
    // Adds a local product with its opening row, revives a stopped one of
    // that name and code, or takes over a catalogue product of that name.
    // alreadyExists is set when an active product has the name. Returns the
    // product's rows, or the category's list when returnTypeList is set.
    [[nodiscard]] CppSQLite3Query AddProducts(CppSQLite3DB& db, QString name, QString code, QString typeName,
                                              QString unitName, QString initStock, QString inPrice, QString price,
                                              QString wholesalePrice, bool returnTypeList, QString remark,
                                              bool& alreadyExists);
    // The price serves as retail and wholesale price; no category, no stock.
    [[nodiscard]] CppSQLite3Query AddProducts(CppSQLite3DB& db, QString name, QString code, QString unitName,
                                              QString price);
    // 1 saved (also for an id that does not exist, which changes nothing);
    // 2 another local product has this name and code.
    int UpdateProducts(CppSQLite3DB& db, int productId, QString name, QString code, QString typeName,
                       QString unitName, QString curStock, QString inPrice, QString price, QString wholesalePrice,
                       QString remark);
    int DisableProduct(CppSQLite3DB& db, int productId);
    int EnableProduct(CppSQLite3DB& db, int productId);
    // Checks nothing: the pages ask IsHasBill and the stock first.
    int DeleteProducts(CppSQLite3DB& db, int productId);
    // Bills moving the current stock: 1; AddProductsStock -1 on a failure (logged).
    int AddProductsStock(CppSQLite3DB& db, int productId, QString count, QString price);
    int DecProductsStock(CppSQLite3DB& db, int productId, QString count, QString unused);
    // Fills a missing price from a bill line: 1 when the price was usable, else 0.
    int UpdateProductPrice(CppSQLite3DB& db, int productId, int companyId, int billKind, QString price);
    [[nodiscard]] QString GetNewProductCode(CppSQLite3DB& db);
    [[nodiscard]] QString GetProductCode(CppSQLite3DB& db, int productId);

    // ---- Customer prices (CompPrice) ----
    // 1 written, 0 nothing to do (a price of 0 without force), -1 failure.
    int UpdateCompPrice(CppSQLite3DB& db, int compPriceId, QString customerName, QString productName,
                        QString unitName, QString price, QString& errText, bool force);
    // The price for every customer. 0, -1.
    int UpdateAllCompPrice(CppSQLite3DB& db, QString productName, QString unitName, QString price, QString& errText);
    // Imports as one unit: rows of 7 texts (0 product code, 1 product name,
    // 5 price) for one customer, or of 4 texts (0 customer code, 1 customer
    // name, 2 price) for one product. A missing partner, a missing product or
    // a price that is not a number writes nothing, names the culprit in
    // errText and gives the row (from 0) in failedRow. 1 (0 for no rows), -1.
    int InsertCustPriceByCust(CppSQLite3DB& db, const QList<QStringList>& rows, int rowCount, QString customerName,
                              QString& errText, int& failedRow);
    int InsertCustPriceByProd(CppSQLite3DB& db, const QList<QStringList>& rows, int rowCount, QString productName,
                              QString& errText, int& failedRow);
    [[nodiscard]] CppSQLite3Query GetCustPriceList(CppSQLite3DB& db, QString customerKey, QString productKey);
    [[nodiscard]] CppSQLite3Query GetCompPrice(CppSQLite3DB& db, QString productKey, QString customerName);
    // Logs a failure and returns an empty result.
    [[nodiscard]] CppSQLite3Query GetCompPriceByID(CppSQLite3DB& db, int compPriceId);
    [[nodiscard]] CppSQLite3Query GetCompPriceByName(CppSQLite3DB& db, QString productName, QString customerName);
    int DeleteCompPriceByID(CppSQLite3DB& db, int compPriceId);
    // The pair's rows, or the product's own retail price (CompPriceID 0).
    [[nodiscard]] CppSQLite3Query GetCustPriceByCustAndProd(CppSQLite3DB& db, QString customerName,
                                                            QString productName);
    [[nodiscard]] CppSQLite3Query GetCompPriceByCompProd(CppSQLite3DB& db, QString productName,
                                                         QString customerName);
    // The bill entry's price proposal: CompPrice '0' for the default
    // customers, else the agreed price or the wholesale price.
    [[nodiscard]] CppSQLite3Query GetCustProductByProdName(CppSQLite3DB& db, QString productName,
                                                           QString customerName, bool allProducts);
    [[nodiscard]] CppSQLite3Query GetCustProductByProdCode(CppSQLite3DB& db, QString productCode,
                                                           QString customerName, bool allProducts);

    // ---- Quick-search cache ----
    // "search code|name|category", the text the quick-search lists know a product by.
    [[nodiscard]] static QString CacheEntry(const QString& searchCode, const QString& name, const QString& typeName);
    // Entries "search code|name|category" of the enabled local products;
    // empties the change list. A failure is logged.
    void GetProdListCache(CppSQLite3DB& db, QStringList& localList, QStringList& netList, int unused);
    // Flag, UpdateValue, OldValue, highest Flag first.
    [[nodiscard]] CppSQLite3Query GetProdListCachUpdate(CppSQLite3DB& db);
    void ClearProdListCache(CppSQLite3DB& db);

    // ---- Lists and lookups ----
    // A key matches literally where the name, code or search code holds it.
    [[nodiscard]] CppSQLite3Query GetProductByInfo(CppSQLite3DB& db, QString key, int includeStopped);
    // The page is clamped to the page count (written back).
    [[nodiscard]] CppSQLite3Query GetProductByPage(CppSQLite3DB& db, QString key, long pageSize, long& total,
                                                   long& page, long& pageCount, bool localOnly,
                                                   bool includeStopped);
    // At most 50; logs a failure and returns an empty result.
    [[nodiscard]] CppSQLite3Query GetProductByPop(CppSQLite3DB& db, QString key, QString unused1, QString unused2,
                                                  bool includeCatalogue);
    [[nodiscard]] CppSQLite3Query GetProductForPop(CppSQLite3DB& db, QString key, bool catalogue, QString typeName);
    [[nodiscard]] CppSQLite3Query GetProductsByType(CppSQLite3DB& db, QString typeName, bool includeStopped);
    // The category and every category below it ("全部类别": all).
    [[nodiscard]] CppSQLite3Query GetProductsByTypeID(CppSQLite3DB& db, QString typeName, QString key,
                                                      int nonZeroStock, long& count, int includeStopped);
    // The same list without its row count, for a reader that counts the rows
    // as it reads them.
    [[nodiscard]] CppSQLite3Query ListProductsByTypeID(CppSQLite3DB& db, QString typeName, QString key,
                                                       int nonZeroStock, int includeStopped);
    [[nodiscard]] CppSQLite3Query GetProductsID(CppSQLite3DB& db, QString key, QString typeText);
    // Silent on failure.
    [[nodiscard]] CppSQLite3Query GetAllProductsID(CppSQLite3DB& db);
    // These two log a failure and return an empty result.
    [[nodiscard]] CppSQLite3Query GetProductsByID(CppSQLite3DB& db, int productId);
    [[nodiscard]] CppSQLite3Query GetProductByName(CppSQLite3DB& db, QString name);
    [[nodiscard]] CppSQLite3Query GetProductByCode(CppSQLite3DB& db, QString code);
    // By name alone when the code is empty.
    [[nodiscard]] CppSQLite3Query GetProductByNameCode(CppSQLite3DB& db, QString name, QString code);
    // anyCase: letters that differ only in case count as equal (ASCII).
    [[nodiscard]] CppSQLite3Query GetProductByNameOrCode(CppSQLite3DB& db, QString name, QString code,
                                                         bool anyCase = false);
    // Names of every local product; left as it was on a failure (logged).
    void GetProductBySch(CppSQLite3DB& db, QString unused, QStringList& names);
    void GetMaxMinProductID(CppSQLite3DB& db, int& maxId, int& minId, QString typeText, QString key);
    [[nodiscard]] QString GetCurStockByID(CppSQLite3DB& db, int productId);
    [[nodiscard]] QString GetProdNameByCode(CppSQLite3DB& db, QString code);
    // Appends the print rows of the product stock list to SysPrintData.
    void InsertPrintProdData(CppSQLite3DB& db, QString key, QString typeName, bool nonZeroStock, QString billType,
                             int unused, long& rows);

    // ---- Catalogue products of the industry product library ----
    // Takes the catalogue row over as a local product: 1, or 0 when a local
    // product has this name and code (alreadyExists set).
    int AddProductsNet(CppSQLite3DB& db, int productId, QString name, QString code, QString typeName,
                       QString unitName, QString initStock, QString inPrice, QString price, bool& alreadyExists);
    // The price-library editor's form: a clash by name or by code deletes
    // the catalogue row; the cache rows only when writeCache.
    int AddProductsNetFromImport(CppSQLite3DB& db, int productId, QString name, QString code, QString typeName,
                                 QString unitName, QString initStock, QString inPrice, QString price,
                                 bool& alreadyExists, bool writeCache);
    // An import replaces the catalogue products of the row's code or name
    // (by name alone when the code is empty) by a local one. Exceptions pass.
    void DeleteCatalogueProducts(CppSQLite3DB& db, QString code, QString name);
    // A larger page cache for imports of many rows. Exceptions pass.
    void PrepareLargeImport(CppSQLite3DB& db);
    void AddSysNetProducts(CppSQLite3DB& db, QString name, QString code, QString typeName, QString unitName,
                           QString initStock, QString inPrice, QString netPrice, bool checkDuplicates);
    int UpdateSysNetProducts(CppSQLite3DB& db, int productId, QString name, QString code, QString typeName,
                             QString unitName, QString stock, QString inPrice, QString price);
    int SetNetProductsLocal(CppSQLite3DB& db, int productId, int isLocal);
    void UpdateNetPrice(CppSQLite3DB& db, QString name, QString netPrice);
    // Catalogue products of the trade category and its sub-categories.
    [[nodiscard]] CppSQLite3Query GetNetProducts(CppSQLite3DB& db, QString sysTypeName, QString unused, long& count);
    [[nodiscard]] bool IsImportedNetProducts(CppSQLite3DB& db);
    [[nodiscard]] bool HaveNetData(CppSQLite3DB& db);
    [[nodiscard]] bool HaveLocalData(CppSQLite3DB& db);

private:
    // The import writes new products the way AddProducts does.
    friend class ProductImportWriter;

    int CommonUpdate(CppSQLite3DB& db, int productId, QString name, QString code, QString typeName,
                     QString unitName, QString curStock, QString inPrice, QString price, QString wholesalePrice,
                     QString remark);
    // The unit's ID, adding the unit when it is missing (0 for an empty name).
    int EnsureUnit(CppSQLite3DB& db, const QString& unitName);
    // The category's ID in the tree, adding it under the root when missing.
    int EnsureCategory(CppSQLite3DB& db, const QString& typeName);
    void WriteCacheRow(CppSQLite3DB& db, int flag, const QString& value, const QString& oldValue);
    void WriteOpeningRow(CppSQLite3DB& db, int productId, const QString& name, const QString& code,
                         const QString& typeName, const QString& unitName, const QString& count,
                         const QString& price);
    int AdoptCatalogueProduct(CppSQLite3DB& db, int productId, QString name, QString code, QString typeName,
                              QString unitName, QString initStock, QString inPrice, QString price,
                              bool& alreadyExists, bool fromImport, bool writeCache);
    int ImportCustPrices(CppSQLite3DB& db, const QList<QStringList>& rows, int rowCount, QString fixedName,
                         bool byCustomer, QString& errText, int& failedRow);
};
