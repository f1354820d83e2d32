// The product quick-search cache: ranked search, change rows, loads.
#include "CProdQuickCache.h"
#include "CancelToken.h"
#include "IBusyLock.h"
#include "SchemaFixture.h"

#include <CBaseBLL.h>

#include <atomic>
#include <thread>

namespace {

// Gives each test an empty cache and feeds it through the database. An entry reads
// code|name|category; search results append |1 for list A and |0 for list B.
class ProdCache : public SchemaFixture {
protected:
    // list A in this order, through change rows of flag 1.
    void fill(const QStringList& entries)
    {
        for (const QString& e : entries)
            change(1, e);
        // The update must run before any search: a first search on a fresh cache loads the list
        // from Products and drops the waiting change rows.
        cache.UpdateProdListCache(db);
    }
    void change(int flag, const QString& value, const QString& old = {})
    {
        // The flags as the tests use them: 1 adds to list A, 2 replaces OldValue in A, 3 removes
        // from A, 4 adds to list B and 5 removes from B.
        db.execDML(QStringLiteral("INSERT INTO ProdCache (Flag, UpdateValue, OldValue) VALUES (?, ?, ?);"),
                   {flag, value, old});
    }
    QStringList search(const QString& key, int maxHits = 1000, const QString& type = {}, bool withB = false)
    {
        QStringList out;
        cache.SearchProdCache(db, key, maxHits, out, type, withB);
        return out;
    }
    void addProduct(const QString& code, const QString& name, const QString& type)
    {
        // The loaded entry puts the code first, so PG, 苹果 and 水果 become "PG|苹果|水果".
        db.execDML(QStringLiteral("INSERT INTO Products (ProductName, SearchCode, TypeName, IsLocal, IsDisable) "
                                  "VALUES (?, ?, ?, 1, 0);"),
                   {name, code, type});
    }
    int changeRows() { return db.execScalar(QStringLiteral("SELECT COUNT(*) FROM ProdCache;")); }

