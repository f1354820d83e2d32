// The cloud backup dialog on a disk of the test's own (and once end to end
// on the WebDAV stand-in): the account record, the newest backup, the
// backup's staging and names, and a restore that either replaces the data
// whole or leaves it as it was.
#include "CBase64.h"
#include "CKuaipanBackupDlg.h"
#include "CKuaipanRegDlg.h"
#include "CloudBackupRules.h"
#include "DavFileStore.h"
#include "DavTestServer.h"
#include "EventWait.h"
#include "GbkCodec.h"
#include "SettingsFixture.h"

#include <CBalloonTip.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>
#include <CTaskProgressDlg.h>
#include <CloudAccountRecord.h>
#include <MemorySecretStore.h>
#include <WebDavDisk.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <map>
#include <mutex>

namespace {

// Where a refused redirect of the stand-in disk pointed.
const QString kOtherHost = QStringLiteral("https://other.example:8443");

// A disk in memory: one folder of files, answers set by the test, and an
// upload that can be held, half sent, until the test lets it go.
class FakeDisk : public ICloudDisk {
public:
    // Logs each attempt as server|account|password, refused ones too, so a test can prove that no
    // login was tried. A ticket is handed out only on Ok, and the refused host only for
    // RefusedAddress when the caller asked for it.
    std::uint32_t Login(const QString& server, const QString& account, const QString& password, QString& ticket,
                        QString* refusedHost) override
    {
        std::lock_guard lock(m_mutex);
        logins << (server + QLatin1Char('|') + account + QLatin1Char('|') + password);
        if (loginCode == CloudCode::Ok)
            ticket = QStringLiteral("t-1");
        if (loginCode == CloudCode::RefusedAddress && refusedHost)
            *refusedHost = kOtherHost;
        return loginCode;
    }
    void Logout(const QString&) override { ++logouts; }
    std::uint32_t NewFolder(const QString&, const QString&, const QString& name, QString& folderId) override
    {
        ++calls;
        folderId = name + QLatin1Char('/');
        return CloudCode::Ok;
    }
    // A file's id is the folder name, a slash and the file name. Download cuts the id at its last
    // slash to find the same entry again, so the names kept in files must hold no slash
    // themselves.
    std::uint32_t EnumFiles(const QString&, const QString&, QList<CloudFileEntry>& out) override
    {
        ++calls;
        std::lock_guard lock(m_mutex);
        out = listing;
        for (const auto& [name, bytes] : files)
            out.append({CloudFileEntry::kFile, name, QStringLiteral("我的钧衡簿资料/") + name, QString(), bytes.size()});
        return CloudCode::Ok;
    }
    // The checks run in a fixed order: hold, cancel, the code set by the test, then the local
    // file. The files map changes only after all of them pass, so a cancelled or failed upload
    // leaves no backup behind.
    std::uint32_t Upload(const QString&, const QString&, const QString& remoteName, const QString& localFile,
                         QString& fileId, CloudProgress& progress) override
    {
        ++calls;
        std::unique_lock lock(m_mutex);
        uploadSeen = true;
        // Noted while the transfer runs, because the staged copy is expected to be gone once the
        // backup has ended.
        stagedExisted = QFileInfo::exists(localFile);
        // The total comes first, then the bytes done: 100 of 200 is the 50 percent the progress
        // window must show.
        if (holdUpload)
            progress.Set(200, 100);
        m_changed.notify_all();
        // The wait gives up the mutex while it blocks, which lets UploadSeen and Release take it
        // from the test's side. When nothing is held the condition is true at once and the upload
        // runs straight through.
        m_changed.wait(lock, [this] { return !holdUpload; });
        // As a transfer whose next chunk sees the cancel: nothing is kept.
        if (progress.cancelled())
            return CloudCode::Cancelled;
        if (uploadCode == CloudCode::RefusedAddress)
            progress.SetRefusedHost(kOtherHost);
        if (uploadCode != CloudCode::Ok)
            return uploadCode;
        QFile f(localFile);
        if (!f.open(QIODevice::ReadOnly))
            return CloudCode::LocalFile;
        files[remoteName] = f.readAll();
        progress.Set(1, 1);
        fileId = QStringLiteral("我的钧衡簿资料/") + remoteName;
        return CloudCode::Ok;
    }
    // The id is logged before the result is chosen, so downloads also lists attempts that failed.
    // A failure code returns before the local file is opened, so nothing is written then.
    std::uint32_t Download(const QString&, const QString& fileId, const QString& localFile,
                           CloudProgress& progress) override
    {
        ++calls;
        std::lock_guard lock(m_mutex);
        downloads << fileId;
        if (downloadCode == CloudCode::RefusedAddress)
            progress.SetRefusedHost(kOtherHost);
        if (downloadCode != CloudCode::Ok)
            return downloadCode;
        const QString name = fileId.section(QLatin1Char('/'), -1);
        QFile f(localFile);
        if (!f.open(QIODevice::WriteOnly))
            return CloudCode::LocalFile;
        f.write(files[name]);
        return CloudCode::Ok;
    }
    // The flag changes under the mutex that the wait in Upload uses, so the wake-up cannot slip in
    // between its check and its sleep. To end an upload as cancelled, the cancel must be set
    // before this call.
    void Release()
    {
        std::lock_guard lock(m_mutex);
        holdUpload = false;
        m_changed.notify_all();
    }
    [[nodiscard]] bool UploadSeen()
    {
        std::lock_guard lock(m_mutex);
        return uploadSeen;
    }

