// The lunar conversion against the committed table and against dates known
// from published calendars (new year days, leap months).
#include "LunarCalendar.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The calendar's table for lunar 1921..2020, one by one.
constexpr unsigned kKnown1921To2020[100] = {
    2635,   333387, 1701,   1748,   267701, 694,    2391,   133423, 1175,   396438,  // 1921
    3402,   3749,   331177, 1453,   694,    201326, 2350,   465197, 3221,   3402,    // 1931
    400202, 2901,   1386,   267611, 605,    2349,   137515, 2709,   464533, 1738,    // 1941
    2901,   330421, 1242,   2651,   199255, 1323,   529706, 3733,   1706,   398762,  // 1951
    2741,   1206,   267438, 2647,   1318,   204070, 3477,   461653, 1386,   2413,    // 1961
    330077, 1197,   2637,   268877, 3365,   531109, 2900,   2922,   398042, 2395,    // 1971
    1179,   267415, 2635,   661067, 1701,   1748,   398772, 2742,   2391,   330031,  // 1981
    1175,   1611,   200010, 3749,   527717, 1452,   2742,   332397, 2350,   3222,    // 1991
    268949, 3402,   3493,   133973, 1386,   464219, 605,    2349,   334123, 2709,    // 2001
    2890,   267946, 2773,   592565, 1210,   2651,   395863, 1323,   2707,   265877,  // 2011
};

