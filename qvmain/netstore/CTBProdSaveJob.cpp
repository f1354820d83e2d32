/*
 * Writes product links to the database on a worker thread and finishes the job back on its own
 * thread. Start copies the rows, takes the busy guard and launches the worker, whose queued
 * saveDone leads to Done. Done joins the thread before it touches the shared result or emits
 * Finished.
 */
#include "CTBProdSaveJob.h"

#include <CBusyGuard.h>
#include <CNetDataBLL.h>
#include <CQVMainServices.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <CancelToken.h>

#include <QThread>

CTBProdSaveJob::CTBProdSaveJob(CQVMainServices& main, QObject* parent)
    : QObject(parent), m_main(main), m_model({}, {})
{
    connect(this, &CTBProdSaveJob::saveDone, this, &CTBProdSaveJob::Done, Qt::QueuedConnection);
}

CTBProdSaveJob::~CTBProdSaveJob()
{
    Cancel();
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool CTBProdSaveJob::Start(const std::vector<CTBProdLinkModel::Row>& rows, const QString& timeMark)
{
    if (m_thread)
        return false;
    m_savedAt = timeMark;
    m_busy = std::make_unique<CBusyGuard>(m_main);
    m_cancel = std::make_unique<CancelToken>();
    m_model.Rows() = rows;
    m_result = {};
    const QString path = m_main.m_db.path();
    // The worker alone touches the model until saveDone.
    m_thread = QThread::create([this, path] {
        try {
            CppSQLite3DB db;
            db.open(path);
            CNetDataBLL net;
            // Row numbers come from the distance to the first element, so Save must pass
            // references into this vector, not copies. The third row lies 2 past the first and
            // shows as 3.
            const CTBProdLinkModel::Row* first = m_model.Rows().data();
            m_result = m_model.Save(
                [this, &db, &net, first](const CTBProdLinkModel::Row& row) {
                    emit StatusChanged(
                        QStringLiteral("正在处理第%1行商品信息...").arg(int(&row - first) + 1));
                    QString err;
                    return net.UpdateTBProdJHB(db, row.numIid, row.skuId, QString(), row.code, row.name, err) >= 0;
                },
                [this] { return m_cancel->IsCancelled(); });
        } catch (const CppSQLite3Exception& e) {
            CSuperLog::WriteLog(QStringLiteral("SaveTBProducts: ") + e.errorMessage(), LOG_LEVEL_INFO, true);
        }
        // Emitted after an exception too; without it Done would not run and the busy guard would
        // stay held.
        emit saveDone();
    });
    m_thread->start();
    return true;
}

void CTBProdSaveJob::Cancel()
{
    if (m_cancel)
        m_cancel->Cancel();
}

void CTBProdSaveJob::Done()
{
    // The signal leaves the worker before its function returns, so the thread must be joined
    // before it is deleted.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // Written also after a cancel: the next recent-changes read starts here.
    if (!m_savedAt.isEmpty())
        SysSettings::Write(m_main.m_db, kLastUpdate, m_savedAt);
    m_main.LoadProdListCache(1);
    m_busy.reset();
    emit Finished(m_result.Summary());
}
