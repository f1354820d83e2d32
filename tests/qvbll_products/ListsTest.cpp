/*
 * Exercises the product lists: paging, key search, category lists, pickers, print rows and the
 * quick search cache. Each test adds products through the fixture, calls a list method on products
 * and turns the returned query into a list of texts, which is compared along with the count the
 * method writes back. Counts and page numbers travel through reference arguments, so the tests
 * start them at values that cannot pass for a result, or set the page before each call. Key
 * searches are checked through several methods at once, because the same key has to find the same
 * products in each.
 */
#include "ProductsFixture.h"

#include <QSet>

#include <sys/resource.h>

namespace {

// Reads the query to its end, keeping the row order, so a caller can compare either the order
// itself or, after sorting, just the contents.
QStringList names(CppSQLite3Query q)
{
    QStringList list;
    for (; !q.eof(); q.nextRow())
        list << q.getStringField(QStringLiteral("ProductName"));
    return list;
}

// Name, code and stock of every row, in order.
QStringList codesAndNames(CppSQLite3Query q)
{
    QStringList list;
    for (; !q.eof(); q.nextRow())
        list << q.getStringField(QStringLiteral("ProductName")) + QLatin1Char('|') +
                    q.getStringField(QStringLiteral("ProductCode")) + QLatin1Char('|') +
                    q.getStringField(QStringLiteral("CurStock"));
    return list;
}

}  // namespace

