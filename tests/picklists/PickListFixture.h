#pragma once
#include "CProdQuickCache.h"
#include "HeadlessMainServices.h"
#include "SchemaFixture.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class CPickListBase;
class CSkinEdit;
class CSpreadGrid;
class C_Grid;

// The main window's services with the real product quick-search cache the
// main window keeps, on its own connection.
class CachedMainServices : public HeadlessMainServices {
public:
    void LoadProdListCache(int mode) override { cache.LoadProdListCache(m_db, mode); }
    void UpdateProdListCache() override { cache.UpdateProdListCache(m_db); }
    void SearchProdCache(const QString& keyword, int maxHits, QStringList& result, const QString& typeName,
                         bool includeListB) override
    {
        ++searches;
        cache.SearchProdCache(m_db, keyword, maxHits, result, typeName, includeListB);
    }
    [[nodiscard]] QStringList ProdCacheListA() const override { return cache.ListA(); }

    CProdQuickCache cache;
    int searches = 0;
};

// A small shop (partners, products, the seeded income and expense items)
// in a seeded program folder, the main window's services on it, and a page
// with two skinned edits, a Spread grid and a C_Grid, shown and active with
// the focus in the first edit.
class PickListFixture : public SchemaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The customers, suppliers and products of the shop, by name.
    static const QStringList& Customers();
    static const QStringList& Suppliers();
    static const QStringList& Products();

    // The texts of a column of a list, row by row.
    [[nodiscard]] static QStringList Column(const CPickListBase* list, int col);
    // Key presses as a user types them into the focused edit.
    static void Type(QWidget* target, const QString& text);
    static void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // A click (or double click) on a row of a list, with modifiers.
    static void ClickRow(const CPickListBase* list, int row, Qt::KeyboardModifiers mods = Qt::NoModifier,
                         bool twice = false);
    // The pop-up's top-left in the page's coordinates.
    [[nodiscard]] QPoint InPage(const QWidget* popup) const;

    std::unique_ptr<CachedMainServices> main;
    std::unique_ptr<QWidget> page;
    CSkinEdit* edit = nullptr;   // 160 wide at (20, 20)
    CSkinEdit* other = nullptr;  // 320 wide at (20, 80)
    CSpreadGrid* spread = nullptr;
    C_Grid* cgrid = nullptr;
};
