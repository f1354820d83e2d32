#include "CTBProdReadJob.h"

#include "CTBProdReader.h"

#include <CNetDataBLL.h>
#include <CQVMainServices.h>
#include <CSuperLog.h>
#include <CppSQLite3Exception.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>

#include <QTimer>

CTBProdReadJob::CTBProdReadJob(CQVMainServices& main, QString account, QString startModified, QObject* parent)
    : QObject(parent), m_main(main), m_account(std::move(account)), m_start(std::move(startModified)), m_worker(main)
{
    connect(this, &CTBProdReadJob::rowRead, this, &CTBProdReadJob::StoreRow, Qt::QueuedConnection);
    connect(this, &CTBProdReadJob::messageAsked, this,
            [](const QString& title, const QString& text, int icon) { SkinMsgBox(title, text, icon, MsgBox::ButtonsOk); },
            Qt::QueuedConnection);
    connect(this, &CTBProdReadJob::readDone, this, &CTBProdReadJob::Done, Qt::QueuedConnection);
}

CTBProdReadJob::~CTBProdReadJob()
{
    m_worker.Cancel();
    m_worker.Finish();
    CommitRows();
}

bool CTBProdReadJob::Start()
{
    if (m_worker.IsRunning())
        return false;
    m_stored = 0;
    CTBProdReader::Hooks hooks;
    hooks.row = [this](const QStringList& record, const QString& kind) { emit rowRead(record, kind); };
    hooks.status = [this](const QString& text) { emit StatusChanged(text); };
    hooks.message = [this](const QString& title, const QString& text, int icon) {
        emit messageAsked(title, text, icon);
    };
    hooks.pause = m_pause;
    // The worker holds the busy flag until the last row is stored: timer
    // jobs skip the connection.
    return m_worker.Start([this, hooks, proxy = CStoreProxy()](const CancelToken& cancel) {
        const CTBProdReader::Result r = CTBProdReader(proxy, m_account, m_start, &cancel, hooks).ReadTBProducts();
        emit readDone(r.onSale, r.inventory, r.cancelled, r.text);
    });
}

void CTBProdReadJob::Cancel() { m_worker.Cancel(); }

void CTBProdReadJob::StoreRow(const QStringList& record, const QString& kind)
{
    // The rows of a short while are written as one unit: a commit per row,
    // or per page as the pages come, would make the disk's flushes the
    // whole cost of a large shop; the while bounds how long the unit keeps
    // other writers of the file waiting.
    if (!m_rows) {
        try {
            m_rows = std::make_unique<ScopedTransaction>(m_main.m_db);
            QTimer::singleShot(kUnitMs, this, &CTBProdReadJob::CommitRows);
        } catch (const CppSQLite3Exception& e) {
            CSuperLog::WriteLog(QStringLiteral("UpdateProdData() ERROR..") + e.errorMessage(), LOG_LEVEL_INFO, true);
        }
    }
    if (CNetDataBLL().UpdateTBProdData(m_main.m_db, record, QString()) < 0) {
        CSuperLog::WriteLog(QStringLiteral("UpdateProdData(CStringArray &strProdData) err:%1").arg(record.value(0)),
                            LOG_LEVEL_INFO, true);
        return;
    }
    ++m_stored;
    emit RowStored(record, kind);
}

void CTBProdReadJob::CommitRows()
{
    if (!m_rows)
        return;
    try {
        m_rows->commit();
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("UpdateProdData() ERROR..") + e.errorMessage(), LOG_LEVEL_INFO, true);
    }
    m_rows.reset();
}

void CTBProdReadJob::Done(int onSale, int inventory, bool cancelled, const QString& text)
{
    // Every row signal was queued before this one, so all rows are stored.
    CommitRows();
    m_worker.Finish();
    emit Finished(onSale, inventory, cancelled, text);
}
