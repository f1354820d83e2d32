/*
 * Lets the owner log in to a WebDAV disk, finds the newest backup in the work folder there and
 * shows how old it is beside the backup and restore buttons. m_state decides what is on view: 0 is
 * the login panel, 3 a running automatic login, 2 the logged-in page; code sets it first and then
 * calls ShowStatePanels. A login by hand arrives through the panel's LoggedIn signal, an automatic
 * one from a worker thread that posts its result back to the dialog's thread. Both store the
 * ticket before ListBackups, which needs it. While m_busy is set, the dialog refuses to close.
 */
#include "CKuaipanBackupDlg.h"

#include "CKuaipanRegDlg.h"
#include "CloudBackupRules.h"
#include "SettingsSkin.h"

#include <CBalloonTip.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSuperLog.h>
#include <CUtil.h>
#include <CloudAccountRecord.h>
#include <ICloudDisk.h>
#include <ProgramFolder.h>
#include <SkinDraw.h>
#include <SkinMsgBox.h>
#include <WebDavDisk.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

// A COLORREF holds red in its lowest byte: 0x30 is 48 red, 0x9E is 158 green and 0xFE is 254 blue,
// the reverse of the usual web order.
constexpr COLORREF kLink = 0xFE9E30;   // the link blue, RGB(48, 158, 254)
constexpr COLORREF kDark = 0x515151;

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// Makes the text items and links from the same skin button, with its four bitmaps cleared and the
// text set to the left. Being buttons, they still emit clicked, which the account and web links
// rely on.
CSkinBtn* line(const QString& text, QWidget* parent, const QString& name, const QRect& at)
{
    CSkinBtn* b = SettingsSkin::Button(text, parent, name, QString());
    b->SetBitmaps({}, {}, {}, {});
    b->SetAlignLeft(true);
    b->setGeometry(at);
    return b;
}

}  // namespace

