#pragma once
#include <QString>

// The workbook serial day of a date text "yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss"
// or "hh:mm:ss" (1900 date system); 0 for a text that is none of them.
[[nodiscard]] double SerialFromDateText(const QString& text);
// The date text of a serial day: the date, the date and time, or the time
// alone for a serial below 1.
[[nodiscard]] QString DateTextFromSerial(double serial, bool date1904);
