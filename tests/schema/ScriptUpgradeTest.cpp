/*
 * Drives SchemaCreator against a real SQLite database and checks which upgrade scripts it runs, in
 * what order, and what is left when one fails or is killed. Each test writes encoded files into
 * the scripts folder, sets a stored version where it matters, and then calls UpdateByScripts,
 * RunStartup or ExecSrciptFile. The scripts insert into the table Ran, so its rows in insertion
 * order are the record of what was executed. The other evidence is the stored version and the text
 * log, which keeps growing within a test. Tests that call RunStartup close both databases first
 * and query db again afterwards.
 */
#include "CBase64.h"
#include "CSysBLL.h"
#include "CUtil.h"
#include "GbkCodec.h"
#include "SchemaCreator.h"
#include "SchemaFixture.h"
#include "SchemaProbe.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Upgrade scripts as the installer ships them: UTF-16LE lines, each the
// Base64 form of GBK statements.
class ScriptUpgrade : public SchemaFixture {
protected:
    void SetUp() override
    {
        // Must come first, since the lines below already use the folder and db of the base
        // fixture.
        SchemaFixture::SetUp();
        QDir(folder.path()).mkpath(QStringLiteral("scripts"));
        // Markers fill only Script, so Note stays NULL in their rows.
        db.execDML(QStringLiteral("CREATE TABLE Ran (Script VARCHAR(30), Note VARCHAR(30))"));
    }

    // The Base64 result is plain ASCII whatever the SQL holds, so writeRaw can widen it through
    // Latin-1 without loss.
    static QByteArray line(const QString& sql) { return CBase64::EncodeBytes(GbkCodec::fromUnicode(sql)); }

    // Writes the lines as they stand (already encoded or not) into a file.
    void writeRaw(const QString& name, const QList<QByteArray>& lines, const QByteArray& bom = "\xFF\xFE",
                  const char* eol = "\r\n", bool lastEol = true)
    {
        QString text;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            text += QString::fromLatin1(lines[i]);
            // With lastEol false the final line ends at the end of the file, with no terminator
            // after it.
            if (i + 1 < lines.size() || lastEol)
                text += QString::fromLatin1(eol);
        }
        QByteArray bytes = bom;
        // Units go out low byte first whatever bom says: 'A' becomes 41 00 even after an FE FF
        // mark.
        for (QChar c : text) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
        QFile f(folder.file(QStringLiteral("scripts/") + name));
        // A failed ASSERT returns from this helper only; the calling test carries on without the
        // file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A script that records that it ran.
    void writeMarker(const QString& name)
    {
        writeRaw(name, {line(QStringLiteral("insert into Ran (Script) values ('%1');").arg(name))});
    }
    // Updates existing rows only, so it has no effect while SystemInfo is empty.
    void setVersion(const QString& v) { db.execDML(QStringLiteral("update SystemInfo set Version=?"), {v}); }
    [[nodiscard]] QString ran()
    {
        // The inner select fixes the order by rowid, that is by insertion. With no rows
        // group_concat yields NULL, which the tests expect back as an empty string.
        return db.execScalarStr(QStringLiteral("select group_concat(Script, ',') from (select Script from Ran order by rowid)"));
    }
    // A script of lines x statements inserts, numbered 1.. into Ran.
    void writeLongScript(const QString& name, int lines, int perLine)
    {
        QList<QByteArray> text;
        for (int l = 0; l < lines; ++l) {
            QString sql;
            for (int s = 1; s <= perLine; ++s)
                sql += QStringLiteral("insert into Ran (Script) values ('%1');").arg(l * perLine + s);
            text << line(sql);
        }
        writeRaw(name, text);
    }
};

// Stops the process at the n-th row written into Ran: tells the parent
// through the pipe, then waits to be killed inside the script's unit.
struct StopAtRow {
    int remaining;
    int pipeFd;
};

// SQLite calls this hook synchronously while the row is being changed, so blocking here keeps the
// statement and its transaction open.
void stopAtRow(void* arg, int, const char*, const char* table, sqlite3_int64)
{
    auto* stop = static_cast<StopAtRow*>(arg);
    // The table test comes first, so writes to other tables don't use up the count. With remaining
    // at 1500, 1499 calls return and the 1500th goes on.
    if (qstrcmp(table, "Ran") != 0 || --stop->remaining > 0)
        return;
    const char byte = 'k';
    (void)!write(stop->pipeFd, &byte, 1);
    // pause returns after a handled signal, hence the loop; only the kill ends it.
    for (;;)
        pause();
}

}  // namespace

