#pragma once
#include "TBOrderList.h"

#include <QObject>
#include <QTimer>
#include <deque>

class CTBOrderGrid;

// The orders of a reading shown as they arrive: one line row per step with
// a pause after it (100 ms), so the user sees them come in. Runs on the
// window's timer; the pages it is given wait their turn.
class CTBOrderFeed : public QObject {
    Q_OBJECT
public:
    static constexpr int kLineDelayMs = 100;

    explicit CTBOrderFeed(CTBOrderGrid& grid, QObject* parent = nullptr);
    ~CTBOrderFeed() override;

    void SetDelay(int ms) { m_timer.setInterval(ms); }
    // An empty feed that writes from row 1 with order number 1.
    void Restart();
    void Append(std::vector<TBListedOrder> orders);
    [[nodiscard]] bool Busy() const { return !m_queue.empty(); }
    // The row after the last subtotal row written, and the orders written.
    [[nodiscard]] int NextRow() const { return m_next; }
    [[nodiscard]] int Written() const { return m_written; }

signals:
    // Before each line row: the number of the order being shown.
    void Showing(int number);
    // Every order given has been shown.
    void Drained();

private:
    void Step();

    CTBOrderGrid& m_grid;
    QTimer m_timer;
    std::deque<TBListedOrder> m_queue;
    size_t m_line = 0;  // next line of the front order
    int m_next = 1;     // its header row
    int m_written = 0;
};
