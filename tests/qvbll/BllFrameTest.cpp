/*
 * Checks how failed SQL statements are reported and how counted lists are read, against a real
 * SQLite database in a temporary program folder. A test provokes an exception with failure(),
 * hands it to one of the BllFailure handlers and compares the returned text, the log file or the
 * message caught by a Recorder. The notifier is shared by the whole process, so a test that
 * installs one has to put the previous one back.
 */
#include "BllFailure.h"
#include "BllList.h"
#include "BllNotifier.h"
#include "CppSQLite3DB.h"
#include "QtPrinters.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

class Recorder : public IBllNotifier {
public:
    void ShowMessage(const QString& text) override { shown << text; }
    QStringList shown;
};

class BllFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(folder.file("data.db"));
        db.execDML("CREATE TABLE Companies(ID INTEGER PRIMARY KEY, Name TEXT, CompanyType INT);");
    }
    // The wrapper's exception for a statement that fails.
    CppSQLite3Exception failure(const QString& sql)
    {
        try {
            db.execDML(sql);
        } catch (const CppSQLite3Exception& e) {
            return e;
        }
        // ADD_FAILURE is used because ASSERT macros cannot stand in a function that returns a
        // value. The empty exception lets the caller run on.
        ADD_FAILURE() << "statement did not fail";
        return CppSQLite3Exception(0, {});
    }

    // The folder is declared before the database because members are destroyed in reverse order:
    // the database goes first, then the folder that holds its file.
    TempProgramFolder folder;
    CppSQLite3DB db;
};

TEST_F(BllFrameTest, StandardHandlerFillsErrorTextAndLog)
{
    const QString sql = QStringLiteral("update Nope set A=1");
    const CppSQLite3Exception e = failure(sql);
    // The old content shows that the handler replaces the text and does not append to it.
    QString errText = "old";
    const QString text = BllFailure::Standard(QStringLiteral("SQL执行失败!"), e, sql, &errText);
    const QString expected = QStringLiteral("1:SQL执行失败!\r\n2:%1\r\n3:sql=update Nope set A=1").arg(e.errorMessage());
    EXPECT_EQ(text, expected);
    EXPECT_EQ(errText, expected);
    EXPECT_TRUE(e.errorMessage().contains("no such table: Nope"));
    // One log line: time, the three-line text, CR LF; level 1 has no "Error! ".
    const QString log = folder.logText();
    EXPECT_TRUE(log.endsWith(QStringLiteral(" ") + expected + QStringLiteral("\r\n"))) << log.toStdString();
    EXPECT_FALSE(log.contains("Error!"));

    // Placeholders inside the parts stay as they are.
    EXPECT_EQ(BllFailure::StandardText("%2 标题", e, "select '%1'"),
              QStringLiteral("1:%2 标题\r\n2:") + e.errorMessage() + QStringLiteral("\r\n3:sql=select '%1'"));
    // A statement with a password is left out by passing none.
    BllFailure::Standard("登录失败", e, QString());
    EXPECT_TRUE(folder.logText().endsWith(QStringLiteral("3:sql=\r\n")));
}

TEST_F(BllFrameTest, ShortAndMessageHandlers)
{
    const CppSQLite3Exception e = failure("select * from Missing");
    BllFailure::Short("UpdateAppApply", e);
    EXPECT_TRUE(folder.logText().endsWith(QStringLiteral("UpdateAppApply Err:") + e.errorMessage() + "\r\n"));
    // The third argument takes the place of the default " Err:" part, and its %s receives the
    // error message.
    BllFailure::Short("GetAppList", e, " Error:%s");
    EXPECT_TRUE(folder.logText().endsWith(QStringLiteral("GetAppList Error:") + e.errorMessage() + "\r\n"));

    Recorder recorder;
    // Install returns the notifier it replaces. The recorder is a local object, so it must be
    // uninstalled before the test ends.
    IBllNotifier* previous = BllNotifier::Install(&recorder);
    BllFailure::Message(e);
    EXPECT_EQ(recorder.shown, QStringList({e.errorMessage()}));
    EXPECT_EQ(BllNotifier::Install(previous), &recorder);
    // Without a notifier the message goes to the log.
    BllNotifier::Install(nullptr);
    BllNotifier::Show("无人接收");
    EXPECT_TRUE(folder.logText().endsWith(QStringLiteral("无人接收\r\n")));
    BllNotifier::Install(previous);
}

TEST_F(BllFrameTest, CountedLists)
{
    // Starting at -1 proves that the count is written even when no row matches.
    long count = -1;
    CppSQLite3Query none = BllList::Counted(db, "select * from Companies where CompanyType=?", {1}, count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(none.eof());

    for (const char* name : {"甲", "乙", "丙"})
        db.execDML("insert into Companies(Name, CompanyType) values(?, 1);", {name});
    // A row of another type: the count must be 3, not 4, so the condition has to apply to the
    // count as well.
    db.execDML("insert into Companies(Name, CompanyType) values('供应商', 2);");
    int intCount = -1;
    // The statement ends with a semicolon and blanks, which Counted has to cope with. This call
    // also passes an int where the first one passed a long.
    CppSQLite3Query list =
        BllList::Counted(db, "select Name from Companies where CompanyType=? order by ID;  ", {1}, intCount);
    EXPECT_EQ(intCount, 3);
    ASSERT_FALSE(list.eof());
    EXPECT_EQ(list.fieldValue("Name"), "甲");

    // A bad statement must surface as an exception and not pass for an empty list.
    EXPECT_THROW((void)BllList::Counted(db, "select * from Missing", {}, count), CppSQLite3Exception);
}

}  // namespace
