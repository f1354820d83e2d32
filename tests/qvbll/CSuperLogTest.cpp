/*
 * Exercises the log through the files it leaves in a temporary program folder: line format,
 * buffering, the ring of three files, settings, and the level shared between processes. Settings
 * are read at Startup, so a test writes SuperLog.ini or prepares log files first and then runs
 * Shutdown and Startup, or restart() for both. raw() gives the bytes of a file and text() its
 * UTF-16 content without the mark. The log is static state of the process, and one test also
 * starts a second program to see the shared memory from outside.
 */
#include "CSuperLog.h"
#include "IniFile.h"
#include "NamedSharedMemory.h"
#include "QtPrinters.h"
#include "TempProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

// The environment of this process, which runPeer() copies for the child.
extern char** environ;

namespace {

class SuperLogTest : public ::testing::Test {
protected:
    // A file that cannot be opened reads as empty, so a missing file and an empty one look the
    // same to the tests.
    QByteArray raw(int n) const
    {
        QFile f(folder.file(QStringLiteral("log%1.txt").arg(n)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The lines of one file, after its mark.
    QString text(int n) const
    {
        // Skips the two mark bytes. The rest is taken as UTF-16 in the machine's byte order, two
        // bytes to a QChar, and the QString copies it before the array goes away.
        const QByteArray b = raw(n).mid(2);
        return QString(reinterpret_cast<const QChar*>(b.constData()), b.size() / 2);
    }
    void setIni(const char* key, const QString& value) const
    {
        ASSERT_TRUE(IniFile::writeString(folder.file("SuperLog.ini"), "SuperLog", key, value));
    }
    // What the library does when a new process loads it.
    static void restart()
    {
        // Shutdown writes out what is still buffered; Startup then reads the settings again.
        CSuperLog::Shutdown();
        CSuperLog::Startup();
    }
    void writeFile(int n, const QString& lines) const
    {
        // Produces the layout that text() expects: the mark FF FE, then UTF-16 units, hence size()
        // * 2 bytes.
        QFile f(folder.file(QStringLiteral("log%1.txt").arg(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("\xFF\xFE");
        f.write(reinterpret_cast<const char*>(lines.utf16()), lines.size() * 2);
    }

    TempProgramFolder folder;
};

TEST_F(SuperLogTest, LineFormatPerLevel)
{
    QDateTime before = QDateTime::currentDateTime();
    // Log times have whole seconds. Without cutting the milliseconds, a line stamped 12:00:05
    // would seem older than a start at 12:00:05.700.
    before = before.addMSecs(-before.time().msec());
    EXPECT_EQ(CSuperLog::WriteLog(QStringLiteral("跟踪"), LOG_LEVEL_TRACE, true), 0);
    EXPECT_EQ(CSuperLog::WriteLog(QStringLiteral("信息"), LOG_LEVEL_INFO, true), 0);
    EXPECT_EQ(CSuperLog::WriteLog(QStringLiteral("失败"), LOG_LEVEL_ERROR, true), 0);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    const QStringList lines = text(1).split(QStringLiteral("\r\n"));
    // Three lines give four parts, as the split leaves an empty one after the last CR LF.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[3], "") << "every line ends with CR LF";
    const QRegularExpression shape(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d) (.*)$"));
    const QString bodies[] = {"跟踪", "信息", "Error! 失败"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto m = shape.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        const QDateTime at = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        EXPECT_TRUE(at >= before && at <= after);
        EXPECT_EQ(m.captured(2), bodies[i]);
    }
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d $"))
                    .match(CSuperLog::GetCurTimeStr())
                    .hasMatch());
}

TEST_F(SuperLogTest, EmptyAndNullTextsAddNoLine)
{
    // With false as the last argument the line stays in the buffer, so the file has no text yet.
    CSuperLog::WriteLog(QStringLiteral("waiting"), LOG_LEVEL_INFO, false);
    EXPECT_EQ(text(1), "");
    EXPECT_EQ(CSuperLog::WriteLog(QString(), LOG_LEVEL_INFO, true), 0);  // writes the buffer, no line
    EXPECT_EQ(text(1).count(QStringLiteral("\r\n")), 1);
    EXPECT_TRUE(text(1).endsWith(QStringLiteral("waiting\r\n")));

    // A null pointer is refused with -1, unlike the empty QString above, which returns 0. The
    // count of 2 further down shows that it added no line.
    EXPECT_EQ(CSuperLog::WriteLog(static_cast<const wchar_t*>(nullptr), LOG_LEVEL_ERROR, true), -1);
    EXPECT_EQ(CSuperLog::WriteLog(L"宽字符", LOG_LEVEL_INFO, true), 0);
    EXPECT_EQ(text(1).count(QStringLiteral("\r\n")), 2);
    EXPECT_TRUE(text(1).endsWith(QStringLiteral("宽字符\r\n")));
}

TEST_F(SuperLogTest, OneMarkPerFileAcrossRestarts)
{
    EXPECT_EQ(raw(1), QByteArray("\xFF\xFE")) << "a new file starts with the mark";
    CSuperLog::WriteLog(QStringLiteral("first run"), LOG_LEVEL_INFO, true);
    restart();
    restart();
    CSuperLog::WriteLog(QStringLiteral("third run"), LOG_LEVEL_INFO, true);
    const QByteArray bytes = raw(1);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    // text() drops just the first two bytes, so a mark repeated by a restart would show up here as
    // the character U+FEFF.
    EXPECT_FALSE(text(1).contains(QChar(0xFEFF)));
    EXPECT_TRUE(text(1).contains("first run") && text(1).contains("third run"));
}

TEST_F(SuperLogTest, BufferedLinesReachDiskAtFlushSizeAndShutdown)
{
    CSuperLog::WriteLog(QStringLiteral("one"), LOG_LEVEL_INFO, false);
    CSuperLog::WriteLog(QStringLiteral("two"), LOG_LEVEL_INFO, false);
    EXPECT_EQ(text(1), "") << "below the flush size the lines wait";
    // This text alone is as long as the flush size, so the write carries it and the two waiting
    // lines to disk together.
    CSuperLog::WriteLog(QString(CSuperLog::kBufferFlushChars, QLatin1Char('z')), LOG_LEVEL_INFO, false);
    EXPECT_TRUE(text(1).contains("one") && text(1).contains("zzz"));

    CSuperLog::WriteLog(QStringLiteral("last words"), LOG_LEVEL_INFO, false);
    // The flush emptied the buffer, so a short line waits again until Shutdown writes it.
    EXPECT_FALSE(text(1).contains("last words"));
    CSuperLog::Shutdown();
    EXPECT_EQ(CSuperLog::Status(), LOG_STATUS_SHUT_DOWN);
    EXPECT_TRUE(text(1).endsWith(QStringLiteral("last words\r\n")));
}

TEST_F(SuperLogTest, InvalidSettingsAreReplacedAndLogged)
{
    // Each row sets one key and gives the level and length expected after Startup. The length is
    // tried on both sides of its limits: 30720 and 1073741825 fall back to the default, 30721 and
    // 1073741824 are kept.
    const struct {
        const char* key;
        const char* value;
        int level;
        int maxLen;
        const char* complaint;  // nullptr: accepted
    } cases[] = {
        {"LogLevel", "7", 1, CSuperLog::kDefaultMaxLogFileLen, "日志级别配置非法。"},
        {"LogLevel", "-1", 1, CSuperLog::kDefaultMaxLogFileLen, "日志级别配置非法。"},
        {"LogLevel", "2", 2, CSuperLog::kDefaultMaxLogFileLen, nullptr},
        {"MaxLogFileLen", "30720", 1, CSuperLog::kDefaultMaxLogFileLen, "最大文件长度配置非法。"},
        {"MaxLogFileLen", "1073741825", 1, CSuperLog::kDefaultMaxLogFileLen, "最大文件长度配置非法。"},
        {"MaxLogFileLen", "30721", 1, 30721, nullptr},
        {"MaxLogFileLen", "1073741824", 1, 1073741824, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Removes the key of the previous case, which would otherwise still apply.
        ASSERT_TRUE(IniFile::removeSection(folder.file("SuperLog.ini"), "SuperLog"));
        setIni(c.key, QString::fromLatin1(c.value));
        CSuperLog::Shutdown();
        // The file is deleted while the log is shut down, so it afterwards holds just the
        // complaint of this start.
        QFile::remove(folder.file("log1.txt"));
        CSuperLog::Startup();
        EXPECT_EQ(CSuperLog::LogLevel(), c.level);
        EXPECT_EQ(CSuperLog::MaxLogFileLen(), c.maxLen);
        // On disk once the log has its file.
        const QString expected = c.complaint ? QStringLiteral("Error! ") + QString::fromUtf8(c.complaint) + "\r\n"
                                             : QString();
        // Cuts off the date and the time, the first two parts between blanks, and keeps the rest
        // including its CR LF.
        EXPECT_EQ(text(1).section(QLatin1Char(' '), 2), expected) << text(1).toStdString();
    }
}

TEST_F(SuperLogTest, ThreeFileRing)
{
    // The smallest length that is accepted, so a file fills after few writes.
    setIni("MaxLogFileLen", "30721");
    CSuperLog::Shutdown();
    // Files 2 and 3 get content beforehand, to tell a file that is continued from one that is
    // emptied.
    for (int n : {2, 3})
        writeFile(n, QStringLiteral("kept %1\r\n").arg(n));
    CSuperLog::Startup();
    ASSERT_EQ(CSuperLog::MaxLogFileLen(), 30721);
    // A switch happens when a write fills the file or OpenLogFile runs again
    // on a full file: the first three files keep what they hold, from then on
    // the ring empties the file it moves to.
    const struct {
        int from;
        int to;
        bool emptied;
    } steps[] = {{1, 2, false}, {2, 3, false}, {3, 1, true}, {1, 2, true}};
    // One filler line is 20 characters of time, 200 of text and CR LF, or 444 bytes. A file
    // holding just its mark passes 30721 bytes with the 70th line, at 31082.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.to);
        const QString after = QStringLiteral("moved from %1 to %2").arg(step.from).arg(step.to);
        EXPECT_EQ(CSuperLog::OpenLogFile(), LOG_STATUS_OPEN);  // not full yet: stays
        // Up to the write that passes the bound, which switches.
        while (raw(step.from).size() <= 30721)
            CSuperLog::WriteLog(QString(200, QLatin1Char('x')), LOG_LEVEL_INFO, true);
        // The log has already moved to a file with room, so opening again must not move it a
        // second time.
        EXPECT_EQ(CSuperLog::OpenLogFile(), LOG_STATUS_OPEN);
        CSuperLog::WriteLog(after, LOG_LEVEL_INFO, true);
        EXPECT_FALSE(text(step.from).contains(after));
        const QString now = text(step.to);
        EXPECT_TRUE(raw(step.to).startsWith("\xFF\xFE"));
        EXPECT_FALSE(now.contains(QChar(0xFEFF)));
        EXPECT_TRUE(now.endsWith(after + QStringLiteral("\r\n")));
        EXPECT_EQ(now.contains(QStringLiteral("kept %1").arg(step.to)), !step.emptied);
        if (step.emptied) {
            // The last two parts of the split are the final line and the empty rest after it. They
            // equal the whole text just when the file holds a single line.
            EXPECT_EQ(now, now.section(QStringLiteral("\r\n"), -2)) << "only the new line";
        }
    }
}

TEST_F(SuperLogTest, SizeRuleHoldsWhileWritingWithinARun)
{
    setIni("MaxLogFileLen", "30721");
    restart();
    ASSERT_EQ(CSuperLog::MaxLogFileLen(), 30721);
    // Buffered and flushed lines, ten times what the three files hold; no
    // timer thread runs here, so only the writes can apply the rule.
    const QString line(200, QLatin1Char('y'));
    // Every seventh call writes at once and the others may wait in the buffer, which mixes both
    // ways to reach the size check.
    for (int i = 0; i < 3000; ++i)
        CSuperLog::WriteLog(line + QString::number(i), LOG_LEVEL_INFO, i % 7 == 0);
    CSuperLog::WriteLog(QStringLiteral("last line"), LOG_LEVEL_INFO, true);
    // A file passes the bound by one buffer's write at most.
    const int slack = 2 * (CSuperLog::kBufferFlushChars + 2 * line.size() + 64);
    bool lastSeen = false;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_LE(raw(n).size(), 30721 + slack);
        EXPECT_TRUE(raw(n).startsWith("\xFF\xFE"));
        EXPECT_FALSE(text(n).contains(QChar(0xFEFF)));
        // Which file the ring ends in depends on the sizes written, so the last line is looked for
        // in all three.
        lastSeen = lastSeen || text(n).endsWith(QStringLiteral("last line\r\n"));
    }
    EXPECT_TRUE(lastSeen);
    EXPECT_EQ(CSuperLog::Status(), LOG_STATUS_OPEN);
}

TEST_F(SuperLogTest, DamagedSettingsFileIsReportedInTheLog)
{
    CSuperLog::Shutdown();
    QFile f(folder.file("SuperLog.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The byte C3 opens a UTF-8 sequence but CR follows it, so the file is not valid UTF-8. The
    // LogLevel line itself is intact.
    f.write("[SuperLog]\r\n;\xe6\x97\xa5\xe5\xbf\x97\xC3\r\nLogLevel=1\r\n");
    // Closing puts the bytes on disk before Startup reads them.
    f.close();
    CSuperLog::Startup();
    CSuperLog::OperaterConfig(1);
    // The name of the saved copy goes on after ".bad-", so the test looks for the beginning of it.
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("原文件已另存为：") + folder.file("SuperLog.ini.bad-")))
        << folder.logText().toStdString();
    // The default of 9 cannot be mistaken for the stored level.
    EXPECT_EQ(IniFile::readInt(folder.file("SuperLog.ini"), "SuperLog", "LogLevel", 9), 1);
}

TEST_F(SuperLogTest, AllThreeFullAtStartContinuesInAnEmptiedFirstFile)
{
    setIni("MaxLogFileLen", "30721");
    CSuperLog::Shutdown();
    // Each file gets 6 * 3000 characters, 36002 bytes with the mark, and so exceeds the limit of
    // 30721.
    for (int n = 1; n <= 3; ++n)
        writeFile(n, QStringLiteral("old %1 ").arg(n).repeated(3000));
    // Taken before Startup, to show at the end that files 2 and 3 were left alone.
    const QByteArray log2 = raw(2), log3 = raw(3);
    CSuperLog::Startup();
    CSuperLog::WriteLog(QStringLiteral("new run"), LOG_LEVEL_INFO, true);
    EXPECT_TRUE(raw(1).startsWith("\xFF\xFE"));
    EXPECT_FALSE(text(1).contains("old 1"));
    EXPECT_TRUE(text(1).endsWith(QStringLiteral("new run\r\n")));
    EXPECT_EQ(raw(2), log2);
    EXPECT_EQ(raw(3), log3);
}

TEST_F(SuperLogTest, SharedLevelTextOtherThanALevelReadsAsOne)
{
    setIni("LogLevel", "0");
    restart();
    ASSERT_EQ(CSuperLog::LogLevel(), 0);
    // Opens the block under the log's own name. It must exist already, which is why the restart
    // comes first.
    NamedSharedMemory shared(CSuperLog::ShareMemName());
    ASSERT_TRUE(shared.openExisting());
    EXPECT_EQ(shared.readText(), "0");
    // "12" begins with a valid digit but still reads as 1: the whole text has to be a level.
    const struct {
        const char* text;
        int level;
    } cases[] = {{"7", 1}, {"", 1}, {"12", 1}, {"2", 2}, {"0", 0}, {"1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        shared.writeText(QString::fromLatin1(c.text));
        EXPECT_EQ(CSuperLog::GetLogLevelShareMem(), c.level);
    }
    // CheckLogLevel adopts what it reads and writes the normal form back.
    ASSERT_EQ(CSuperLog::LogLevel(), 0);
    shared.writeText("7");
    EXPECT_EQ(CSuperLog::CheckLogLevel(), 0);
    EXPECT_EQ(CSuperLog::LogLevel(), 1);
    EXPECT_EQ(shared.readText(), "1");
    // The adopted level also replaces the 0 in the settings file.
    EXPECT_EQ(IniFile::readString(folder.file("SuperLog.ini"), "SuperLog", "LogLevel"), "1");
}

// Starts the peer with its own program folder on our shared memory; returns
// what it printed, or "exit N" when it failed.
std::string runPeer(const QString& home)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        // rfind with position 0 tests for a prefix. The inherited QV_HOME is left out so that the
        // child sees one value, the one added below.
        if (kv.rfind("QV_HOME=", 0) != 0)
            env.push_back(kv);
    }
    env.push_back("QV_HOME=" + home.toStdString());
    // These pointers lead into the strings of env, so env must not change from here until the
    // spawn.
    std::vector<char*> envp;
    for (std::string& kv : env)
        envp.push_back(kv.data());
    // posix_spawn finds the end of the list by this null pointer.
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        return "pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe; it has no use for the read
    // end.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string path = QV_LOG_PEER;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // As long as this process held the write end open, read() would never report the end of the
    // output.
    close(out[1]);
    std::string printed;
    char buf[64];
    // Reads until the child closes its output, and is skipped when the spawn failed. Reading comes
    // before waitpid so that a child with much output cannot block on a full pipe while we wait
    // for it.
    for (ssize_t n; rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0;)
        printed.append(buf, size_t(n));
    close(out[0]);
    if (rc != 0)
        return "spawn " + std::to_string(rc);
    int status = 0;
    waitpid(pid, &status, 0);
    // The number returned is the raw wait status, not the exit code: on Linux an exit code of 1
    // gives "exit 256".
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "exit " + std::to_string(status);
    return printed;
}

TEST_F(SuperLogTest, ProcessStartedLastSetsTheSharedLevel)
{
    setIni("LogLevel", "0");
    restart();
    ASSERT_EQ(CSuperLog::LogLevel(), 0);

    // The peer gets a folder and settings of its own; the shared memory is what links it to this
    // process.
    QTemporaryDir peerHome;
    ASSERT_TRUE(IniFile::writeString(peerHome.filePath("SuperLog.ini"), "SuperLog", "LogLevel", "2"));
    EXPECT_EQ(runPeer(peerHome.path() + "/"), "2\n");

    // Our level is still ours until the check adopts the peer's.
    EXPECT_EQ(CSuperLog::LogLevel(), 0);
    // The check takes over the peer's 2 from shared memory and stores it in our settings file,
    // where the maximum length now appears too, although the test never set it.
    EXPECT_EQ(CSuperLog::CheckLogLevel(), 0);
    EXPECT_EQ(CSuperLog::LogLevel(), 2);
    const QString ini = folder.file("SuperLog.ini");
    EXPECT_EQ(IniFile::readString(ini, "SuperLog", "LogLevel"), "2");
    EXPECT_EQ(IniFile::readString(ini, "SuperLog", "MaxLogFileLen"), QString::number(CSuperLog::kDefaultMaxLogFileLen));
    QFile iniFile(ini);
    ASSERT_TRUE(iniFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(iniFile.readAll().startsWith("\xFF\xFE"));

    // The peer wrote its own log beside itself, not into ours.
    EXPECT_TRUE(QFile::exists(peerHome.filePath("log1.txt")));
    EXPECT_FALSE(folder.logText().contains("peer started"));
}

TEST_F(SuperLogTest, LostFileIsTriedAgainAndTheBufferStaysBounded)
{
    CSuperLog::Shutdown();
    QFile::remove(folder.file("log1.txt"));
    // A folder of that name makes opening the file fail.
    ASSERT_TRUE(QDir(folder.path()).mkdir("log1.txt"));  // a folder where the file should be
    CSuperLog::Startup();
    EXPECT_EQ(CSuperLog::Status(), LOG_STATUS_FAILED);
    // The write is asked for at once but has no file, so the line stays in the buffer as its
    // oldest entry.
    CSuperLog::WriteLog(QStringLiteral("oldest"), LOG_LEVEL_INFO, true);
    const QString line(1000, QLatin1Char('q'));
    // 1200 lines of 1022 characters make about 1.2 million, which has to exceed kMaxBufferChars
    // for the oldest line to be dropped.
    for (int i = 0; i < 1200; ++i)
        CSuperLog::WriteLog(line, LOG_LEVEL_INFO, true);
    CSuperLog::WriteLog(QStringLiteral("while lost"), LOG_LEVEL_INFO, true);
    EXPECT_EQ(CSuperLog::Status(), LOG_STATUS_FAILED);

    ASSERT_TRUE(QDir(folder.path()).rmdir("log1.txt"));
    // No Startup in between: the write itself tries the file again and then empties the buffer
    // into it.
    CSuperLog::WriteLog(QStringLiteral("found again"), LOG_LEVEL_INFO, true);
    EXPECT_EQ(CSuperLog::Status(), LOG_STATUS_OPEN);
    const QString t = text(1);
    EXPECT_TRUE(t.contains("while lost") && t.endsWith(QStringLiteral("found again\r\n")));
    EXPECT_FALSE(t.contains("oldest")) << "the oldest lines give way";
    // The extra 100 leaves room for the line just added, which takes 33 characters with time and
    // CR LF.
    EXPECT_LE(t.size(), CSuperLog::kMaxBufferChars + 100);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d ")).match(t).hasMatch())
        << "the kept part starts with a whole line";
}

}  // namespace
