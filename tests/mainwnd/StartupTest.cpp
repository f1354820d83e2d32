// The start-up in an empty program folder, a cancelled login, and program
// folders whose data.db cannot be opened.
#include "MainWndFixture.h"
#include "ShopCopy.h"
#include "StartupDatabase.h"

#include <CDataBackup.h>
#include <CMarluneSkinTab.h>
#include <CppSQLite3DB.h>
#include <FileVersion.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// WriteOnly truncates, so whatever the path held before is replaced as a whole. The bytes are
// flushed when f goes out of scope, so the caller's next step already sees them. A failed
// assertion leaves only this helper, which is why it must return void.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

using MainWndStartup = MainWndFixture;

TEST_F(MainWndStartup, FirstStartCreatesDatabasesAndShowsTheHomePage)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("data.db"))));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("syscfg"))));
    EXPECT_EQ(dlg->Outcome(), CQVMainDlg::StartOutcome::Running);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("钧衡簿") + FileVersion::current());
    EXPECT_EQ(dlg->m_strUserName, QStringLiteral("老板"));
    EXPECT_TRUE(dlg->m_bIsAdmin);
    EXPECT_EQ(dlg->TabPages()->VisibleTitles(), QStringList{QStringLiteral(" 首 页 ")});
    // The home page is the side panel widget itself, not a page that wraps it; the cast gives the
    // comparison a plain QWidget pointer.
    EXPECT_EQ(dlg->TabPages()->GetActivePage(), static_cast<QWidget*>(dlg->SidePanel()));
    EXPECT_EQ(dlg->MoodText(), QStringLiteral("点击设置心情"));
    EXPECT_EQ(Uses(QStringLiteral("111")), 1);
    // The seeded catalogue fills every group; the tools group ends with the
    // add tile.
    for (int group = 1; group <= 3; ++group)
        EXPECT_FALSE(dlg->AppGroup(group).empty()) << group;
    EXPECT_EQ(dlg->AppGroup(3).back()->FuncName, QStringLiteral("添加应用"));
    EXPECT_FALSE(dlg->m_strUserGUID.isEmpty());
    EXPECT_FALSE(dlg->m_bMaximized);
    EXPECT_FALSE(dlg->m_bInTray);
    // Esc never closes the main window.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(MainWndStartup, AStartRemovesTheCopiesAKilledRestoreLeft)
{
    const QString left = folder.file(QStringLiteral("restore-Ab12Cd"));
    // One mkpath call makes the folder and its child, so the start has to remove a folder that is
    // not empty, with a subfolder and a file in it.
    ASSERT_TRUE(QDir().mkpath(left + QStringLiteral("/scratch")));
    WriteFile(left + QStringLiteral("/candidate.db"), "the books");
    // A link of such a name is nobody's copy: neither followed nor removed.
    QTemporaryDir elsewhere;
    // The link's target holds a file, so a removal that followed the link would show as a missing
    // keep.db at the end.
    WriteFile(elsewhere.filePath(QStringLiteral("keep.db")), "x");
    const QString link = folder.file(QStringLiteral("restore-Ln34Kx"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), link));
    ASSERT_TRUE(Start());
    EXPECT_FALSE(QFileInfo::exists(left));
    // isSymLink looks at the link itself, while the next check goes to the target's own path. Both
    // are needed: one proves that the link stayed, the other that nothing behind it was deleted.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFile::exists(elsewhere.filePath(QStringLiteral("keep.db"))));
}

