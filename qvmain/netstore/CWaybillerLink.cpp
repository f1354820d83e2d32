#include "CWaybillerLink.h"

#include <CPrintJobServer.h>
#include <CSuperLog.h>
#include <CUtil.h>
#include <CWaybillerDlg.h>
#include <RegistryValue.h>
#include <WaybillNames.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace {

constexpr int kProbeMs = 2000;

bool IsProgramFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

}  // namespace

CWaybillerLink::CWaybillerLink()
{
    m_start = [](const QString& program, const QStringList& arguments, qint64& pid) {
        return QProcess::startDetached(program, arguments, QString(), &pid);
    };
}

bool CWaybillerLink::FindProgram(QString& path)
{
    path.clear();
    if (!ReadRegDefaultValue(RegRoot::LocalMachine, WaybillNames::kAppPathsKey, path))
        path.clear();
    if (!path.isEmpty())
        return IsProgramFile(path);
    path = CUtil::GetAppPath() + QLatin1Char('/') + WaybillNames::kProgramFile;
    if (!IsProgramFile(path))
        return false;
    // As the waybill program registers itself; a key that cannot be written
    // only means the folder is searched again next time.
    if (!WriteRegDefaultValue(RegRoot::LocalMachine, WaybillNames::kAppPathsKey, path))
        CSuperLog::WriteLog(QStringLiteral("快递单打印程序的路径无法登记：%1").arg(path), LOG_LEVEL_ERROR, true);
    return true;
}

bool CWaybillerLink::StartAndWait(const QString& path)
{
    qint64 pid = 0;
    if (!m_start || !m_start(path, {QString::fromLatin1(CWaybillerDlg::kJobArgument)}, pid)) {
        CSuperLog::WriteLog(QStringLiteral("快递单打印程序无法启动：%1").arg(path), LOG_LEVEL_ERROR, true);
        return false;
    }
    ++m_starts;
    m_lastPid = pid;
    const QDeadlineTimer deadline(m_startWaitMs);
    for (;;) {
        if (CPrintJobServer::SendShow(kPollMs) == QLatin1String("OK"))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kPollMs);
    }
}

CWaybillerLink::Delivery CWaybillerLink::Deliver(const QString& path, const QString& job)
{
    // A running copy comes forward on SHOW; none answering means it is not
    // running (or stuck), so it is started for the job.
    if (CPrintJobServer::SendShow(kProbeMs) != QLatin1String("OK") && !StartAndWait(path))
        return Delivery::NoAnswer;
    const QString answer = CPrintJobServer::SendJob(job);
    if (answer == QLatin1String("OK"))
        return Delivery::Stored;
    return answer == QLatin1String("ERR") ? Delivery::Refused : Delivery::NoAnswer;
}
