/*
 * Removes, finds and adds products for an import, running its own SQL through statements prepared
 * once in Statements. Add resolves the unit and category IDs first, then writes the product row,
 * and last the opening row, which needs the new product's ID. The IDs and the default category
 * name are remembered in the object, so they hold only as long as nobody else changes those names
 * meanwhile.
 */
#include "ProductImportWriter.h"

#include "BllTexts.h"
#include "CBaseBLL.h"
#include "CProductsBLL.h"
#include "Money.h"
#include "NewProductRows.h"
#include "OpeningStockRows.h"

// Defined here so that the header needs neither row writer; the constructor and destructor of
// ProductImportWriter stand below it because unique_ptr needs the complete type there.
struct ProductImportWriter::Statements {
    explicit Statements(CppSQLite3DB& db)
        : removeByName(db.compileStatement(
              QStringLiteral("DELETE FROM Products WHERE ProductName=? AND IsLocal=0;"))),
          removeByCodeOrName(db.compileStatement(
              QStringLiteral("DELETE FROM Products WHERE (ProductCode=? OR ProductName=?) AND IsLocal=0;"))),
          findByName(db.compileStatement(
              QStringLiteral("SELECT ProductID, TypeName, UnitName, ProductCode, StyleType FROM Products "
                             "WHERE ProductName=? LIMIT 1;"))),
          codeExists(db.compileStatement(QStringLiteral("SELECT 1 FROM Products WHERE ProductCode=? LIMIT 1;"))),
          products(db),
          opening(db)
    {
    }
    CppSQLite3Statement removeByName;
    CppSQLite3Statement removeByCodeOrName;
    CppSQLite3Statement findByName;
    CppSQLite3Statement codeExists;
    NewProductRows products;
    OpeningStockRows opening;
};

ProductImportWriter::ProductImportWriter(CppSQLite3DB& db) : m_db(db), m_st(std::make_unique<Statements>(db)) {}

ProductImportWriter::~ProductImportWriter() = default;

void ProductImportWriter::RemoveCatalogue(const QString& code, const QString& name)
{
    // With an empty code the other statement would match ProductCode='' and delete every catalogue
    // product that has no code.
    if (code.isEmpty()) {
        m_st->removeByName.bind(1, name);
        m_st->removeByName.execDML();
        return;
    }
    m_st->removeByCodeOrName.bind(1, code);
    m_st->removeByCodeOrName.bind(2, name);
    m_st->removeByCodeOrName.execDML();
}

std::optional<ProductImportWriter::Stored> ProductImportWriter::FindByName(const QString& name)
{
    m_st->findByName.bind(1, name);
    CppSQLite3Query q = m_st->findByName.execQuery();
    if (q.eof())
        return std::nullopt;
    // The fields are copied into Stored while the query is still open; the result does not depend
    // on the statement, which the next call binds anew.
    return Stored{q.getIntField(0), q.getStringField(1), q.getStringField(2), q.getStringField(3),
                  q.getStringField(4)};
}

bool ProductImportWriter::CodeExists(const QString& code)
{
    // Products without a code would otherwise make an empty code look taken.
    if (code.isEmpty())
        return false;
    m_st->codeExists.bind(1, code);
    return !m_st->codeExists.execQuery().eof();
}

namespace {

// The ID of a name in the map, asked of ensure (which adds what is missing)
// the first time only.
template <typename Ensure>
int CachedId(QHash<QString, int>& ids, const QString& name, Ensure ensure)
{
    const auto it = ids.constFind(name);
    if (it != ids.constEnd())
        return *it;
    // If ensure throws, nothing is inserted and the next call for the name asks again.
    const int id = ensure();
    ids.insert(name, id);
    return id;
}

}  // namespace

// Units and categories have separate maps, since the same name may stand for both with different
// IDs.
int ProductImportWriter::UnitId(const QString& unitName)
{
    return CachedId(m_units, unitName, [&] { return CProductsBLL().EnsureUnit(m_db, unitName); });
}

int ProductImportWriter::CategoryId(const QString& typeName)
{
    return CachedId(m_categories, typeName, [&] { return CProductsBLL().EnsureCategory(m_db, typeName); });
}

void ProductImportWriter::Add(const QString& name, const QString& code, QString typeName, const QString& unitName,
                              const QString& initStock, const QString& inPrice, const QString& price,
                              const QString& wholesalePrice, const QString& remark)
{
    using Money::FromText;
    const int unitId = UnitId(unitName);
    // The default name is read at the first row without a category and reused for later ones. It
    // has to be settled before CategoryId, which would otherwise be asked for an empty name.
    if (typeName.isEmpty()) {
        if (!m_defaultType)
            m_defaultType = CBaseBLL().GetDefaultTypeName(m_db);
        typeName = *m_defaultType;
    }
    const int typeId = CategoryId(typeName);
    const QString searchCode = BllTexts::FirstPY(name);
    // One time for both rows, so the product and its opening row carry the same moment.
    const QString now = BllTexts::NowLong();
    const double stock = FromText(initStock);
    const double cost = FromText(inPrice);
    // The values are positional and must follow the field order of the row type that
    // NewProductRows takes.
    const int id = m_st->products.Add(
        {name, code, searchCode, unitName, typeName, remark, unitId, typeId, cost, FromText(price),
         FromText(wholesalePrice), stock},
        now);
    m_st->opening.Add(id, name, code, searchCode, typeId, typeName, unitName, stock, cost, now);
}
