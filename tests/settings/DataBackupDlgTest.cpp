// The local backup and restore dialog: the target checks, the checked copy
// while the main connection is in use, and a restore that either replaces
// the data whole (upgrading an older backup) or leaves it as it was.
#include "CBase64.h"
#include "CDataBackupDlg.h"
#include "FaultVfs.h"
#include "GbkCodec.h"
#include "SettingsFixture.h"
#include "ShopCopy.h"
#include "UnblockedFifo.h"

#include <CBalloonTip.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>
#include <IniFile.h>

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <sqlite3.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Drives the backup and restore dialog the way a user does: the tests type into named fields,
// click named buttons and then look at the balloon, the recorded boxes, the ini file and the files
// on disk. SetUp makes the folder "bk" and one dialog on the headless services, with its clock and
// program version fixed. makeBackup() turns the shop's own data.db into a backup file,
// restoreFrom() feeds a file to the restore page, and dataHash() shows whether data.db changed.
// The dialog must go before the services it was built on.
class DataBackup : public SettingsFixture {
protected:
    void SetUp() override
    {
        // The base comes first: it creates the main services that makeDialog() hands to the
        // dialog, and the folder that gets "bk".
        SettingsFixture::SetUp();
        QDir().mkpath(folder.file(QStringLiteral("bk")));
        dlg = makeDialog();
    }
    void TearDown() override
    {
        // The dialog holds a pointer to the services, which the base's TearDown destroys, so this
        // order must stay.
        dlg.reset();
        SettingsFixture::TearDown();
    }
    std::unique_ptr<CDataBackupDlg> makeDialog()
    {
        auto d = std::make_unique<CDataBackupDlg>(main.get());
        // A fixed moment makes the proposed file name predictable: 2013-01-02 03:04:05 becomes
        // 20130102030405.
        d->m_clock = [] { return QDateTime(QDate(2013, 1, 2), QTime(3, 4, 5)); };
        d->m_programVersion = QStringLiteral("2.0.0.0");
        d->show();
        return d;
    }
    // Joins without adding a separator, so it relies on the folder's path ending in a slash and on
    // relative having none in front.
    [[nodiscard]] QString T(const QString& relative) const { return folder.path() + relative; }
    CSkinEdit* edit(const char* name) const { return dlg->findChild<CSkinEdit*>(QString::fromLatin1(name)); }
    void click(const char* name) const { dlg->findChild<QAbstractButton*>(QString::fromLatin1(name))->click(); }
    // A hidden balloon reads as an empty string, so one comparison covers both the text shown and
    // that nothing was shown.
    [[nodiscard]] QString balloon() const { return dlg->Balloon()->IsShown() ? dlg->Balloon()->Text() : QString(); }
    // Hashes the bytes of the file rather than querying it, so a change that leaves the tables
    // reading the same is noticed too.
    [[nodiscard]] QByteArray dataHash() const
    {
        QFile f(folder.file(QStringLiteral("data.db")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    [[nodiscard]] QString ini(const char* section, const char* key) const
    {
        return IniFile::readString(folder.file(QStringLiteral("QVMain.ini")), QString::fromLatin1(section),
                                   QString::fromLatin1(key));
    }
    // A backup of the shop with the given SystemInfo version.
    QString makeBackup(const QString& name, const QString& version)
    {
        const QString path = T(QStringLiteral("bk/") + name);
        // QFile::copy refuses to overwrite, and a test may ask for the same name twice.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(folder.file(QStringLiteral("data.db")), path));
        CppSQLite3DB copy;
        copy.open(path);
        copy.execDML(QStringLiteral("update SystemInfo set Version=?"), {version});
        // Clearing before the insert leaves exactly one row, whatever data.db held. That row is
        // the marker: a count of 1 means the backup's data, 0 the shop's own.
        copy.execDML(QStringLiteral("delete from SearchHistory"));
        copy.execDML(QStringLiteral("insert into SearchHistory (Keyword) values ('备份')"));
        return path;
    }
    // Clicks the restore tab first, so it works from either page. The click runs the whole restore
    // before it returns, so answers for the boxes must be set beforehand.
    void restoreFrom(const QString& path)
    {
        click("tabRestore");
        edit("restorePath")->setText(path);
        click("restore");
    }

    // Replaced by tests that need a fresh opening; assigning a new dialog destroys the former one.
    std::unique_ptr<CDataBackupDlg> dlg;
};

TEST_F(DataBackup, FolderChoiceProposesATimeStampedName)
{
    dlg->m_chooseFolder = [this] { return T(QStringLiteral("bk")); };
    click("browseFolder");
    EXPECT_EQ(edit("backupPath")->text(), T(QStringLiteral("bk/data_20130102030405.bak")));
    // The whole proposal is selected, so typing replaces it at once.
    EXPECT_EQ(edit("backupPath")->selectedText(), edit("backupPath")->text());
    // An empty string from the chooser stands for a cancelled choice, which must keep the path
    // already in the field.
    dlg->m_chooseFolder = [] { return QString(); };
    click("browseFolder");
    EXPECT_EQ(edit("backupPath")->text(), T(QStringLiteral("bk/data_20130102030405.bak")));
}

TEST_F(DataBackup, TargetChecksRefuseWithABalloonAndCopyNothing)
{
    // Each path should stop at one particular check. "data.bak" has a good ending but names no
    // folder, and "none/x.bak" names one that is not there. "data.DB" shows that the ending is
    // compared with case, "a.bak.txt" that only the last ending counts.
    const struct {
        QString path;
        const char* refusal;
    } cases[] = {
        {QString(), "请输入或选择数据备份的路径！"},
        {QStringLiteral("data.bak"), "您选择的数据备份路径不存在！"},
        {T(QStringLiteral("none/x.bak")), "您选择的数据备份路径不存在！"},
        {T(QStringLiteral("bk/data.txt")), "请输入正确的文件名称(以.db或.bak后轰名结尾)！"},
        {T(QStringLiteral("bk/data.DB")), "请输入正确的文件名称(以.db或.bak后轰名结尾)！"},
        {T(QStringLiteral("bk/a.bak.txt")), "请输入正确的文件名称(以.db或.bak后轰名结尾)！"},
    };
    for (const auto& c : cases) {
        // Without this a balloon left from the case before could pass for this one's.
        dlg->Balloon()->HideTooltip();
        edit("backupPath")->setText(c.path);
        click("backup");
        EXPECT_EQ(balloon(), QString::fromUtf8(c.refusal)) << c.path.toStdString();
        EXPECT_TRUE(dlg->isVisible());
    }
    // These refusals come before any question, so no box may have been recorded, and "bk" is still
    // as empty as SetUp made it.
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(QDir(T(QStringLiteral("bk"))).isEmpty());

    // An existing file is replaced only on Yes.
    QFile old(T(QStringLiteral("bk/old.bak")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // The box offers Yes and No; the Cancel result counts as No.
    boxes.answers = {MsgBox::ResultCancel};
    edit("backupPath")->setText(T(QStringLiteral("bk/old.bak")));
    click("backup");
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("该目录下已存在同名备份文件，是否覆盖？"));
    EXPECT_EQ(boxes.shown[0].buttonMode, MsgBox::ButtonsYesNo);
    // Three bytes are the "old" written above: the file was neither emptied nor replaced.
    EXPECT_EQ(QFileInfo(T(QStringLiteral("bk/old.bak"))).size(), 3);
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(DataBackup, BackupIsACheckedCopyEvenWithATransactionOpen)
{
    // The doubled slash is deliberate: the message and the stored path must both come out with a
    // single one.
    const QString target = T(QStringLiteral("bk//shop.bak"));
    main->m_db.execDML(QStringLiteral("begin immediate"));
    // The main connection now holds the write lock and a version it has not committed. The backup
    // must neither wait for the lock nor carry 9.9.9.9.
    main->m_db.execDML(QStringLiteral("update SystemInfo set Version='9.9.9.9'"));
    edit("backupPath")->setText(target);
    click("backup");
    main->m_db.execDML(QStringLiteral("rollback"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("数据已备份至：\n") + T(QStringLiteral("bk/shop.bak")));
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(ini("DataBackup", "PATH"), T(QStringLiteral("bk/shop.bak")));
    {
        // Opening the file and querying it proves it is a usable database and not just a file of
        // the right name.
        CppSQLite3DB copy;
        copy.open(T(QStringLiteral("bk/shop.bak")));
        EXPECT_EQ(copy.execScalarStr(QStringLiteral("select Version from SystemInfo")),
                  db.execScalarStr(QStringLiteral("select Version from SystemInfo")));
    }
    // The copy is written under the target's name with ".part" added; a finished backup must leave
    // nothing under that name.
    EXPECT_FALSE(QFileInfo::exists(T(QStringLiteral("bk/shop.bak.part"))));

    // The next opening offers the copy for a restore.
    dlg = makeDialog();
    EXPECT_EQ(edit("restorePath")->text(), T(QStringLiteral("bk/shop.bak")));
}

TEST_F(DataBackup, FailedBackupSaysSoAndLeavesTheTargetAlone)
{
    // The copy cannot be written beside the target: a folder stands there.
    QFile target(T(QStringLiteral("bk/shop.bak")));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("keep");
    target.close();
    // A folder cannot be opened as a file, so this blocks the working copy whatever rights the
    // test runs with, root included.
    QDir().mkpath(T(QStringLiteral("bk/shop.bak.part")));
    edit("backupPath")->setText(T(QStringLiteral("bk/shop.bak")));
    click("backup");
    // The target exists, so the first box is the question about overwriting it and the failure is
    // the second, at index 1.
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("数据备份失败！")));
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("备份恢复"));
    EXPECT_EQ(boxes.shown[1].iconStyle, MsgBox::IconWarning);
    QFile check(T(QStringLiteral("bk/shop.bak")));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    // The old backup survives since the copy failed beside it, before anything could take its
    // place.
    EXPECT_EQ(check.readAll(), QByteArray("keep"));
    EXPECT_TRUE(dlg->isVisible());
    // Only a backup that succeeded is remembered; otherwise the next opening would offer a file
    // that was never made.
    EXPECT_EQ(ini("DataBackup", "PATH"), QString());
}

// Root writes into any folder: while it lives, this thread gives up that
// power, as an ordinary user never had it.
class WithoutOverride {
public:
    // Reads the thread's capabilities, keeps them in m_saved and sets a reduced copy. Callers must
    // check ok() before relying on the effect, as a constructor cannot return the failure.
    WithoutOverride()
    {
        m_ok = syscall(SYS_capget, &m_head, m_saved) == 0;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // CAP_DAC_OVERRIDE skips the write checks on files and folders, CAP_DAC_READ_SEARCH those
        // for reading and searching. Just the effective bits are cleared: the permitted set stays
        // whole, and that is what lets the destructor raise them again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        // If reading the capabilities failed, the short circuit skips this call, so no made-up set
        // is applied.
        m_ok = m_ok && syscall(SYS_capset, &m_head, reduced) == 0;
    }
    ~WithoutOverride() { syscall(SYS_capset, &m_head, m_saved); }
    // A copy would put the saved set back when it ended, in the middle of the other object's life.
    WithoutOverride(const WithoutOverride&) = delete;
    WithoutOverride& operator=(const WithoutOverride&) = delete;
    [[nodiscard]] bool ok() const { return m_ok; }

private:
    // The 0 is the process id, which here means the calling thread.
    __user_cap_header_struct m_head{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the interface passes 64 capability bits as two 32-bit elements, so the kernel
    // reads and writes an array of two.
    __user_cap_data_struct m_saved[2]{};
    bool m_ok = false;
};

TEST_F(DataBackup, ABackupIntoAFolderThatCannotBeWrittenSaysWhyInChinese)
{
    const QString readOnly = T(QStringLiteral("bk/ro"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    // The folder can still be read and entered, so it passes the check that it exists; the attempt
    // to create a file in it is what fails.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    edit("backupPath")->setText(readOnly + QStringLiteral("/shop.bak"));
    {
        WithoutOverride asUser;
        ASSERT_TRUE(asUser.ok());
        // Must run inside this block: at its end the destructor gives the thread its power back.
        click("backup");
    }
    // Write access returns before the ASSERT below, which may leave the test early, so that the
    // folder can be removed afterwards.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("数据备份失败！\n无法打开或建立数据库文件：没有访问权限"))
        << boxes.shown[0].text.toStdString();
    // The engine's own words go to the log.
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("unable to open database file"))) << folder.logText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(readOnly + QStringLiteral("/shop.bak")));
}

TEST_F(DataBackup, RefusedRestoresLeaveTheDataAsItWas)
{
    // Taken before any restore and compared after each one, so the case that changes data.db is
    // the one reported.
    const QByteArray before = dataHash();
    QFile notADb(T(QStringLiteral("bk/junk.bak")));
    ASSERT_TRUE(notADb.open(QIODevice::WriteOnly));
    // The name ends in .bak but the content has no SQLite header, so only a look inside the file
    // can refuse it.
    notADb.write(QByteArray(4096, 'x'));
    notADb.close();
    const QString noSystemInfo = makeBackup(QStringLiteral("nosys.bak"), QStringLiteral("2.0.0.0"));
    {
        CppSQLite3DB c;
        c.open(noSystemInfo);
        // The other tables remain, so this case isolates the missing SystemInfo. The block ends
        // the connection's life before the dialog opens the file.
        c.execDML(QStringLiteral("drop table SystemInfo"));
    }
    const QString emptySystemInfo = makeBackup(QStringLiteral("empty.bak"), QStringLiteral("2.0.0.0"));
    {
        CppSQLite3DB c;
        c.open(emptySystemInfo);
        // The table is there but has no row, so there is no version to read.
        c.execDML(QStringLiteral("delete from SystemInfo"));
    }
    // The header of SystemInfo's page overwritten: the quick check fails.
    const QString damaged = makeBackup(QStringLiteral("damaged.bak"), QStringLiteral("2.0.0.0"));
    ShopCopy::DamageTable(damaged, QStringLiteral("SystemInfo"));

    // A database with nothing but a filled SystemInfo.
    const QString oneTable = T(QStringLiteral("bk/one.db"));
    {
        CppSQLite3DB c;
        c.open(oneTable);
        c.execDML(QStringLiteral("create table SystemInfo (Version text)"));
        // The version is acceptable here; the refusal must come from the other tables being
        // absent.
        c.execDML(QStringLiteral("insert into SystemInfo values ('2.0.0.0')"));
    }
    const char* const notOurs = "所选文件不能恢复：不是钧衡簿的数据文件。\n原数据未改变。";
    // Asked about without a read that would wait for a writer.
    const UnblockedFifo pipe(T(QStringLiteral("bk/pipe.bak")));
    ASSERT_TRUE(pipe.made());

    const struct {
        QString path;
        QList<unsigned> answers;
        const char* shown;  // the last box; nullptr: none beyond the question
        const char* balloon;
    } cases[] = {
        {T(QStringLiteral("bk/data.txt")), {}, nullptr, "数据文件格式错误！"},
        {makeBackup(QStringLiteral("ok.bak"), QStringLiteral("2.0.0.0")), {MsgBox::ResultCancel}, nullptr, nullptr},
        {T(QStringLiteral("bk/missing.bak")), {}, "数据库文件不存在，数据恢复失败！", nullptr},
        {T(QStringLiteral("bk/pipe.bak")), {}, "所选文件不能恢复：不是普通文件（文件夹、管道或设备）。\n原数据未改变。", nullptr},
        {T(QStringLiteral("bk/junk.bak")), {}, notOurs, nullptr},
        {noSystemInfo, {}, notOurs, nullptr},
        {emptySystemInfo, {}, notOurs, nullptr},
        {oneTable, {}, notOurs, nullptr},
        {damaged, {}, "所选文件不能恢复：文件已损坏。\n原数据未改变。", nullptr},
        {makeBackup(QStringLiteral("newer.bak"), QStringLiteral("2.0.1.0")), {},
         "所选文件不能恢复：数据文件版本高于本程序（文件 2.0.1.0，本程序 2.0.0.0），请先升级钧衡簿。\n原数据未改变。",
         nullptr},
    };
    for (const auto& c : cases) {
        boxes.shown.clear();
        boxes.answers = c.answers;
        dlg->Balloon()->HideTooltip();
        restoreFrom(c.path);
        const std::string what = c.path.toStdString();
        EXPECT_EQ(balloon(), c.balloon ? QString::fromUtf8(c.balloon) : QString()) << what;
        if (c.shown) {
            ASSERT_EQ(boxes.shown.size(), 2) << what;
            EXPECT_EQ(boxes.shown[0].text, QStringLiteral("本次操作将覆盖原来的数据！请确认是否进行恢复数据操作？"));
            EXPECT_EQ(boxes.shown[1].text, QString::fromUtf8(c.shown)) << what;
            EXPECT_EQ(boxes.shown[1].iconStyle, MsgBox::IconError);
        } else {
            // One box for the declined question, none for the wrong ending, which the balloon
            // refuses before asking.
            EXPECT_LE(boxes.shown.size(), 1) << what;
        }
        EXPECT_EQ(dataHash(), before) << what;
        EXPECT_FALSE(dlg->Restored());
        EXPECT_TRUE(dlg->isVisible());
    }
    // Nothing was kept, as nothing was replaced.
    EXPECT_TRUE(QDir(main->BackupFolder()).entryList({QStringLiteral("dataRestore_*")}, QDir::Files).isEmpty());
}

TEST_F(DataBackup, CopyFailingPartWayLeavesTheOldData)
{
    const QString backup = makeBackup(QStringLiteral("ok.bak"), QStringLiteral("2.0.0.0"));
    main->m_db.close();
    // The restore writes into data.db through the main connection, so that connection has to run
    // on the faulty file layer for the error to reach it.
    main->m_db.open(folder.file(QStringLiteral("data.db")), FaultVfs::name());
    // Hashed after the reopening, so that the comparison covers the restore alone.
    const QByteArray before = dataHash();
    FaultVfs::arm(3, SQLITE_IOERR_WRITE, FaultVfs::Mode::Once);
    restoreFrom(backup);
    FaultVfs::disarm();
    // Proves that the armed write error really struck; the failure seen below could otherwise have
    // another cause.
    ASSERT_GE(FaultVfs::failures(), 1);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("数据恢复失败，原数据未改变！"));
    EXPECT_EQ(boxes.shown[1].iconStyle, MsgBox::IconError);
    EXPECT_FALSE(dlg->Restored());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dataHash(), before);
    // The backup carries one marker row, so 0 means none of its data stayed. The query also shows
    // that the main connection still works after the failure.
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("select count(*) from SearchHistory")), 0);
    // The restore sets DROPTB to 1 when it succeeds, so after a failure the key must still be
    // missing.
    EXPECT_EQ(ini("USERDATA", "DROPTB"), QString());
}

