#pragma once
#include <QString>

#include <functional>

// The control's log lines go to whatever the host installs (the main
// program: its process log); without a hook they go to Qt's warning output.
namespace NoteLog {

using Hook = std::function<void(const QString&)>;

void SetHook(Hook hook);
void Write(const QString& line);

}  // namespace NoteLog
