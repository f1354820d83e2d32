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

namespace {

// Upgrade scripts as the installer ships them: UTF-16LE lines, each the
// Base64 form of GBK statements.
class ScriptUpgrade : public SchemaFixture {
protected:
    void SetUp() override
    {
        SchemaFixture::SetUp();
        QDir(folder.path()).mkpath(QStringLiteral("scripts"));
        db.execDML(QStringLiteral("CREATE TABLE Ran (Script VARCHAR(30), Note VARCHAR(30))"));
    }

    static QByteArray line(const QString& sql) { return CBase64::EncodeBytes(GbkCodec::fromUnicode(sql)); }

    // Writes the lines as they stand (already encoded or not) into a file.
    void writeRaw(const QString& name, const QList<QByteArray>& lines, const QByteArray& bom = "\xFF\xFE",
                  const char* eol = "\r\n", bool lastEol = true)
    {
        QString text;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            text += QString::fromLatin1(lines[i]);
            if (i + 1 < lines.size() || lastEol)
                text += QString::fromLatin1(eol);
        }
        QByteArray bytes = bom;
        for (QChar c : text) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
        QFile f(folder.file(QStringLiteral("scripts/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A script that records that it ran.
    void writeMarker(const QString& name)
    {
        writeRaw(name, {line(QStringLiteral("insert into Ran (Script) values ('%1');").arg(name))});
    }
    void setVersion(const QString& v) { db.execDML(QStringLiteral("update SystemInfo set Version=?"), {v}); }
    [[nodiscard]] QString ran()
    {
        return db.execScalarStr(QStringLiteral("select group_concat(Script, ',') from (select Script from Ran order by rowid)"));
    }
};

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
    for (const char* name : {"3.0.0.3.sql", "3.0.0.2.1.sql", "3.0.0.2.sql", "readme.sql"})
        writeMarker(QString::fromLatin1(name));
    QFile other(folder.file(QStringLiteral("scripts/3.0.0.4.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    for (const Case& c : cases) {
        db.execDML(QStringLiteral("delete from Ran"));
        const int before = SchemaProbe::logLines(folder.logText(), QStringLiteral("执行脚本："));
        setVersion(QString::fromLatin1(c.stored));
        SchemaCreator(db, statsDb, folder.path()).UpdateByScripts(QString::fromLatin1(c.stored));
        EXPECT_EQ(ran().toStdString(), c.expected) << c.stored;
        EXPECT_EQ(SchemaProbe::logLines(folder.logText(), QStringLiteral("执行脚本：")) - before, c.logged);
        EXPECT_EQ(CSysBLL().GetAppVersion(db), CUtil::GetFileVersion()) << c.stored;
    }
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("执行脚本：3.0.0.2.1.sql")));
}

TEST_F(ScriptUpgrade, ExecutesEveryStatementOfEveryDecodableLine)
{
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
    EXPECT_EQ(SchemaProbe::logLines(log, QStringLiteral("CQVMainDlg::ExecSrciptFile SQLError ")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Nowhere")));
}

TEST_F(ScriptUpgrade, ReadsFilesWithOrWithoutAByteOrderMark)
{
    writeRaw(QStringLiteral("3.0.0.2.sql"), {line(QStringLiteral("insert into Ran (Script) values ('le');"))},
             "\xFF\xFE", "\n");
    writeRaw(QStringLiteral("3.0.0.3.sql"), {line(QStringLiteral("insert into Ran (Script) values ('none');"))},
             QByteArray(), "\n");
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
    db.execDML(QStringLiteral("delete from Ran"));
    db.close();
    statsDb.close();
    ASSERT_TRUE(SchemaCreator(db, statsDb, folder.path()).RunStartup().ok);
    EXPECT_EQ(ran(), QStringLiteral("3.0.0.2.sql"));
}