TEST_F(ScriptUpgrade, RunsTheNewerScriptsInVersionOrder)
{
    struct Case {
        const char* stored;
        const char* expected;
        int logged;
    };
    const Case cases[] = {
        {"3.0.0.1", "3.0.0.2.sql,3.0.0.2.1.sql,3.0.0.3.sql", 3},
        // 3.0.0.2.1 compares equal to 3.0.0.2: only the later one runs.
        {"3.0.0.2", "3.0.0.3.sql", 1},
        {"3.0.0.3", "", 0},
    };
    // Written in descending order, so running them in order of creation would fail the first case.
    // readme.sql carries no version and is expected in no case.
    for (const char* name : {"3.0.0.3.sql", "3.0.0.2.1.sql", "3.0.0.2.sql", "readme.sql"})
        writeMarker(QString::fromLatin1(name));
    // Newer than every stored version but without the .sql ending. It is empty, so running it
    // would show only in the count of log lines.
    QFile other(folder.file(QStringLiteral("scripts/3.0.0.4.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    for (const Case& c : cases) {
        db.execDML(QStringLiteral("delete from Ran"));
        // The log is not reset between cases, so only the difference counts.
        const int before = SchemaProbe::logLines(folder.logText(), QStringLiteral("执行脚本："));
        setVersion(QString::fromLatin1(c.stored));
        SchemaCreator(db, statsDb, folder.path()).UpdateByScripts(QString::fromLatin1(c.stored));
        EXPECT_EQ(ran().toStdString(), c.expected) << c.stored;
        EXPECT_EQ(SchemaProbe::logLines(folder.logText(), QStringLiteral("执行脚本：")) - before, c.logged);
        // The version rises to that of the program even in the last case, where no script ran.
        EXPECT_EQ(CSysBLL().GetAppVersion(db), CUtil::GetFileVersion()) << c.stored;
    }
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("执行脚本：3.0.0.2.1.sql")));
}