    // The three result codes are set by the tests between operations, when no transfer is running,
    // and stay in force until they are set again.
    std::uint32_t loginCode = CloudCode::Ok;
    std::uint32_t uploadCode = CloudCode::Ok;
    std::uint32_t downloadCode = CloudCode::Ok;
    bool holdUpload = false;
    bool uploadSeen = false;
    bool stagedExisted = false;
    // Counts folder, listing, upload and download calls. Logins are counted by the logins list and
    // logouts by their own counter. Atomic, because it is raised before or without taking the
    // mutex.
    std::atomic<int> calls{0};
    std::atomic<int> logouts{0};
    QStringList logins;
    QStringList downloads;
    QList<CloudFileEntry> listing;
    // The disk's content, from remote name to bytes. Tests put backups here directly and look here
    // for what an upload stored.
    std::map<QString, QByteArray> files;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// Finds the window among the application's top-level widgets, so a timer can reach it while the
// click that started the transfer has not returned yet. Hidden windows are passed over, and null
// means that none is showing.
CTaskProgressDlg* ShownProgressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<CTaskProgressDlg*>(w); window && window->isVisible())
            return window;
    return nullptr;
}

// A click as the user makes it, through the button's window: a modal window
// in front keeps it from the button.
void userClick(QWidget* button)
{
    // The event goes to the window handle and not to the widget, so Qt's modal blocking applies,
    // which button->click() would bypass. The button's centre is mapped to window coordinates
    // because the click is given relative to that window.
    QWidget* top = button->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, button->mapTo(top, button->rect().center()));
}

