// The start-up sequence, in the order the later steps rely on: backup,
// databases, login, settings and rights, the frame, the home page, the
// background work.
#include "CQVMainDlg.h"
#include <SysSettings.h>

#include "AppIcon.h"
#include "CSideAppPanelDlg.h"
#include "MainWndNames.h"
#include "StartupDatabase.h"

#include <CBackgroundJobs.h>
#include <CDataBackup.h>
#include <CRestoreSource.h>
#include <CSkinBtn.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <CUtil.h>
#include <FileVersion.h>
#include <IniFile.h>
#include <SchemaCreator.h>
#include <SkinMsgBox.h>

namespace {

void Log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// A step whose business calls let a database failure through: it is logged
// and the start-up goes on, as it does after the methods that log their own.
template <class Fn>
void Guarded(Fn&& step)
{
    try {
        step();
    } catch (const CppSQLite3Exception& e) {
        Log(e.errorMessage());
    }
}

}  // namespace

bool CQVMainDlg::OnInitDialog()
{
    if (m_initDone)
        return m_outcome == StartOutcome::Running;
    m_initDone = true;

    {
        // On screen before the books are looked at or copied; it goes
        // before the login.
        StartupWindow start(m_startWatcher);
        start.Show();
        if (!PrepareDataFiles(start)) {
            m_outcome = StartOutcome::DatabaseFailed;
            EndRun();
            return false;
        }
        start.Step(StartupWindow::kOpenStep);
        if (!OpenDatabases()) {
            m_outcome = StartOutcome::DatabaseFailed;
            EndRun();
            return false;
        }
    }
    LoadMainSkin();
    WriteSetupPath();
    // The batch file the old program ran at every start is not run: no
    // script of the program folder runs unasked.
    ReadFunList();
    if (!RunLogin()) {
        m_outcome = StartOutcome::LoginCancelled;
        EndRun();
        return false;
    }
    LoadShopState();

    setWindowIcon(MainAppIcon());
    // The title a later start looks for: product name and file version.
    setWindowTitle(MainWndNames::kProductName + FileVersion::current());
    DressHeader();
    DressTabStrip();
    CreatePanels();
    PlaceAtStart();
    Guarded([this] { ReadInstallationId(); });
    Guarded([this] { CSysBLL().GetContactMail(m_db, m_strSafeEmail, m_strContact); });
    const QString ini = m_strAppFolder + MainWndNames::kMainIni;
    m_bShowOnlineUsers = IniFile::readInt(ini, MainWndNames::kUserData, MainWndNames::kShowOnlineUser, 0) != 0;
    m_btnOnlineUsers->setVisible(m_bShowOnlineUsers);
    GetOnlineAccount(m_strWebAccount, m_strWebPassword);
    StartBackground();
    // The lock window for the operator, the hot keys and the tray icon.
    m_shell.Start();
    m_outcome = StartOutcome::Running;
    emit startFinished();
    return true;
}

bool CQVMainDlg::OpenDatabases()
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        SchemaCreator creator(m_db, m_dbCfg, m_strAppFolder);
        const SchemaStartResult result = creator.RunStartup();
        // Any other database error of the step is logged and passed over,
        // as the later steps report their own.
        if (result.ok || result.failedFile.isEmpty())
            return true;
        m_db.close();
        m_dbCfg.close();
        if (attempt > 0 || !RecoverDatabase(result.failedFile, result.errorMessage))
            return false;
    }
    return false;
}

