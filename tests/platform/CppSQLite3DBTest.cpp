/*
 * Checks the SQLite wrapper on a fresh file with an empty table T for each test: direct
 * statements, prepared statements, queries, errors and nested transactions. A query shares the
 * compiled statement with the object that made it, so it can outlive that object, but running the
 * statement again ends the older query. Failures arrive as CppSQLite3Exception, with SQLite's
 * result code or with kWrapperError for checks that the wrapper makes itself.
 */
#include "CppSQLite3DB.h"
#include "QtPrinters.h"
#include "ScopedTransaction.h"
#include "TempProgramFolder.h"

#include <QFile>

#include <sqlite3.h>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Counts on the same connection, so rows of a transaction that is still open are included.
int rows(CppSQLite3DB& db) { return db.execScalar("SELECT count(*) FROM T;"); }

class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(folder.file("t.db"));
        // An INTEGER PRIMARY KEY is numbered by SQLite when it is left out, 1, 2, 3 in an empty
        // table, so ORDER BY id gives the order of insertion.
        db.execDML("CREATE TABLE T(id INTEGER PRIMARY KEY, name TEXT, qty REAL, n INTEGER);");
    }
    // Members are destroyed in reverse order: db closes its file before the folder goes. Keep
    // folder first.
    TempProgramFolder folder;
    CppSQLite3DB db;
};

TEST_F(DbTest, NewFileIsUtf16le)
{
    // SQLite's own default is UTF-8, so this value shows that open() chooses the encoding for a
    // new file.
    EXPECT_EQ(db.execScalarStr("PRAGMA encoding;"), "UTF-16le");
    EXPECT_EQ(db.execScalar("PRAGMA synchronous;"), 2);  // FULL
}

TEST_F(DbTest, QueryMoveHandsOverResultOnce)
{
    db.execDML("INSERT INTO T(name) VALUES('a');");
    db.execDML("INSERT INTO T(name) VALUES('b');");
    CppSQLite3Query q = db.execQuery("SELECT name FROM T ORDER BY id;");
    ASSERT_FALSE(q.eof());
    CppSQLite3Query moved(std::move(q));
    // Reading q after the move is intended: a query that was moved from is null and at its end.
    EXPECT_TRUE(q.isNull());
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(moved.fieldValue(0), "a");
    CppSQLite3Query assigned;
    assigned = std::move(moved);
    EXPECT_TRUE(moved.isNull());
    // The move carries the position along: the query stood on "a", so one step gives "b".
    assigned.nextRow();
    EXPECT_EQ(assigned.fieldValue("name"), "b");
    assigned.nextRow();
    EXPECT_TRUE(assigned.eof());
    assigned.finalize();
    assigned.finalize();  // a second release is harmless
    EXPECT_TRUE(assigned.isNull());
    // An empty query is at its end and reads nothing.
    CppSQLite3Query empty;
    EXPECT_TRUE(empty.eof());
    EXPECT_EQ(empty.numFields(), 0);
    // Without a result there is no field to read, so this throws, while a NULL in a real row reads
    // as an empty text.
    EXPECT_THROW((void)empty.fieldValue(0), CppSQLite3Exception);
}

TEST_F(DbTest, ScalarsOnEmptyResults)
{
    // A result without rows gives 0 or an empty text instead of an exception, so a caller cannot
    // tell it from a stored 0 or "".
    EXPECT_EQ(db.execScalar("SELECT n FROM T;"), 0);
    EXPECT_EQ(db.execScalarStr("SELECT name FROM T;"), "");
    EXPECT_TRUE(db.tableExists("T"));
    EXPECT_FALSE(db.tableExists("Nope"));
    EXPECT_TRUE(db.execQuery("SELECT * FROM T;").eof());
}

TEST_F(DbTest, NullReadsAsEmptyOrDefault)
{
    db.execDML("INSERT INTO T(name, qty, n) VALUES(NULL, NULL, NULL);");
    CppSQLite3Query q = db.execQuery("SELECT name, qty, n FROM T;");
    EXPECT_TRUE(q.fieldIsNull("name"));
    EXPECT_EQ(q.fieldValue("name"), "");
    // The second argument is returned for NULL, whereas fieldValue() above has no default and
    // gives an empty text.
    EXPECT_EQ(q.getStringField("name", "x"), "x");
    EXPECT_EQ(q.getFloatField("qty", 1.5), 1.5);
    EXPECT_EQ(q.getIntField("n", 7), 7);
}

