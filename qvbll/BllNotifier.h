#pragma once
#include "QvbllExport.h"

#include <QString>

// How the library asks the program to show a plain message (the "message
// handler" of a few methods) without linking any widget: the program
// installs a notifier that opens its message box; without one the message
// only goes to the log. Tests install one that records.
class QVBLL_API IBllNotifier {
public:
    virtual ~IBllNotifier() = default;
    virtual void ShowMessage(const QString& text) = 0;
};

namespace BllNotifier {
// The notifier is owned by the caller and must outlive its installation;
// pass nullptr to remove it. Returns the one it replaces.
QVBLL_API IBllNotifier* Install(IBllNotifier* notifier);
QVBLL_API void Show(const QString& text);
}  // namespace BllNotifier