class CloudBackup : public SettingsFixture {
protected:
    // The base fixture comes up first, then the memory keyring takes the place of the installed
    // one, which is kept so that TearDown can put it back.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        previous = SecretStore::Install(&secrets);
    }
    // The reverse of SetUp. The dialog goes first, because it was built on main and uses the
    // installed keyring; the former keyring returns before the base fixture is taken down.
    void TearDown() override
    {
        dlg.reset();
        SecretStore::Install(previous);
        SettingsFixture::TearDown();
    }
    // Stores the account record in the program's database. The dialog picks its opening state from
    // it, so this has to come before open().
    void writeRecord(const QString& record) { CSysBLL().SaveKuaipanAccount(main->m_db, record); }
    void open(ICloudDisk& disk)
    {
        dlg = std::make_unique<CKuaipanBackupDlg>(main.get(), disk);
        // Reads the fixture's now at each call, so a test that changes now later also moves the
        // dialog's clock.
        dlg->m_clock = [this] { return now; };
        dlg->m_programVersion = QStringLiteral("2.0.0.0");
        // Only counts the request, so the test process itself goes on.
        dlg->m_restart = [this] { ++restarts; };
        dlg->show();
    }
    // Logged in through the panel's form.
    void logIn(const QString& server = QStringLiteral("https://dav.shop.test/"))
    {
        auto* panel = dlg->AccountPanel();
        panel->findChild<CSkinEdit*>(QStringLiteral("ctl_server"))->setText(server);
        panel->findChild<CSkinEdit*>(QStringLiteral("ctl_1398"))->setText(QStringLiteral("shop"));
        panel->findChild<CSkinEdit*>(QStringLiteral("ctl_1399"))->setText(QStringLiteral("pw-1"));
        panel->OnButtonLogin();
    }
    // The dialog on a disk of the WebDAV stand-in, logged in there.
    void logInOnStandIn(WebDavDisk& disk, const DavTestServer& server)
    {
        open(disk);
        logIn(QString::fromStdString(server.url("/dav/")));
    }
    [[nodiscard]] static WebDavOptions standInOptions(long lowSpeedTimeSec)
    {
        WebDavOptions options;
        options.connectTimeoutMs = 3000;
        options.lowSpeedTimeSec = lowSpeedTimeSec;
        return options;
    }
    CSkinBtn* button(const char* name) const { return dlg->findChild<CSkinBtn*>(QString::fromLatin1(name)); }
    // A hidden balloon reads as empty text. Tests hide it before the next action, so that text
    // left from an earlier step cannot pass for a new message.
    [[nodiscard]] QString balloon() const { return dlg->Balloon()->IsShown() ? dlg->Balloon()->Text() : QString(); }
    // Counts the rows recorded for one function code. Code 425 gains a row with a completed backup
    // and 426 with a completed restore; failed and cancelled ones must add none.
    [[nodiscard]] int uses(const char* code)
    {
        return statsDb.execScalar(QStringLiteral("select count(*) from OperateInfo where FunNo=?"),
                                  {QString::fromLatin1(code)});
    }
    // Hashes the whole data.db file, so that a single changed byte shows when a restore should
    // have left the data alone.
    [[nodiscard]] QByteArray dataHash() const
    {
        QFile f(folder.file(QStringLiteral("data.db")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    // A backup of the shop with that version, as the disk would hold it.
    QByteArray backupBytes(const QString& version, bool withSystemInfo = true)
    {
        const QString path = folder.file(QStringLiteral("made.db"));
        // QFile::copy does not overwrite an existing file, so one left from an earlier call has to
        // go first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(folder.file(QStringLiteral("data.db")), path));
        {
            // The connection lives only in this block, so it has ended before the file's bytes are
            // read below. The version is written before the table is dropped, since the update
            // needs SystemInfo to exist.
            CppSQLite3DB c;
            c.open(path);
            c.execDML(QStringLiteral("update SystemInfo set Version=?"), {version});
            if (!withSystemInfo)
                c.execDML(QStringLiteral("drop table SystemInfo"));
        }
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        // Removed again so that the made file does not stay in the program folder beside data.db.
        QFile::remove(path);
        return bytes;
    }

    MemorySecretStore secrets;
    ISecretStore* previous = nullptr;
    // With this time a backup is named data_20130102030405.db and its time line reads 2013-01-02
    // 03:04:05.
    QDateTime now{QDate(2013, 1, 2), QTime(3, 4, 5)};
    int restarts = 0;
    std::unique_ptr<CKuaipanBackupDlg> dlg;
};

TEST(CloudBackupRules, NewestBackupAndTheAgeLines)
{
    using namespace CloudBackupRules;
    // Entries a and b are valid, and b is the later by its name. The others each break one rule: c
    // has a short stamp, d is a folder, e has a path in front, f has an extra ending. The last
    // three are stamped 2099, so they would win if they were let in.
    const QList<CloudFileEntry> entries = {
        {CloudFileEntry::kFile, QStringLiteral("data_20121231235959.db"), QStringLiteral("a"), {}, 1},
        {CloudFileEntry::kFile, QStringLiteral("data_20130102030405.db"), QStringLiteral("b"), {}, 1},
        {CloudFileEntry::kFile, QStringLiteral("data_2009.db"), QStringLiteral("c"), {}, 1},
        {CloudFileEntry::kFolder, QStringLiteral("data_20990101000000.db"), QStringLiteral("d"), {}, 0},
        {CloudFileEntry::kFile, QStringLiteral("..%2Fdata_20990101000000.db"), QStringLiteral("e"), {}, 1},
        {CloudFileEntry::kFile, QStringLiteral("data_20990101000000.db.txt"), QStringLiteral("f"), {}, 1},
    };
    ASSERT_NE(Newest(entries), nullptr);
    EXPECT_EQ(Newest(entries)->id, QStringLiteral("b"));
    // Here not one entry qualifies, and the answer is a null pointer, which callers have to check
    // for.
    EXPECT_EQ(Newest({entries[2], entries[3], entries[4]}), nullptr);
    EXPECT_EQ(RemoteName(QDateTime(QDate(2013, 1, 2), QTime(3, 4, 5))), QStringLiteral("data_20130102030405.db"));

    // Age counts full 24-hour days, not calendar dates. From 04:04:05 on the 2nd to 03:04:05 on
    // the 5th is 2 days and 23 hours, still recent; an hour earlier makes exactly 3 days and
    // brings the reminder.
    const QDateTime at(QDate(2013, 1, 5), QTime(3, 4, 5));
    EXPECT_EQ(AgeLine(true, QStringLiteral("2013-01-02 04:04:05"), at),
              QStringLiteral("最近您已经备份了数据，请保持这种好的习惯！"));
    EXPECT_EQ(AgeLine(true, QStringLiteral("2013-01-02 03:04:05"), at),
              QStringLiteral("您已经有3天没有备份数据了！请及时备份数据！"));
}

TEST_F(CloudBackup, RecordDecidesTheOpeningStateAndLogoutKeepsFiveFields)
{
    FakeDisk disk;
    // The record has five fields parted by backslashes: here the account, an empty one, 0, and two
    // holding a blank. The third field decides the opening: 0 shows the form, 1 asks for an
    // automatic login to the server in the fourth.
    writeRecord(QStringLiteral("a@b.com\\\\0\\ \\ "));
    open(disk);
    EXPECT_EQ(dlg->State(), 0);
    EXPECT_EQ(dlg->AccountPanel()->findChild<CSkinEdit*>(QStringLiteral("ctl_1398"))->text(), QStringLiteral("a@b.com"));
    dlg.reset();

    disk.loginCode = CloudCode::WrongPassword;
    // The password is filed under server and account together. It has to be there before the
    // dialog opens, because without it an automatic login is not even tried and the loading state
    // would not appear.
    secrets.WriteSecret(CloudAccountRecord::SecretKey(QStringLiteral("https://dav.shop.test/"), QStringLiteral("a@b.com")),
                        QStringLiteral("old-pw"));
    writeRecord(QStringLiteral("a@b.com\\\\1\\https://dav.shop.test/\\ "));
    open(disk);
    EXPECT_EQ(dlg->State(), 3);
    auto* loading = dlg->AccountPanel()->findChild<CSkinBtn*>(QStringLiteral("ctl_2475"));
    EXPECT_TRUE(loading->isVisible());
    EXPECT_EQ(loading->text(), QStringLiteral("正在加载云盘页面，请稍候..."));
    // Nothing has reached the disk yet: the automatic login starts after a delay, so the test
    // waits for the logged attempt and then for the work behind it. The wrong password brings the
    // form back, state 0.
    EXPECT_TRUE(disk.logins.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !disk.logins.isEmpty(); }, kEventWaitMs));
    dlg->WaitForWork();
    EXPECT_EQ(dlg->State(), 0);

    // A login through the form, then 退出.
    disk.loginCode = CloudCode::Ok;
    logIn();
    EXPECT_EQ(dlg->State(), 2);
    // The same button logs out in state 2 and offers registration in state 0.
    button("ctl_2447")->click();
    EXPECT_EQ(dlg->State(), 0);
    EXPECT_EQ(disk.logouts.load(), 1);
    // After logging out the record still has its five fields, but the third is back to 0, so the
    // next opening shows the form.
    const QString stored = CSysBLL().GetKuaipanAccount(main->m_db);
    EXPECT_EQ(stored.split(QLatin1Char('\\')).size(), 5) << stored.toStdString();
    EXPECT_EQ(stored.split(QLatin1Char('\\')).at(2), QStringLiteral("0"));
    EXPECT_FALSE(stored.contains(QStringLiteral("pw-1")));  // the password is in the keyring
}

