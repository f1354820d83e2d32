/*
 * Hosts the SKU grid in a window with its edit, buttons and tip, and fills the database with a
 * styled product to show in it. The fixture's SetUp builds on the base shop: it writes style type,
 * stock and a sale line first, then shows the host and loads the grid from them. The helpers work
 * on two sides, the stock tables through SQL and the business class, and the grid through its
 * cells and key presses, so a test can act on one and check the other.
 */
#include "SkuGridFixture.h"

#include "CBalloonTip.h"
#include "CClothingBLL.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "C_Grid.h"
#include "GridHelpers.h"
#include "GridView.h"

#include <QApplication>
#include <QTest>

SkuGridHost::SkuGridHost(CQVMainServices& main)
    : styleEdit(new CSkinEdit(this))
    , addSize(new CSkinBtn(this))
    , deleteSize(new CSkinBtn(this))
    , tip(new CBalloonTip(this))
    , grid(new CProdSkuGrid(main, this))
{
    // Only the edit gets its place here; resizeEvent places the grid and buttons, which depend on
    // the window size.
    styleEdit->setGeometry(110, 91, 162, 24);
    addSize->setText(QStringLiteral("增加尺码列(&A)"));
    deleteSize->setText(QStringLiteral("删除尺码列(&D)"));
    grid->SetTip(tip);
    grid->SetAnchors(styleEdit, addSize, deleteSize);
    QObject::connect(addSize, &QPushButton::clicked, grid, &CProdSkuGrid::OnButtonAddSize);
    QObject::connect(deleteSize, &QPushButton::clicked, grid, &CProdSkuGrid::OnButtonDeleteSize);
    // Keeps the latest text and counts the signals, so a repeated total with the same text still
    // shows up in totals.
    QObject::connect(grid, &CProdSkuGrid::TotalChanged, this, [this](const QString& text) {
        total = text;
        ++totals;
    });
}

void SkuGridHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    grid->setGeometry(0, 120, width(), height() - 120 - 31);
    const int y = height() - 27;
    // The delete button comes first because the add button is placed from its x. At 820 wide they
    // land at x 587 and 492.
    deleteSize->setGeometry(width() - 8 - 60 - 10 - 60 - 10 - 85, y, 85, 25);
    addSize->setGeometry(deleteSize->x() - 10 - 85, y, 85, 25);
}

void SkuGridHost::Load(const QString& style, int productId, bool editAllowed)
{
    styleEdit->SetText(style);
    // Style and product are handed over before the grid is built and filled; loading is switched
    // off only after that.
    grid->SetStyleType(style);
    grid->SetProductId(productId);
    grid->InitSkuGrid();
    grid->LoadStyleGrid();
    grid->SetLoading(false);
    grid->SetEditAllowed(editAllowed);
}

