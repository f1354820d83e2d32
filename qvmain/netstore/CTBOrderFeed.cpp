/*
 * Writes queued orders to the grid one line per timer tick: Append starts the timer, Step advances
 * the row, line and order counters, and Drained follows whenever the queue empties.
 */
#include "CTBOrderFeed.h"

#include "CTBOrderGrid.h"

CTBOrderFeed::CTBOrderFeed(CTBOrderGrid& grid, QObject* parent) : QObject(parent), m_grid(grid)
{
    m_timer.setInterval(kLineDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &CTBOrderFeed::Step);
}

CTBOrderFeed::~CTBOrderFeed() = default;

void CTBOrderFeed::Restart()
{
    m_timer.stop();
    m_queue.clear();
    m_line = 0;
    m_next = 1;
    m_written = 0;
}

void CTBOrderFeed::Append(std::vector<TBListedOrder> orders)
{
    const bool idle = m_queue.empty();
    for (TBListedOrder& o : orders)
        m_queue.push_back(std::move(o));
    // A queue that was not empty already has its timer running; an extra Step would skip a pause.
    if (!idle || m_queue.empty())
        return;
    m_timer.start();
    Step();
}

void CTBOrderFeed::Step()
{
    if (m_queue.empty()) {
        m_timer.stop();
        return;
    }
    const TBListedOrder& order = m_queue.front();
    const int number = m_written + 1;
    emit Showing(number);
    if (m_line == 0)
        m_grid.WriteHead(m_next, number, order);
    if (m_line < order.lines.size()) {
        m_grid.WriteLine(m_next + 1 + int(m_line), order, order.lines[m_line]);
        ++m_line;
    }
    if (m_line < order.lines.size())
        return;
    m_grid.CloseOrder(m_next, number, order);
    // Header and subtotal add two rows: an order of two lines at row 5 moves this to 9.
    m_next += int(order.lines.size()) + 2;
    ++m_written;
    m_line = 0;
    m_queue.pop_front();
    if (m_queue.empty()) {
        m_timer.stop();
        emit Drained();
    }
}