TEST_F(CloudBackup, LoginFormRefusesWithBalloonsAndRegistrationIsNotOffered)
{
    FakeDisk disk;
    open(disk);
    CKuaipanRegDlg* panel = dlg->AccountPanel();
    // The first four cases leave the disk's answer at Ok, so their refusal must come from the
    // form's own checks. The last three pass the form and are refused by the disk. An account with
    // a backslash is turned away because that character parts the fields of the stored record.
    const struct {
        const char* server;
        const char* account;
        const char* password;
        std::uint32_t code;
        const char* balloon;
    } cases[] = {
        {"http://dav.shop.test/", "shop", "pw", CloudCode::Ok, "请输入正确的网盘服务器地址!"},
        {"https://dav.shop.test/", "", "pw", CloudCode::Ok, "请输入网盘账号!"},
        {"https://dav.shop.test/", "a\\b", "pw", CloudCode::Ok, "请输入网盘账号!"},
        {"https://dav.shop.test/", "shop", "", CloudCode::Ok, "请输入正确的密码!"},
        {"https://dav.shop.test/", "shop", "pw", CloudCode::WrongPassword, "密码错误，登录失败!"},
        {"https://dav.shop.test/", "shop", "pw", CloudCode::Network, "因网络服务器繁忙，登录失败。请稍候重试!"},
        {"https://dav.shop.test/nosuch/", "shop", "pw", CloudCode::NoFolder,
         "登录失败! 云盘上没有这个文件夹，请检查服务器地址中的文件夹是否正确。"},
    };
    for (const auto& c : cases) {
        disk.loginCode = c.code;
        panel->findChild<CSkinEdit*>(QStringLiteral("ctl_server"))->setText(QString::fromLatin1(c.server));
        panel->findChild<CSkinEdit*>(QStringLiteral("ctl_1398"))->setText(QString::fromLatin1(c.account));
        panel->findChild<CSkinEdit*>(QStringLiteral("ctl_1399"))->setText(QString::fromLatin1(c.password));
        panel->OnButtonLogin();
        // This is the account panel's own balloon, separate from the dialog's, which balloon()
        // reads.
        EXPECT_EQ(panel->Balloon()->Text(), QString::fromUtf8(c.balloon)) << c.server << c.account;
        EXPECT_EQ(dlg->State(), 0);
    }
    // Logins are not part of calls, so both are added up. The sum must not move when the two
    // registration buttons are clicked: each may only show its message box.
    const int before = disk.calls.load() + int(disk.logins.size());
    button("ctl_2447")->click();  // 免费注册
    panel->findChild<CSkinBtn*>(QStringLiteral("ctl_1192"))->click();  // 立即注册
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("本程序不提供网盘注册。")));
    EXPECT_EQ(disk.calls.load() + int(disk.logins.size()), before);
}

TEST_F(CloudBackup, EachFailureTheUserCanActOnSaysWhatToDo)
{
    // Each case lists pieces the message must contain. TooLarge can arise only when sending, so it
    // is left out of the login and download steps.
    const struct {
        std::uint32_t code;
        bool atLogin;
        QStringList said;
    } cases[] = {
        {CloudCode::Tls, true, {QStringLiteral("服务器的证书不被信任"), QStringLiteral("[NETWORK]"), QStringLiteral("CaFile")}},
        {CloudCode::TooLarge, false, {QStringLiteral("服务器不接受这么大的文件"), QStringLiteral("放宽")}},
        {CloudCode::RefusedAddress, true,
         {QStringLiteral("服务器把请求转到了另一台主机 https://other.example:8443，已拒绝")}},
        {CloudCode::Timeout, true, {QStringLiteral("连接服务器超时")}},
        {CloudCode::NoConnection, true, {QStringLiteral("无法连接服务器"), QStringLiteral("端口")}},
    };
    FakeDisk disk;
    // With no backup on the disk the restore button would stop at its own message and never reach
    // the download's failure code.
    disk.files[QStringLiteral("data_20130101000000.db")] = "x";
    open(disk);
    CKuaipanRegDlg* panel = dlg->AccountPanel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said.first().toStdString());
        // Besides the lead and the listed pieces, the text must not call the server busy, since
        // waiting and trying again would not help with these failures.
        const auto expectSaid = [&](const QString& text, const QString& lead) {
            EXPECT_TRUE(text.startsWith(lead)) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("繁忙"))) << text.toStdString();
            for (const QString& part : c.said)
                EXPECT_TRUE(text.contains(part)) << text.toStdString();
        };
        if (c.atLogin) {
            disk.loginCode = c.code;
            logIn();
            EXPECT_EQ(dlg->State(), 0);
            expectSaid(panel->Balloon()->Text(), QStringLiteral("登录失败!"));
        }
        // The failed login is followed by a good one, because the upload and the download need the
        // logged-in state.
        disk.loginCode = CloudCode::Ok;
        logIn();
        ASSERT_EQ(dlg->State(), 2);
        disk.uploadCode = c.code;
        button("ctl_2445")->click();
        dlg->WaitForWork();
        expectSaid(balloon(), QStringLiteral("上传文件失败!"));
        if (c.code != CloudCode::TooLarge) {
            disk.downloadCode = c.code;
            button("ctl_1193")->click();
            dlg->WaitForWork();
            expectSaid(balloon(), QStringLiteral("下载文件失败!"));
        }
        // Logs out, so that the next case again starts from the login form.
        button("ctl_2447")->click();  // 退出
    }
}

