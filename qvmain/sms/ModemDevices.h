#pragma once
#include <QString>
#include <QStringList>

// The serial devices tried, in order, when looking for a modem: key
// "ModemDevices" of section "SMS" in QVMain.ini (names separated by ";" or
// ","), else the USB and ACM serial devices 0 to 3.
namespace ModemDevices {
[[nodiscard]] QStringList defaults();
[[nodiscard]] QStringList candidates(const QString& iniPath);
}  // namespace ModemDevices