TEST_F(ProductsTest, PagesAreClampedToThePageCount)
{
    // One transaction around the loop spares SQLite a commit for each insert.
    db.execDML(QStringLiteral("begin transaction;"));
    for (int i = 1; i <= 45; ++i)
        AddProduct(QStringLiteral("品%1").arg(i, 2, 10, QLatin1Char('0')));
    db.execDML(QStringLiteral("commit transaction;"));

    struct Case {
        const char* key;
        long page;
        long total, pageAfter, pageCount;
        int rows;
    };
    // 45 products at 20 a page make 3 pages. Page 5 is pulled back to 3, which holds the last 45 -
    // 40 = 5 rows, and page 2 is full. A search without a match still counts as one page, an empty
    // one, so page 4 becomes 1.
    const Case cases[] = {{"", 5, 45, 3, 3, 5}, {"", 2, 45, 2, 3, 20}, {"不存在", 4, 0, 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The page goes in as the wish and comes back as the page actually shown, hence the copy
        // of c.page.
        long total = -1, page = c.page, pageCount = -1;
        const QStringList rows = names(
            products.GetProductByPage(db, QString::fromUtf8(c.key), 20, total, page, pageCount, true, false));
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(page, c.pageAfter);
        EXPECT_EQ(pageCount, c.pageCount);
        EXPECT_EQ(rows.size(), c.rows);
    }
}

TEST_F(ProductsTest, SearchKeysMatchLiterally)
{
    AddProduct(QStringLiteral("A_1 螺丝"));
    AddProduct(QStringLiteral("AB1 螺母"));
    AddProduct(QStringLiteral("C\\D 垫片"));
    struct Case {
        const char* key;
        QStringList found;
    };
    // In a LIKE pattern an underscore stands for one character and a percent sign for any run of
    // them. Taken that way, A_1 and A%1 would also find AB1; taken literally, the first finds one
    // product and the second none.
    const Case cases[] = {{"A_1", {QStringLiteral("A_1 螺丝")}},
                          {"_", {QStringLiteral("A_1 螺丝")}},
                          {"C\\D", {QStringLiteral("C\\D 垫片")}},
                          {"A%1", {}},
                          {"螺", {QStringLiteral("AB1 螺母"), QStringLiteral("A_1 螺丝")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        long total = -1, page = 1, pageCount = -1;
        QStringList found = names(products.GetProductByPage(db, QString::fromUtf8(c.key), 20, total, page, pageCount, true, false));
        // Sorting goes by character code, where B comes before the underscore; that is why AB1 is
        // written first in the expected list.
        found.sort();
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(total, c.found.size());
    }
}

TEST_F(ProductsTest, ACategoryListsItsSubCategoriesToo)
{
    QString err;
    ASSERT_EQ(base.InsertADBaseData(db, QStringLiteral("食品"), 1, 1, err), 0);
    const int food = base.GetADBaseDataID(db, QStringLiteral("食品"), 1, err);
    ASSERT_EQ(base.InsertADBaseData(db, QStringLiteral("饼干"), 1, food, err), 0);
    ASSERT_EQ(base.InsertADBaseData(db, QStringLiteral("糖果"), 1, food, err), 0);
    AddProduct(QStringLiteral("面包"), {}, QStringLiteral("1"), {}, QStringLiteral("食品"));
    AddProduct(QStringLiteral("曲奇"), {}, QStringLiteral("0"), {}, QStringLiteral("饼干"));
    AddProduct(QStringLiteral("奶糖"), {}, QStringLiteral("2"), {}, QStringLiteral("糖果"));
    AddProduct(QStringLiteral("毛巾"), {}, QStringLiteral("3"));

    long count = -1;
    // Asking for the parent category brings in the products of both children; the towel, in
    // another category, stays out.
    QStringList food3 = names(products.GetProductsByTypeID(db, QStringLiteral("食品"), {}, 0, count, 0));
    food3.sort();
    EXPECT_EQ(food3, (QStringList{QStringLiteral("奶糖"), QStringLiteral("曲奇"), QStringLiteral("面包")}));
    EXPECT_EQ(count, 3);
    // The fourth argument at 1 drops products without stock. The cookies have 0, so two of the
    // three remain.
    EXPECT_EQ(names(products.GetProductsByTypeID(db, QStringLiteral("食品"), {}, 1, count, 0)).size(), 2);
    // This category name sets no limit, so only the key narrows the list.
    EXPECT_EQ(names(products.GetProductsByTypeID(db, QStringLiteral("全部类别"), QStringLiteral("毛"), 0, count, 0)),
              QStringList{QStringLiteral("毛巾")});
}

TEST_F(ProductsTest, TheListWithoutItsCountIsTheCountedListRowForRow)
{
    QString err;
    ASSERT_EQ(base.InsertADBaseData(db, QStringLiteral("食品"), 1, 1, err), 0);
    const int food = base.GetADBaseDataID(db, QStringLiteral("食品"), 1, err);
    ASSERT_EQ(base.InsertADBaseData(db, QStringLiteral("饼干"), 1, food, err), 0);
    AddProduct(QStringLiteral("面包"), {}, QStringLiteral("1"), {}, QStringLiteral("食品"));
    AddProduct(QStringLiteral("曲奇"), {}, QStringLiteral("0"), {}, QStringLiteral("饼干"));
    AddProduct(QStringLiteral("曲奇礼盒"), QStringLiteral("Q2"), QStringLiteral("4"), {}, QStringLiteral("食品"));
    AddProduct(QStringLiteral("毛巾"), {}, QStringLiteral("3"));
    // One stopped product makes the cases with the last flag at 0 and at 1 give different lists.
    db.execDML(QStringLiteral("UPDATE Products SET IsDisable=1 WHERE ProductName=?;"), {QStringLiteral("毛巾")});
    const struct {
        const char* type;
        const char* key;
        int nonZero;
        int stopped;
    } cases[] = {{"全部类别", "", 0, 0}, {"全部类别", "", 0, 1}, {"食品", "", 0, 0},
                 {"食品", "", 1, 0},     {"全部类别", "奇", 0, 0}, {"饼干", "", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.key);
        const QString type = QString::fromUtf8(c.type);
        const QString key = QString::fromUtf8(c.key);
        long count = -1;
        const QStringList counted = codesAndNames(products.GetProductsByTypeID(db, type, key, c.nonZero, count, c.stopped));
        // Compared unsorted and with code and stock included, so both methods must agree on the
        // order and the fields as well as on the set of products.
        EXPECT_EQ(codesAndNames(products.ListProductsByTypeID(db, type, key, c.nonZero, c.stopped)), counted);
        EXPECT_EQ(count, counted.size());
    }
}

TEST_F(ProductsTest, PickersAndLookups)
{
    const int local = AddProduct(QStringLiteral("苹果"), QStringLiteral("A1"), QStringLiteral("12.5"));
    AddCatalogueProduct(QStringLiteral("苹果汁"), QStringLiteral("N1"));
    // With true the picker lists catalogue products, with false the shop's own, so the same key
    // finds a different product each time.
    EXPECT_EQ(names(products.GetProductForPop(db, QStringLiteral("苹果"), true, QStringLiteral("-1"))),
              QStringList{QStringLiteral("苹果汁")});
    EXPECT_EQ(names(products.GetProductForPop(db, QStringLiteral("苹果"), false, QStringLiteral("全部类别"))),
              QStringList{QStringLiteral("苹果")});
    // The key here is the start of the pinyin search code, shared by both names, and the last
    // argument lets catalogue products in beside the local one.
    EXPECT_EQ(names(products.GetProductByPop(db, QStringLiteral("PG"), {}, {}, true)),
              (QStringList{QStringLiteral("苹果"), QStringLiteral("苹果汁")}));
    // The stock comes back as text, and its form depends on the case: eight decimals for a stored
    // value and for an unknown product, but two when the column is NULL. Code that compares these
    // texts must allow for both zeros.
    EXPECT_EQ(products.GetCurStockByID(db, local), QStringLiteral("12.50000000"));
    EXPECT_EQ(products.GetCurStockByID(db, 999), QStringLiteral("0.00000000"));
    db.execDML(QStringLiteral("UPDATE Products SET CurStock=NULL WHERE ProductID=?;"), {local});
    EXPECT_EQ(products.GetCurStockByID(db, local), QStringLiteral("0.00"));
    EXPECT_EQ(products.GetProdNameByCode(db, QStringLiteral("N1")), QStringLiteral("苹果汁"));

    // The entry put in beforehand must disappear: the call replaces the list instead of adding to
    // it. An empty key gives the local products only.
    QStringList all{QStringLiteral("kept")};
    products.GetProductBySch(db, QString(), all);
    EXPECT_EQ(all, QStringList{QStringLiteral("苹果")});

    int maxId = -1, minId = -1;
    // The catalogue product has an ID of its own but does not count, so highest and lowest are
    // both the one local product.
    products.GetMaxMinProductID(db, maxId, minId, QStringLiteral("全部类别"), QString());
    EXPECT_EQ(maxId, local);
    EXPECT_EQ(minId, local);
    db.execDML(QStringLiteral("DELETE FROM Products;"));
    products.GetMaxMinProductID(db, maxId, minId, QString(), QString());
    // With no products left both values are set to 0, not left at what the earlier call wrote.
    EXPECT_EQ(maxId, 0);
    EXPECT_EQ(minId, 0);
}

TEST_F(ProductsTest, PrintRowsOfTheStockList)
{
    db.execDML(QStringLiteral("UPDATE SystemInfo SET CompanyName='小店', StoreAddress='街1号', Contact='123';"));
    for (const char* name : {"甲", "乙", "丙"})
        AddProduct(QString::fromUtf8(name), {}, QStringLiteral("1"));
    db.execDML(QStringLiteral("UPDATE Products SET StyleType='春款';"));
    long rows = -1;
    products.InsertPrintProdData(db, QString(), QStringLiteral("全部类别"), false, QStringLiteral("货品库存"), 0, rows);
    EXPECT_EQ(rows, 3);
    // Three rows with EntryNo 0 belong to the page as a whole, and each of the three products adds
    // ten: 3 + 3 x 10 = 33. A new printed field changes this number.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SysPrintData WHERE BillType='货品库存';")), 33);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SysPrintData WHERE EntryNo=0;")), 3);
    // The style prints under the print kind's own key word.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SysPrintData WHERE KeyWordName='ProdStyleType' AND "
                                   "KeyWordValue='春款';")),
              3);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SysPrintData WHERE KeyWordName='StyleType';")), 0);
    EXPECT_EQ(Text(QStringLiteral("SELECT KeyWordType FROM SysPrintData WHERE KeyWordName='ProdStock' LIMIT 1;")),
              QStringLiteral("varCountfloat"));
    // Products are numbered from 1, since EntryNo 0 is taken by the page values.
    EXPECT_EQ(Text(QStringLiteral("SELECT KeyWordValue FROM SysPrintData WHERE KeyWordName='RowNo' AND EntryNo=3;")),
              QStringLiteral("3"));
}

