// The backup and restore commands of the cloud backup dialog: the transfer
// on the worker, its result on the window thread.
#include "CKuaipanBackupDlg.h"

#include "CloudBackupRules.h"

#include <CBalloonTip.h>
#include <CDataBackup.h>
#include <CDataRestore.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinLabel.h>
#include <CSuperLog.h>
#include <ICloudDisk.h>
#include <SkinMsgBox.h>

#include <QApplication>
#include <QFile>

namespace {

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

const QString kBackupUse = QStringLiteral("425");
const QString kRestoreUse = QStringLiteral("426");

}  // namespace

void CKuaipanBackupDlg::OnButtonBackup()
{
    if (m_busy)
        return;
    if (m_loginTicket.isEmpty() || m_account.isEmpty()) {
        OnAccountButton();
        return;
    }
    m_busy = true;
    m_uploading = true;
    SetCommandsEnabled(false);
    m_progressStrip->hide();
    m_progress.Reset();
    const QDateTime when = Now();
    const QString ticket = m_loginTicket;
    const QString folder = DataFolder();
    StartWork([this, when, ticket, folder] {
        QString folderId;
        QString fileId;
        std::uint32_t code = m_disk.NewFolder(ticket, QString(), CloudBackupRules::kWorkFolder, folderId);
        bool staged = false;
        if (code == CloudCode::Ok) {
            // The copy that goes up is a checked online backup, never the
            // live file.
            const QString staging = folder + QStringLiteral("data.bak");
            QString error;
            QFile::remove(staging);
            staged = CDataBackup::OnlineBackup(folder + QStringLiteral("data.db"), staging, error) &&
                     CDataBackup::QuickCheck(staging, error);
            if (!staged)
                log(QStringLiteral("备份上传文件失败%1：%2").arg(staging, error));
            else
                code = m_disk.Upload(ticket, folderId, CloudBackupRules::RemoteName(when), staging, fileId, m_progress);
            QFile::remove(staging);
        }
        QMetaObject::invokeMethod(
            this, [this, code, fileId, when, staged] { UploadDone(code, fileId, when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), staged); },
            Qt::QueuedConnection);
    });
    m_timerProgress.start();
    m_progressStrip->SetMode(CSkinLabel::ModeProgress, QStringLiteral("数据备份进度"));
    m_progressStrip->SetProgress(0);
    m_progressStrip->show();
}

void CKuaipanBackupDlg::UploadDone(std::uint32_t code, const QString& fileId, const QString& when, bool staged)
{
    EndTransfer();
    if (!staged) {
        Balloon(m_btnBackup, QStringLiteral("上传文件失败!"));
        return;
    }
    if (code == CloudCode::NoSpace) {
        Balloon(m_btnOpenWeb, QStringLiteral("上传文件失败,云盘空间不够!请释放不用的文件或升级大容量空间"));
        return;
    }
    if (code != CloudCode::Ok) {
        Balloon(m_btnBackup, CloudBackupRules::FailureText(QStringLiteral("上传文件失败!"), code, m_progress.refusedHost(),
                                                           QStringLiteral("上传文件失败! 因网络服务器繁忙，请稍候重试！")));
        return;
    }
    Balloon(m_btnBackup, QStringLiteral("上传文件完成!"));
    m_lastBackupTime = when;
    m_btnLastBackup->setText(QStringLiteral("您上一次备份的时间是：") + when);
    m_btnAge->setText(QStringLiteral("您已经及时备份了数据，请保持这种好的习惯！"));
    m_progressStrip->SetProgress(100);
    RecordUse(kBackupUse);
    m_newestBackupId = fileId;
}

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
    m_busy = true;
    m_uploading = false;
    SetCommandsEnabled(false);
    if (SkinMsgBox(QString(), QStringLiteral("恢复您最近备份的数据到钧衡簿吗？请确认！"), MsgBox::IconQuestion,
                   MsgBox::ButtonsYesNo) != MsgBox::ResultOk) {
        m_busy = false;
        SetCommandsEnabled(true);
        return;
    }
    m_progress.Reset();
    const QString ticket = m_loginTicket;
    const QString folder = DataFolder();
    // The listing is asked again: another computer may have backed up since.
    const QString name = ListBackups();
    const QString id = m_newestBackupId;
    if (name.isEmpty() || id.isEmpty()) {
        Balloon(m_btnRestore, QStringLiteral("您还没有在云盘备份过钧衡簿数据!"));
        EndTransfer();
        return;
    }
    // Only a name this program writes becomes a file name here.
    const QString local = folder + name;
    StartWork([this, ticket, id, local] {
        const std::uint32_t code = m_disk.Download(ticket, id, local, m_progress);
        QMetaObject::invokeMethod(this, [this, code, local] { DownloadDone(code, local); }, Qt::QueuedConnection);
    });
    m_timerProgress.start();
    m_progressStrip->SetMode(CSkinLabel::ModeProgress, QStringLiteral("数据下载进度"));
    m_progressStrip->SetProgress(0);
    m_progressStrip->show();
}

void CKuaipanBackupDlg::DownloadDone(std::uint32_t code, const QString& localFile)
{
    m_timerProgress.stop();
    if (code != CloudCode::Ok) {
        Balloon(m_btnBackup, CloudBackupRules::FailureText(QStringLiteral("下载文件失败!"), code, m_progress.refusedHost(),
                                                           QStringLiteral("下载文件失败!")));
        EndTransfer();
        return;
    }
    Balloon(m_btnRestore, QStringLiteral("下载文件完成，现在开始恢复数据!"));
    m_progressStrip->SetProgress(100);
    if (!m_main) {
        EndTransfer();
        return;
    }
    // The replacement runs here, on the window thread, with the busy flag
    // held by the restore service; the commands stay off until it ended.
    CDataRestore service(*m_main, m_programVersion);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CDataRestore::Outcome outcome = service.Restore(localFile);
    QApplication::restoreOverrideCursor();
    switch (outcome) {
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
    m_busy = false;
    m_timerClose.start();
}
