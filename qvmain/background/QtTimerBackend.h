#pragma once
#include "ITimerBackend.h"

#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

// The timers on QTimer, ticking on the thread that owns this object.
class QtTimerBackend final : public QObject, public ITimerBackend {
public:
    explicit QtTimerBackend(QObject* parent = nullptr) : QObject(parent) {}
    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;
    [[nodiscard]] int Period(int id) const override;

private:
    std::map<int, std::unique_ptr<QTimer>> m_timers;
};