TEST_F(ProductsTest, TheQuickSearchCacheIsRebuiltFromTheProducts)
{
    QStringList local{QStringLiteral("old")};
    QStringList net{QStringLiteral("net stays")};
    // With the last argument 0 only the local list is rebuilt: its old entry goes even though
    // there are no products, and the other list is not touched.
    products.GetProdListCache(db, local, net, 0);
    EXPECT_TRUE(local.isEmpty());
    EXPECT_EQ(net, QStringList{QStringLiteral("net stays")});

    AddProduct(QStringLiteral("香蕉"));
    const int stopped = AddProduct(QStringLiteral("苹果"));
    products.DisableProduct(db, stopped);
    AddCatalogueProduct(QStringLiteral("梨"), QStringLiteral("N1"));
    ASSERT_FALSE(CacheRows().isEmpty());
    // Adding the products has left change rows in the cache, which can be read until the next
    // rebuild clears them.
    CppSQLite3Query changes = products.GetProdListCachUpdate(db);
    ASSERT_FALSE(changes.eof());
    EXPECT_EQ(changes.getIntField(0), 1);
    // Ends the read of the change rows before the rebuild deletes them.
    changes.finalize();

    products.GetProdListCache(db, local, net, 0);
    // An entry is search code, name and category. The stopped product and the catalogue product
    // are both left out.
    EXPECT_EQ(local, QStringList{QStringLiteral("XJ|香蕉|其他类别")});
    EXPECT_TRUE(CacheRows().isEmpty());
}