TEST_F(ScriptUpgrade, ExecutesEveryStatementOfEveryDecodableLine)
{
    // The third line fails in its first statement, yet 'c' must still arrive; the fifth has blank
    // statements before 'd'. The last has neither a semicolon nor a line end.
    writeRaw(QStringLiteral("3.0.0.2.sql"),
             {line(QStringLiteral("insert into Ran values ('a', '中文备注');insert into Ran values ('b', '');")),
              "this is no base64 line!",
              line(QStringLiteral("insert into Nowhere values (1);insert into Ran values ('c', '');")),
              "",
              line(QStringLiteral("  ; ;insert into Ran values ('d', '') ")),
              line(QStringLiteral("insert into Ran values ('e', '最后一行')"))},
             "\xFF\xFE", "\r\n", /*lastEol=*/false);
    SchemaCreator(db, statsDb, folder.path()).UpdateByScripts(QStringLiteral("3.0.0.1"));

    EXPECT_EQ(ran(), QStringLiteral("a,b,c,d,e"));
    EXPECT_EQ(db.execScalarStr(QStringLiteral("select Note from Ran where Script='a'")), QStringLiteral("中文备注"));
    EXPECT_EQ(db.execScalarStr(QStringLiteral("select Note from Ran where Script='e'")), QStringLiteral("最后一行"));
    const QString log = folder.logText();
    // Exactly one: the undecodable line, the empty line and the blank statements must not be
    // logged as SQL errors.
    EXPECT_EQ(SchemaProbe::logLines(log, QStringLiteral("CQVMainDlg::ExecSrciptFile SQLError ")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Nowhere")));
}

TEST_F(ScriptUpgrade, ReadsFilesWithOrWithoutAByteOrderMark)
{
    writeRaw(QStringLiteral("3.0.0.2.sql"), {line(QStringLiteral("insert into Ran (Script) values ('le');"))},
             "\xFF\xFE", "\n");
    writeRaw(QStringLiteral("3.0.0.3.sql"), {line(QStringLiteral("insert into Ran (Script) values ('none');"))},
             QByteArray(), "\n");
    // Only the mark differs here; the text after it is still low byte first and must be read that
    // way.
    writeRaw(QStringLiteral("3.0.0.4.sql"), {line(QStringLiteral("insert into Ran (Script) values ('fe');"))},
             "\xFE\xFF", "\n");
    SchemaCreator(db, statsDb, folder.path()).UpdateByScripts(QStringLiteral("3.0.0.1"));
    EXPECT_EQ(ran(), QStringLiteral("le,none,fe"));
}

TEST_F(ScriptUpgrade, WithoutScriptsTheVersionIsStillRaised)
{
    QDir(folder.file(QStringLiteral("scripts"))).removeRecursively();
    setVersion(QStringLiteral("3.0.0.1"));
    SchemaCreator(db, statsDb, folder.path()).UpdateByScripts(QStringLiteral("3.0.0.1"));
    EXPECT_EQ(CSysBLL().GetAppVersion(db), CUtil::GetFileVersion());
}

TEST_F(ScriptUpgrade, UnreadableScriptIsLoggedAndPassedOver)
{
    SchemaCreator creator(db, statsDb, folder.path());
    // Called directly, without a version check. An exception would fail the test, so a missing
    // file has to end in a log line and a normal return.
    creator.ExecSrciptFile(folder.file(QStringLiteral("scripts/missing.sql")));
    EXPECT_EQ(SchemaProbe::logLines(folder.logText(), QStringLiteral("CQVMainDlg::ExecSrciptFile FileError ")), 1);
}

TEST_F(ScriptUpgrade, StartupRunsThemForAnOlderDatabaseAndDropsTheRetiredOnes)
{
    writeMarker(QStringLiteral("3.0.0.2.sql"));
    writeMarker(QStringLiteral("3.0.0.1.1.sql"));
    writeMarker(QStringLiteral("3.0.0.0.1.sql"));
    setVersion(QStringLiteral("3.0.0.0"));
    db.close();
    statsDb.close();

    const SchemaStartResult r = SchemaCreator(db, statsDb, folder.path()).RunStartup();
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.scriptsRan);
    EXPECT_EQ(ran(), QStringLiteral("3.0.0.2.sql"));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("scripts/3.0.0.1.1.sql"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("scripts/3.0.0.0.1.sql"))));
    EXPECT_EQ(CSysBLL().GetAppVersion(db), CUtil::GetFileVersion());

    // An empty profile table reads as 1.0.0.1: every script counts as newer.
    db.execDML(QStringLiteral("delete from SystemInfo"));
    // The script file is still there, so Ran is emptied to make its row proof of the second start.
    db.execDML(QStringLiteral("delete from Ran"));
    db.close();
    statsDb.close();
    ASSERT_TRUE(SchemaCreator(db, statsDb, folder.path()).RunStartup().ok);
    EXPECT_EQ(ran(), QStringLiteral("3.0.0.2.sql"));
}

TEST_F(ScriptUpgrade, AScriptKilledHalfwayLeavesNothingAndRunsWholeNextTime)
{
    // Must equal lines times perLine in the call below: 300 * 10.
    constexpr int kRows = 3000;
    writeLongScript(QStringLiteral("3.0.0.2.sql"), 300, 10);
    setVersion(QStringLiteral("3.0.0.1"));

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child is a start of the program of its own, on its own
        // connections; it never returns into the test.
        close(fds[0]);
        CppSQLite3DB childDb;
        CppSQLite3DB childStats;
        try {
            childDb.open(folder.file(QStringLiteral("data.db")));
            childStats.open(folder.file(QStringLiteral("syscfg")));
            // 3000 / 2 = 1500, so the child stops while inserting row 1500, with later statements
            // still to come.
            StopAtRow stop{kRows / 2, fds[1]};
            sqlite3_update_hook(childDb.handle(), stopAtRow, &stop);
            SchemaCreator(childDb, childStats, folder.path()).UpdateByScripts(QStringLiteral("3.0.0.1"));
        } catch (...) {
        }
        // _exit skips the test framework's exit handlers and the destructors of objects copied by
        // fork.
        _exit(0);
    }
    // The parent must give up its write end, or a child that ends early would never show as end of
    // file on the pipe.
    close(fds[1]);
    pollfd wait{fds[0], POLLIN, 0};
    char byte = 0;
    // Waits up to 60 seconds. If the child ended without sending its byte, read returns 0 and
    // halfway is false.
    const bool halfway = poll(&wait, 1, 60000) == 1 && read(fds[0], &byte, 1) == 1;
    // Killed and reaped before any assertion, so a failure below leaves no child behind. SIGKILL
    // can't be caught, so the child gets no chance to roll back.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(halfway) << "the child never reached the middle of the script";
    ASSERT_TRUE(WIFSIGNALED(status));
    // The kill landed inside the write: the journal the engine rolls back
    // from is still there.
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("data.db-journal"))));

    // This read makes SQLite roll the leftover journal back, so the check for the file has to come
    // before it.
    EXPECT_EQ(db.execScalar(QStringLiteral("select count(*) from Ran")), 0);
    EXPECT_EQ(CSysBLL().GetAppVersion(db), QStringLiteral("3.0.0.1"));

    db.close();
    statsDb.close();
    const SchemaStartResult next = SchemaCreator(db, statsDb, folder.path()).RunStartup();
    ASSERT_TRUE(next.ok) << next.errorMessage.toStdString();
    EXPECT_TRUE(next.scriptsRan);
    EXPECT_EQ(db.execScalar(QStringLiteral("select count(*) from Ran")), kRows);
    // Equal to the total only if no row was inserted twice, as would happen if rows of the killed
    // run had survived.
    EXPECT_EQ(db.execScalar(QStringLiteral("select count(distinct Script) from Ran")), kRows);
    EXPECT_EQ(CSysBLL().GetAppVersion(db), CUtil::GetFileVersion());
}