// Falls back to g_pMainDlg when main is null, and m_main may still be null after that, so its
// users test it. The disk is held by reference and must outlive the dialog. The texts given to
// m_btnAge and m_btnLastBackup are placeholders: both stay hidden until a login, where
// ShowBackupTexts fills them before ShowStatePanels shows them.
CKuaipanBackupDlg::CKuaipanBackupDlg(CQVMainServices* main, ICloudDisk& disk, QWidget* parent)
    : CCaptionlessDlg(parent), m_main(main ? main : g_pMainDlg), m_disk(disk)
{
    setWindowTitle(QStringLiteral("钧衡簿-云盘数据备份/恢复"));
    setFixedSize(kWidth, kHeight);
    m_look.captionRightInset = 120;
    m_look.separatorFromBottom = 0;
    m_look.backMargins = QMargins(1, 10, 1, 1);

    m_btnOpenWeb = line(QStringLiteral("进入我的网盘"), this, QStringLiteral("ctl_2458"), QRect(464, 58, 78, 20));
    m_btnOpenWeb->SetTextColors(kLink, kLink);
    m_btnSlogan = line(QStringLiteral("文件永久存储，随时查看！"), this, QStringLiteral("ctl_2457"), QRect(300, 58, 162, 20));
    m_btnTitle = line(QStringLiteral("加载云盘"), this, QStringLiteral("ctl_1530"), QRect(108, 38, 96, 26));
    m_btnTitle->SetTextColors(0xFFFFFF, 0xFFFFFF);
    m_btnTitle->SetFontStyle(800, false);
    m_btnTitle->hide();
    m_btnAccount = line(QStringLiteral("退出"), this, QStringLiteral("ctl_2447"), QRect(482, 30, 62, 20));
    m_btnAccount->SetTextColors(kLink, kLink);
    m_btnAge = line(QStringLiteral("您已经88天没有备份数据了"), this, QStringLiteral("ctl_1587"), QRect(148, 110, 384, 32));
    m_btnAge->SetTextColors(kDark, kDark);
    m_btnAge->SetFontStyle(800, false);
    m_btnRestore = SettingsSkin::Button(QString(), this, QStringLiteral("ctl_1193"), QString());
    m_btnRestore->SetBitmaps(SettingsSkin::Path(QStringLiteral("Skin2/nimbodisk/btn_Restore_2.bmp")),
                             SettingsSkin::Path(QStringLiteral("Skin2/nimbodisk/btn_Restore_3.bmp")),
                             SettingsSkin::Path(QStringLiteral("Skin2/nimbodisk/btn_Restore_1.bmp")),
                             SettingsSkin::Path(QStringLiteral("Skin2/nimbodisk/btn_Restore_4.bmp")));
    m_btnRestore->setGeometry(318, 264, 174, 76);
    m_btnBackup = SettingsSkin::Button(QString(), this, QStringLiteral("ctl_2445"), QString());
    m_btnBackup->SetBitmaps(SettingsSkin::Path(QStringLiteral("Skin2/nimbodisk/btn_Backup_2.bmp")),
                            SettingsSkin::Path(QStringLiteral("Skin2/nimbodisk/btn_Backup_3.bmp")),
                            SettingsSkin::Path(QStringLiteral("Skin2/nimbodisk/btn_Backup_1.bmp")),
                            SettingsSkin::Path(QStringLiteral("Skin2/nimbodisk/btn_Backup_4.bmp")));
    m_btnBackup->setGeometry(64, 264, 174, 76);
    m_btnSlogan2 = line(QStringLiteral("定期使用云盘备份数据，安全、方便，数据永不丢失！"), this, QStringLiteral("ctl_1588"),
                        QRect(148, 146, 384, 18));
    m_btnAccountName = line(QString(), this, QStringLiteral("ctl_2446"), QRect(306, 30, 174, 20));
    m_btnAccountName->SetAlignLeft(false);
    m_btnAccountName->SetAlignRight(true);
    m_btnLastBackup = line(QStringLiteral("上一次备数时间是"), this, QStringLiteral("ctl_1589"), QRect(148, 172, 370, 18));
    m_btnMin = SettingsSkin::Button(QString(), this, QStringLiteral("ctl_1192"), QStringLiteral("Skin2/dialog/btns_min_"));
    m_btnMin->hide();
    m_btnClose = SettingsSkin::Button(QString(), this, QStringLiteral("ctl_1194"), QStringLiteral("Skin2/dialog/btn_close_"));
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    for (QWidget* w : std::initializer_list<QWidget*>{m_btnBackup, m_btnRestore, m_btnAge, m_btnSlogan2, m_btnLastBackup})
        w->hide();

    // The file names count from 1 and the array from 0: m_pictures[0] is kuaipan_01.bmp and
    // m_pictures[3] is kuaipan_04.bmp. PaintContent uses the array index.
    for (int i = 0; i < 4; ++i)
        m_pictures[i] = SettingsSkin::KeyedPicture(QStringLiteral("Skin2/nimbodisk/kuaipan_0%1.bmp").arg(i + 1));
    m_head = SettingsSkin::KeyedPicture(QStringLiteral("Skin2/nimbodisk/kuaipan_head.bmp"));
    m_back = SettingsSkin::KeyedPicture(QStringLiteral("Skin2/bg.bmp"));
    m_tooltip = new CBalloonTip(this);

    // The login panel gets the same disk object as the dialog, so a ticket it obtains is used on
    // the disk that issued it.
    m_panel = new CKuaipanRegDlg(m_main, m_disk, this);
    m_panel->move(1, 94);
    m_panel->hide();

    m_timerAutoLogin.setSingleShot(true);
    m_timerAutoLogin.setInterval(kAutoLoginMs);
    m_timerAccount.setSingleShot(true);
    m_timerAccount.setInterval(kAccountButtonMs);
    m_timerClose.setSingleShot(true);
    m_timerClose.setInterval(kCloseAfterRestoreMs);
    // Waits of a second and more that the user sees: never early.
    for (QTimer* timer : {&m_timerAutoLogin, &m_timerClose})
        timer->setTimerType(Qt::PreciseTimer);
    connect(&m_timerAutoLogin, &QTimer::timeout, this, &CKuaipanBackupDlg::StartAutoLogin);
    connect(&m_timerAccount, &QTimer::timeout, this, [this] { m_btnAccount->show(); });
    // reject() hides the dialog and sets its result, but exec() returns only after this handler
    // does, so m_restart is still called on a live object. It is tested first because calling an
    // empty std::function throws.
    connect(&m_timerClose, &QTimer::timeout, this, [this] {
        reject();
        if (m_restart)
            m_restart();
    });
    connect(m_btnBackup, &QPushButton::clicked, this, &CKuaipanBackupDlg::OnButtonBackup);
    connect(m_btnRestore, &QPushButton::clicked, this, &CKuaipanBackupDlg::OnButtonRestore);
    connect(m_btnAccount, &QPushButton::clicked, this, &CKuaipanBackupDlg::OnAccountButton);
    connect(m_btnOpenWeb, &QPushButton::clicked, this, &CKuaipanBackupDlg::OnButtonOpenWeb);
    connect(m_btnClose, &QPushButton::clicked, this, &CKuaipanBackupDlg::OnButtonClose);
    connect(m_panel, &CKuaipanRegDlg::LoggedIn, this, &CKuaipanBackupDlg::OnDiskLoggedIn);
    connect(m_panel, &CKuaipanRegDlg::PasswordNotKept, this, [this] { TellPasswordNotKept(m_btnAccountName); });
}