// A field is found by its name in any case, in a file of either encoding.
TEST_F(DbTest, FieldsAreFoundByNameInAnyCase)
{
    const QString utf8File = folder.file("utf8.db");
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(utf8File.toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "PRAGMA encoding='UTF-8'; CREATE TABLE T(id INTEGER PRIMARY KEY, name TEXT, qty REAL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    CppSQLite3DB utf8;
    utf8.open(utf8File);
    // An existing file keeps its encoding when the wrapper opens it.
    ASSERT_EQ(utf8.execScalarStr("PRAGMA encoding;"), "UTF-8");
    for (CppSQLite3DB* file : {&db, &utf8}) {
        file->execDML("INSERT INTO T(name, qty) VALUES('围巾', 2.5);");
        CppSQLite3Query q = file->execQuery("SELECT name AS 货品名称, qty AS Qty, id FROM T;");
        EXPECT_EQ(q.getStringField("货品名称"), "围巾");
        EXPECT_EQ(q.getFloatField("QTY"), 2.5);
        EXPECT_EQ(q.getIntField("ID"), 1);
        // The alias replaces the column's name in the result, so the table's own name for it is
        // not found.
        EXPECT_THROW((void)q.fieldIndex("name"), CppSQLite3Exception);
    }
}

TEST_F(DbTest, BoundValuesRoundTrip)
{
    // Quotes, wildcards, separators and a piece of SQL would change a statement if pasted into its
    // text; as bound values they must come back unchanged. The last entry is a null QString.
    const QStringList texts = {"it's", "a,b", "100%", "back\\slash", "'); DROP TABLE T; --", "零售客户|~^",
                               QString()};
    // Compiled once and run for each text, so execDML() has to leave the statement ready for new
    // values.
    CppSQLite3Statement ins = db.compileStatement("INSERT INTO T(name, qty, n) VALUES(?, ?, ?);");
    for (const QString& t : texts) {
        ins.bind(1, t);
        ins.bind(2, 2.5);
        ins.bind(3, 42);
        EXPECT_EQ(ins.execDML(), 1);
    }
    CppSQLite3Query q = db.execQuery("SELECT name FROM T ORDER BY id;");
    for (const QString& t : texts) {
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.fieldValue(0), t);
        q.nextRow();
    }
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM T WHERE name=? AND n=?;", {QString("it's"), 42}), 1);
    // The null QString was stored as an empty text and not as NULL, so no row matches.
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM T WHERE name IS ?;", {nullptr}), 0);
}

TEST_F(DbTest, BoundTextOutlivesTheCallersString)
{
    CppSQLite3Statement ins = db.compileStatement("INSERT INTO T(name, n) VALUES(?, ?);");
    {
        QString text = QStringLiteral("原样");
        ins.bind(1, text);
        text[0] = QLatin1Char('X');  // the caller's copy changes, the bound text does not
        text.clear();
    }
    ins.bind(2, 7L);
    ins.execDML();
    // The joined string is gone when this line ends, and the insert on the next line still needs
    // its text. Parameter 2 is not bound again and stays 7.
    ins.bind(1, QString("tem") + "porary");
    ins.execDML();
    // The statement has two parameters and SQLite counts them from 1, so both 3 and 0 are out of
    // range.
    EXPECT_THROW(ins.bind(3, QString("no such parameter")), CppSQLite3Exception);
    EXPECT_THROW(ins.bind(0, 1), CppSQLite3Exception);

    CppSQLite3Statement sel = db.compileStatement("SELECT name, n FROM T WHERE name <> ? ORDER BY id;");
    sel.bind(1, QString("none") + "such");
    CppSQLite3Query q = sel.execQuery();
    // The query has read nothing through fieldValue() yet; it must keep the compiled statement and
    // its bound text alive by itself.
    sel.finalize();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldValue(0), "原样");
    EXPECT_EQ(q.getIntField("n"), 7);
    q.nextRow();
    EXPECT_EQ(q.fieldValue(0), "temporary");
    EXPECT_EQ(q.getIntField("n"), 7) << "bindings stay until replaced";
}