TEST_F(CloudBackup, WithoutAKeyringTheDialogSaysSoOnceAndNeverLogsInBlind)
{
    // A keyring that refuses. The store returned by Install is not kept, because previous already
    // holds the one that TearDown must put back.
    MemorySecretStore refusing(true);
    SecretStore::Install(&refusing);
    FakeDisk disk;
    open(disk);
    logIn();
    // The login itself still succeeds without a keyring; only the password cannot be kept, and the
    // balloon says so.
    ASSERT_EQ(dlg->State(), 2);
    EXPECT_EQ(balloon(), CloudBackupRules::kNoKeyring);
    // A second login of the same opening says nothing again.
    button("ctl_2447")->click();
    // Hidden first, so that an empty balloon() after the second login proves that no new message
    // came up.
    dlg->Balloon()->HideTooltip();
    logIn();
    EXPECT_EQ(balloon(), QString());
    dlg.reset();

    // The next opening shows the form at once; so does a record of an
    // automatic login whose password the keyring no longer gives.
    const struct {
        QString record;
        QString said;
    } openings[] = {{CSysBLL().GetKuaipanAccount(main->m_db), QString()},
                    {QStringLiteral("shop\\\\1\\https://dav.shop.test/\\ "), CloudBackupRules::kNoKeyring}};
    for (const auto& o : openings) {
        SCOPED_TRACE(o.record.toStdString());
        writeRecord(o.record);
        disk.logins.clear();
        open(disk);
        EXPECT_EQ(dlg->State(), 0);
        EXPECT_EQ(balloon(), o.said);
        // Waits 200 ms past the automatic login's delay, so that a login merely put off would have
        // been logged by now.
        QTest::qWait(CKuaipanBackupDlg::kAutoLoginMs + 200);
        EXPECT_TRUE(disk.logins.isEmpty());
        dlg.reset();
    }
}

TEST_F(CloudBackup, BackupUploadsACheckedCopyUnderTheTimeStamp)
{
    FakeDisk disk;
    open(disk);
    logIn();
    ASSERT_EQ(dlg->State(), 2);
    // No backup yet: nothing to restore.
    userClick(button("ctl_1193"));
    EXPECT_EQ(balloon(), QStringLiteral("您还没有备份过的数据到云盘!"));

    // While the upload is held half sent, its progress window shows the
    // step and the bytes, the dialog's own buttons and keys are out of
    // reach, and 取消 ends the transfer with no backup kept.
    disk.holdUpload = true;
    // Filled in by the timer below while the upload is held, and checked after the click has
    // returned. The starting values stand for nothing seen, and reachedDialog starts as true so
    // that it has to be disproved.
    QString stepSeen;
    int percentSeen = -1;
    bool reachedDialog = true;
    bool cancelled = false;
    // The click on the backup button returns only when the backup is over, so the look at the
    // progress window has to come from a timer that fires meanwhile.
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        CTaskProgressDlg* window = ShownProgressWindow();
        // Acts once, and only when the window is up and the upload has begun; until then each tick
        // just returns.
        if (cancelled || !window || !disk.UploadSeen())
            return;
        window->Refresh();
        stepSeen = window->StepText();
        percentSeen = window->Percent();
        userClick(button("ctl_1194"));
        userClick(button("ctl_1193"));
        QTest::keyClick(dlg->windowHandle(), Qt::Key_Escape);
        // A message box, a closed dialog or a balloon would each show that a click or the key got
        // through. The balloon of the earlier restore attempt is hidden before the timer starts,
        // or it would count here.
        reachedDialog = !boxes.shown.isEmpty() || !dlg->isVisible() || !balloon().isEmpty();
        // The cancel has to come before Release. The other way round, the upload could wake, find
        // no cancel and store the file.
        userClick(window->CancelButton());
        cancelled = true;
        disk.Release();
    });
    dlg->Balloon()->HideTooltip();
    look.start();
    userClick(button("ctl_2445"));
    look.stop();
    ASSERT_TRUE(cancelled) << "the progress window never showed";
    EXPECT_TRUE(disk.stagedExisted);
    EXPECT_EQ(stepSeen, QStringLiteral("正在上传备份……"));
    EXPECT_EQ(percentSeen, 50);
    EXPECT_FALSE(reachedDialog);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(dlg->isVisible());
    // The progress window must be gone by the time the click returns.
    EXPECT_EQ(ShownProgressWindow(), nullptr);
    EXPECT_TRUE(disk.files.empty());
    EXPECT_EQ(balloon(), QStringLiteral("已取消备份，云盘上的备份没有改变。"));
    EXPECT_TRUE(dlg->LastBackupTime().isEmpty());
    EXPECT_TRUE(dlg->ListBackups().isEmpty());
    EXPECT_EQ(uses("425"), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("data.bak"))));
    EXPECT_FALSE(dlg->Busy());

    disk.holdUpload = false;
    button("ctl_2445")->click();
    dlg->WaitForWork();
    // The backup ends without fetching anything back from the disk.
    EXPECT_TRUE(disk.downloads.isEmpty());
    ASSERT_EQ(disk.files.count(QStringLiteral("data_20130102030405.db")), 1u);
    EXPECT_EQ(balloon(), QStringLiteral("上传文件完成!"));
    EXPECT_EQ(button("ctl_1589")->text(), QStringLiteral("您上一次备份的时间是：2013-01-02 03:04:05"));
    EXPECT_EQ(uses("425"), 1);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("data.bak"))));
    EXPECT_FALSE(dlg->Busy());

    const struct {
        std::uint32_t code;
        const char* at;
        const char* balloon;
    } failures[] = {
        {CloudCode::NoSpace, "ctl_2458", "上传文件失败,云盘空间不够!请释放不用的文件或升级大容量空间"},
        {CloudCode::Network, "ctl_2445", "上传文件失败! 因网络服务器繁忙，请稍候重试！"},
        {CloudCode::RefusedAddress, "ctl_2445",
         "上传文件失败!\r\n服务器把请求转到了另一台主机 https://other.example:8443，已拒绝，以保护数据。"
         "若数据确实在那台主机上，请把服务器地址改为它的地址后重新登录。"},
    };
    for (const auto& f : failures) {
        disk.uploadCode = f.code;
        // Hidden between cases, so that each message is shown anew and not left from the case
        // before.
        dlg->Balloon()->HideTooltip();
        button("ctl_2445")->click();
        dlg->WaitForWork();
        EXPECT_EQ(balloon(), QString::fromUtf8(f.balloon));
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("data.bak"))));
    }
    // Still the one row of the successful backup: the three failures added none.
    EXPECT_EQ(uses("425"), 1);
}

