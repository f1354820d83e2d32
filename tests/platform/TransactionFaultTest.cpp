// A transaction the engine ends by itself after a failed write, writers
// that take the write lock at their start, and the mode of new files.
#include "CppSQLite3DB.h"
#include "FaultVfs.h"
#include "QtPrinters.h"
#include "ScopedTransaction.h"
#include "TempProgramFolder.h"

#include <QFile>

#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

int rows(CppSQLite3DB& db) { return db.execScalar("SELECT count(*) FROM T;"); }

unsigned modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return unsigned(st.st_mode & 07777);
}

class LostTransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(folder.file("t.db"), FaultVfs::name());
        db.execDML("CREATE TABLE T(id INTEGER PRIMARY KEY, name TEXT);");
        db.execDML("CREATE TABLE U(name TEXT);");
        db.execDML("INSERT INTO T(name) VALUES('before');");
    }
    void TearDown() override { FaultVfs::disarm(); }

    // The next write fails with code: the insert (into a table not yet
    // written in the transaction, so its page goes to the journal now)
    // fails and takes the transaction with it.
    void failNextWrite(int code)
    {
        FaultVfs::arm(1, code, FaultVfs::Mode::Once);
        EXPECT_THROW(db.execDML("INSERT INTO U(name) VALUES('lost');"), CppSQLite3Exception);
        FaultVfs::disarm();
        ASSERT_EQ(FaultVfs::failures(), 1);
        ASSERT_FALSE(db.inTransaction());
        ASSERT_TRUE(db.transactionLost());
    }

    // Every kind of statement is refused, with a text that names the cause.
    void expectRefused()
    {
        const char* statements[] = {"INSERT INTO T(name) VALUES('after');", "SELECT count(*) FROM T;",
                                    "commit transaction;", "begin transaction;"};
        for (const char* sql : statements) {
            SCOPED_TRACE(sql);
            try {
                db.execDML(sql);
                ADD_FAILURE() << "ran";
            } catch (const CppSQLite3Exception& e) {
                EXPECT_EQ(e.errorCode(), CppSQLite3Exception::kTransactionLost);
                EXPECT_TRUE(e.errorMessage().contains(QStringLiteral("没有保存"))) << e.errorMessage().toStdString();
                EXPECT_TRUE(e.errorMessage().contains(QStringLiteral("I/O"))) << e.errorMessage().toStdString();
            }
        }
    }

    TempProgramFolder folder;
    CppSQLite3DB db;
};

TEST_F(LostTransactionTest, PageTransactionRefusesEveryStatementUntilItsRollback)
{
    // A statement compiled before the loss is refused as well.
    db.execDML("begin transaction;");
    CppSQLite3Statement insert = db.compileStatement("INSERT INTO T(name) VALUES(?);");
    insert.bind(1, QStringLiteral("first"));
    insert.execDML();
    failNextWrite(SQLITE_IOERR_WRITE);
    expectRefused();
    insert.bind(1, QStringLiteral("again"));
    EXPECT_THROW(insert.execDML(), CppSQLite3Exception);

    db.execDML("rollback transaction;");
    EXPECT_FALSE(db.transactionLost());
    EXPECT_EQ(rows(db), 1);
    insert.bind(1, QStringLiteral("later"));
    EXPECT_EQ(insert.execDML(), 1);
    EXPECT_EQ(rows(db), 2);
}

TEST_F(LostTransactionTest, UnitRefusesUntilItGoesAndNestedUnitsLeaveItToTheOwner)
{
    {
        ScopedTransaction outer(db);
        db.execDML("INSERT INTO T(name) VALUES('outer');");
        {
            ScopedTransaction inner(db);
            failNextWrite(SQLITE_IOERR_WRITE);
            EXPECT_THROW(inner.commit(), CppSQLite3Exception);
        }  // the inner unit's rollback does not end the outer one's loss
        EXPECT_TRUE(db.transactionLost());
        expectRefused();
        EXPECT_THROW(outer.commit(), CppSQLite3Exception);
    }
    EXPECT_FALSE(db.transactionLost());
    EXPECT_EQ(rows(db), 1);
    {
        ScopedTransaction unit(db);
        db.execDML("INSERT INTO T(name) VALUES('next');");
        unit.commit();
    }
    EXPECT_EQ(rows(db), 2);
}

