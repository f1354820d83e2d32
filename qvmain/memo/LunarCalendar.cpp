/*
 * Converts a Gregorian date to a lunar one by counting days from the table's first day, and builds
 * the Chinese texts for lunar years, months and days. Each table entry packs one lunar year, its
 * leap month from bit 16 up and one length bit per month below, and small helpers unpack it for
 * the rest. The conversion reports the month number and the leap flag separately, and the text
 * functions take both back in that form.
 */
#include "LunarCalendar.h"

#include <array>
#include <iterator>

namespace {

#include "LunarYearTable.inc"

constexpr int kYearCount = int(std::size(kLunarYearTable));
constexpr unsigned kLeapShift = 16;

constexpr std::array<const char*, 10> kStems = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
constexpr std::array<const char*, 12> kBranches = {"子", "丑", "寅", "卯", "辰", "巳",
                                                   "午", "未", "申", "酉", "戌", "亥"};
constexpr std::array<const char*, 12> kAnimals = {"鼠", "牛", "虎", "兔", "龙", "蛇",
                                                  "马", "羊", "猴", "鸡", "狗", "猪"};
// The * at index 0 lets month numbers 1-12 index the table directly; month 0 therefore gives *月,
// not an error.
constexpr std::array<const char*, 13> kMonthNames = {"*", "正", "二", "三", "四", "五", "六",
                                                     "七", "八", "九", "十", "十一", "腊"};
constexpr std::array<const char*, 31> kDayNames = {
    "*",    "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
    "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

[[nodiscard]] int LeapMonthOf(unsigned value) { return int(value >> kLeapShift); }
[[nodiscard]] int MonthCountOf(unsigned value) { return LeapMonthOf(value) ? 13 : 12; }

// Days of the i-th month (0-based, in sequence) of a packed year.
[[nodiscard]] int MonthLength(unsigned value, int i)
{
    // The last month of the year sits in bit 0: with 13 months, i = 0 reads bit 12 and i = 12
    // reads bit 0. A set bit means 30 days, a clear one 29.
    const int bit = MonthCountOf(value) - 1 - i;
    return 29 + int((value >> bit) & 1U);
}

[[nodiscard]] int YearLength(unsigned value)
{
    int days = 0;
    for (int i = 0; i < MonthCountOf(value); ++i)
        days += MonthLength(value, i);
    return days;
}

[[nodiscard]] qint64 FirstJulianDay()
{
    return QDate(kLunarTableFirstDay[0], kLunarTableFirstDay[1], kLunarTableFirstDay[2]).toJulianDay();
}

}  // namespace

namespace LunarCalendar {

int FirstYear() { return kLunarTableFirstYear; }
int LastYear() { return kLunarTableFirstYear + kYearCount - 1; }

QDate FirstDay() { return QDate::fromJulianDay(FirstJulianDay()); }

QDate LastDay()
{
    qint64 days = 0;
    for (const unsigned value : kLunarYearTable)
        days += YearLength(value);
    return QDate::fromJulianDay(FirstJulianDay() + days - 1);
}

long long YearValue(int lunarYear)
{
    const int index = lunarYear - kLunarTableFirstYear;
    if (index < 0 || index >= kYearCount)
        return -1;
    return kLunarYearTable[index];
}

int SolarToLunar(const QDate& solar, LunarDate* lunar, bool* leap)
{
    if (!lunar || !leap || !solar.isValid())
        return 0;
    // Days are counted with Julian day numbers, so every Gregorian leap
    // year (1900 and 2100 are none) comes out right.
    qint64 n = solar.toJulianDay() - FirstJulianDay() + 1;
    if (n < 1)
        return 0;
    for (int m = 0; m < kYearCount; ++m) {
        const unsigned value = kLunarYearTable[m];
        const int count = MonthCountOf(value);
        for (int i = 0; i < count; ++i) {
            const int length = MonthLength(value, i);
            // n is the 1-based day still to be placed, so n equal to the length is this month's
            // last day and must not move on.
            if (n > length) {
                n -= length;
                continue;
            }
            const int leapMonth = LeapMonthOf(value);
            lunar->year = kLunarTableFirstYear + m;
            lunar->day = int(n);
            *leap = leapMonth != 0 && i == leapMonth;
            // The leap month follows the month whose number it repeats. With leap month 4, i = 3
            // is month 4, i = 4 is leap month 4 and i = 5 is month 5; without one, the number is i
            // + 1.
            lunar->month = leapMonth != 0 && i >= leapMonth ? i : i + 1;
            return 1;
        }
    }
    return 0;
}

QString YearText(int lunarYear)
{
    // Year 4 starts a 60-year cycle, and adding 60 keeps years before it from giving a negative
    // index. For 2012, 2008 % 60 = 28, so 28 % 12 = 4 gives 龙 and 辰, and 28 % 10 = 8 gives 壬.
    const int i = ((lunarYear - 4) % 60 + 60) % 60;
    return QStringLiteral("%1(%2%3)年")
        .arg(QString::fromUtf8(kAnimals[size_t(i % 12)]), QString::fromUtf8(kStems[size_t(i % 10)]),
             QString::fromUtf8(kBranches[size_t(i % 12)]));
}

QString MonthText(int month, bool leap)
{
    if (month < 0 || month > 12)
        return QStringLiteral("Error Month");
    const QString name = QString::fromUtf8(kMonthNames[size_t(month)]) + QStringLiteral("月");
    return leap ? QStringLiteral("闰") + name : name;
}

QString DayName(int day)
{
    if (day < 0 || day > 30)
        return QStringLiteral("Error Day");
    return QString::fromUtf8(kDayNames[size_t(day)]);
}

QString FormatLunarDate(const LunarDate& lunar, bool leap, bool longForm)
{
    // A bad month or day returns its error text alone, in both forms.
    if (lunar.month < 0 || lunar.month > 12)
        return MonthText(lunar.month, leap);
    if (lunar.day < 0 || lunar.day > 30)
        return DayName(lunar.day);
    const QString month = MonthText(lunar.month, leap);
    if (longForm)
        return YearText(lunar.year) + month + DayName(lunar.day);
    return lunar.day == 1 ? month : DayName(lunar.day);
}

}  // namespace LunarCalendar
