// The prepared statements a connection keeps for reuse: one per text, lent
// to one user at a time, given back reset and unbound, dropped by a schema
// change, bounded in number and finalized when the connection closes.
#include "CppSQLite3DB.h"
#include "QtPrinters.h"
#include "ScopedTransaction.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// The tests that nest, count or hold queries share this text, since statements are matched by
// their exact text.
const QString kNames = QStringLiteral("SELECT name FROM T ORDER BY id");

// The connection's statements prepared from sql.
std::vector<sqlite3_stmt*> statementsOf(CppSQLite3DB& db, const QString& sql)
{
    std::vector<sqlite3_stmt*> found;
    // A null statement starts the walk. It visits every statement of the connection not yet
    // finalized, whether it is kept for reuse or in someone's hands.
    for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s; s = sqlite3_next_stmt(db.handle(), s)) {
        if (QString::fromUtf8(sqlite3_sql(s)) == sql)
            found.push_back(s);
    }
    return found;
}

int allStatements(CppSQLite3DB& db)
{
    // Unlike keptStatements(), this asks the engine, so it also counts statements that the cache
    // has let go without finalizing.
    int n = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s; s = sqlite3_next_stmt(db.handle(), s))
        ++n;
    return n;
}

// Descriptors of this process open on the file.
int openDescriptors(const QString& file)
{
    // The links in /proc/self/fd hold resolved paths, so the file's own path is resolved before
    // comparing. The file must exist, or the path comes back empty.
    const QString target = QFileInfo(file).canonicalFilePath();
    int n = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        n += fd.symLinkTarget() == target ? 1 : 0;
    return n;
}

class StatementCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(folder.file("t.db"));
        db.execDML("CREATE TABLE T(id INTEGER PRIMARY KEY, name TEXT, n INTEGER);");
        // The rows get the ids 1 to 3 in this order, which the tests reading by id rely on.
        for (const char* name : {"a", "b", "c"})
            db.execDML("INSERT INTO T(name, n) VALUES(?, 1);", {name});
    }
    TempProgramFolder folder;
    // Declared after folder, so the connection is destroyed before the folder is.
    CppSQLite3DB db;
};

TEST_F(StatementCacheTest, OneTextRunsOnOnePreparedStatement)
{
    const QString sql = QStringLiteral("SELECT count(*) FROM T WHERE name<>?");
    for (const char* name : {"a", "b", "x", "c", "y"})
        (void)db.execScalar(sql, {name});
    CppSQLite3Statement st = db.compileStatement(sql);
    st.bind(1, QStringLiteral("a"));
    // Every row but "a" is counted, which leaves two.
    EXPECT_EQ(st.execQuery().getIntField(0), 2);
    const auto kept = statementsOf(db, sql);
    ASSERT_EQ(kept.size(), 1U);
    // Five scalar calls and the compiled query make six runs, all on the same statement. The last
    // argument 0 leaves the counter as it is.
    EXPECT_EQ(sqlite3_stmt_status(kept.front(), SQLITE_STMTSTATUS_RUN, 0), 6);
}

TEST_F(StatementCacheTest, GivenBackResetAndUnbound)
{
    {
        // The statement goes back when st leaves this block, still carrying its binding unless
        // giving it back clears that.
        CppSQLite3Statement st = db.compileStatement(QStringLiteral("SELECT ?1"));
        st.bind(1, QStringLiteral("left over"));
        EXPECT_EQ(st.execQuery().fieldValue(0), "left over");
    }
    // An unbound parameter reads as NULL. The text is the same as above, so a binding left in
    // place would show up here as "left over".
    EXPECT_TRUE(db.execQuery(QStringLiteral("SELECT ?1")).fieldIsNull(0)) << "the binding of the last user";

    // A query given up on its first row holds no read lock afterwards, so
    // another connection can write.
    EXPECT_EQ(db.execQuery(kNames).fieldValue(0), "a");
    // A statement is busy once it has been stepped and has neither finished nor been reset, and a
    // read left that way keeps its lock.
    for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s; s = sqlite3_next_stmt(db.handle(), s))
        EXPECT_FALSE(sqlite3_stmt_busy(s)) << sqlite3_sql(s);
    CppSQLite3DB other;
    other.open(folder.file("t.db"));
    // With no wait, a lock still held makes the insert fail at once.
    other.setBusyTimeout(0);
    EXPECT_NO_THROW(other.execDML("INSERT INTO T(name) VALUES('d');"));
}

TEST_F(StatementCacheTest, NestedRunsOfOneTextReadTheirOwnRows)
{
    QStringList pairs;
    // outer has the kept statement on loan for the whole loop, so each inner query needs one of
    // its own. Sharing it would move the outer query's position.
    CppSQLite3Query outer = db.execQuery(kNames);
    for (; !outer.eof(); outer.nextRow()) {
        QString inner;
        for (CppSQLite3Query q = db.execQuery(kNames); !q.eof(); q.nextRow())
            inner += q.fieldValue(0);
        pairs << outer.fieldValue(0) + QLatin1Char(':') + inner;
    }
    EXPECT_EQ(pairs, QStringList({"a:abc", "b:abc", "c:abc"}));
    // Giving the outer statement back first leaves just the kept one to be counted.
    outer.finalize();
    EXPECT_EQ(statementsOf(db, kNames).size(), 1U) << "the inner runs' own statements are finalized";
}