bool CQVMainDlg::PrepareDataFiles(StartupWindow& start)
{
    const QStringList files{m_strAppFolder + QStringLiteral("data.db"), m_strAppFolder + QStringLiteral("syscfg")};
    // A worker that ended without a word about a file has not cleared it.
    const StartupDatabase::FileCheck unchecked{StartupDatabase::FileState::Failed,
                                               QStringLiteral("数据文件检查未完成")};
    std::vector<StartupDatabase::FileCheck> checks(files.size(), unchecked);
    bool copied = false;
    // The worker touches files only: this thread's connections are not
    // open yet, and no window of it is reached from there.
    start.Run([&](StartupWindow& w) {
        // The private folders a killed restore left: each a whole copy of
        // the books.
        CRestoreSource::RemoveLeftovers(m_strAppFolder);
        // Each file is looked at before anything copies or opens it: a file
        // another program holds, one that cannot be written or one that is
        // damaged stops here, and a lost data.db is not silently made anew.
        w.Step(StartupWindow::kCheckStep);
        bool allGood = true;
        for (qsizetype i = 0; i < files.size(); ++i) {
            checks[i] = StartupDatabase::CheckFile(files[i], m_busyWaitMs);
            const bool good = checks[i].state == StartupDatabase::FileState::Good;
            // Its copies are then of a rollback-mode file too.
            if (good)
                StartupDatabase::ToRollbackJournal(files[i]);
            allGood = allGood && good;
        }
        // A copy of data.db and syscfg before anything opens them; after
        // the answers below when a file was found wanting.
        if (allGood) {
            w.Step(StartupWindow::kBackupStep);
            BackupOnStart(&w.Progress());
            copied = true;
        }
        return true;
    });
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (checks[i].state == StartupDatabase::FileState::Good)
            continue;
        start.Hide();
        if (!HandleDatabaseFile(files[i], checks[i]))
            return false;
    }
    if (!copied) {
        start.Show();
        start.Run([this](StartupWindow& w) {
            w.Step(StartupWindow::kBackupStep);
            BackupOnStart(&w.Progress());
            return true;
        });
    }
    return true;
}

bool CQVMainDlg::RecoverDatabase(const QString& failedFile, const QString& error)
{
    // Only what the file itself shows decides: a lock or a fault of the
    // folder is never answered with a restore.
    StartupDatabase::FileCheck check = StartupDatabase::CheckFile(failedFile, m_busyWaitMs);
    if (check.state == StartupDatabase::FileState::Good)
        check = {StartupDatabase::FileState::Failed, error};
    return HandleDatabaseFile(failedFile, check);
}

bool CQVMainDlg::HandleDatabaseFile(const QString& file, const StartupDatabase::FileCheck& check)
{
    using StartupDatabase::FileState;
    const QString caption = MainWndNames::kProductName;
    const QString stem = CDataBackup::StemOf(file);
    const bool isData = stem == QLatin1String("data");
    // In every offer the button that changes nothing is the default.
    const int ask = MsgBox::ButtonsOkCancel | MsgBox::DefaultSecond;
    const auto stop = [&](const QString& text) {
        SkinMsgBox(caption, text, MsgBox::IconError, MsgBox::ButtonsOk);
        return false;
    };
    switch (check.state) {
    case FileState::Good:
        return true;
    case FileState::Missing:
    case FileState::Empty: {
        // syscfg only keeps the usage records: made anew. So is data.db on
        // a first start, when no copy of a shop exists.
        if (!isData)
            return true;
        const StartupDatabase::BackupChoice backup = StartupDatabase::NewestBackup(BackupFolders(), stem);
        const bool empty = check.state == FileState::Empty;
        if (backup.file.isEmpty()) {
            if (backup.refused.isEmpty())
                return true;
            // Copies there are, but none that may be restored: the owner
            // hears why before an empty shop is made.
            Log(QStringLiteral("备份不能恢复 %1: %2").arg(backup.refused, backup.refusal));
            return SkinMsgBox(caption, StartupDatabase::MissingRefusedText(file, empty, backup.refused, backup.refusal),
                              MsgBox::IconQuestion, ask) == MsgBox::ResultOk;
        }
        if (SkinMsgBox(caption, StartupDatabase::MissingOfferText(file, empty, backup.file, backup.bills),
                       MsgBox::IconQuestion, ask) == MsgBox::ResultOk)
            return RestoreDatabase(file, backup.file);
        return SkinMsgBox(caption, StartupDatabase::NewShopText(file), MsgBox::IconQuestion, ask) ==
               MsgBox::ResultOk;
    }
    case FileState::Busy:
        Log(QStringLiteral("数据文件被占用 %1: %2").arg(file, check.error));
        return stop(StartupDatabase::BusyText());
    case FileState::ReadOnly:
        Log(QStringLiteral("数据文件无法写入 %1").arg(file));
        return stop(StartupDatabase::ReadOnlyText(file));
    case FileState::Damaged: {
        Log(QStringLiteral("数据文件损坏 %1: %2").arg(file, check.error));
        const StartupDatabase::BackupChoice backup = StartupDatabase::NewestBackup(BackupFolders(), stem);
        if (backup.file.isEmpty()) {
            if (backup.refused.isEmpty())
                return stop(StartupDatabase::StopText(file, check.error));
            Log(QStringLiteral("备份不能恢复 %1: %2").arg(backup.refused, backup.refusal));
            return stop(StartupDatabase::StopText(file, check.error) + QStringLiteral("\n\n") +
                        StartupDatabase::RefusedCopyText(backup.refused, backup.refusal));
        }
        if (SkinMsgBox(caption, StartupDatabase::OfferText(file, check.error, backup.file), MsgBox::IconQuestion,
                       ask) != MsgBox::ResultOk)
            return stop(StartupDatabase::StopText(file, check.error));
        return RestoreDatabase(file, backup.file);
    }
    case FileState::Failed:
        break;
    }
    return stop(StartupDatabase::StopText(file, check.error));
}

