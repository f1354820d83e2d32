#pragma once
#include <CQVMainServices.h>

#include <QThread>

// Waits while a page or a worker holds the main connection's busy flag:
// 100 ms pauses, at most 11, then goes on in any case. Nothing is held.
inline void WaitWhileBusy(const CQVMainServices& main, int pauses = 11, int pauseMs = 100)
{
    for (int i = 0; i < pauses && main.IsBusy(); ++i)
        QThread::msleep(pauseMs);
}
