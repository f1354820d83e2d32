// The backup and restore commands of the cloud backup dialog: the transfer
// as a long task under the progress window, its result on the window thread.
#include "CKuaipanBackupDlg.h"

#include "CloudBackupRules.h"
#include "DataRestoreTasks.h"

#include <CBalloonTip.h>
#include <CDataBackup.h>
#include <CDataRestore.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSuperLog.h>
#include <ICloudDisk.h>
#include <SkinMsgBox.h>

#include <QFile>
#include <QFileInfo>

namespace {

// The last argument is the same for each entry this file writes, so callers hand over nothing but
// the text.
void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// RecordUse gets these ids on the success paths alone, so a refused, cancelled or failed transfer
// records no use.
const QString kBackupUse = QStringLiteral("425");
const QString kRestoreUse = QStringLiteral("426");

}  // namespace

// The whole backup happens inside this call. RunTask comes back once the job has ended, so the job
// may fill the local result by reference, and UploadDone then reads it on the window thread.
void CKuaipanBackupDlg::OnButtonBackup()
{
    if (m_busy)
        return;
    // Both values come from a login. Without them the click leads to the account button's handler
    // and nothing is marked busy.
    if (m_loginTicket.isEmpty() || m_account.isEmpty()) {
        OnAccountButton();
        return;
    }
    m_busy = true;
    m_uploading = true;
    SetCommandsEnabled(false);
    // The time is taken once, before the work starts. The remote name and the text of the last
    // backup are both made from it, so they agree however long the upload lasts.
    const QDateTime when = Now();
    // Ticket and folder are copied here so that the worker does not read the dialog's members for
    // them; it uses this only to reach m_disk.
    const QString ticket = m_loginTicket;
    const QString folder = DataFolder();
    TransferResult result;
    const TaskEnd end = RunTask(
        this, QStringLiteral("云盘备份"),
        [this, &result, when, ticket, folder](TaskProgress& task) {
            task.Step(QStringLiteral("正在准备备份……"));
            QString folderId;
            result.code = m_disk.NewFolder(ticket, QString(), CloudBackupRules::kWorkFolder, folderId);
            if (result.code != CloudCode::Ok)
                return false;
            // The copy that goes up is a checked online backup, never the
            // live file.
            const QString staging = folder + QStringLiteral("data.bak");
            QString error;
            // A data.bak left by an interrupted run is removed first, so the new copy does not
            // meet an old file.
            QFile::remove(staging);
            // QuickCheck runs only when the copy was made. Either failure leaves staged false and
            // its reason in error, and nothing is uploaded.
            result.staged = CDataBackup::OnlineBackup(folder + QStringLiteral("data.db"), staging, error) &&
                            CDataBackup::QuickCheck(staging, error);
            if (!result.staged)
                log(QStringLiteral("备份上传文件失败%1：%2").arg(staging, error));
            else if (!task.Cancelled()) {
                // The size of the staged copy is the total this step counts its bytes against.
                task.Step(QStringLiteral("正在上传备份……"), QFileInfo(staging).size());
                // The disk uploads under a temporary name and deletes it
                // when the transfer is cancelled or fails.
                CloudProgress transfer(task);
                result.code = m_disk.Upload(ticket, folderId, CloudBackupRules::RemoteName(when), staging,
                                            result.fileId, transfer);
                result.refusedHost = transfer.refusedHost();
            }
            // This is reached after success, failure and cancel alike, so the full-size copy does
            // not stay in the data folder.
            QFile::remove(staging);
            return result.staged && !task.Cancelled() && result.code == CloudCode::Ok;
        });
    UploadDone(end, result, when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// The order of the tests matters. A cancelled job also returns false, so the cancel is sorted out
// first. When staging failed, code still holds the Ok of NewFolder, so staged has to be looked at
// before code.
void CKuaipanBackupDlg::UploadDone(TaskEnd end, const TransferResult& result, const QString& when)
{
    EndTransfer();
    if (end == TaskEnd::Cancelled) {
        Balloon(m_btnBackup, QStringLiteral("已取消备份，云盘上的备份没有改变。"));
        return;
    }
    const std::uint32_t code = result.code;
    if (!result.staged) {
        Balloon(m_btnBackup, QStringLiteral("上传文件失败!"));
        return;
    }
    // A full disk is solved on the provider's page, so the balloon points at the web button
    // instead of the backup button.
    if (code == CloudCode::NoSpace) {
        Balloon(m_btnOpenWeb, QStringLiteral("上传文件失败,云盘空间不够!请释放不用的文件或升级大容量空间"));
        return;
    }
    // The second condition catches a task that did not finish although the last disk code was Ok.
    if (code != CloudCode::Ok || end != TaskEnd::Done) {
        Balloon(m_btnBackup, CloudBackupRules::FailureText(QStringLiteral("上传文件失败!"), code, result.refusedHost,
                                                           QStringLiteral("上传文件失败! 因网络服务器繁忙，请稍候重试！")));
        return;
    }
    Balloon(m_btnBackup, QStringLiteral("上传文件完成!"));
    // From here the backup is known to be complete. A filled m_lastBackupTime is also what
    // OnButtonRestore asks for, so a restore is possible right after the first backup.
    m_lastBackupTime = when;
    m_btnLastBackup->setText(QStringLiteral("您上一次备份的时间是：") + when);
    m_btnAge->setText(QStringLiteral("您已经及时备份了数据，请保持这种好的习惯！"));
    RecordUse(kBackupUse);
    m_newestBackupId = result.fileId;
}

// Asks for confirmation, lists the backups again, downloads the newest one into the data folder
// and leaves the replacement of the data to DownloadDone.
void CKuaipanBackupDlg::OnButtonRestore()
{
    if (m_busy)
        return;
    if (m_loginTicket.isEmpty() || m_account.isEmpty()) {
        OnAccountButton();
        return;
    }
    if (m_lastBackupTime.isEmpty()) {
        Balloon(m_btnRestore, QStringLiteral("您还没有备份过的数据到云盘!"));
        return;
    }
    // The flag is set before the question appears, so no other transfer can start while the box is
    // open. A refusal has to take it back by hand.
    m_busy = true;
    m_uploading = false;
    SetCommandsEnabled(false);
    if (SkinMsgBox(QString(), QStringLiteral("恢复您最近备份的数据到钧衡簿吗？请确认！"), MsgBox::IconQuestion,
                   MsgBox::ButtonsYesNo) != MsgBox::ResultOk) {
        m_busy = false;
        SetCommandsEnabled(true);
        return;
    }
    const QString ticket = m_loginTicket;
    const QString folder = DataFolder();
    // The listing is asked again: another computer may have backed up since.
    const QString name = ListBackups();
    // The id is read after the new listing, and name and id must both be present: one makes the
    // local file name, the other tells the disk what to fetch.
    const QString id = m_newestBackupId;
    if (name.isEmpty() || id.isEmpty()) {
        Balloon(m_btnRestore, QStringLiteral("您还没有在云盘备份过钧衡簿数据!"));
        EndTransfer();
        return;
    }
    // Only a name this program writes becomes a file name here.
    const QString local = folder + name;
    TransferResult result;
    const TaskEnd end = RunTask(
        this, QStringLiteral("云盘恢复"),
        [this, &result, ticket, id, local](TaskProgress& task) {
            task.Step(QStringLiteral("正在下载备份……"));
            // The disk writes beside the target and renames only a whole
            // file over it; a cancel leaves it as it was.
            CloudProgress transfer(task);
            result.code = m_disk.Download(ticket, id, local, transfer);
            result.refusedHost = transfer.refusedHost();
            return result.code == CloudCode::Ok && !task.Cancelled();
        });
    DownloadDone(end, result, local);
}

// Each early exit calls EndTransfer. The restored path does not: it clears the busy flag itself
// and leaves the commands off until the dialog closes.
void CKuaipanBackupDlg::DownloadDone(TaskEnd end, const TransferResult& result, const QString& localFile)
{
    if (end == TaskEnd::Cancelled) {
        EndTransfer();
        Balloon(m_btnRestore, QStringLiteral("已取消下载，原数据未改变。"));
        return;
    }
    if (result.code != CloudCode::Ok || end != TaskEnd::Done) {
        Balloon(m_btnBackup, CloudBackupRules::FailureText(QStringLiteral("下载文件失败!"), result.code, result.refusedHost,
                                                           QStringLiteral("下载文件失败!")));
        EndTransfer();
        return;
    }
    Balloon(m_btnRestore, QStringLiteral("下载文件完成，现在开始恢复数据!"));
    // The restore service needs a reference to the main services, so without them the work ends
    // with the downloaded file.
    if (!m_main) {
        EndTransfer();
        return;
    }
    // The replacement runs on a worker under the progress window, with the
    // busy flag held by the restore service; the commands stay off until it
    // ended.
    CDataRestore service(*m_main, m_programVersion);
    const CDataRestore::Outcome outcome = DataRestoreTasks::Restore(this, service, localFile);
    // Only Restored goes on below the switch. The other outcomes end the transfer before their
    // message box opens, so the dialog is usable again behind it.
    switch (outcome) {
    case CDataRestore::Outcome::Cancelled:
        EndTransfer();
        SkinMsgBox(QStringLiteral("恢复数据"), QStringLiteral("已取消数据恢复，原数据未改变。"), MsgBox::IconInfo,
                   MsgBox::ButtonsOk);
        return;
    case CDataRestore::Outcome::NotABackup:
        EndTransfer();
        SkinMsgBox(QStringLiteral("恢复数据"), service.RefusedText(QStringLiteral("云盘的备份")), MsgBox::IconError,
                   MsgBox::ButtonsOk);
        return;
    case CDataRestore::Outcome::Failed:
        EndTransfer();
        log(QStringLiteral("云盘恢复数据失败：%1").arg(service.Error()));
        SkinMsgBox(QStringLiteral("恢复数据"), QStringLiteral("数据恢复失败，原数据未改变！"), MsgBox::IconError,
                   MsgBox::ButtonsOk);
        return;
    case CDataRestore::Outcome::Restored:
        break;
    }
    RecordUse(kRestoreUse);
    SkinMsgBox(QStringLiteral("提示信息"), service.RestoredText(), MsgBox::IconPass, MsgBox::ButtonsOk);
    // The dialog refuses to close while busy, so the flag must fall before the closing timer
    // starts. The timer starts after the message box was answered, so reading it takes nothing
    // from the delay.
    m_busy = false;
    m_timerClose.start();
}