bool CQVMainDlg::RestoreDatabase(const QString& file, const QString& backup)
{
    const QString caption = MainWndNames::kProductName;
    QString keptAs;
    QString restoreError;
    if (!StartupDatabase::RestoreFromBackup(file, backup, Now(), keptAs, restoreError)) {
        Log(QStringLiteral("恢复数据失败: %1").arg(restoreError));
        SkinMsgBox(caption, StartupDatabase::RestoreFailedText(restoreError), MsgBox::IconError, MsgBox::ButtonsOk);
        return false;
    }
    Log(QStringLiteral("已用备份 %1 恢复数据, 原文件保留为 %2").arg(backup, keptAs));
    SkinMsgBox(caption, keptAs.isEmpty() ? StartupDatabase::RestoredText() : StartupDatabase::RestoredText(keptAs),
               MsgBox::IconPass, MsgBox::ButtonsOk);
    return true;
}

void CQVMainDlg::ReadFunList()
{
    const QString text = IniFile::readString(m_strAppFolder + MainWndNames::kOperateIni, MainWndNames::kSysConfig,
                                             MainWndNames::kFunList)
                             .left(1024);
    m_arrFunList.clear();
    if (!text.isEmpty())
        CSysBLL::splitString(text, '|', m_arrFunList);
}

bool CQVMainDlg::RunLogin() { return m_login && m_login(*this); }

void CQVMainDlg::LoadShopState()
{
    CSysBLL sys;
    Guarded([&] {
        const CppSQLite3Query q = sys.GetOnlineUser(m_db);
        if (!q.eof())
            m_strWebUserName = q.fieldValue(QStringLiteral("UserName"));
    });
    AddOperateInfo(MainWndNames::kOpLogin);
    m_strIndustry = sys.GetSystemInfo(m_db, QStringLiteral("Industry"));
    Guarded([&] { SysSettings::KeepDefault(m_db, SysSettings::kIsProdCode); });
    LoadSysSetting();
    if (m_bAutoRun == 0)
        SetAutoRun();
    Guarded([&] {
        const CppSQLite3Query q = sys.GetSysIndustry(m_db);
        if (!q.eof())
            m_strCompanyName = q.fieldValue(QStringLiteral("CompanyName"));
    });
    LoadUserRights();
}

void CQVMainDlg::ReadInstallationId()
{
    const QString ini = m_strAppFolder + MainWndNames::kMainIni;
    const QString flag = IniFile::readString(ini, MainWndNames::kSysConfig, MainWndNames::kVersionFlag).left(256);
    CSysBLL sys;
    sys.GetUserGUID(m_db, m_strUserGUID, flag);
    if (!m_strUserGUID.isEmpty())
        return;
    // Only when the database could not make one.
    m_strUserGUID = CUtil::CreateGuidString(QString());
    if (m_strUserGUID.isEmpty())
        return;
    IniFile::writeString(ini, MainWndNames::kUserData, MainWndNames::kInstallId, m_strUserGUID);
    sys.SetUserGUID(m_db, m_strUserGUID);
}

void CQVMainDlg::EndRun()
{
    m_db.close();
    m_dbCfg.close();
}
