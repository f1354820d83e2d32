#pragma once
#include <QString>

// The saved exit choice: ExitMode ("1" do not ask again, "0" ask) and
// ExitValue ("1" exit, "0" minimise to the tray) in section SYSCONFIG of
// QVMain.ini. The exit path reads missing keys as 0 (ask, minimise); the
// exit-choice dialog pre-sets itself from them with 1.
namespace ExitChoiceKeys {

// programFolder ends in "/".
[[nodiscard]] int GetExitMode(const QString& programFolder, int defaultValue = 0);
[[nodiscard]] int GetExitValue(const QString& programFolder, int defaultValue = 0);
// What the dialog's OK writes; false when the file cannot be written.
bool Save(const QString& programFolder, bool doNotAskAgain, bool exit);

}  // namespace ExitChoiceKeys