// Joining is required, since destroying a std::thread that is still joinable ends the program. The
// job also uses this and m_disk, so both must exist until it returns; closing during a login
// therefore waits for the disk to answer.
CKuaipanBackupDlg::~CKuaipanBackupDlg()
{
    // The automatic login posts nothing after the dialog is gone.
    if (m_worker.joinable())
        m_worker.join();
}

// Blocks until the dialog is closed. The disk is declared before the dialog and so is destroyed
// after it, when the destructor has already joined the thread that may be using it.
void CKuaipanBackupDlg::Run(CQVMainServices* main, QWidget* parent, const std::function<void()>& restart)
{
    const QString folder = main ? main->m_strAppFolder : ProgramFolder::path();
    WebDavDisk disk(WebDavOptions::FromSettings(folder));
    CKuaipanBackupDlg dlg(main, disk, parent);
    dlg.m_restart = restart;
    dlg.exec();
}

QDateTime CKuaipanBackupDlg::Now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

QString CKuaipanBackupDlg::DataFolder() const { return m_main ? m_main->m_strAppFolder : ProgramFolder::path(); }

// Loads the account on the first show only; a later show keeps the state and starts no second
// login.
void CKuaipanBackupDlg::showEvent(QShowEvent* event)
{
    CCaptionlessDlg::showEvent(event);
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
}

// Picks the starting state from the stored account. Only a record with automatic login "1" and a
// password that is not empty gives state 3; no record, a failed read or a missing password gives
// state 0. The login itself waits for the timer, so it starts from the event loop after the show
// event has returned.
void CKuaipanBackupDlg::OnInitDialog()
{
    if (m_main) {
        std::optional<CloudAccount> record;
        try {
            record = CloudAccountRecord::Load(m_main->m_db);
        } catch (const CppSQLite3Exception& e) {
            // A failed read leaves record empty, so it continues exactly like an account that was
            // not stored.
            log(QStringLiteral("读取云盘账号失败：%1").arg(e.errorMessage()));
        }
        if (!record) {
            m_state = 0;
        } else {
            m_account = record->account;
            m_password = record->password;
            m_autoLogin = record->autoLogin;
            m_server = record->server.trimmed();
            m_newestBackupId = record->newestBackupId.trimmed();
            if (m_autoLogin == QLatin1String("1") && !m_password.isEmpty()) {
                m_state = 3;
                m_timerAutoLogin.start();
            } else {
                m_state = 0;
            }
        }
    }
    // ShowStatePanels passes the server on only in its default branch, so state 3 depends on this
    // call.
    m_panel->SetServer(m_server);
    m_panel->ShowMode(m_state == 3 ? 3 : 0);
    ShowStatePanels();
    // Kept for an automatic login, yet the keyring gives it no more.
    if (m_autoLogin == QLatin1String("1") && m_password.isEmpty())
        TellPasswordNotKept(m_panel);
}