TEST_F(DbTest, StatementQueryResetsForReuse)
{
    db.execDML("INSERT INTO T(name) VALUES('x');");
    CppSQLite3Statement sel = db.compileStatement("SELECT count(*) FROM T WHERE name=?;");
    for (int round = 0; round < 3; ++round) {
        // SQLite refuses to bind while a statement is still running. The query of the previous
        // round died at the end of the loop body, and that must have reset the statement.
        sel.bind(1, QString("x"));
        CppSQLite3Query q = sel.execQuery();
        EXPECT_EQ(q.getIntField(0), 1);
    }
}

// A business method may compile a statement, run it and return the query:
// the query must stay readable after the statement object is gone.
CppSQLite3Query namesAbove(CppSQLite3DB& db, long id)
{
    CppSQLite3Statement st = db.compileStatement("SELECT name FROM T WHERE id > ? ORDER BY id;");
    st.bind(1, id);
    // st is destroyed on return, so from here on the returned query alone holds the compiled
    // statement.
    return st.execQuery();
}

TEST_F(DbTest, StatementQueriesOutliveTheStatementAndEndWhenItRunsAgain)
{
    for (const char* n : {"a", "b", "c"})
        db.execDML("INSERT INTO T(name) VALUES(?);", {n});
    // The rows got the ids 1 to 3, so "above 1" leaves b and c.
    CppSQLite3Query q = namesAbove(db, 1L);
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldValue(0), "b");
    q.nextRow();
    EXPECT_EQ(q.fieldValue(0), "c");
    q.nextRow();
    EXPECT_TRUE(q.eof());

    // Running the statement again restarts it; the older query is over.
    CppSQLite3Statement st = db.compileStatement("SELECT name FROM T ORDER BY id;");
    CppSQLite3Query first = st.execQuery();
    EXPECT_EQ(first.fieldValue(0), "a");
    // Both queries use the same compiled statement, which has just one position, so only the
    // newest can go on reading.
    CppSQLite3Query second = st.execQuery();
    EXPECT_TRUE(first.eof());
    EXPECT_THROW((void)first.fieldValue(0), CppSQLite3Exception);
    first.finalize();  // must not reset the statement under the newer query
    EXPECT_EQ(second.fieldValue(0), "a");
    second.nextRow();
    EXPECT_EQ(second.fieldValue(0), "b");
    st.finalize();  // the open query keeps the statement alive
    second.nextRow();
    EXPECT_EQ(second.fieldValue(0), "c");
}

TEST_F(DbTest, OneStatementPerTextCommentsAllowed)
{
    EXPECT_EQ(db.execDML("INSERT INTO T(name) VALUES('x'); -- trailing note"), 1);
    EXPECT_EQ(db.execDML("INSERT INTO T(name) VALUES('y'); /* note */ ;"), 1);
    // The note ends at the line break, so the second DELETE is a real statement and not part of
    // the comment.
    EXPECT_THROW(db.execDML("DELETE FROM T; -- note\n DELETE FROM T;"), CppSQLite3Exception);
    EXPECT_THROW(db.execDML("DELETE FROM T; -- note\n; DELETE FROM T"), CppSQLite3Exception);
    EXPECT_THROW(db.execDML("DELETE FROM T; garbage"), CppSQLite3Exception);
    // A text that holds no statement at all is refused too.
    EXPECT_THROW(db.execDML("  ;  "), CppSQLite3Exception);
    // Both rows are still there although the refused texts began with a valid DELETE: the whole
    // text is checked before its first statement runs.
    EXPECT_EQ(rows(db), 2);
}

struct ErrorCase {
    const char* what;
    std::function<void(CppSQLite3DB&, const QString& folder)> action;
    // SQLite's primary result code, such as 1 for a general error or 14 for a file that cannot be
    // opened, or kWrapperError.
    int code;
    const char* messagePart;
};

