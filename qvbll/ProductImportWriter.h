#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

// The reads and writes of a product import, built for many thousands of
// rows inside the importer's one unit of work: every statement is prepared
// once for the whole import, every look-up goes by an index of Products,
// and the unit and category of a row are looked up (and added when missing)
// once per name. A product added here comes out as CProductsBLL's
// AddProducts makes one for a new name (its row, its cache entry, its
// opening row). Texts come safe (CSysBLL::GetSafeString). Exceptions of the
// wrapper pass. Lives no longer than the unit of work.
class QVBLL_API ProductImportWriter {
public:
    explicit ProductImportWriter(CppSQLite3DB& db);
    ~ProductImportWriter();
    ProductImportWriter(const ProductImportWriter&) = delete;
    ProductImportWriter& operator=(const ProductImportWriter&) = delete;

    // What the import reads of a stored product.
    struct Stored {
        int id = 0;
        QString typeName, unitName, code, style;
    };

    // Removes the catalogue products (IsLocal 0) of the code or the name, by
    // the name alone when the code is empty.
    void RemoveCatalogue(const QString& code, const QString& name);
    // The first product of exactly that name, of any kind.
    [[nodiscard]] std::optional<Stored> FindByName(const QString& name);
    // Any product has this code (false for an empty one).
    [[nodiscard]] bool CodeExists(const QString& code);
    // A new local product of a name no product has; an empty category is the
    // shop's default one. The numbers are texts as the product form gives
    // them (not a number: 0).
    void Add(const QString& name, const QString& code, QString typeName, const QString& unitName,
             const QString& initStock, const QString& inPrice, const QString& price, const QString& wholesalePrice,
             const QString& remark);

private:
    struct Statements;
    [[nodiscard]] int UnitId(const QString& unitName);
    [[nodiscard]] int CategoryId(const QString& typeName);

    CppSQLite3DB& m_db;
    std::unique_ptr<Statements> m_st;
    QHash<QString, int> m_units;
    QHash<QString, int> m_categories;
    std::optional<QString> m_defaultType;
};
