#pragma once
#include <MemoClock.h>

// A memo clock standing on a chosen day while the test runs.
class MemoTestClock : public IMemoClock {
public:
    explicit MemoTestClock(const QDate& day) : m_now(day, QTime(9, 0)) { m_old = MemoClock::Install(this); }
    ~MemoTestClock() override { MemoClock::Install(m_old); }
    MemoTestClock(const MemoTestClock&) = delete;
    MemoTestClock& operator=(const MemoTestClock&) = delete;

    void Set(const QDate& day) { m_now = QDateTime(day, QTime(9, 0)); }
    [[nodiscard]] QDateTime Now() const override { return m_now; }

private:
    QDateTime m_now;
    IMemoClock* m_old = nullptr;
};