    CProdQuickCache cache;
};

TEST_F(ProdCache, RanksNameAndCodeMatches)
{
    // ABC stands before X1 in the list so that ranking has to swap them. With a limit of 2 the
    // scan ends at ABC, and X1 is missing although it would rank higher.
    fill({QStringLiteral("AB|苹果|水果"), QStringLiteral("ABC|香蕉|水果"), QStringLiteral("X1|ab纸|文具"),
          QStringLiteral("Y|大ab|文具")});
    // Case is ignored. The order is the exact code AB, the name starting with ab, the code
    // starting with ab, and last the name that only contains it.
    EXPECT_EQ(search(QStringLiteral("ab")),
              (QStringList{QStringLiteral("AB|苹果|水果|1"), QStringLiteral("X1|ab纸|文具|1"),
                           QStringLiteral("ABC|香蕉|水果|1"), QStringLiteral("Y|大ab|文具|1")}));
    // Only the first maxHits matches in list order are ranked.
    EXPECT_EQ(search(QStringLiteral("ab"), 2), (QStringList{QStringLiteral("AB|苹果|水果|1"), QStringLiteral("ABC|香蕉|水果|1")}));
    // A limit of 0 means no hits, not an unlimited search.
    EXPECT_TRUE(search(QStringLiteral("ab"), 0).isEmpty());
}

TEST_F(ProdCache, ShorterNamesFirstWithinABucket)
{
    fill({QStringLiteral("Q1|大k小|t"), QStringLiteral("Q2|大k|t"), QStringLiteral("Q3|小k|t"),
          QStringLiteral("K|kk|t")});
    // K leads with its exact code. The other three match inside the name, where two characters
    // come before three, and 大k stays ahead of 小k because equal lengths keep their list order.
    EXPECT_EQ(search(QStringLiteral("K")), (QStringList{QStringLiteral("K|kk|t|1"), QStringLiteral("Q2|大k|t|1"),
                                                         QStringLiteral("Q3|小k|t|1"), QStringLiteral("Q1|大k小|t|1")}));
    // The stable sort is InsertByNameLength applied entry by entry.
    QStringList bucket;
    // Section 1 is the name. Q1 goes in first, the shorter Q2 is placed before it, and Q3 goes
    // behind Q2 as an equal length and before Q1.
    for (const QString& e : {QStringLiteral("Q1|大k小|t"), QStringLiteral("Q2|大k|t"), QStringLiteral("Q3|小k|t")})
        CProdQuickCache::InsertByNameLength(e.section(QLatin1Char('|'), 1, 1), e, bucket);
    EXPECT_EQ(bucket, (QStringList{QStringLiteral("Q2|大k|t"), QStringLiteral("Q3|小k|t"), QStringLiteral("Q1|大k小|t")}));
}

TEST_F(ProdCache, EmptyKeywordAndCategoryFilters)
{
    QString err;
    ASSERT_EQ(CBaseBLL().InsertADBaseData(db, QStringLiteral("测试果"), 1, 0, err), 0) << err.toStdString();
    // The id is needed to insert the second category as a child of the first.
    const int fruit = CBaseBLL().GetADBaseDataID(db, QStringLiteral("测试果"), 1, err);
    ASSERT_EQ(CBaseBLL().InsertADBaseData(db, QStringLiteral("测试热带果"), 1, fruit, err), 0) << err.toStdString();
    fill({QStringLiteral("T1|芒果|测试热带果"), QStringLiteral("|苹果|测试果"), QStringLiteral("T3|笔|文具")});
    // Flag 4 puts this entry in list B, so it appears only in searches that ask for that list.
    change(4, QStringLiteral("N1|网货|水果"));
    cache.UpdateProdListCache(db);

    // All three values mean no category filter; the count is 3 because list B is left out by
    // default.
    for (const QString& none : {QString(), QStringLiteral("-1"), QStringLiteral("全部类别")})
        EXPECT_EQ(search(QString(), 1000, none).size(), 3) << none.toStdString();
    EXPECT_EQ(search(QString(), 1000, QString(), true).last(), QStringLiteral("N1|网货|水果|0"));
    // The limit covers both lists together: four entries are cut to two.
    EXPECT_EQ(search(QString(), 2, QString(), true).size(), 2);
    // The category and its child; the entry without a code ranks first.
    EXPECT_EQ(search(QString(), 1000, QStringLiteral("测试果")),
              (QStringList{QStringLiteral("|苹果|测试果|1"), QStringLiteral("T1|芒果|测试热带果|1")}));
    // Keyword and category must both match. 芒果 passes through the child category, while 笔 below
    // matches its keyword but lies outside the category.
    EXPECT_EQ(search(QStringLiteral("芒"), 1000, QStringLiteral("测试果")), QStringList{QStringLiteral("T1|芒果|测试热带果|1")});
    EXPECT_TRUE(search(QStringLiteral("笔"), 1000, QStringLiteral("测试果")).isEmpty());
}

TEST_F(ProdCache, ChangeRowsApplyInTheOrderWritten)
{
    fill({QStringLiteral("A|旧名|类"), QStringLiteral("AB|x|y"), QStringLiteral("B|x|y")});
    change(1, QStringLiteral("P|新品|类"));
    change(3, QStringLiteral("P|新品|类"));  // added and removed in one batch: gone
    change(2, QStringLiteral("A|新名|类"), QStringLiteral("A|旧名|类"));
    change(3, QStringLiteral("B|x|y"));  // the whole entry, not the one holding it
    change(4, QStringLiteral("N|网1|类"));
    change(4, QStringLiteral("M|网2|类"));
    change(5, QStringLiteral("N|网1|类"));
    // The old value is not in the list, so nothing is replaced and the new value is not added
    // either.
    change(2, QStringLiteral("Z|无|类"), QStringLiteral("不存在"));
    // An unknown flag changes neither list, but its row is still removed with the others.
    change(9, QStringLiteral("Q|q|q"));
    cache.UpdateProdListCache(db);

    // The replaced entry keeps its place at the front.
    EXPECT_EQ(cache.ListA(), (QStringList{QStringLiteral("A|新名|类"), QStringLiteral("AB|x|y")}));
    EXPECT_EQ(cache.ListB(), QStringList{QStringLiteral("M|网2|类")});
    EXPECT_EQ(changeRows(), 0);
}

TEST_F(ProdCache, FirstSearchLoadsTheList)
{
    addProduct(QStringLiteral("PG"), QStringLiteral("苹果"), QStringLiteral("水果"));
    change(1, QStringLiteral("PG|苹果|水果"));
    // The product is both in the table and in a waiting change row. Applying the row on top of the
    // loaded list would give the entry twice.
    EXPECT_EQ(search(QStringLiteral("苹")), QStringList{QStringLiteral("PG|苹果|水果|1")});
    // The fresh list holds every change: the rows are gone.
    EXPECT_EQ(changeRows(), 0);
}

TEST_F(ProdCache, BackgroundLoadWaitsForTheBusyFlag)
{
    addProduct(QStringLiteral("B2"), QStringLiteral("香蕉"), QStringLiteral("水果"));
    // Inserted after B2, yet expected first: the load sorts the list and does not keep the order
    // of insertion.
    addProduct(QStringLiteral("A1"), QStringLiteral("苹果"), QStringLiteral("水果"));
    const QString file = folder.file(QStringLiteral("data.db"));
    AtomicBusyLock busy;
    CancelToken cancel;
    std::atomic<bool> skip{true};
    // With the skip flag set the load returns false at once, even though the busy lock is free.
    EXPECT_FALSE(cache.LoadProdCache(file, busy, cancel, skip));
    skip = false;

    // The test holds the lock itself, so the worker has to wait for it.
    ASSERT_TRUE(busy.TryLock());
    std::atomic<bool> loaded{false};
    std::thread worker([&] { loaded = cache.LoadProdCache(file, busy, cancel, skip); });
    // Gives the worker time to start; a load that ignored the lock would have filled the list by
    // the check below.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_TRUE(cache.ListA().isEmpty());
    busy.Unlock();
    // Joining comes before the result and the list are read, so the load has finished by then.
    worker.join();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(cache.ListA(), (QStringList{QStringLiteral("A1|苹果|水果"), QStringLiteral("B2|香蕉|水果")}));
    // The load must give the lock back, or the next TryLock() would fail.
    EXPECT_FALSE(busy.IsBusy());

    // Cancelled while waiting: no load.
    ASSERT_TRUE(busy.TryLock());
    // The lock is not released this time, so only the cancellation can end the wait. Loaded is
    // still true from the first run, which makes the final false the result of this second call.
    std::thread stopped([&] { loaded = cache.LoadProdCache(file, busy, cancel, skip); });
    cancel.Cancel();
    stopped.join();
    EXPECT_FALSE(loaded);
}

}  // namespace