TEST_F(DataBackup, RestoreReplacesTheDataUpgradesAnOlderBackupAndRestarts)
{
    QDir().mkpath(folder.file(QStringLiteral("scripts")));
    WriteUpgradeScript(folder.file(QStringLiteral("scripts/1.5.0.0.sql")),
                QStringLiteral("insert into SearchHistory (Keyword) values ('升级');"));

    const struct {
        const char* version;
        int markers;  // 2 when the script ran
    } cases[] = {{"1.0.0.1", 2}, {"2.0", 1}};
    // Both restores within one second: the second copy takes a name of its own.
    main->SetClock([] { return QDateTime(QDate(2013, 1, 2), QTime(3, 4, 5)); });
    for (const auto& c : cases) {
        dlg = makeDialog();
        // Attached to this round's dialog before the restore, as a spy records only what is
        // emitted after it was made.
        QSignalSpy restart(dlg.get(), &CDataBackupDlg::restartRequested);
        boxes.shown.clear();
        // Set back to 0 each round, or the 1 from the first restore would satisfy the second
        // round's check.
        IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("USERDATA"),
                             QStringLiteral("DROPTB"), QStringLiteral("0"));
        // data.db is copied as it stands, so the second round starts from the first restore's
        // data. makeBackup() empties SearchHistory, which brings the marker count back to one.
        restoreFrom(makeBackup(QStringLiteral("old.bak"), QString::fromLatin1(c.version)));
        ASSERT_EQ(boxes.shown.size(), 2) << c.version;
        const QStringList keptCopies =
            QDir(main->BackupFolder()).entryList({QStringLiteral("dataRestore_*.db")}, QDir::Files, QDir::Name);
        ASSERT_FALSE(keptCopies.isEmpty());
        // Named by the moment, a number added within one second: the
        // newest last. Each restore keeps a copy of its own.
        const QString keptNow = main->BackupFolder() + keptCopies.last();
        EXPECT_EQ(keptCopies.size(), c.markers == 2 ? 1 : 2);
        EXPECT_EQ(boxes.shown[1].text,
                  QStringLiteral("数据恢复成功！钧衡簿软件稍后会重新启动！\n原来的数据已保留为：\n") + keptNow);
        EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("提示信息"));
        EXPECT_TRUE(dlg->Restored());
        // The dialog ends as rejected even after a success, so a caller learns of the restore from
        // Restored() or the signal, not from the result.
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
        EXPECT_EQ(restart.count(), 1);
        EXPECT_EQ(ini("USERDATA", "DROPTB"), QStringLiteral("1"));
        // Other connections to data.db see the restored data at once.
        EXPECT_EQ(db.execScalar(QStringLiteral("select count(*) from SearchHistory")), c.markers) << c.version;
        // The data it replaced is kept: the shop's own at the first restore,
        // the first restore's at the second, and the second leaves the
        // first's copy alone.
        for (const QString& name : keptCopies) {
            CppSQLite3DB kept;
            kept.open(main->BackupFolder() + name);
            // In the first round the single copy holds the shop's own data, with 0 rows. In the
            // second round the first copy must still count 0 and the new one 2, the data that the
            // first restore had put in place.
            const bool shopsOwn = name == keptCopies.first();
            // The first restore's data: its marker and the script's.
            EXPECT_EQ(kept.execScalar(QStringLiteral("select count(*) from SearchHistory")),
                      shopsOwn ? 0 : cases[0].markers)
                << name.toStdString();
        }
    }
}

