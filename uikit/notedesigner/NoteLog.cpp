/*
 * Both functions share one function-local hook, built on first use, so logging works during static
 * initialisation too.
 */
#include "NoteLog.h"

#include <QDebug>

namespace NoteLog {

namespace {
Hook& Current()
{
    static Hook hook;
    return hook;
}
}  // namespace

void SetHook(Hook hook) { Current() = std::move(hook); }

void Write(const QString& line)
{
    if (Current())
        Current()(line);
    else
        qWarning().noquote() << line;
}

}  // namespace NoteLog