TEST_F(MainWndStartup, ClosingTheWindowClosesTheConnectionsAndTakesTheExitCopy)
{
    ASSERT_TRUE(Start());
    dlg->OnBtnClose();
    // A normal close ends the dialog with Accepted, while a cancelled login and an unusable
    // database both end it with Rejected.
    EXPECT_EQ(dlg->result(), int(QDialog::Accepted));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->m_db.isOpen());
    EXPECT_FALSE(dlg->m_dbCfg.isOpen());
    // The underscore in the pattern matters: copies taken at a start are named dataOn_*.db and do
    // not match, so the single hit is the exit copy.
    const QStringList copies = QDir(dlg->BackupFolder()).entryList({QStringLiteral("data_*.db")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    QString error;
    // BackupFolder() ends with a separator, so a file name is appended to it directly here and in
    // the tests below.
    EXPECT_TRUE(CDataBackup::QuickCheck(dlg->BackupFolder() + copies[0], error)) << error.toStdString();
}

TEST_F(MainWndStartup, CancelledLoginEndsWithBothConnectionsClosed)
{
    loginAccepted = false;
    MakeWindow();
    // exec() returns by itself because the refused login ends the dialog during its start; the
    // outcome then tells this case apart from a failed database, which also gives Rejected.
    EXPECT_EQ(dlg->exec(), QDialog::Rejected);
    EXPECT_EQ(dlg->Outcome(), CQVMainDlg::StartOutcome::LoginCancelled);
    EXPECT_FALSE(dlg->m_db.isOpen());
    EXPECT_FALSE(dlg->m_dbCfg.isOpen());
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(MainWndStartup, UnreadableDatabaseStopsWithAMessageAndNoWindow)
{
    // An SQLite file begins with a fixed header text. A block of x bytes lacks it, so SQLite
    // rejects the file as not being a database instead of treating it as empty and new.
    const QByteArray garbage(4096, 'x');
    WriteFile(folder.file(QStringLiteral("data.db")), garbage);
    MakeWindow();
    EXPECT_EQ(dlg->exec(), QDialog::Rejected);
    EXPECT_EQ(dlg->Outcome(), CQVMainDlg::StartOutcome::DatabaseFailed);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->m_db.isOpen());
    // No backup exists in this folder, so the failure message is the only box and no restore
    // question comes first. The size must be asserted because texts[0] is read next.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("无法打开数据文件"))) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("data.db")));
    // Nothing was written over the operator's file.
    QFile f(folder.file(QStringLiteral("data.db")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), garbage);
}

TEST_F(MainWndStartup, UnreadableDatabaseIsRestoredFromTheNewestBackupWhenAccepted)
{
    // A good shop first, its exit copy in the backup folder, then damage.
    ASSERT_TRUE(Start());
    // The changed company name marks this shop's books, so that the name read after the second
    // start shows that the rows came from the backup and not from a newly seeded database.
    dlg->m_db.execDML(QStringLiteral("UPDATE SystemInfo SET CompanyName='小店'"));
    // Both connections are closed by hand before the exit copy is taken, the same state in which
    // closing the window leaves them.
    dlg->m_db.close();
    dlg->m_dbCfg.close();
    ASSERT_TRUE(dlg->BackupOnExit());
    // The path is fetched while the window still exists; the reset on the next line destroys it,
    // and it has to be gone before its data file is overwritten.
    const QString backupFolder = dlg->BackupFolder();
    dlg.reset();
    WriteFile(folder.file(QStringLiteral("data.db")), QByteArray(4096, 'x'));

    // The answer must be in place before Start(), since the restore question is asked and answered
    // inside that call.
    boxes.answer = MsgBox::ResultOk;
    ASSERT_TRUE(Start());
    // The question comes first and at least one more box follows it; only the first one's text is
    // checked.
    ASSERT_GE(boxes.texts.size(), 2);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("是否用这个备份恢复数据")));
    EXPECT_EQ(dlg->m_strCompanyName, QStringLiteral("小店"));
    // A restore does not discard the unreadable file: it stays beside the new data.db under a name
    // beginning with data.db.damaged-.
    const QStringList kept =
        QDir(folder.path()).entryList({QStringLiteral("data.db.damaged-*")}, QDir::Files);
    EXPECT_EQ(kept.size(), 1);
    // The backup is still found afterwards, so restoring copies it and does not use it up.
    EXPECT_FALSE(StartupDatabase::NewestBackup({backupFolder}).file.isEmpty());
}

