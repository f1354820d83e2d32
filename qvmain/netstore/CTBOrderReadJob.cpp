/*
 * Runs one CTBOrderReader on the worker and turns its hooks into signals. Pages, boxes and the
 * final result come back through queued connections to this object, so the database and the boxes
 * are touched on its own thread, in the order the worker emitted them. Done closes the reading and
 * passes the result on as Finished.
 */
#include "CTBOrderReadJob.h"

#include "CTBOrderStore.h"

#include <CQVMainServices.h>
#include <SkinMsgBox.h>

CTBOrderReadJob::CTBOrderReadJob(CQVMainServices& main, QString account, QObject* parent)
    : QObject(parent), m_main(main), m_account(std::move(account)), m_worker(main)
{
    // Queued connections copy their arguments into an event, which needs these types known to Qt's
    // meta-type system.
    qRegisterMetaType<std::vector<CTBOrderReader::Order>>();
    qRegisterMetaType<CTBOrderReader::Result>();
    connect(this, &CTBOrderReadJob::pageRead, this, &CTBOrderReadJob::StorePage, Qt::QueuedConnection);
    connect(this, &CTBOrderReadJob::messageAsked, this,
            [](const QString& title, const QString& text, int icon) { SkinMsgBox(title, text, icon, MsgBox::ButtonsOk); },
            Qt::QueuedConnection);
    connect(this, &CTBOrderReadJob::readDone, this, &CTBOrderReadJob::Done, Qt::QueuedConnection);
}

CTBOrderReadJob::~CTBOrderReadJob() = default;

bool CTBOrderReadJob::Start()
{
    if (m_worker.IsRunning())
        return false;
    // Reset only after the running check, so a refused start leaves the count of the current
    // reading alone.
    m_stored = 0;
    CTBOrderReader::Hooks hooks;
    hooks.page = [this](const std::vector<CTBOrderReader::Order>& orders, bool first) { emit pageRead(orders, first); };
    hooks.status = [this](const QString& text) { emit StatusChanged(text); };
    hooks.message = [this](const QString& title, const QString& text, int icon) {
        emit messageAsked(title, text, icon);
    };
    hooks.pause = m_pause;
    hooks.shop = [this](const QString& nick) { emit ShopRead(nick); };
    hooks.total = [this](int total) { emit TotalKnown(total); };
    // The proxy is built here on the calling thread and moved into the task; the reader itself
    // lives only inside the worker's call.
    return m_worker.Start([this, hooks, proxy = CStoreProxy()](const CancelToken& cancel) {
        emit readDone(CTBOrderReader(proxy, m_account, &cancel, hooks).ReadOrders());
    });
}

void CTBOrderReadJob::Cancel() { m_worker.Cancel(); }

void CTBOrderReadJob::StorePage(const std::vector<CTBOrderReader::Order>& orders, bool first)
{
    QStringList errors;
    m_stored += CTBOrderStore::StorePage(m_main.m_db, orders, first, errors);
    for (const QString& e : errors)
        SkinMsgBox(e, e, 96, MsgBox::ButtonsOk);
    QString tids;
    // Text 11 of the head is the tid: orders 5 and 6 give '5','6', with the trailing comma kept.
    for (const CTBOrderReader::Order& o : orders)
        tids += u'\'' + o.head.value(11) + QStringLiteral("',");
    emit PageStored(tids);
}

void CTBOrderReadJob::Done(const CTBOrderReader::Result& result)
{
    // Every page signal was queued before this one, so all pages are stored
    // and shown: the partial line counts them here, not on the worker,
    // where the last page may still wait in the queue.
    m_worker.Finish();
    CTBOrderReader::Result r = result;
    if (r.cancelled)
        r.text = CTBOrderReader::PartialText(m_shown ? m_shown() : m_stored, r.total);
    emit Finished(r);
}