TEST_F(CloudBackup, RestoreReplacesTheDataOnlyWithAWholeBackup)
{
    const struct {
        QByteArray bytes;
        const char* shown;
    } refused[] = {
        {backupBytes(QStringLiteral("2.0.0.0"), false), "云盘的备份不能恢复：不是钧衡簿的数据文件。\n原数据未改变。"},
        {backupBytes(QStringLiteral("2.1.0.0")),
         "云盘的备份不能恢复：数据文件版本高于本程序（文件 2.1.0.0，本程序 2.0.0.0），请先升级钧衡簿。\n原数据未改变。"},
    };
    FakeDisk disk;
    disk.files[QStringLiteral("data_20130101000000.db")] = refused[0].bytes;
    open(disk);
    logIn();
    // Taken after the login, so that nothing the login writes counts as a change made by a
    // restore.
    const QByteArray before = dataHash();
    for (const auto& r : refused) {
        disk.files[QStringLiteral("data_20130101000000.db")] = r.bytes;
        // A restore first asks for confirmation in a box of its own, so the refusal is looked for
        // in the last box shown.
        boxes.shown.clear();
        button("ctl_1193")->click();
        dlg->WaitForWork();
        ASSERT_FALSE(boxes.shown.isEmpty());
        EXPECT_EQ(boxes.shown.last().text, QString::fromUtf8(r.shown));
        EXPECT_EQ(dataHash(), before);
    }

    // Here the transfer itself fails, so the outcome is told in the balloon and not in a message
    // box.
    disk.downloadCode = CloudCode::Network;
    button("ctl_1193")->click();
    dlg->WaitForWork();
    EXPECT_EQ(balloon(), QStringLiteral("下载文件失败!"));
    EXPECT_EQ(dataHash(), before);
    // A download the server sent on to another host names that host.
    disk.downloadCode = CloudCode::RefusedAddress;
    button("ctl_1193")->click();
    dlg->WaitForWork();
    EXPECT_EQ(balloon(),
              QStringLiteral("下载文件失败!\r\n服务器把请求转到了另一台主机 https://other.example:8443，已拒绝，以保护数据。"
                             "若数据确实在那台主机上，请把服务器地址改为它的地址后重新登录。"));
    EXPECT_EQ(dataHash(), before);
    EXPECT_FALSE(dlg->Busy());
}

