/*
 * Builds a small clothing shop in the database and opens the clothing bill page on it. SetUp logs
 * in through main, then adds styles, colours, products and one partner price to main->m_db. A test
 * calls Open before it uses the other helpers, because they reach the grid and the controls
 * through page. Cells are read and written by grid row and column, while Name also runs the page's
 * own lookup. TearDown drops the page before the services it was built on.
 */
#pragma once
#include "CBalloonTip.h"
#include "CClothingBLL.h"
#include "CClthBillDlg.h"
#include "C_Grid.h"
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"
#include "SchemaFixture.h"
#include "ShopFixture.h"

#include <QApplication>
#include <QTest>

#include <memory>

// A clothing shop for the clothing bill page, with the page's cells read
// and written as the grid's.
// 风衣 S M L; 无码 without sizes; 八码 with eight sizes.
//   风衣A  style 风衣  retail 100  wholesale 80  purchase 50  stock -3  (老王 70)
//   袜子   no style    retail 10   wholesale 8   purchase 5   stock 4
//   无码衫 style 无码
class ClothBill : public SchemaFixture {
protected:
    void SetUp() override
    {
        SchemaFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be asked for here.
        if (HasFatalFailure())
            return;
        main = std::make_unique<HeadlessMainServices>();
        main->OpenDatabases();
        main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        CppSQLite3DB& d = main->m_db;
        CClothingBLL clothing;
        QString err;
        // The two calls are expected to answer differently: 0 for an added style, 1 for an added
        // size.
        const auto sizes = [&](const QString& style, const QStringList& names) {
            ASSERT_EQ(clothing.AddStyleType(d, style, 0, err), 0) << err.toStdString();
            for (const QString& size : names)
                ASSERT_EQ(clothing.AddStyleTypeSizeRel(d, 0, style, QString(), size, QString(), err), 1);
        };
        sizes(QStringLiteral("风衣"), {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")});
        sizes(QStringLiteral("八码"), QStringLiteral("A,B,C,D,E,F,G,H").split(QLatin1Char(',')));
        // The style exists but gets no size, which gives a product with a style and nothing to
        // fill in under it.
        ASSERT_EQ(clothing.AddStyleType(d, QStringLiteral("无码"), 0, err), 0);
        for (const char* colour : {"红", "蓝"})
            clothing.AddStyleColor(d, QString::fromUtf8(colour), 0, err);
        ShopFixture shop(d);
        const auto product = [&](const QString& name, const QString& code, const QString& style, double retail,
                                 double wholesale, double in, double stock) {
            const int id = shop.AddProduct(name, code, 0, in);
            // Price and OutPrice both take the retail price.
            d.execDML(QStringLiteral("UPDATE Products SET StyleType=?, OutPrice=?, Price=?, WholesalePrice=?, "
                                     "InPrice=?, CurStock=?, UnitName='件' WHERE ProductID=?"),
                      {style, retail, retail, wholesale, in, stock, id});
            return id;
        };
        // The id is kept for the partner price below and for tests that compare the row's id
        // column.
        coat = product(QStringLiteral("风衣A"), QStringLiteral("FY1"), QStringLiteral("风衣"), 100, 80, 50, -3);
        product(QStringLiteral("袜子"), QStringLiteral("WZ1"), QString(), 10, 8, 5, 4);
        product(QStringLiteral("无码衫"), QStringLiteral("WM1"), QStringLiteral("无码"), 20, 15, 10, 0);
        shop.AddCustomer(QStringLiteral("老王"));
        // 70 differs from the coat's 100, 80 and 50, so a test can tell the partner's price from
        // the others.
        d.execDML(QStringLiteral("INSERT INTO CompPrice(ProductID, ProductName, ProductCode, CompanyName, UnitName, "
                                 "Price) VALUES (?, '风衣A', 'FY1', '老王', '件', 70)"),
                  {coat});
    }
    void TearDown() override
    {
        // The page was constructed with a reference to *main, so it has to go first.
        page.reset();
        main.reset();
    }
    // Each call replaces the page, so pointers to the earlier page's grid, controls or pickers are
    // no longer valid.
    CClthBillDlg* Open(const QString& mode)
    {
        page = std::make_unique<CClthBillDlg>(*main, mode);
        page->resize(1000, 600);
        page->show();
        QApplication::setActiveWindow(page.get());
        // EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return page.get();
    }
    [[nodiscard]] C_Grid* G() const { return page->Grid(); }
    [[nodiscard]] QString Cell(int row, int col) const { return G()->Cell(row, col).Text(); }
    void Set(int row, int col, const QString& text) { G()->Cell(row, col).SetText(text); }
    // A name typed into a row and the row looked up, as leaving the cell does.
    bool Name(int row, const QString& name)
    {
        // The leave handler is called by hand, with the style cell as the destination. The lookup
        // counts as done when the last-name column holds the typed name.
        G()->Cell(row, CClthBillDlg::kColName).SetFocus();
        Set(row, CClthBillDlg::kColName, name);
        bool cancel = false;
        page->OnGridLeaveCell(row, CClthBillDlg::kColName, row, CClthBillDlg::kColStyle, &cancel);
        return Cell(row, CClthBillDlg::kColLastName) == name;
    }
    // Controls are found by object name, "ctl_" and the id; the result is null when no child of
    // type T has that name.
    template <typename T>
    T* Ctl(int id) const
    {
        return page->findChild<T*>(QStringLiteral("ctl_%1").arg(id));
    }
    [[nodiscard]] QString Tip() const { return page->Tip()->Text(); }
    // The totals row is the last one; it is worked out anew on each call because inserting and
    // deleting rows moves it.
    [[nodiscard]] int Totals() const { return G()->GetRows() - 1; }

    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<CClthBillDlg> page;
    MsgBoxRecorder boxes;
    int coat = 0;
};