// Switches automatic login off on each call but shows the balloon only once per dialog, however
// often the missing password is noticed.
void CKuaipanBackupDlg::TellPasswordNotKept(QWidget* at)
{
    m_autoLogin = QStringLiteral("0");
    if (m_toldNoKeyring)
        return;
    m_toldNoKeyring = true;
    Balloon(at, CloudBackupRules::kNoKeyring);
}

// Brings the widgets in line with m_state and does not change it. Any value other than 2 or 3 is
// treated as the login page.
void CKuaipanBackupDlg::ShowStatePanels()
{
    const QList<QWidget*> loggedIn{m_btnSlogan, m_btnOpenWeb, m_btnAge, m_btnSlogan2, m_btnLastBackup, m_btnRestore,
                                   m_btnBackup};
    switch (m_state) {
    case 2:
        // m_btnAccount gets its text here but is not shown, because the callers differ:
        // OnDiskLoggedIn shows it at once, the automatic login only after kAccountButtonMs.
        m_panel->hide();
        for (QWidget* w : loggedIn)
            w->show();
        m_btnTitle->setText(QStringLiteral("数据同步"));
        m_btnAccountName->setText(m_account);
        m_btnAccount->setText(QStringLiteral("退 出"));
        m_btnAccountName->show();
        break;
    case 3:
        for (QWidget* w : loggedIn)
            w->hide();
        m_btnAccountName->hide();
        m_btnAccount->hide();
        m_panel->ShowMode(3);
        break;
    default:
        for (QWidget* w : loggedIn)
            w->hide();
        m_btnTitle->setText(QStringLiteral("登陆"));
        m_btnAccountName->setText(QStringLiteral("还没有账号？"));
        m_btnAccountName->show();
        m_btnAccount->setText(QStringLiteral("免费注册"));
        m_btnAccount->show();
        // Hands the known account and server back to the panel, so after a logout or a failed
        // automatic login they need not be typed again.
        m_panel->SetLoginEmail(m_account);
        m_panel->SetServer(m_server);
        m_panel->ShowMode(0);
        break;
    }
    // PaintContent draws the head picture only in state 2, so a change of state needs a repaint as
    // well as the widget changes.
    update();
}

// Runs one job at a time. The previous thread is joined first, as assigning to a joinable
// std::thread ends the program; the caller blocks if that job is still running. Jobs run off the
// dialog's thread and must hand results back through a queued call, as StartAutoLogin does.
void CKuaipanBackupDlg::StartWork(std::function<void()> job)
{
    if (m_worker.joinable())
        m_worker.join();
    m_worker = std::thread(std::move(job));
}

// Joins first, so whatever the job posted is already in the queue, then delivers the events for
// this dialog and processes the rest. When it returns, the job's result has been applied. Call it
// on the dialog's thread.
void CKuaipanBackupDlg::WaitForWork()
{
    if (m_worker.joinable())
        m_worker.join();
    QCoreApplication::sendPostedEvents(this);
    QCoreApplication::processEvents();
}

void CKuaipanBackupDlg::StartAutoLogin()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The job captures copies, so it does not read the members while the dialog's thread may be
    // changing them.
    const QString server = m_server;
    const QString account = m_account;
    const QString password = m_password;
    StartWork([this, server, account, password] {
        QString ticket;
        // Starts as a failure code, so a Login that throws takes the same failure branch as one
        // that is refused.
        std::uint32_t code = CloudCode::NoTicket;
        try {
            code = m_disk.Login(server, account, password, ticket);
        } catch (...) {
            log(QStringLiteral("登录云盘失败."));
        }
        // The queued call runs in the dialog's thread, where widgets may be touched. With this as
        // its context, Qt drops the call if the dialog is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, code, ticket] {
                QApplication::restoreOverrideCursor();
                if (code != CloudCode::Ok || ticket.isEmpty()) {
                    log(QStringLiteral("登录云盘失败"));
                    m_state = 0;
                    ShowStatePanels();
                    return;
                }
                // The order matters: ListBackups uses the ticket, ShowBackupTexts uses the time
                // ListBackups stored, and ShowStatePanels reads m_state.
                m_loginTicket = ticket;
                m_state = 2;
                ShowBackupTexts(!ListBackups().isEmpty());
                ShowStatePanels();
                m_btnAccount->hide();
                m_timerAccount.start();
            },
            Qt::QueuedConnection);
    });
}

