/*
 * Sets up a style type with three sizes and a shown page for it, and gives the tests ways to read
 * the page and to put rows straight into the database. SetUp runs the base first, because the page
 * is built on the main object, and TearDown goes the other way round. Rows written directly do not
 * show on the page until it is filled again.
 */
#include "StyleSizeFixture.h"

#include "CClothingBLL.h"
#include "CSpreadGrid.h"
#include "CStyleSizeDlg.h"
#include "GridHelpers.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

void StyleSizeFixture::SetUp()
{
    ProductsFixture::SetUp();
    // A failed ASSERT in a called function does not end this one, so the failure is checked before
    // going on.
    if (HasFatalFailure())
        return;
    AddStyleType(QStringLiteral("风衣"), {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")});
    if (HasFatalFailure())
        return;
    MakePage();
}

void StyleSizeFixture::TearDown()
{
    // The page was built on *main, so it goes before the base takes down what it uses.
    dlg.reset();
    ProductsFixture::TearDown();
}

void StyleSizeFixture::MakePage()
{
    // May be called again during a test: the new page is built first, then the assignment destroys
    // the old one. Pointers taken from the old page are then no longer valid.
    dlg = std::make_unique<CStyleSizeDlg>(*main);
    dlg->resize(900, 600);
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    SelectStyle(QStringLiteral("风衣"));
}

void StyleSizeFixture::SelectStyle(const QString& name)
{
    // The search is recursive because the style types sit below the root item.
    const auto found = dlg->Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    dlg->Tree()->setCurrentItem(found.first());
    QApplication::processEvents();
}

QStringList StyleSizeFixture::TreeNames() const
{
    QStringList names;
    QTreeWidgetItem* root = dlg->Tree()->topLevelItem(0);
    // Without a root the list is empty. The root's own caption is not included.
    for (int i = 0; root && i < root->childCount(); ++i)
        names << root->child(i)->text(0);
    return names;
}

QStringList StyleSizeFixture::GridSizes() const
{
    QStringList sizes;
    for (int row = 1; row <= SSGetMaxRows(dlg->Grid()); ++row) {
        const QString name = GetGridCellText(dlg->Grid(), CStyleSizeDlg::kColName, row);
        // Empty names belong to filler rows and are skipped.
        if (!name.isEmpty())
            sizes << name;
    }
    return sizes;
}

int StyleSizeFixture::GridRowOf(const QString& size) const
{
    for (int row = 1; row <= SSGetMaxRows(dlg->Grid()); ++row)
        if (GetGridCellText(dlg->Grid(), CStyleSizeDlg::kColName, row) == size)
            return row;
    // 0 is the heading row, so it can stand for a size that is not listed.
    return 0;
}

int StyleSizeFixture::SizeID(const QString& style, const QString& size)
{
    // MAX over no rows is NULL, which IFNULL turns into 0. Stopped sizes are found as well, since
    // IsDisable is not asked for.
    return Field(QStringLiteral("SELECT IFNULL(MAX(ID),0) FROM StyleTypeSizeRel WHERE StyleName=? AND SizeName=?"),
                 {style, size});
}

void StyleSizeFixture::PutStock(const QString& style, const QString& size, double count)
{
    CClothingBLL clothing;
    // The SKU is taken for the fixed colour 红色, the one PutBillLine uses too, so both touch the
    // same SKU for a given style and size.
    const QString sku = clothing.GetStyleDataSkuId(main->m_db, style, QStringLiteral("红色"), size);
    ASSERT_FALSE(sku.isEmpty());
    ASSERT_EQ(clothing.SaveProdStyleStock(main->m_db, 7, sku, count), 0);
}

void StyleSizeFixture::PutBillLine(const QString& style, const QString& size, double count)
{
    const QString sku = CClothingBLL().GetStyleDataSkuId(main->m_db, style, QStringLiteral("红色"), size);
    main->m_db.execDML(QStringLiteral("INSERT INTO ClthSKUBillItems(BillType,BillCode,BillItemID,ProdID,SKUID,"
                                      "StyleName,ColorName,SizeName,ItemCount) VALUES(1,'XS001',1,7,?,?,'红色',?,?)"),
                       {sku, style, size, count});
}

void StyleSizeFixture::ClickCell(int col, int row)
{
    QRect cell;
    ASSERT_TRUE(SSGetCellRect(dlg->Grid(), col, row, &cell));
    QWidget* grid = dlg->Grid();
    // The click is sent to the child widget under the cell's centre, with the point converted from
    // grid to child coordinates.
    QWidget* target = grid->childAt(cell.center());
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(grid, cell.center()));
    QApplication::processEvents();
}