TEST_F(ProductsTest, OverlongSearchKeysAreCutNotRefused)
{
    // Longer than the 200 characters a key is cut to, so even the product's full name is searched
    // by its beginning only.
    const QString longName = QString(250, QChar(0x957F)) + QStringLiteral("尾");  // 251 characters
    AddProduct(longName);
    AddProduct(QStringLiteral("毛巾"));
    const int before = Count(QStringLiteral("SELECT count(*) FROM Products"));
    // Each of these characters takes two UTF-16 units, so the key is 80,000 units long. One letter
    // in front shifts the pairs by one, and a cut after 200 units then falls inside a pair, the
    // last case but one.
    const QString pairs = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(40000);  // surrogate pairs
    // SQLite by default refuses a LIKE pattern of more than 50,000 bytes, and most of these keys
    // are longer than that. A cut key must give an ordinary result, whether a match or none, and
    // not an error.
    const struct {
        const char* what;
        QString key;
        int matches;  // of the two products
    } cases[] = {
        {"the long name itself", longName, 1},
        {"long name with more after it", longName + QString(1000, QLatin1Char('x')), 1},
        {"60,000 letters", QString(60000, QLatin1Char('a')), 0},
        // Cut to its first 200 characters, it is part of the long name.
        {"30,000 Chinese characters (90 KB of UTF-8)", QString(30000, QChar(0x957F)), 1},
        {"surrogate pairs, cut between none", pairs, 0},
        {"one letter then pairs", QLatin1Char('a') + pairs, 0},
        {"wildcards and quotes", QStringLiteral("%_'\"[*").repeated(20000), 0},
    };
    // The peak resident size of a process never falls, so the difference between the two readings
    // is what the searches added to it. Linux reports it in KiB, which makes the limit below 64
    // MiB.
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const long peakBefore = use.ru_maxrss;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        long total = -1, page = 1, pageCount = -1, count = -1;
        // Every search entry point gets the same key, as each has to cut it on its own path.
        EXPECT_EQ(names(products.GetProductByInfo(db, c.key, 1)).size(), c.matches);
        EXPECT_EQ(names(products.GetProductByPage(db, c.key, 20, total, page, pageCount, true, true)).size(), c.matches);
        EXPECT_EQ(total, c.matches);
        EXPECT_EQ(names(products.GetProductForPop(db, c.key, false, QStringLiteral("-1"))).size(), c.matches);
        EXPECT_EQ(names(products.GetProductsByTypeID(db, QStringLiteral("全部类别"), c.key, 0, count, 1)).size(),
                  c.matches);
        EXPECT_EQ(count, c.matches);
        EXPECT_EQ(names(products.GetProductByPop(db, c.key, {}, {}, false)).size(), c.matches);
    }
    getrusage(RUSAGE_SELF, &use);
    EXPECT_LT(use.ru_maxrss - peakBefore, 64 * 1024) << "KiB";
    // The searches must leave the products as they were, quotes in the key included.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Products")), before);
}