TEST_F(ScriptUpgrade, ASemicolonInsideQuotesStaysInItsStatement)
{
    // A doubled quote stands for one quote inside a literal, so 'x;'';y' is a single value, x;';y.
    // Cutting at every semicolon would already break 'a;1' in two.
    writeRaw(QStringLiteral("3.0.0.2.sql"),
             {line(QStringLiteral("insert into Ran values ('a;1', 'it''s; fine;');insert into Ran values ('b', ';');")),
              line(QStringLiteral("insert into Ran (\"Script\", Note) values ('c', 'x;'';y') ; ")),
              line(QStringLiteral("insert into Ran values ('d', '')"))});
    SchemaCreator(db, statsDb, folder.path()).UpdateByScripts(QStringLiteral("3.0.0.1"));

    EXPECT_EQ(ran(), QStringLiteral("a;1,b,c,d"));
    EXPECT_EQ(db.execScalarStr(QStringLiteral("select Note from Ran where Script='a;1'")), QStringLiteral("it's; fine;"));
    EXPECT_EQ(db.execScalarStr(QStringLiteral("select Note from Ran where Script='b'")), QStringLiteral(";"));
    EXPECT_EQ(db.execScalarStr(QStringLiteral("select Note from Ran where Script='c'")), QStringLiteral("x;';y"));
    // The blank rest after a trailing semicolon must not reach the log as a failed statement.
    EXPECT_EQ(SchemaProbe::logLines(folder.logText(), QStringLiteral("CQVMainDlg::ExecSrciptFile SQLError ")), 0);
}

TEST_F(ScriptUpgrade, AFailureThatEndsTheUnitTakesBackTheWholeRun)
{
    // The engine rolls the whole transaction back on a conflict of an
    // "or rollback" insert, as it does on a full disk. The script's own
    // commit must not have saved the rows before it.
    db.execDML(QStringLiteral("CREATE TABLE Once (K INTEGER UNIQUE)"));
    // This script succeeds on its own, yet its row must vanish too: the unit spans all scripts of
    // the run, not each file.
    writeMarker(QStringLiteral("3.0.0.2.sql"));
    writeRaw(QStringLiteral("3.0.0.3.sql"),
             {line(QStringLiteral("begin transaction;insert into Ran (Script) values ('x');commit;")),
              line(QStringLiteral("insert or rollback into Once values (1);insert or rollback into Once values (1);")),
              line(QStringLiteral("insert into Ran (Script) values ('y');"))});
    setVersion(QStringLiteral("3.0.0.1"));

    EXPECT_THROW(SchemaCreator(db, statsDb, folder.path()).UpdateByScripts(QStringLiteral("3.0.0.1")),
                 CppSQLite3Exception);
    EXPECT_FALSE(db.inTransaction());
    // Neither the marker, nor 'x' from before the conflict, nor 'y' from after it may remain.
    EXPECT_EQ(ran(), QString());
    EXPECT_EQ(db.execScalar(QStringLiteral("select count(*) from Once")), 0);
    // With the old version kept, both scripts still count as newer at the next start.
    EXPECT_EQ(CSysBLL().GetAppVersion(db), QStringLiteral("3.0.0.1"));
    EXPECT_GE(SchemaProbe::logLines(folder.logText(), QStringLiteral("CQVMainDlg::ExecSrciptFile SQLError ")), 1);
}