TEST_F(CloudBackup, OlderBackupIsUpgradedRecordedAndTheProgramRestarts)
{
    QDir().mkpath(folder.file(QStringLiteral("scripts")));
    WriteUpgradeScript(folder.file(QStringLiteral("scripts/1.5.0.0.sql")), QStringLiteral("insert into SearchHistory (Keyword) values ('升级');"));
    FakeDisk disk;
    disk.files[QStringLiteral("data_20130101000000.db")] = backupBytes(QStringLiteral("1.0.0.1"));
    open(disk);
    logIn();
    button("ctl_1193")->click();
    dlg->WaitForWork();
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("恢复您最近备份的数据到钧衡簿吗？请确认！"));
    // The replaced data is kept under a name with a changing part, so the file is found by its
    // pattern and its exact name is then expected in the success message.
    const QStringList kept = QDir(main->BackupFolder()).entryList({QStringLiteral("dataRestore_*.db")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("数据恢复成功！钧衡簿软件稍后会重新启动！\n原来的数据已保留为：\n") +
                                       main->BackupFolder() + kept[0]);
    EXPECT_EQ(db.execScalar(QStringLiteral("select count(*) from SearchHistory")), 1);
    EXPECT_EQ(uses("426"), 1);
    // A backup now is refused: the commands stay off until the restart.
    button("ctl_2445")->click();
    EXPECT_FALSE(disk.uploadSeen);
    // The restart comes a little after the success message. The backup click above falls in that
    // gap and must not reach the disk.
    EXPECT_EQ(restarts, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return restarts == 1; }, kEventWaitMs));
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(CloudBackup, BackupThenRestoreOnTheWebDavStandIn)
{
    QTemporaryDir root;
    const std::string user = "shop";
    const std::string password = "pw-1";
    DavFileStore store(root.path(), user, password);
    DavTestServer server([&store](const DavRequest& r, DavConnection& c) { store(r, c); });
    // The server is built around a handler that passes requests to the store, so the store can be
    // told of the server only afterwards.
    store.setServer(&server);
    ASSERT_TRUE(server.ok());
    WebDavDisk disk(standInOptions(5));
    logInOnStandIn(disk, server);
    ASSERT_EQ(dlg->State(), 2);
    // The program that made the shop restores its own backup.
    dlg->m_programVersion = CSysBLL().GetAppVersion(main->m_db);

    // Emptied first, so that the one row put in next is the only one the final query can find.
    main->m_db.execDML(QStringLiteral("delete from SearchHistory"));
    main->m_db.execDML(QStringLiteral("insert into SearchHistory (Keyword) values ('备份时的数据')"));
    button("ctl_2445")->click();
    dlg->WaitForWork();
    ASSERT_EQ(balloon(), QStringLiteral("上传文件完成!"));
    // The row is deleted once the backup holds it, so only a real restore can bring it back.
    main->m_db.execDML(QStringLiteral("delete from SearchHistory"));

    // Moves the dialog's clock from 03:04:05 to 03:05:05, so the restore does not run at the very
    // second that names the backup.
    now = now.addSecs(60);
    button("ctl_1193")->click();
    dlg->WaitForWork();
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_TRUE(boxes.shown.last().text.startsWith(QStringLiteral("数据恢复成功！钧衡簿软件稍后会重新启动！")))
        << boxes.shown.last().text.toStdString();
    // Read through the program's own connection, which must see the restored data and not what it
    // had open before.
    EXPECT_EQ(main->m_db.execScalarStr(QStringLiteral("select Keyword from SearchHistory")), QStringLiteral("备份时的数据"));
}

TEST_F(CloudBackup, AServerErrorIsNamedWithItsStatusAndOnly503ReadsBusy)
{
    QTemporaryDir root;
    DavFileStore store(root.path(), "shop", "pw-1");
    // Set by the test and read in the server's handler, hence atomic. At 0 a PUT goes on to the
    // store. Other methods reach the store in either case, so only the upload itself fails.
    std::atomic<int> putStatus{0};
    DavTestServer server([&](const DavRequest& r, DavConnection& c) {
        if (r.method == "PUT" && putStatus.load() != 0) {
            // The upload is drained before the answer, so that the client gets to read the status
            // and does not fail while still sending.
            DavTestServer::Drain(r, c);
            DavTestServer::Respond(c, putStatus.load());
            return;
        }
        store(r, c);
    });
    store.setServer(&server);
    ASSERT_TRUE(server.ok());
    WebDavDisk disk(standInOptions(5));
    logInOnStandIn(disk, server);
    ASSERT_EQ(dlg->State(), 2);

    const struct {
        int status;
        const char* balloon;
    } answers[] = {
        // nginx's dav module on a full disk: a plain 500, never a 507.
        {500, "上传文件失败! 服务器出错（HTTP 500），请检查服务器的日志和磁盘空间。"},
        {502, "上传文件失败! 服务器出错（HTTP 502），请检查服务器的日志和磁盘空间。"},
        {503, "上传文件失败! 因网络服务器繁忙，请稍候重试！"},
        {507, "上传文件失败,云盘空间不够!请释放不用的文件或升级大容量空间"},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.status);
        putStatus = a.status;
        dlg->Balloon()->HideTooltip();
        button("ctl_2445")->click();
        dlg->WaitForWork();
        EXPECT_EQ(balloon(), QString::fromUtf8(a.balloon));
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("data.bak"))));
    }
    // Not one of the four answers may be recorded as a completed backup.
    EXPECT_EQ(uses("425"), 0);
}