TEST_F(DataBackup, EnterAndEscapeNeverEndTheDialog)
{
    edit("backupPath")->setFocus();
    // A path that would pass the target checks: if Enter did start the backup, x.bak would appear.
    edit("backupPath")->setText(T(QStringLiteral("bk/x.bak")));
    QTest::keyClick(edit("backupPath"), Qt::Key_Return);
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(T(QStringLiteral("bk/x.bak"))));
    click("tabRestore");
    EXPECT_FALSE(dlg->BackupTabActive());
    // Each tab hides the other's field, although both belong to the dialog for its whole life.
    EXPECT_TRUE(edit("restorePath")->isVisible());
    EXPECT_FALSE(edit("backupPath")->isVisible());
    click("tabBackup");
    EXPECT_TRUE(dlg->BackupTabActive());
}

}  // namespace

namespace {

TEST_F(DataBackup, TheHintSaysWhereTheCopyGoes)
{
    // Looks the label up through dlg at each call, so no pointer to it is kept.
    const auto hint = [this] { return dlg->findChild<QLabel*>(QStringLiteral("hint")); };
    // With no target chosen the text names the daily copies' folder; with one, the folder of the
    // file, its name cut off after the last slash.
    EXPECT_EQ(CDataBackupDlg::BackupPlaceText(QString(), QStringLiteral("/home/shop/jhbData/")),
              QStringLiteral("每日自动备份保存在：\n/home/shop/jhbData/"));
    EXPECT_EQ(CDataBackupDlg::BackupPlaceText(QStringLiteral("/media/u盘/data_1.bak"), QStringLiteral("/home/shop/jhbData/")),
              QStringLiteral("备份文件将保存到：\n/media/u盘/"));
    // Nothing chosen yet: the daily copies' folder, as the program keeps it.
    EXPECT_TRUE(hint()->text().startsWith(QStringLiteral("每日自动备份保存在：\n")));
    // The tool tip holds the folder in full, while the text may be shortened to fit, so the text
    // is compared by its first line only.
    EXPECT_EQ(hint()->toolTip(), main->BackupFolder());
    EXPECT_FALSE(hint()->text().contains(QStringLiteral("C盘")));
    dlg->m_chooseFolder = [this] { return T(QStringLiteral("bk")); };
    click("browseFolder");
    EXPECT_TRUE(hint()->text().startsWith(QStringLiteral("备份文件将保存到：\n")));
    EXPECT_EQ(hint()->toolTip(), T(QStringLiteral("bk/")));
    // However long the folder, the hint keeps to its room.
    const int room = hint()->width();
    // Measured line by line in the label's own font, since the longest line decides whether the
    // text fits.
    for (const QString& line : hint()->text().split(QLatin1Char('\n')))
        EXPECT_LE(hint()->fontMetrics().horizontalAdvance(line), room) << line.toStdString();
    click("tabRestore");
    EXPECT_EQ(hint()->text(), QStringLiteral("注意：恢复将覆盖当前数据！"));
    // The restore page replaced the hint with its warning, so coming back must work out the chosen
    // folder again.
    click("tabBackup");
    EXPECT_EQ(hint()->toolTip(), T(QStringLiteral("bk/")));
}

TEST_F(DataBackup, ARefusalBalloonLeavesThePathInView)
{
    // One refusal for the ending and one for the folder, so the placing is checked for both
    // messages.
    for (const char* path : {"bk/data.txt", "none/x.bak"}) {
        dlg->Balloon()->HideTooltip();
        edit("backupPath")->setText(T(QString::fromLatin1(path)));
        click("backup");
        ASSERT_TRUE(dlg->Balloon()->IsShown()) << path;
        // The field's position is relative to its parent, so it is mapped to screen coordinates
        // before being compared with the balloon's.
        const QRect field(edit("backupPath")->mapToGlobal(QPoint(0, 0)), edit("backupPath")->size());
        EXPECT_FALSE(dlg->Balloon()->geometry().intersects(field)) << path;
    }
}

}  // namespace
