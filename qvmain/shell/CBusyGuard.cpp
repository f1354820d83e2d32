/*
 * Waits on or tries the shared m_nBusy count, and gives back on destruction only what it added.
 */
#include "CBusyGuard.h"

#include "CQVMainServices.h"

#include <QThread>

CBusyGuard::CBusyGuard(CQVMainServices& main, int maxPauses) : m_main(main)
{
    // With the default 11 pauses the wait ends after about 1.1 s.
    for (int i = 0; m_main.m_nBusy.load() > 0 && (maxPauses < 0 || i < maxPauses); ++i)
        QThread::msleep(kPauseMs);
    m_main.m_nBusy.fetch_add(1);
    m_held = true;
}

CBusyGuard::CBusyGuard(CQVMainServices& main, TryTag) : m_main(main)
{
    int idle = 0;
    m_held = m_main.m_nBusy.compare_exchange_strong(idle, 1);
}

CBusyGuard::~CBusyGuard()
{
    // A failed try added nothing; subtracting would drop another holder's count.
    if (m_held)
        m_main.m_nBusy.fetch_sub(1);
}