TEST_F(DbTest, ErrorsCarryCodeAndMessage)
{
    const std::vector<ErrorCase> cases = {
        {"syntax", [](CppSQLite3DB& d, const QString&) { d.execDML("SELEC nothing;"); }, 1, "syntax error"},
        {"missing table", [](CppSQLite3DB& d, const QString&) { (void)d.execQuery("SELECT * FROM Nope;"); }, 1,
         "no such table"},
        {"missing column by name",
         [](CppSQLite3DB& d, const QString&) {
             // A row is needed here so that the query is not at its end and the unknown name is
             // the only thing wrong.
             d.execDML("INSERT INTO T(name) VALUES('a');");
             (void)d.execQuery("SELECT name FROM T;").fieldValue("Missing");
         },
         CppSQLite3Exception::kWrapperError, "Invalid field name"},
        {"two statements",
         [](CppSQLite3DB& d, const QString&) { d.execDML("DELETE FROM T; DELETE FROM T;"); },
         CppSQLite3Exception::kWrapperError, "More than one statement"},
        {"bad path",
         [](CppSQLite3DB&, const QString& f) {
             CppSQLite3DB other;
             other.open(f + "no/such/folder/x.db");
         },
         14, "unable to open"},
        {"not a database",
         [](CppSQLite3DB&, const QString& f) {
             QFile junk(f + "junk.db");
             junk.open(QIODevice::WriteOnly);
             junk.write(QByteArray(4096, 'j'));
             // Closing writes the buffered bytes out before the database opens the file.
             junk.close();
             CppSQLite3DB other;
             // SQLite itself opens files lazily and would not notice the wrong content yet; the
             // case expects open() to read the file and report it at once.
             other.open(f + "junk.db");
         },
         26, "not a database"},
        {"constraint",
         [](CppSQLite3DB& d, const QString&) {
             // The cases share one database, and the row with id 1 from the missing column case is
             // still in it, so this insert already breaks the key. On an empty table the next one
             // would. 19 is the primary code, without SQLite's extended detail.
             d.execDML("INSERT INTO T(id) VALUES(1);");
             d.execDML("INSERT INTO T(id) VALUES(1);");
         },
         19, "UNIQUE"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.action(db, folder.path());
            // Reached only if the action returned normally; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const CppSQLite3Exception& e) {
            EXPECT_EQ(e.errorCode(), c.code);
            EXPECT_TRUE(e.errorMessage().contains(c.messagePart)) << e.errorMessage().toStdString();
        }
    }
}

TEST_F(DbTest, InnerRollbackKeepsOuterRows)
{
    // The outer transaction is opened by hand. SQLite does not allow a second BEGIN inside it, so
    // the guard below must recognise the open one and undo only its own part.
    db.execDML("begin transaction;");
    db.execDML("INSERT INTO T(name) VALUES('outer');");
    {
        ScopedTransaction inner(db);
        db.execDML("INSERT INTO T(name) VALUES('inner');");
        EXPECT_EQ(rows(db), 2);
    }  // not committed: only the inner row goes
    EXPECT_TRUE(db.inTransaction());
    EXPECT_EQ(rows(db), 1);
    {
        ScopedTransaction inner(db);
        db.execDML("INSERT INTO T(name) VALUES('kept');");
        // Committing the inner unit must leave the outer transaction open, or the commit statement
        // below would fail for lack of one.
        inner.commit();
    }
    db.execDML("commit transaction;");
    EXPECT_EQ(rows(db), 2);
}

TEST_F(DbTest, FailureInsideOwnedUnitLeavesNothing)
{
    try {
        ScopedTransaction unit(db);
        db.execDML("INSERT INTO T(name) VALUES('one');");
        // The missing table throws, so commit() is skipped and the guard's destructor takes back
        // the row 'one' while the exception leaves the block.
        db.execDML("INSERT INTO Missing VALUES(1);");
        unit.commit();
    } catch (const CppSQLite3Exception&) {
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(rows(db), 0);
    {
        // The same connection can start a new unit after the rollback. Here a owns the transaction
        // and b is nested, so the row becomes final with a's commit, not with b's.
        ScopedTransaction a(db);
        {
            ScopedTransaction b(db);
            db.execDML("INSERT INTO T(name) VALUES('deep');");
            b.commit();
        }
        a.commit();
    }
    EXPECT_EQ(rows(db), 1);
}

}  // namespace