// Returns the name of the newest backup, and an empty text both when there is none and when the
// disk fails; a failure leaves the stored id and time as they were. Without a server time, mid(5,
// 14) skips five characters of the name and reads 4 digits of year and 2 each for month, day,
// hour, minute and second. A name shorter than 19 characters, or with other characters there,
// gives an empty time.
QString CKuaipanBackupDlg::ListBackups()
{
    QString folderId;
    if (m_disk.NewFolder(m_loginTicket, QString(), CloudBackupRules::kWorkFolder, folderId) != CloudCode::Ok ||
        folderId.isEmpty()) {
        log(QStringLiteral("创建云盘工作目录失败！"));
        return {};
    }
    m_workFolderId = folderId;
    QList<CloudFileEntry> entries;
    if (m_disk.EnumFiles(m_loginTicket, folderId, entries) != CloudCode::Ok) {
        log(QStringLiteral("枚举云盘文件失败!"));
        return {};
    }
    const CloudFileEntry* newest = CloudBackupRules::Newest(entries);
    if (!newest) {
        // The folder was read and holds no backup, so an id and time from an earlier listing no
        // longer apply.
        m_newestBackupId.clear();
        m_lastBackupTime.clear();
        return {};
    }
    m_newestBackupId = newest->id;
    // The name holds the backup's own time when the server gives none.
    m_lastBackupTime = newest->modifyTime.isEmpty()
                           ? QDateTime::fromString(newest->name.mid(5, 14), QStringLiteral("yyyyMMddHHmmss"))
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                           : newest->modifyTime;
    return newest->name;
}

// Call it after ListBackups, which sets m_lastBackupTime. The age is counted up to Now(), so a
// clock set in m_clock decides it.
void CKuaipanBackupDlg::ShowBackupTexts(bool hasBackup)
{
    m_btnLastBackup->setText(CloudBackupRules::LastBackupLine(hasBackup, m_lastBackupTime));
    m_btnAge->setText(CloudBackupRules::AgeLine(hasBackup, m_lastBackupTime, Now()));
}

// Receives the result of a login by hand. With a ticket the dialog moves to state 2; with an empty
// one the state stays, and only the account name and the account button are updated.
void CKuaipanBackupDlg::OnDiskLoggedIn(const QString& ticket, const QString& account, const QString& server,
                                       const QString& password)
{
    if (!ticket.isEmpty()) {
        m_loginTicket = ticket;
        m_server = server;
        m_password = password;
        m_account = account;
        m_autoLogin = QStringLiteral("1");
        m_state = 2;
        ShowBackupTexts(!ListBackups().isEmpty());
        ShowStatePanels();
    }
    m_account = account;
    m_btnAccountName->setText(account);
    m_btnAccount->setText(QStringLiteral("退 出"));
    m_btnAccountName->show();
    m_btnAccount->show();
}

// One button with a meaning per state: it does nothing during the automatic login, logs out in
// state 2 and otherwise tells about registration.
void CKuaipanBackupDlg::OnAccountButton()
{
    m_panel->HideBalloon();
    switch (m_state) {
    case 3:
        return;
    case 2:
        if (m_main) {
            // Any value but "1" makes OnInitDialog start in state 0, so after a logout the next
            // opening waits for a login by hand. If saving fails, that is logged and the logout
            // goes on.
            m_autoLogin = QStringLiteral("0");
            CloudAccount record{m_account, m_password, m_autoLogin, m_server, QString()};
            try {
                CloudAccountRecord::Save(m_main->m_db, record);
            } catch (const CppSQLite3Exception& e) {
                log(QStringLiteral("保存云盘账号失败：%1").arg(e.errorMessage()));
            }
        }
        // Logout needs the ticket, so it is cleared only afterwards.
        m_disk.Logout(m_loginTicket);
        m_loginTicket.clear();
        m_state = 0;
        ShowStatePanels();
        repaint();
        return;
    default:
        // Accounts are made at the WebDAV provider.
        CKuaipanRegDlg::ShowNoRegistration();
        return;
    }
}

