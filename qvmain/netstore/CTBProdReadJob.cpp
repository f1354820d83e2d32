#include "CTBProdReadJob.h"

#include "CTBProdReader.h"

#include <CNetDataBLL.h>
#include <CQVMainServices.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <CppSQLite3Exception.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>

#include <QSignalBlocker>
#include <QTimer>

#include <optional>

CTBProdReadJob::CTBProdReadJob(CQVMainServices& main, QString account, QString startModified, QObject* parent)
    : QObject(parent),
      m_main(main),
      m_account(std::move(account)),
      m_start(std::move(startModified)),
      m_timeMark(m_start),
      m_worker(main)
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
    // The rows go on to the file; whoever would show them is going.
    const QSignalBlocker quiet(this);
    CommitRows();
}

bool CTBProdReadJob::Start()
{
    if (m_worker.IsRunning())
        return false;
    m_stored = 0;
    m_left = 0;
    m_failure.clear();
    m_timeMark = m_start;
    // Items changed from here on may be missed by this read.
    m_startedAt = CSysBLL::GetTimeNowLong();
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
    // After a failed unit the read stops: rows still on their way are not
    // stored.
    if (!m_failure.isEmpty()) {
        ++m_left;
        return;
    }
    // The rows of a short while are written as one unit: a commit per row,
    // or per page as the pages come, would make the disk's flushes the
    // whole cost of a large shop; the while bounds how long the unit keeps
    // other writers of the file waiting.
    if (!m_rows) {
        try {
            m_rows = std::make_unique<ScopedTransaction>(m_main.m_db);
            QTimer::singleShot(kUnitMs, this, &CTBProdReadJob::CommitRows);
        } catch (const CppSQLite3Exception& e) {
            ++m_left;
            Fail(e.errorMessage());
            return;
        }
    }
    if (CNetDataBLL().UpdateTBProdData(m_main.m_db, record, QString()) < 0) {
        CSuperLog::WriteLog(QStringLiteral("UpdateProdData(CStringArray &strProdData) err:%1").arg(record.value(0)),
                            LOG_LEVEL_INFO, true);
        ++m_left;
        return;
    }
    m_unitRows.push_back({record, kind});
}

void CTBProdReadJob::CommitRows()
{
    if (!m_rows)
        return;
    try {
        m_rows->commit();
    } catch (const CppSQLite3Exception& e) {
        m_rows.reset();
        m_left += int(m_unitRows.size());
        m_unitRows.clear();
        Fail(e.errorMessage());
        return;
    }
    m_rows.reset();
    // Only now are the rows on file: they count and show. Whoever shows
    // them reads the file for each; one transaction over them all spares
    // every read its own lock and check of the file.
    const std::vector<Row> rows = std::move(m_unitRows);
    m_unitRows.clear();
    m_stored += int(rows.size());
    std::optional<ScopedTransaction> showing;
    try {
        showing.emplace(m_main.m_db);
    } catch (const CppSQLite3Exception&) {
    }
    for (const Row& row : rows)
        emit RowStored(row.record, row.kind);
    try {
        if (showing)
            showing->commit();
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("UpdateProdData() ERROR..") + e.errorMessage(), LOG_LEVEL_INFO, true);
    }
}

void CTBProdReadJob::Fail(const QString& error)
{
    CSuperLog::WriteLog(QStringLiteral("UpdateProdData() ERROR..") + error, LOG_LEVEL_INFO, true);
    if (m_failure.isEmpty())
        m_failure = error;
    m_worker.Cancel();
}

void CTBProdReadJob::Done(int onSale, int inventory, bool cancelled, const QString& text)
{
    // Every row signal was queued before this one: the last unit is all
    // that is left to commit.
    CommitRows();
    m_worker.Finish();
    if (!cancelled && m_left == 0)
        m_timeMark = m_startedAt;
    const QString closing = m_failure.isEmpty()
                                ? text
                                : QStringLiteral("商品信息保存失败，读取已停止！已保存%1条商品信息。错误信息：%2")
                                      .arg(m_stored)
                                      .arg(m_failure);
    emit Finished(onSale, inventory, cancelled, closing);
}