// Reads the table as source text from the memo source folder, so the tests can check the file
// itself besides the compiled array. A file that cannot be opened gives an empty string.
QString TableFileText()
{
    QFile file(QStringLiteral(QV_MEMO_SOURCE_DIR "/LunarYearTable.inc"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The numbers of the committed array, comments left out.
QList<unsigned> TableFileValues(const QString& text)
{
    QList<unsigned> values;
    // Cuts out the text between the opening of the array and the first closing brace after it. If
    // either mark is missing the list stays empty, and the caller's size check fails.
    const qsizetype begin = text.indexOf(QStringLiteral("kLunarYearTable[] = {"));
    const qsizetype end = text.indexOf(QStringLiteral("};"), begin);
    if (begin < 0 || end < 0)
        return values;
    // The first line holds the declaration, so it is dropped before numbers are collected.
    const QStringList lines = text.mid(begin, end - begin).split(QLatin1Char('\n')).mid(1);
    static const QRegularExpression number(QStringLiteral("\\d+"));
    for (const QString& line : lines) {
        // Only the part before a line comment is searched; a year written in a comment would
        // otherwise count as a value and shift all that follow.
        auto it = number.globalMatch(line.section(QStringLiteral("//"), 0, 0));
        while (it.hasNext())
            values.append(it.next().captured().toUInt());
    }
    return values;
}

// One conversion with its outcome. On a result of 0 the date and flag are just the defaults, so
// result has to be looked at first.
struct Lunar {
    LunarDate date;
    bool leap = false;
    int result = 0;
};

// Gathers the return value and both output arguments in one object, so two days can be compared
// easily.
Lunar Convert(const QDate& d)
{
    Lunar out;
    out.result = LunarCalendar::SolarToLunar(d, &out.date, &out.leap);
    return out;
}

// The leap month sits above the low 16 bits of a year's value. For 2012 that is 267946 / 65536 =
// 4, the remainder being dropped, so month 4 is repeated; 0 means a year without a leap month.
int LeapMonthOf(int lunarYear)
{
    return int(LunarCalendar::YearValue(lunarYear) / 65536);
}

}  // namespace

TEST(LunarTable, CommittedFileKeepsTheYears1921To2020OneByOne)
{
    const QString text = TableFileText();
    ASSERT_FALSE(text.isEmpty());
    const QList<unsigned> values = TableFileValues(text);
    // One entry for each year from 1899 to 2100 makes 202. The check must stop the test, since the
    // loop below indexes the list.
    ASSERT_EQ(values.size(), 2100 - 1899 + 1);
    for (int i = 0; i < 100; ++i) {
        const int year = 1921 + i;
        // The list starts at 1899, so 1921 is found at index 22. The file's text and the compiled
        // table are checked separately, which shows when one no longer matches the other.
        EXPECT_EQ(values[year - 1899], kKnown1921To2020[i]) << "lunar " << year;
        EXPECT_EQ(LunarCalendar::YearValue(year), kKnown1921To2020[i]) << "lunar " << year;
    }
}

TEST(LunarTable, HeaderNamesItsSource)
{
    const QString text = TableFileText();
    // Everything before the array's declaration counts as the header, and the source, its version
    // and its licence must remain named there.
    const QString header = text.left(text.indexOf(QStringLiteral("inline constexpr")));
    EXPECT_TRUE(header.contains(QStringLiteral("solarlunar")));
    EXPECT_TRUE(header.contains(QStringLiteral("3.1.0")));
    EXPECT_TRUE(header.contains(QStringLiteral("ISC")));
}

TEST(LunarTable, CoversLunar1899To2100)
{
    EXPECT_EQ(LunarCalendar::FirstYear(), 1899);
    EXPECT_EQ(LunarCalendar::LastYear(), 2100);
    EXPECT_EQ(LunarCalendar::FirstDay(), QDate(1899, 2, 10));
    // Lunar 2100 runs on into January 2101, so the last day that can be converted lies in the
    // solar year after the last table year.
    EXPECT_EQ(LunarCalendar::LastDay(), QDate(2101, 1, 28));
    // A year just outside either end gives -1, not a neighbouring entry.
    EXPECT_EQ(LunarCalendar::YearValue(1898), -1);
    EXPECT_EQ(LunarCalendar::YearValue(2101), -1);
}

// New year days as the published calendars give them.
TEST(LunarTable, NewYearDaysOfPublishedCalendars)
{
    const QDate days[] = {
        {1900, 1, 31}, {1901, 2, 19}, {1910, 2, 10}, {1912, 2, 18}, {1920, 2, 20}, {1921, 2, 8},  {1930, 1, 30},
        {1940, 2, 8},  {1949, 1, 29}, {1950, 2, 17}, {1960, 1, 28}, {1970, 2, 6},  {1976, 1, 31}, {1980, 2, 16},
        {1985, 2, 20}, {1990, 1, 27}, {1995, 1, 31}, {1999, 2, 16}, {2000, 2, 5},  {2001, 1, 24}, {2002, 2, 12},
        {2003, 2, 1},  {2004, 1, 22}, {2005, 2, 9},  {2006, 1, 29}, {2007, 2, 18}, {2008, 2, 7},  {2009, 1, 26},
        {2010, 2, 14}, {2011, 2, 3},  {2012, 1, 23}, {2013, 2, 10}, {2014, 1, 31}, {2015, 2, 19}, {2016, 2, 8},
        {2017, 1, 28}, {2018, 2, 16}, {2019, 2, 5},  {2020, 1, 25}, {2021, 2, 12}, {2022, 2, 1},  {2023, 1, 22},
        {2024, 2, 10}, {2025, 1, 29}, {2026, 2, 17}, {2027, 2, 6},  {2028, 1, 26}, {2029, 2, 13}, {2030, 2, 3},
        {2031, 1, 23}, {2032, 2, 11}, {2033, 1, 31}, {2034, 2, 19}, {2035, 2, 8},  {2036, 1, 28}, {2037, 2, 15},
        {2038, 2, 4},  {2039, 1, 24}, {2040, 2, 12}, {2041, 2, 1},  {2042, 1, 22}, {2043, 2, 10}, {2044, 1, 30},
        {2045, 2, 17}, {2046, 2, 6},  {2047, 1, 26}, {2048, 2, 14}, {2049, 2, 2},  {2050, 1, 23}, {2051, 2, 11},
        {2060, 2, 2},  {2100, 2, 9},
    };
    for (const QDate& day : days) {
        const Lunar first = Convert(day);
        // The conversion must succeed before its date is worth comparing; the ISO date in the
        // message tells which entry failed.
        ASSERT_EQ(first.result, 1) << day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(first.date, (LunarDate{day.year(), 1, 1})) << day.toString(Qt::ISODate).toStdString();
        EXPECT_FALSE(first.leap);
        // The day before closes the twelfth month of the year before.
        const Lunar eve = Convert(day.addDays(-1));
        EXPECT_EQ(eve.date.year, day.year() - 1) << day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(eve.date.month, 12);
        EXPECT_TRUE(eve.date.day == 29 || eve.date.day == 30);
    }
}

TEST(LunarTable, LeapMonthsOfPublishedCalendars)
{
    // Pairs of lunar year and the month that is repeated. Years with 0 are included to show that
    // no leap month is reported where there is none.
    const std::pair<int, int> leaps[] = {
        {1900, 8},  {1976, 8}, {1979, 6}, {1982, 4}, {1984, 10}, {1987, 6}, {1990, 5}, {1995, 8}, {1998, 5},
        {2001, 4},  {2004, 2}, {2006, 7}, {2009, 5}, {2012, 4},  {2014, 9}, {2017, 6}, {2020, 4}, {2021, 0},
        {2022, 0},  {2023, 2}, {2024, 0}, {2025, 6}, {2026, 0},  {2027, 0}, {2028, 5}, {2031, 3}, {2033, 11},
        {2036, 6},  {2039, 5}, {2042, 2}, {2044, 7}, {2047, 5},  {2050, 3},
    };
    for (const auto& [year, month] : leaps)
        EXPECT_EQ(LeapMonthOf(year), month) << "lunar " << year;
}

// Every day of the table, one after the other: days count up within a
// month of 29 or 30 days, the leap month follows its regular month, and the
// year turns at the first month.
TEST(LunarTable, EveryDayFollowsThePreviousOne)
{
    // Only this first day is checked against a fixed date; each later day is judged by the one
    // before it.
    Lunar previous = Convert(LunarCalendar::FirstDay());
    ASSERT_EQ(previous.date, (LunarDate{1899, 1, 1}));
    // Starts at 1 because the first day opens a month that the loop, beginning one day later, does
    // not see.
    int months = 1;
    for (QDate day = LunarCalendar::FirstDay().addDays(1); day <= LunarCalendar::LastDay(); day = day.addDays(1)) {
        const Lunar now = Convert(day);
        const std::string name = day.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(now.result, 1) << name;
        if (now.date.day != 1) {
            // Within a month only the day may change, by exactly one; the year, the month and the
            // leap flag stay.
            ASSERT_EQ(now.date, (LunarDate{previous.date.year, previous.date.month, previous.date.day + 1})) << name;
            ASSERT_EQ(now.leap, previous.leap) << name;
            ASSERT_LE(now.date.day, 30) << name;
        } else {
            ++months;
            // Together with the upper limit of 30 above, this allows a month to end only after 29
            // or 30 days.
            ASSERT_GE(previous.date.day, 29) << name;
            // The leap flag is tested first because a leap month repeats the number of the month
            // before it: after month 4 of 2012 comes leap month 4, and only then month 5.
            if (now.leap)
                ASSERT_EQ(now.date, (LunarDate{previous.date.year, previous.date.month, 1})) << name;
            else if (now.date.month == 1)
                ASSERT_EQ(now.date, (LunarDate{previous.date.year + 1, 1, 1})) << name;
            else
                ASSERT_EQ(now.date, (LunarDate{previous.date.year, previous.date.month + 1, 1})) << name;
        }
        previous = now;
    }
    EXPECT_EQ(previous.date.year, 2100);
    // One day past the end fails, so the loop did reach the end of the table.
    EXPECT_EQ(Convert(LunarCalendar::LastDay().addDays(1)).result, 0);
    // 202 lunar years with 74 leap months between them.
    int leapYears = 0;
    for (int year = 1899; year <= 2100; ++year)
        leapYears += LeapMonthOf(year) ? 1 : 0;
    // 202 years give 2424 regular months, and each leap year adds one. This ties the months
    // counted day by day to the leap months read from the table values.
    EXPECT_EQ(months, 202 * 12 + leapYears);
    EXPECT_GE(leapYears, 70);
}

// One solar date with the lunar date, leap flag and two texts it must give. The short form names
// the month on its first day and the day otherwise, as for a calendar cell.
struct ConversionCase {
    QDate solar;
    LunarDate lunar;
    bool leap;
    const char* longForm;
    const char* shortForm;
};

TEST(LunarConversion, DatesAndTexts)
{
    // The cases gather the turning points: new year and its eve, first days of leap months, and
    // the ends of the table. On 22 January 2012 the lunar year is still 2011, so the year's name
    // differs from the next day's.
    const ConversionCase cases[] = {
        {{2012, 1, 23}, {2012, 1, 1}, false, "龙(壬辰)年正月初一", "正月"},
        {{2012, 5, 21}, {2012, 4, 1}, true, "龙(壬辰)年闰四月初一", "闰四月"},
        {{2012, 1, 22}, {2011, 12, 29}, false, "兔(辛卯)年腊月廿九", "廿九"},
        {{2000, 3, 1}, {2000, 1, 26}, false, "龙(庚辰)年正月廿六", "廿六"},
        {{2017, 7, 23}, {2017, 6, 1}, true, "鸡(丁酉)年闰六月初一", "闰六月"},
        {{1921, 2, 8}, {1921, 1, 1}, false, "鸡(辛酉)年正月初一", "正月"},
        {{2021, 2, 11}, {2020, 12, 30}, false, "鼠(庚子)年腊月三十", "三十"},
        {{2021, 2, 12}, {2021, 1, 1}, false, "牛(辛丑)年正月初一", "正月"},
        {{2024, 2, 10}, {2024, 1, 1}, false, "龙(甲辰)年正月初一", "正月"},
        {{2033, 12, 22}, {2033, 11, 1}, true, "牛(癸丑)年闰十一月初一", "闰十一月"},
        {{1900, 1, 31}, {1900, 1, 1}, false, "鼠(庚子)年正月初一", "正月"},
        {{1900, 1, 1}, {1899, 12, 1}, false, "猪(己亥)年腊月初一", "腊月"},
        {{2012, 12, 1}, {2012, 10, 18}, false, "龙(壬辰)年十月十八", "十八"},
        // Neither 1900 nor 2100 has a 29 February.
        {{1900, 3, 1}, {1900, 2, 1}, false, "鼠(庚子)年二月初一", "二月"},
        {{2100, 3, 1}, {2100, 1, 21}, false, "猴(庚申)年正月廿一", "廿一"},
        {{2101, 1, 28}, {2100, 12, 29}, false, "猴(庚申)年腊月廿九", "廿九"},
    };
    for (const ConversionCase& c : cases) {
        const std::string name = c.solar.toString(Qt::ISODate).toStdString();
        const Lunar got = Convert(c.solar);
        ASSERT_EQ(got.result, 1) << name;
        EXPECT_EQ(got.date, c.lunar) << name;
        EXPECT_EQ(got.leap, c.leap) << name;
        // The last argument chooses the form: true gives year, month and day, false the short
        // text.
        EXPECT_EQ(LunarCalendar::FormatLunarDate(got.date, got.leap, true), QString::fromUtf8(c.longForm)) << name;
        EXPECT_EQ(LunarCalendar::FormatLunarDate(got.date, got.leap, false), QString::fromUtf8(c.shortForm)) << name;
    }
}

TEST(LunarConversion, OutsideTheTableOrWithoutArgumentsFails)
{
    // The first day after the table, the last day before it, dates farther out and an invalid
    // QDate.
    for (const QDate& d : {QDate(2101, 1, 29), QDate(2101, 12, 31), QDate(1899, 2, 9), QDate(1800, 1, 1), QDate()}) {
        // The outputs are filled with values no conversion of these dates would give, so the
        // checks below can show that a failed call leaves them untouched.
        LunarDate lunar{7, 7, 7};
        bool leap = true;
        EXPECT_EQ(LunarCalendar::SolarToLunar(d, &lunar, &leap), 0) << d.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(lunar, (LunarDate{7, 7, 7}));
        EXPECT_TRUE(leap);
    }
    LunarDate lunar;
    bool leap = false;
    // The date itself is valid here, so the 0 comes from the missing output pointer alone, tried
    // for each of the two.
    EXPECT_EQ(LunarCalendar::SolarToLunar(QDate(2012, 1, 23), nullptr, &leap), 0);
    EXPECT_EQ(LunarCalendar::SolarToLunar(QDate(2012, 1, 23), &lunar, nullptr), 0);
}

TEST(LunarConversion, ErrorTexts)
{
    EXPECT_EQ(LunarCalendar::FormatLunarDate({2012, 13, 1}, false, true), QStringLiteral("Error Month"));
    EXPECT_EQ(LunarCalendar::FormatLunarDate({2012, 13, 1}, false, false), QStringLiteral("Error Month"));
    // Lunar months have at most 30 days, so 31 is the first day number without a text. Long and
    // short form report it alike.
    EXPECT_EQ(LunarCalendar::FormatLunarDate({2012, 1, 31}, false, true), QStringLiteral("Error Day"));
    EXPECT_EQ(LunarCalendar::FormatLunarDate({2012, 1, 31}, false, false), QStringLiteral("Error Day"));
    // Negative fields name no table entry either.
    EXPECT_EQ(LunarCalendar::FormatLunarDate({2012, -1, 1}, false, true), QStringLiteral("Error Month"));
    EXPECT_EQ(LunarCalendar::FormatLunarDate({2012, 1, -1}, false, true), QStringLiteral("Error Day"));
    // Year names repeat every 60 years. 1984 opens a cycle with 甲子; 2012 is 28 years later, and 28
    // mod 10 = 8 and 28 mod 12 = 4 lead to 壬 and 辰, the dragon.
    EXPECT_EQ(LunarCalendar::YearText(2012), QStringLiteral("龙(壬辰)年"));
    EXPECT_EQ(LunarCalendar::YearText(1984), QStringLiteral("鼠(甲子)年"));
}