void CKuaipanBackupDlg::OnButtonOpenWeb()
{
    // The server's own address: no ticket and no credentials in it.
    if (!m_server.isEmpty())
        CUtil::OpenUrl(m_server);
}

// The close button, Escape and closeEvent during a transfer all end here, so the busy test is in
// one place. m_uploading only chooses between the backup and the restore message.
void CKuaipanBackupDlg::OnButtonClose()
{
    if (m_busy) {
        SkinMsgBox(QString(), m_uploading ? QStringLiteral("正在备份数据！请稍候。") : QStringLiteral("正在恢复数据！请稍候。"),
                   MsgBox::IconError, MsgBox::ButtonsOk);
        return;
    }
    reject();
}

// Catches a close that comes from the window system. Ignoring the event keeps the dialog open
// while OnButtonClose shows the message.
void CKuaipanBackupDlg::closeEvent(QCloseEvent* event)
{
    if (m_busy) {
        event->ignore();
        OnButtonClose();
        return;
    }
    CCaptionlessDlg::closeEvent(event);
}

void CKuaipanBackupDlg::keyPressEvent(QKeyEvent* event)
{
    // QDialog answers Escape with reject() directly, which would pass by the busy test.
    if (event->key() == Qt::Key_Escape) {
        OnButtonClose();
        return;
    }
    CCaptionlessDlg::keyPressEvent(event);
}

// Keeps the two buttons at the right edge: at a width of 600 the close button starts at 561 and
// the minimise button at 533. The constructor sets the size before these buttons exist; Qt holds
// back the resize event of a hidden widget until it is shown, so the pointers are set by then.
void CKuaipanBackupDlg::resizeEvent(QResizeEvent* event)
{
    CCaptionlessDlg::resizeEvent(event);
    m_btnClose->setGeometry(width() - 39, 0, 39, 24);
    m_btnMin->setGeometry(width() - 39 - 28, 0, 28, 24);
}

// Paints from back to front, so the order of the blocks decides what covers what. A picture that
// failed to load is skipped. A one pixel frame stays free at the sides: at a width of 600, right
// is 599 and the background covers columns 1 to 598.
void CKuaipanBackupDlg::PaintContent(QPainter& p) const
{
    const int right = width() - 1;
    if (!m_back.isNull())
        p.drawImage(QRect(QPoint(1, 25), QPoint(right - 1, height() - 2)), m_back);
    // Where the lower strip begins: directly under m_pictures[1], so at 85 if that is 60 high, or
    // at 25 without it.
    int top = 25;
    if (!m_pictures[1].isNull()) {
        p.drawImage(QRect(1, 25, right - 1, m_pictures[1].height()), m_pictures[1]);
        top += m_pictures[1].height();
    }
    if (!m_pictures[0].isNull())
        p.drawImage(QPoint(18, 25), m_pictures[0]);
    if (!m_pictures[3].isNull())
        p.drawImage(QRect(1, top, right - 1, m_pictures[3].height()), m_pictures[3]);
    if (m_state == 2 && !m_head.isNull())
        p.drawImage(QRect(QPoint(46, 109), QPoint(136, 203)), m_head);
}

// The balloon is placed in screen coordinates, 10 pixels right of and 5 below the widget's top
// left corner.
void CKuaipanBackupDlg::Balloon(QWidget* at, const QString& text)
{
    m_tooltip->ShowHelpTooltip(at->mapToGlobal(QPoint(10, 5)), text);
}

// The close button is left out on purpose of the list: it must stay clickable so that
// OnButtonClose can explain why the dialog stays open.
void CKuaipanBackupDlg::SetCommandsEnabled(bool on)
{
    for (CSkinBtn* b : {m_btnRestore, m_btnBackup, m_btnAccount})
        b->setEnabled(on);
}

void CKuaipanBackupDlg::RecordUse(const QString& funcId)
{
    if (!m_main) {
        log(QStringLiteral("更新功能操作信息失败！"));
        return;
    }
    m_main->AddOperateInfo(funcId);
}

// Clearing m_busy lets the dialog close again, and the restore, backup and account buttons become
// usable together with it.
void CKuaipanBackupDlg::EndTransfer()
{
    m_uploading = false;
    m_busy = false;
    SetCommandsEnabled(true);
}
