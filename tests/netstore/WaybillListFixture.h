#pragma once
#include "CTBWaybillListDlg.h"
#include "NetStoreFixture.h"
#include "PrivateRuntimeFolder.h"

#include <QJsonObject>
#include <QStringList>
#include <QThread>

#include <memory>
#include <mutex>

class CPrintJobServer;

// The waybill program's job socket answered on a thread of its own (the
// print list blocks the test's thread while it sends): records every job
// and answers OK, or ERR when refuse is set.
class JobSocketStandIn {
public:
    JobSocketStandIn();
    ~JobSocketStandIn();
    JobSocketStandIn(const JobSocketStandIn&) = delete;
    JobSocketStandIn& operator=(const JobSocketStandIn&) = delete;

    [[nodiscard]] bool listening() const { return m_listening; }
    [[nodiscard]] QStringList jobs() const;
    void setRefuse(bool refuse) { m_refuse = refuse; }

private:
    QThread m_thread;
    CPrintJobServer* m_server = nullptr;
    bool m_listening = false;
    std::atomic<bool> m_refuse{false};
    mutable std::mutex m_lock;
    QStringList m_jobs;
};

// The store fixture on 2024-03-15 with a private job socket folder, the
// stored sender 张三, three orders of March (1001 with its two goods lines)
// and one of February, net_tbcity with a few areas, and a file standing for
// the waybill program in the program folder.
class WaybillListFixture : public NetStoreFixture {
protected:
    void SetUp() override;

    void addOrder(const QString& tid, const QString& created, const QString& receiver);
    void storeSender();
    // Ticks the rows of the orders in the list.
    void tick(CTBWaybillListDlg& dlg, const QStringList& tids);
    [[nodiscard]] int printCount(const QString& tid);
    // The Items of a job text.
    [[nodiscard]] static QJsonObject jobData(const QString& job);

    PrivateRuntimeFolder runtime;
};