TEST_F(MainWndStartup, CopiesInTheFolderSharedBeforeAreStillOffered)
{
    ASSERT_TRUE(Start());
    dlg->m_db.execDML(QStringLiteral("UPDATE SystemInfo SET CompanyName='老店'"));
    dlg->m_db.close();
    dlg->m_dbCfg.close();
    ASSERT_TRUE(dlg->BackupOnExit());
    const QString own = dlg->BackupFolder();
    dlg.reset();
    // The copy where every program folder put its copies before.
    const QString shared = folder.file(QStringLiteral("jhbData/"));
    // The exit copy carries the day's date, so one taken on 5 March 2024 is data_20240305.db.
    const QString name = QStringLiteral("data_%1.db").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    // Moving the file, not copying it, leaves the window's own backup folder without an exit copy
    // to offer. QFile::rename creates no folders, so jhbData/ has to exist by now.
    ASSERT_TRUE(QFile::rename(own + name, shared + name));
    WriteFile(folder.file(QStringLiteral("data.db")), QByteArray(4096, 'x'));

    boxes.answer = MsgBox::ResultOk;
    ASSERT_TRUE(Start());
    ASSERT_GE(boxes.texts.size(), 2);
    // The question names the full path, which proves that the copy was found in the shared folder
    // and not in the window's own.
    EXPECT_TRUE(boxes.texts[0].contains(shared + name)) << boxes.texts[0].toStdString();
    EXPECT_EQ(dlg->m_strCompanyName, QStringLiteral("老店"));
}

TEST_F(MainWndStartup, ACopyOfANewerProgramIsNeverOffered)
{
    ASSERT_TRUE(Start());
    dlg->m_db.close();
    dlg->m_dbCfg.close();
    ASSERT_TRUE(dlg->BackupOnExit());
    const QString copy = dlg->BackupFolder() +
                         QStringLiteral("data_%1.db").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    dlg.reset();
    {
        // The inner scope ends this connection before the start examines the copy, so the changed
        // version is committed and nothing holds the file open.
        CppSQLite3DB db;
        db.open(copy);
        // The version stored in SystemInfo is what makes a copy count as newer; the file's name,
        // tables and other rows stay as the exit copy had them.
        db.execDML(QStringLiteral("UPDATE SystemInfo SET Version='999.0.0.0'"));
    }
    const QString data = folder.file(QStringLiteral("data.db"));
    const QByteArray garbage(4096, 'x');
    const struct {
        const char* name;
        bool damaged;  // else missing
    } cases[] = {{"damaged", true}, {"missing", false}};
    // Both rounds use the same copy and differ only in the state of data.db, so a refusal that
    // worked only for damaged files would fail the second round.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.damaged)
            WriteFile(data, garbage);
        else
            QFile::remove(data);
        // The recorder keeps its texts between rounds; without clearing them, texts[0] and the
        // count would still describe the round before.
        boxes.texts.clear();
        boxes.pressDefault = true;
        dlg.reset();
        EXPECT_FALSE(Start());
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("不能用来恢复：数据文件版本高于本程序")))
            << boxes.texts[0].toStdString();
        EXPECT_TRUE(boxes.texts[0].contains(copy)) << boxes.texts[0].toStdString();
        if (c.damaged) {
            QFile f(data);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), garbage);
        } else {
            // In an empty program folder a start creates data.db, but here it must not: a fresh,
            // empty set of books would hide that a copy of the real ones exists.
            EXPECT_FALSE(QFile::exists(data));
        }
    }
}

TEST_F(MainWndStartup, RefusedRestoreStopsAndKeepsTheDamagedFile)
{
    ASSERT_TRUE(Start());
    dlg->m_db.close();
    dlg->m_dbCfg.close();
    ASSERT_TRUE(dlg->BackupOnExit());
    dlg.reset();
    WriteFile(folder.file(QStringLiteral("data.db")), QByteArray(4096, 'x'));
    boxes.answer = MsgBox::ResultCancel;
    EXPECT_FALSE(Start());
    EXPECT_EQ(dlg->Outcome(), CQVMainDlg::StartOutcome::DatabaseFailed);
    // Refusing leaves the damaged file under its own name, because it is set aside only as part of
    // a restore that was accepted.
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("data.db.damaged-*")}, QDir::Files).isEmpty());
}

