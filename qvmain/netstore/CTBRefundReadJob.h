#pragma once
#include "CTBRefundReader.h"
#include "StoreWorker.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class CQVMainServices;

// One refund reading on a worker thread. The reader sends its requests
// there; each refund comes back to the user-interface thread by a queued
// signal and is stored there through the main connection, with the main
// window's busy flag held for the whole reading. Boxes are shown on that
// thread too. Returns run on that thread as well and are refused while a
// reading runs, so the two never use the connection at once.
class CTBRefundReadJob : public QObject {
    Q_OBJECT
public:
    CTBRefundReadJob(CQVMainServices& main, QString account, QObject* parent = nullptr);
    // Cancels a reading still running and waits for its thread.
    ~CTBRefundReadJob() override;

    void SetPause(std::function<bool(int)> pause) { m_pause = std::move(pause); }
    // false when one runs already.
    bool Start();
    void Cancel();
    [[nodiscard]] bool IsRunning() const { return m_worker.IsRunning(); }
    // Refunds stored and listed by this reading.
    [[nodiscard]] int Shown() const { return m_shown; }

signals:
    // A refund stored (new, or replacing a copy not yet converted).
    void RefundStored(const QStringList& record);
    void StatusChanged(const QString& text);
    void Finished(const CTBRefundReader::Result& result);
    // From the worker; the job handles them on its own thread.
    void refundRead(const QStringList& record);
    void messageAsked(const QString& title, const QString& text, int icon);
    void readDone(const CTBRefundReader::Result& result);

private:
    void StoreRefund(const QStringList& record);
    void Done(const CTBRefundReader::Result& result);

    CQVMainServices& m_main;
    QString m_account;
    std::function<bool(int)> m_pause;
    int m_shown = 0;
    StoreWorker m_worker;  // last: joined before the fields it uses go
};
