#pragma once
#include <QString>

// The program folder: where data.db, syscfg, scripts, INI files, logs,
// pictures and templates live. $QV_HOME when set (tests give every case its
// own), else the folder of the running executable. Works before any Qt
// application object exists (the log starts at library load).
namespace ProgramFolder {
// Absolute path ending in "/"; empty when it cannot be determined.
[[nodiscard]] QString path();
// path() + relative name.
[[nodiscard]] QString file(const QString& relative);
// The running executable itself (from /proc/self/exe).
[[nodiscard]] QString executablePath();
}  // namespace ProgramFolder