TEST(StartupDatabase, NewestGoodCopyIsChosenAndAFailedRestorePutsTheFileBack)
{
    TempProgramFolder folder;
    const QString copies = folder.file(QStringLiteral("jhbData/"));
    QDir().mkpath(copies);
    ShopCopy::Write(copies + QStringLiteral("data_20240101.db"), 1);
    // Newer, but no database: passed over; so is a newer database that
    // holds none of the program's tables (a copy of an empty file).
    WriteFile(copies + QStringLiteral("dataOn_20240102.db"), QByteArray(2048, 'y'));
    {
        CppSQLite3DB db;
        db.open(copies + QStringLiteral("data_20240103.db"));
        db.execDML(QStringLiteral("CREATE TABLE t(x)"));
    }
    // Both unusable files get a time one minute ahead, so they rank before the good copy even
    // though all three were written within moments. Otherwise the good copy could win by its time
    // alone.
    for (const char* name : {"dataOn_20240102.db", "data_20240103.db"}) {
        QFile newer(copies + QLatin1String(name));
        // ReadWrite is used because setFileTime needs an open file and this mode, unlike
        // WriteOnly, does not truncate the content.
        ASSERT_TRUE(newer.open(QIODevice::ReadWrite));
        newer.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    }
    EXPECT_EQ(QFileInfo(StartupDatabase::NewestBackup({copies}).file).fileName(), QStringLiteral("data_20240101.db"));
    // A folder that does not exist gives an empty result, not an error.
    EXPECT_TRUE(StartupDatabase::NewestBackup({folder.file(QStringLiteral("none/"))}).file.isEmpty());

    const QString data = folder.file(QStringLiteral("data.db"));
    WriteFile(data, "damaged");
    QString keptAs;
    QString error;
    // The source does not exist, so the restore must fail with a reason in error and leave data.db
    // with its old bytes under its old name.
    EXPECT_FALSE(StartupDatabase::RestoreFromBackup(data, copies + QStringLiteral("missing.db"),
                                                    QDateTime::currentDateTime(), keptAs, error));
    EXPECT_FALSE(error.isEmpty());
    QFile back(data);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("damaged"));
}

TEST_F(MainWndStartup, ADataFileLeftInWalModeStartsInRollbackModeWithItsRowsAndCopies)
{
    const QString data = folder.file(QStringLiteral("data.db"));
    ASSERT_TRUE(Start());
    // The first run creates the tables and must be fully closed, because SQLite can switch a file
    // to WAL only when no other connection has it open.
    dlg->OnBtnClose();
    dlg.reset();
    QStringList bills;
    {
        // As an older copy of the program left it.
        CppSQLite3DB older;
        older.open(data);
        ASSERT_EQ(older.execScalarStr(QStringLiteral("pragma journal_mode=wal")), QStringLiteral("wal"));
        for (int i = 0; i < 20; ++i)
            older.execDML(QStringLiteral("insert into SaleBills (BillCode) values (?)"),
                          {QStringLiteral("W%1").arg(i)});
        CppSQLite3Query q = older.execQuery(QStringLiteral("select BillCode from SaleBills order by BillCode"));
        for (; !q.eof(); q.nextRow())
            bills << q.getStringField(0);
    }
    // Bytes 18 and 19 of an SQLite header are the write and read format versions: 1 for a rollback
    // journal, 2 for WAL. Reading them raw avoids opening the database, which could change its
    // state. EXPECT is used because ASSERT cannot stand in a lambda that returns a value; a file
    // that is too short gives fewer bytes and fails the comparison.
    const auto journalBytes = [](const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.read(20).mid(18, 2);
    };
    ASSERT_EQ(journalBytes(data), QByteArray("\2\2"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(journalBytes(data), QByteArray("\1\1"));
    EXPECT_EQ(dlg->m_db.execScalarStr(QStringLiteral("pragma journal_mode")), QStringLiteral("delete"));
    // With the file back in rollback mode, its write-ahead log has been merged and removed; a row
    // left only in the log would be missing from the comparison below.
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("-wal")));
    const QStringList copies = QDir(dlg->BackupFolder()).entryList({QStringLiteral("dataOn_*.db")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = dlg->BackupFolder() + copies[0];
    EXPECT_EQ(journalBytes(copy), QByteArray("\1\1"));
    // Data file and copy are each read through a fresh connection. Both queries sort as text (W0,
    // W1, W10 and so on, before W2), so the lists compare in the same order.
    for (const QString& file : {data, copy}) {
        SCOPED_TRACE(file.toStdString());
        CppSQLite3DB read;
        read.open(file);
        QStringList found;
        CppSQLite3Query q = read.execQuery(QStringLiteral("select BillCode from SaleBills order by BillCode"));
        for (; !q.eof(); q.nextRow())
            found << q.getStringField(0);
        EXPECT_EQ(found, bills);
    }
}