TEST_F(StatementCacheTest, SchemaChangeDropsWhatIsKept)
{
    const QString all = QStringLiteral("SELECT * FROM T");
    EXPECT_EQ(db.execQuery(all).numFields(), 3);
    ASSERT_EQ(statementsOf(db, all).size(), 1U);
    db.execDML("ALTER TABLE T ADD COLUMN extra TEXT DEFAULT 'e';");
    // A statement kept from before the change was prepared for three columns, while the same text
    // now has to give four.
    EXPECT_TRUE(statementsOf(db, all).empty());
    EXPECT_EQ(db.keptStatements(), 0U);
    CppSQLite3Query q = db.execQuery(all);
    EXPECT_EQ(q.numFields(), 4);
    EXPECT_EQ(q.fieldValue("extra"), "e");
    q.finalize();

    // Also through a compiled statement; a table read by kept statements
    // can be dropped.
    (void)db.execScalar(QStringLiteral("SELECT count(*) FROM T"));
    // The count just run leaves a statement on T in the cache, so the drop has something to clear.
    CppSQLite3Statement drop = db.compileStatement(QStringLiteral("DROP TABLE T"));
    EXPECT_NO_THROW(drop.execDML());
    // The DROP statement itself is still held by its object here and does not count as kept.
    EXPECT_EQ(db.keptStatements(), 0U);
    EXPECT_FALSE(db.tableExists("T"));
    db.execDML("CREATE TABLE T(id INTEGER PRIMARY KEY, other TEXT);");
    // The text is the one used before the table was dropped, but its second column is now "other"
    // instead of "name".
    EXPECT_EQ(db.execQuery(all).fieldName(1), "other");
}

TEST_F(StatementCacheTest, KeepsTheMostRecentlyUsedUpToItsCapacity)
{
    // Every unit's savepoint texts are its own: only the begin and the
    // commit of the outer units are kept.
    const std::size_t before = db.keptStatements();
    // The inner unit runs inside the outer one and so works with a savepoint. Keeping its texts
    // would add entries on every pass that no later unit could use again.
    for (int i = 0; i < 20; ++i) {
        ScopedTransaction outer(db);
        ScopedTransaction inner(db);
        inner.commit();
        outer.commit();
    }
    // Twenty passes add only two texts, since each pass reuses the outer begin and commit.
    EXPECT_EQ(db.keptStatements(), before + 2);
    for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s; s = sqlite3_next_stmt(db.handle(), s))
        EXPECT_FALSE(QString::fromUtf8(sqlite3_sql(s)).contains("qv_sp_")) << sqlite3_sql(s);

    // first is used once and then left alone, while touched is used again every ten texts. Only
    // the order of use can therefore tell them apart when the cache is full.
    const QString first = QStringLiteral("SELECT 'first'");
    const QString touched = QStringLiteral("SELECT 'touched'");
    (void)db.execScalarStr(first);
    (void)db.execScalarStr(touched);
    // Twenty texts more than fit, so statements have to be dropped whatever was kept before.
    const int texts = int(StatementCache::kCapacity) + 20;
    for (int i = 0; i < texts; ++i) {
        (void)db.execScalar(QStringLiteral("SELECT %1").arg(i));
        if (i % 10 == 0)
            (void)db.execScalarStr(touched);
    }
    EXPECT_EQ(db.keptStatements(), StatementCache::kCapacity);
    // The engine's own count agrees, so the dropped statements were finalized and not just
    // forgotten.
    EXPECT_EQ(allStatements(db), int(StatementCache::kCapacity));
    EXPECT_TRUE(statementsOf(db, first).empty());
    EXPECT_EQ(statementsOf(db, touched).size(), 1U);
    EXPECT_EQ(statementsOf(db, QStringLiteral("SELECT %1").arg(texts - 1)).size(), 1U);
}

TEST_F(StatementCacheTest, CloseFinalizesEveryStatement)
{
    const QString file = folder.file("t.db");
    (void)db.execScalar(QStringLiteral("SELECT count(*) FROM T"));
    ASSERT_GT(db.keptStatements(), 0U);
    // One open connection holds one descriptor on the database file, which gives the zero after
    // close() its meaning.
    ASSERT_EQ(openDescriptors(file), 1);
    db.close();
    EXPECT_EQ(openDescriptors(file), 0) << "a statement kept the file open";

    // A query still held keeps the file until it goes; the connection opened
    // again prepares its statements anew.
    db.open(file);
    // held has its statement on loan during close(), so the cache cannot finalize it. It must
    // still be readable, and the file is let go only by its finalize().
    CppSQLite3Query held = db.execQuery(kNames);
    db.close();
    EXPECT_EQ(held.fieldValue(0), "a");
    held.finalize();
    EXPECT_EQ(openDescriptors(file), 0);
    db.open(file);
    // Opening again after the late release finds the three rows of SetUp.
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT count(*) FROM T")), 3);
}

}  // namespace