TEST_F(CloudBackup, CancelledTransfersLeaveNoHalfFileOnTheWebDavStandIn)
{
    constexpr long kSentBeforeStall = 1024 * 1024;
    // The stalled download sends 1 MiB out of 4 MiB, which is the 25 percent expected further
    // down.
    constexpr long kDownloadSize = 4 * kSentBeforeStall;
    QTemporaryDir root;
    DavFileStore store(root.path(), "shop", "pw-1");
    // A download of the backup sends its first quarter, then waits for the
    // client to leave.
    std::atomic<bool> stallGet{false};
    DavTestServer server([&](const DavRequest& r, DavConnection& c) {
        if (stallGet.load() && r.method == "GET") {
            (void)c.write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kDownloadSize) +
                          "\r\nConnection: close\r\n\r\n" + std::string(std::size_t(kSentBeforeStall), 'x'));
            // The header promised four times what was sent, so the client keeps waiting for more.
            // The handler holds the connection open until the client leaves, which only the cancel
            // should bring about.
            while (!c.peerClosed(50)) {
            }
            return;
        }
        store(r, c);
    });
    store.setServer(&server);
    ASSERT_TRUE(server.ok());
    // The low-speed limit is 20 here against 5 in the other tests, because both transfers stand
    // still until the timer has cancelled them.
    WebDavDisk disk(standInOptions(20));
    logInOnStandIn(disk, server);
    ASSERT_EQ(dlg->State(), 2);
    const QString work = root.filePath(CloudBackupRules::kWorkFolder);
    // Looks straight into the server's folder, so a part file left behind would show up as well as
    // a finished one.
    const auto onServer = [&] { return QDir(work).entryList(QDir::Files); };

    // Each transfer held part way: its window shows the step and the bytes
    // done, and 取消 there ends it.
    struct Seen {
        QString step;
        int percent = -1;
        bool cancelled = false;
    };
    // Held: the client has sent or received the bytes before the stall and,
    // for the upload, the server holds them in its part file.
    const auto cancelOnceHeld = [&](Seen& seen, const std::function<bool()>& serverHeld) {
        // The window is looked up at each tick. Cancelling waits for at least 1 MiB done by the
        // client's count and for the server's side to agree, so that the transfer is cut off in
        // the middle and not before it began.
        CTaskProgressDlg* window = ShownProgressWindow();
        if (seen.cancelled || !window || window->Progress().Look().done < kSentBeforeStall || !serverHeld())
            return;
        window->Refresh();
        seen.step = window->StepText();
        seen.percent = window->Percent();
        userClick(window->CancelButton());
        seen.cancelled = true;
    };

    main->m_db.execDML(QStringLiteral("create table Ballast (b blob)"));
    // Sixteen million zero bytes make the backup far larger than the 1 MiB at which the upload
    // stalls. The stall then falls at about 6 percent, strictly between 0 and 100 as checked
    // below.
    main->m_db.execDML(QStringLiteral("insert into Ballast values (zeroblob(16000000))"));
    store.stallPutAfter(kSentBeforeStall);
    Seen upload;
    QTimer look;
    look.setInterval(20);
    // The dialog's clock stands still at now, so the name the upload will use is known beforehand,
    // and with it the server's part file.
    const QString part = work + QLatin1Char('/') + CloudBackupRules::RemoteName(now) + QStringLiteral(".part");
    QObject::connect(&look, &QTimer::timeout,
                     [&] { cancelOnceHeld(upload, [&] { return QFileInfo(part).size() >= kSentBeforeStall; }); });
    look.start();
    button("ctl_2445")->click();
    look.stop();
    ASSERT_TRUE(upload.cancelled) << balloon().toStdString();
    EXPECT_EQ(upload.step, QStringLiteral("正在上传备份……"));
    EXPECT_GT(upload.percent, 0);
    EXPECT_LT(upload.percent, 100);
    EXPECT_EQ(balloon(), QStringLiteral("已取消备份，云盘上的备份没有改变。"));
    EXPECT_EQ(onServer(), QStringList());
    EXPECT_TRUE(dlg->ListBackups().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("data.bak"))));
    EXPECT_FALSE(dlg->Busy());

    // A backup on the disk, and a download of it cancelled: data.db and the
    // program folder as they were.
    store.stallPutAfter(-1);
    // The backup is placed in the server's folder by hand. mkpath also succeeds when the folder is
    // already there.
    ASSERT_TRUE(QDir().mkpath(work));
    QFile kept(work + QStringLiteral("/data_20130101000000.db"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    // Its size matches the length the stalled answer promises. The content is no database, which
    // does not matter, since the download is cancelled before it is complete.
    kept.write(QByteArray(kDownloadSize, 'x'));
    kept.close();
    ASSERT_EQ(dlg->ListBackups(), QStringLiteral("data_20130101000000.db"));
    // The file names are noted before the download, so that a partly fetched file left in the
    // program folder would show as a difference.
    const QStringList folderBefore = QDir(folder.path()).entryList(QDir::Files);
    const QByteArray before = dataHash();
    stallGet = true;
    Seen download;
    // The timer is used again, so its link to the upload's check is cut before the download's is
    // made.
    QObject::disconnect(&look, nullptr, nullptr, nullptr);
    // For a download the bytes counted by the client are enough, so there is no server side to
    // wait for.
    QObject::connect(&look, &QTimer::timeout, [&] { cancelOnceHeld(download, [] { return true; }); });
    look.start();
    button("ctl_1193")->click();
    look.stop();
    ASSERT_TRUE(download.cancelled) << balloon().toStdString();
    EXPECT_EQ(download.step, QStringLiteral("正在下载备份……"));
    EXPECT_EQ(download.percent, 25);
    EXPECT_EQ(balloon(), QStringLiteral("已取消下载，原数据未改变。"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), folderBefore);
    EXPECT_EQ(dataHash(), before);
    EXPECT_FALSE(dlg->Busy());
    // Two cancelled transfers and a backup placed by hand: neither a backup nor a restore may have
    // been recorded.
    EXPECT_EQ(uses("425"), 0);
    EXPECT_EQ(uses("426"), 0);
}

}  // namespace
