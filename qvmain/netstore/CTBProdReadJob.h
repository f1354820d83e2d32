#pragma once
#include "StoreWorker.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class CQVMainServices;
class ScopedTransaction;

// One read of the marketplace items on a worker thread. The reader runs
// there without widgets or connection; its rows come back to the
// user-interface thread by queued signals and are stored there through the
// main connection, while the main window's busy flag is held for the whole
// read, so the timer jobs skip meanwhile. Boxes are shown on that thread
// too.
class CTBProdReadJob : public QObject {
    Q_OBJECT
public:
    CTBProdReadJob(CQVMainServices& main, QString account, QString startModified, QObject* parent = nullptr);
    // Cancels a read still running and waits for its thread.
    ~CTBProdReadJob() override;

    // Waits: false when the read was cancelled meanwhile (tests wait not).
    void SetPause(std::function<bool(int)> pause) { m_pause = std::move(pause); }
    // Starts the read; false when one runs already.
    bool Start();
    void Cancel();
    [[nodiscard]] bool IsRunning() const { return m_worker.IsRunning(); }
    // The rows whose unit has committed.
    [[nodiscard]] int StoredRows() const { return m_stored; }
    // Where a later read of the recent changes may start: once the read ran
    // to its end with every row it read stored, the time it began; else the
    // start it was given (empty for a read of every item), which passes no
    // row it left unstored.
    [[nodiscard]] const QString& TimeMark() const { return m_timeMark; }

signals:
    // A row stored in net_tbprod, emitted once its unit has committed.
    void RowStored(const QStringList& record, const QString& kind);
    void StatusChanged(const QString& text);
    void Finished(int onSale, int inventory, bool cancelled, const QString& text);
    // From the worker; the job handles them on its own thread.
    void rowRead(const QStringList& record, const QString& kind);
    void messageAsked(const QString& title, const QString& text, int icon);
    void readDone(int onSale, int inventory, bool cancelled, const QString& text);

private:
    void StoreRow(const QStringList& record, const QString& kind);
    // How long the rows stored go into one unit before it is committed.
    static constexpr int kUnitMs = 250;

    // The rows stored since the unit began, as one unit; then they count
    // and show. A unit that cannot be stored ends the read.
    void CommitRows();
    void Fail(const QString& error);
    void Done(int onSale, int inventory, bool cancelled, const QString& text);

    struct Row {
        QStringList record;
        QString kind;
    };

    CQVMainServices& m_main;
    QString m_account;
    QString m_start;
    QString m_startedAt;
    QString m_timeMark;
    std::function<bool(int)> m_pause;
    std::unique_ptr<ScopedTransaction> m_rows;
    std::vector<Row> m_unitRows;  // written into the open unit
    int m_stored = 0;
    int m_left = 0;       // rows read but not stored
    QString m_failure;    // why a unit could not be stored; the read stops
    StoreWorker m_worker;  // last: joined before the fields it uses go
};