TEST_F(ProductsTest, ListKeywordsMatchLiterallyWithoutWildcards)
{
    // AB1 and CXD are the near misses: a wildcard reading of A_ would let AB1 in as well.
    for (const char* name : {"A_1", "AB1", "C\\D", "CXD", "E%F"})
        AddProduct(QString::fromUtf8(name));
    const struct {
        const char* key;
        QStringList found;
    } cases[] = {{"A_", {QStringLiteral("A_1")}},
                 {"_", {QStringLiteral("A_1")}},
                 {"C\\", {QStringLiteral("C\\D")}},
                 {"B1", {QStringLiteral("AB1")}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        long count = -1;
        QStringList rows = names(products.GetProductsByTypeID(db, QStringLiteral("全部类别"), QString::fromUtf8(c.key),
                                                              0, count, 0));
        rows.sort();
        EXPECT_EQ(rows, c.found);
        EXPECT_EQ(count, c.found.size());
        long total = -1, page = 1, pages = -1;
        // No sorting needed, since each key in this table finds exactly one product.
        EXPECT_EQ(names(products.GetProductByPage(db, QString::fromUtf8(c.key), 20, total, page, pages, true, false)),
                  c.found);
    }
}

TEST_F(ProductsTest, EveryPageListsItsShareOfTheSearchCodeOrder)
{
    db.execDML(QStringLiteral("begin transaction;"));
    // 47 is divisible by neither 5 nor 7, so the last page is a short one for both sizes.
    for (int i = 1; i <= 47; ++i)
        AddProduct(QStringLiteral("件%1").arg(i, 2, 10, QLatin1Char('0')));
    db.execDML(QStringLiteral("commit transaction;"));
    // Ties and empty search codes, so that the order between equal codes
    // shows.
    db.execDML(QStringLiteral("UPDATE Products SET SearchCode=CASE WHEN ProductID%9=0 THEN NULL "
                              "ELSE 'K'||(ProductID%4) END;"));
    QStringList expected;
    // The reference order: SQLite sorts NULL before any text, and the ID settles ties. Without a
    // tie-break, rows with equal codes could change places between two page queries.
    for (CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT ProductName FROM Products WHERE ProductName LIKE "
                                                         "'%件%' ORDER BY SearchCode, ProductID;"));
         !q.eof(); q.nextRow())
        expected << q.getStringField(0);
    ASSERT_EQ(expected.size(), 47);
    // The sizes give 10 pages with 2 rows on the last, 7 pages with 5 on the last, and one page
    // that holds everything.
    for (long size : {5L, 7L, 47L}) {
        SCOPED_TRACE(size);
        QStringList pages;
        // pageCount starts at 1 so that the loop runs once; the first call then writes the real
        // number, which the loop condition picks up.
        long total = -1, page = 1, pageCount = 1;
        for (long p = 1; p <= pageCount; ++p) {
            // The call may change page, so the loop keeps its own counter and passes a copy.
            page = p;
            pages << names(products.GetProductByPage(db, QStringLiteral("件"), size, total, page, pageCount, true, false));
        }
        // The pages put end to end must equal the reference list, which rules out a row that is
        // skipped, repeated or out of place at a border.
        EXPECT_EQ(pages, expected);
    }
}
