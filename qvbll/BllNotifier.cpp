#include "BllNotifier.h"

#include "CSuperLog.h"

#include <atomic>

namespace {
// The program installs its notifier once at start-up; atomic so a worker
// that reaches a message handler reads it safely.
std::atomic<IBllNotifier*> s_notifier{nullptr};
}  // namespace

namespace BllNotifier {

IBllNotifier* Install(IBllNotifier* notifier) { return s_notifier.exchange(notifier); }

void Show(const QString& text)
{
    if (IBllNotifier* n = s_notifier.load())
        n->ShowMessage(text);
    else
        CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true);
}

}  // namespace BllNotifier
