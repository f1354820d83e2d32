#pragma once
#include "CTBOrderReader.h"
#include "StoreWorker.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class CQVMainServices;

// One order reading on a worker thread. The reader sends its requests
// there; each page comes back to the user-interface thread by a queued
// signal and is stored there through the main connection, with the main
// window's busy flag held for the whole reading. Boxes are shown on that
// thread too.
class CTBOrderReadJob : public QObject {
    Q_OBJECT
public:
    CTBOrderReadJob(CQVMainServices& main, QString account, QObject* parent = nullptr);
    // Cancels a reading still running and waits for its thread.
    ~CTBOrderReadJob() override;

    void SetPause(std::function<bool(int)> pause) { m_pause = std::move(pause); }
    // The orders the list shows so far, for the partial text.
    void SetShownCount(std::function<int()> shown) { m_shown = std::move(shown); }
    // false when one runs already.
    bool Start();
    void Cancel();
    [[nodiscard]] bool IsRunning() const { return m_worker.IsRunning(); }
    [[nodiscard]] int StoredOrders() const { return m_stored; }

signals:
    // The order numbers of a page just stored, each quoted and followed by
    // a comma, as the list query takes them.
    void PageStored(const QString& tidList);
    void StatusChanged(const QString& text);
    // From the worker (queued to receivers on other threads, in order with
    // the pages): the shop nickname and the count of waiting orders.
    void ShopRead(const QString& nick);
    void TotalKnown(int total);
    void Finished(const CTBOrderReader::Result& result);
    // From the worker; the job handles them on its own thread.
    void pageRead(const std::vector<CTBOrderReader::Order>& orders, bool first);
    void messageAsked(const QString& title, const QString& text, int icon);
    void readDone(const CTBOrderReader::Result& result);

private:
    void StorePage(const std::vector<CTBOrderReader::Order>& orders, bool first);
    void Done(const CTBOrderReader::Result& result);

    CQVMainServices& m_main;
    QString m_account;
    std::function<bool(int)> m_pause;
    std::function<int()> m_shown;
    int m_stored = 0;
    StoreWorker m_worker;  // last: joined before the fields it uses go
};
