/*
 * Runs a refund reader on a worker thread and carries what it finds back to the thread of the job
 * object. Start wraps the reader's hooks in signals; queued connections bring each record to
 * StoreRefund and the end of the reading to Done. A record is written to the database before
 * RefundStored announces it, and Finished comes last, after the worker's Finish.
 */
#include "CTBRefundReadJob.h"

#include <CNetDataBLL.h>
#include <CQVMainServices.h>
#include <CSuperLog.h>
#include <SkinMsgBox.h>

#include <exception>

CTBRefundReadJob::CTBRefundReadJob(CQVMainServices& main, QString account, QObject* parent)
    : QObject(parent), m_main(main), m_account(std::move(account)), m_worker(main)
{
    // A queued signal copies its arguments, which for this type needs a registration first.
    qRegisterMetaType<CTBRefundReader::Result>();
    connect(this, &CTBRefundReadJob::refundRead, this, &CTBRefundReadJob::StoreRefund, Qt::QueuedConnection);
    connect(this, &CTBRefundReadJob::messageAsked, this,
            [](const QString& title, const QString& text, int icon) { SkinMsgBox(title, text, icon, MsgBox::ButtonsOk); },
            Qt::QueuedConnection);
    connect(this, &CTBRefundReadJob::readDone, this, &CTBRefundReadJob::Done, Qt::QueuedConnection);
}

CTBRefundReadJob::~CTBRefundReadJob() = default;

bool CTBRefundReadJob::Start()
{
    if (m_worker.IsRunning())
        return false;
    m_shown = 0;
    CTBRefundReader::Hooks hooks;
    hooks.refund = [this](const QStringList& record) { emit refundRead(record); };
    // Emitted from the worker: a receiver living in another thread and connected in the default
    // way gets it queued, while a direct connection would run on the worker.
    hooks.status = [this](const QString& text) { emit StatusChanged(text); };
    hooks.message = [this](const QString& title, const QString& text, int icon) {
        emit messageAsked(title, text, icon);
    };
    // Copied here, so SetPause has no effect on a reading already started.
    hooks.pause = m_pause;
    return m_worker.Start([this, hooks, proxy = CStoreProxy()](const CancelToken& cancel) {
        CTBRefundReader::Result r;
        try {
            r = CTBRefundReader(proxy, m_account, &cancel, hooks).ReadRefunds();
        } catch (const std::exception&) {
            CSuperLog::WriteLog(QStringLiteral("CTBRefundDlg::GetTBRefundsData 异常."), LOG_LEVEL_INFO, true);
            emit messageAsked(QString::fromUtf8(CStoreProxy::kTitle), QString::fromUtf8(CStoreProxy::kUnreadable),
                              MsgBox::IconError);
        }
        // Sent after a caught exception too, with r as it was first built; without it Done would
        // not run and the dialog would get no Finished.
        emit readDone(r);
    });
}

void CTBRefundReadJob::Cancel() { m_worker.Cancel(); }

void CTBRefundReadJob::StoreRefund(const QStringList& record)
{
    // 0: already a return bill, neither replaced nor listed; -1: logged.
    if (CNetDataBLL().UpdateTBRefund(m_main.m_db, record, QString()) < 1)
        return;
    ++m_shown;
    emit StatusChanged(QStringLiteral("正在读取“已完成”退款单，正在读取第%1条...").arg(m_shown));
    emit RefundStored(record);
}

void CTBRefundReadJob::Done(const CTBRefundReader::Result& result)
{
    // Every refund signal was queued before this one, so all are stored.
    m_worker.Finish();
    emit Finished(result);
}
