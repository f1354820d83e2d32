#include "CTBOrderReadJob.h"

#include "CTBOrderStore.h"

#include <CBusyGuard.h>
#include <CQVMainServices.h>
#include <CancelToken.h>
#include <SkinMsgBox.h>

#include <QThread>

CTBOrderReadJob::CTBOrderReadJob(CQVMainServices& main, QString account, QObject* parent)
    : QObject(parent), m_main(main), m_account(std::move(account))
{
    qRegisterMetaType<std::vector<CTBOrderReader::Order>>();
    qRegisterMetaType<CTBOrderReader::Result>();
    connect(this, &CTBOrderReadJob::pageRead, this, &CTBOrderReadJob::StorePage, Qt::QueuedConnection);
    connect(this, &CTBOrderReadJob::messageAsked, this,
            [](const QString& title, const QString& text, int icon) { SkinMsgBox(title, text, icon, MsgBox::ButtonsOk); },
            Qt::QueuedConnection);
    connect(this, &CTBOrderReadJob::readDone, this, &CTBOrderReadJob::Done, Qt::QueuedConnection);
}

CTBOrderReadJob::~CTBOrderReadJob()
{
    Cancel();
    Join();
}

bool CTBOrderReadJob::Start()
{
    if (m_thread)
        return false;
    m_busy = std::make_unique<CBusyGuard>(m_main);
    m_cancel = std::make_unique<CancelToken>();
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
    auto reader = std::make_shared<CTBOrderReader>(CStoreProxy(), m_account, m_cancel.get(), hooks);
    m_thread = QThread::create([this, reader] { emit readDone(reader->ReadOrders()); });
    m_thread->start();
    return true;
}

void CTBOrderReadJob::Cancel()
{
    if (m_cancel)
        m_cancel->Cancel();
}

void CTBOrderReadJob::Join()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void CTBOrderReadJob::StorePage(const std::vector<CTBOrderReader::Order>& orders, bool first)
{
    QStringList errors;
    m_stored += CTBOrderStore::StorePage(m_main.m_db, orders, first, errors);
    for (const QString& e : errors)
        SkinMsgBox(e, e, 96, MsgBox::ButtonsOk);
    QString tids;
    for (const CTBOrderReader::Order& o : orders)
        tids += u'\'' + o.head.value(11) + QStringLiteral("',");
    emit PageStored(tids);
}

void CTBOrderReadJob::Done(const CTBOrderReader::Result& result)
{
    // Every page signal was queued before this one, so all pages are stored
    // and shown: the partial line counts them here, not on the worker,
    // where the last page may still wait in the queue.
    Join();
    m_busy.reset();
    CTBOrderReader::Result r = result;
    if (r.cancelled)
        r.text = CTBOrderReader::PartialText(m_shown ? m_shown() : m_stored, r.total);
    emit Finished(r);
}