TEST_F(LostTransactionTest, FailedCommitEndsTheUnitWithoutLeavingTheConnectionRefusing)
{
    db.execDML("begin transaction;");
    db.execDML("INSERT INTO T(name) VALUES('one');");
    // The journal was written with the insert; the commit writes the file.
    FaultVfs::arm(1, SQLITE_IOERR_WRITE, FaultVfs::Mode::FromThenOn);
    EXPECT_THROW(db.execDML("commit transaction;"), CppSQLite3Exception);
    FaultVfs::disarm();
    if (db.inTransaction())
        db.execDML("rollback transaction;");
    EXPECT_FALSE(db.transactionLost());
    EXPECT_EQ(rows(db), 1);
}

TEST_F(LostTransactionTest, StatementsOutsideATransactionAreNeverRefused)
{
    FaultVfs::arm(1, SQLITE_FULL, FaultVfs::Mode::Once);
    EXPECT_THROW(db.execDML("INSERT INTO T(name) VALUES('full');"), CppSQLite3Exception);
    FaultVfs::disarm();
    EXPECT_FALSE(db.transactionLost());
    EXPECT_EQ(db.execDML("INSERT INTO T(name) VALUES('fits');"), 1);
    EXPECT_EQ(rows(db), 2);
}

// Writers take the write lock when they begin, so a second writer waits
// (here: with no time-out, fails) at its begin and never half-way.
TEST(WriteUnits, BeginTakesTheWriteLock)
{
    TempProgramFolder folder;
    CppSQLite3DB a, b;
    a.open(folder.file("w.db"));
    a.execDML("CREATE TABLE T(id INTEGER PRIMARY KEY, name TEXT);");
    b.open(folder.file("w.db"));
    b.setBusyTimeout(0);
    const std::function<void()> holders[] = {
        [&] { a.execDML(" begin transaction;"); },
        [&] { a.execDML("BEGIN"); },
    };
    for (const auto& hold : holders) {
        hold();
        EXPECT_THROW(b.execDML("begin transaction;"), CppSQLite3Exception);
        a.execDML(" Commit transaction; ");
        b.execDML("begin transaction;");
        b.execDML("rollback transaction;");
    }
    {
        ScopedTransaction unit(a);
        EXPECT_THROW(b.execDML("begin transaction;"), CppSQLite3Exception);
        {
            ScopedTransaction nested(a);
            a.execDML("INSERT INTO T(name) VALUES('x');");
            nested.commit();
        }
        unit.commit();
    }
    EXPECT_EQ(b.execScalar("SELECT count(*) FROM T;"), 1);
}

TEST(FileModes, NewDatabaseAndItsJournalAreOwnerOnly)
{
    TempProgramFolder folder;
    const QString dir = folder.path();
    ::chmod(QFile::encodeName(dir).constData(), 0755);
    CppSQLite3DB db;
    db.open(folder.file("data.db"));
    EXPECT_EQ(modeOf(folder.file("data.db")), 0600u);
    EXPECT_EQ(modeOf(dir), 0755u);
    db.execDML("begin transaction;");
    db.execDML("CREATE TABLE T(id INTEGER PRIMARY KEY);");
    EXPECT_EQ(modeOf(folder.file("data.db-journal")), 0600u);
    db.execDML("commit transaction;");
    db.close();
    // A file that is there keeps its mode.
    ::chmod(QFile::encodeName(folder.file("data.db")).constData(), 0640);
    db.open(folder.file("data.db"));
    EXPECT_EQ(modeOf(folder.file("data.db")), 0640u);
}

}  // namespace