void SkuGridFixture::SetUp()
{
    ProductsFixture::SetUp();
    if (HasFatalFailure())
        return;
    AddStyleType(QStringLiteral("风衣"), {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")});
    if (HasFatalFailure())
        return;
    CClothingBLL clothing;
    jacket = AddProduct(QStringLiteral("夹克"), QStringLiteral("其他类别"), 0);
    PutStock(jacket, QStringLiteral("红色"), QStringLiteral("S"), 2);
    PutStock(jacket, QStringLiteral("红色"), QStringLiteral("M"), 3);
    PutStock(jacket, QStringLiteral("蓝色"), QStringLiteral("M"), 5);
    PutStock(jacket, QStringLiteral("黑色"), QStringLiteral("L"), 1);
    ASSERT_EQ(clothing.SaveProdStyle(main->m_db, QStringLiteral("风衣"), jacket), 0);
    // The same style, colour and size give the SKU that PutStock used, so the sale line refers to
    // the 红色 S stock.
    const QString sku =
        clothing.GetStyleDataSkuId(main->m_db, QStringLiteral("风衣"), QStringLiteral("红色"), QStringLiteral("S"));
    main->m_db.execDML(QStringLiteral("INSERT INTO ClthSKUBillItems(BillType,BillCode,BillItemID,ProdID,SKUID,"
                                      "StyleName,ColorName,SizeName,ItemCount) VALUES(1,'XS001',1,?,?,'风衣','红色','S',1)"),
                       {jacket, sku});

    // The base page was made the active window; it is hidden before the host takes over that role.
    page->hide();
    host = std::make_unique<SkuGridHost>(*main);
    host->resize(820, 420);
    host->show();
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    host->Load(QStringLiteral("风衣"), jacket);
}

void SkuGridFixture::TearDown()
{
    // The grid was built on the services in main, which the base TearDown destroys, so the host
    // has to go first.
    host.reset();
    ProductsFixture::TearDown();
}

int SkuGridFixture::AddStyledProduct(const QString& name, const QStringList& colours)
{
    const int id = AddProduct(name, QStringLiteral("其他类别"), 0);
    for (const QString& colour : colours)
        PutStock(id, colour, QStringLiteral("S"), 1);
    EXPECT_EQ(CClothingBLL().SaveProdStyle(main->m_db, QStringLiteral("风衣"), id), 0);
    return id;
}

void SkuGridFixture::PutStock(int productId, const QString& colour, const QString& size, double count)
{
    CClothingBLL clothing;
    // The SKU is looked up under 风衣 whatever the product, so that style type must have been added
    // before.
    const QString sku = clothing.GetStyleDataSkuId(main->m_db, QStringLiteral("风衣"), colour, size);
    ASSERT_FALSE(sku.isEmpty());
    ASSERT_EQ(clothing.SaveProdStyleStock(main->m_db, productId, sku, count), 0);
}

double SkuGridFixture::Stock(int productId, const QString& colour, const QString& size)
{
    // SUM over no rows is NULL, turned into -1 here, which tells a missing stock row from one
    // holding 0. An aggregate without GROUP BY yields one row, so the field can be read directly.
    CppSQLite3Query q = main->m_db.execQuery(
        QStringLiteral("SELECT IFNULL(SUM(A.CurStocks),-1) FROM ProdStyleStock A JOIN StyleData B ON A.SKUID=B.SKUID "
                       "WHERE A.ProdID=? AND B.ColorName=? AND B.SizeName=?"),
        {productId, colour, size});
    return q.getFloatField(0);
}

int SkuGridFixture::StockRows(int productId, const QString& colour)
{
    return Field(QStringLiteral("SELECT COUNT(*) FROM ProdStyleStock A JOIN StyleData B ON A.SKUID=B.SKUID "
                                "WHERE A.ProdID=? AND B.ColorName=?"),
                 {productId, colour});
}

int SkuGridFixture::RowOf(const QString& colour) const
{
    // Row 0 and the last row are left out: with 5 rows, 1 to 3 are searched. A result of 0
    // therefore cannot be a match.
    for (int row = 1; row < Grid()->GetRows() - 1; ++row)
        if (GridCellText(Grid(), row, CProdSkuGrid::kColColour) == colour)
            return row;
    return 0;
}

QString SkuGridFixture::CellText(int row, int col) const { return GridCellText(Grid(), row, col); }

void SkuGridFixture::Edit(int row, int col, const QString& text)
{
    Grid()->Cell(row, col).SetFocus();
    Grid()->Cell(row, col).SetText(text);
    // Setting the text alone leaves the edit open; the commit ends it, and the event loop then
    // runs what was queued.
    Grid()->CommitEdit();
    QApplication::processEvents();
}

void SkuGridFixture::GridKey(Qt::Key key)
{
    Grid()->view().focusGrid();
    // The key goes to whichever widget holds the focus after focusGrid, which need not be the view
    // itself; with no focus at all the test fails here.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key);
    QApplication::processEvents();
}
