#pragma once
#include "LunarDate.h"

#include <QDate>
#include <QString>

// Gregorian dates to lunar dates and the texts that name them, from the
// packed table of lunar years (LunarYearTable.inc). No widgets, so the memo
// pages and their tests share one rule.
namespace LunarCalendar {

// The first and the last day the table converts.
[[nodiscard]] QDate FirstDay();
[[nodiscard]] QDate LastDay();
// The packed value of a lunar year of the table (leap month × 65536, one
// bit per month, the first month highest); -1 outside the table.
[[nodiscard]] long long YearValue(int lunarYear);
[[nodiscard]] int FirstYear();
[[nodiscard]] int LastYear();

// 1 when converted; 0 when the date lies outside the table, is not a valid
// date, or an out argument is missing (the out values are then untouched).
int SolarToLunar(const QDate& solar, LunarDate* lunar, bool* leap);

// The year text, such as 龙(壬辰)年.
[[nodiscard]] QString YearText(int lunarYear);
// The month text, such as 正月 or 闰四月; "Error Month" above 12.
[[nodiscard]] QString MonthText(int month, bool leap);
// The day name, such as 初一 or 廿九; "Error Day" above 30.
[[nodiscard]] QString DayName(int day);
// Long form: year, month and day text, such as 龙(壬辰)年闰四月初一. Short
// form (a calendar cell): the day name, on day 1 the month text.
[[nodiscard]] QString FormatLunarDate(const LunarDate& lunar, bool leap, bool longForm);

}  // namespace LunarCalendar
