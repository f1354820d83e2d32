#!/usr/bin/env python3
"""Writes qvmain/memo/LunarYearTable.inc, the lunar years 1899 to 2100.

Packing of one year (the memo calendar's own): the number of the month that
is followed by a leap month times 65536, plus one bit per month (set: 30
days, clear: 29), the first month in the highest used bit: bits 11..0 for a
year of 12 months, bits 12..0 for 13 months (the leap month in sequence
after its regular month).

Sources:
  * lunar years 1921-2020: the calendar's table of 100 values for those
    years, kept as they stand (KNOWN_1921_2020 below);
  * lunar years 1900-2100: the compact hex table that many lunar calendar
    libraries publish (bits 15..4 the months 1..12, 1 = 30 days; bits 3..0
    the leap month; bit 16 set when the leap month has 30 days), typed in
    here (COMPACT below);
  * lunar year 1899, which the compact table lacks and which 1900-01-01
    (the 12th month of 1899) needs, computed from the astronomy below.

Vetting, which stops on any difference:
  1. the compact table re-encoded against KNOWN_1921_2020;
  2. every year 1899-2100 against the month starts and leap months computed
     from the mean-plus-periodic new moons and the low-precision solar
     longitude of Meeus, Astronomical Algorithms, chapters 49 and 25, at
     UTC+8 (China Standard Time). Where a new moon or a principal solar term
     falls within MARGIN_MINUTES of a China midnight, astronomy of this
     precision cannot decide the day; such years are listed and the tables
     are trusted for them.

Run by hand when a source changes; the output is committed:
    python3 tools/gen_lunar_table.py
"""
import datetime
import math
import os
import sys

OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "qvmain", "memo", "LunarYearTable.inc")

FIRST_YEAR = 1899
LAST_YEAR = 2100
MARGIN_MINUTES = 20.0

KNOWN_1921_2020 = [
    2635, 333387, 1701, 1748, 267701, 694, 2391, 133423, 1175, 396438,
    3402, 3749, 331177, 1453, 694, 201326, 2350, 465197, 3221, 3402,
    400202, 2901, 1386, 267611, 605, 2349, 137515, 2709, 464533, 1738,
    2901, 330421, 1242, 2651, 199255, 1323, 529706, 3733, 1706, 398762,
    2741, 1206, 267438, 2647, 1318, 204070, 3477, 461653, 1386, 2413,
    330077, 1197, 2637, 268877, 3365, 531109, 2900, 2922, 398042, 2395,
    1179, 267415, 2635, 661067, 1701, 1748, 398772, 2742, 2391, 330031,
    1175, 1611, 200010, 3749, 527717, 1452, 2742, 332397, 2350, 3222,
    268949, 3402, 3493, 133973, 1386, 464219, 605, 2349, 334123, 2709,
    2890, 267946, 2773, 592565, 1210, 2651, 395863, 1323, 2707, 265877,
]

COMPACT = [
    0x04bd8, 0x04ae0, 0x0a570, 0x054d5, 0x0d260, 0x0d950, 0x16554, 0x056a0, 0x09ad0, 0x055d2,  # 1900
    0x04ae0, 0x0a5b6, 0x0a4d0, 0x0d250, 0x1d255, 0x0b540, 0x0d6a0, 0x0ada2, 0x095b0, 0x14977,  # 1910
    0x04970, 0x0a4b0, 0x0b4b5, 0x06a50, 0x06d40, 0x1ab54, 0x02b60, 0x09570, 0x052f2, 0x04970,  # 1920
    0x06566, 0x0d4a0, 0x0ea50, 0x16a95, 0x05ad0, 0x02b60, 0x186e3, 0x092e0, 0x1c8d7, 0x0c950,  # 1930
    0x0d4a0, 0x1d8a6, 0x0b550, 0x056a0, 0x1a5b4, 0x025d0, 0x092d0, 0x0d2b2, 0x0a950, 0x0b557,  # 1940
    0x06ca0, 0x0b550, 0x15355, 0x04da0, 0x0a5b0, 0x14573, 0x052b0, 0x0a9a8, 0x0e950, 0x06aa0,  # 1950
    0x0aea6, 0x0ab50, 0x04b60, 0x0aae4, 0x0a570, 0x05260, 0x0f263, 0x0d950, 0x05b57, 0x056a0,  # 1960
    0x096d0, 0x04dd5, 0x04ad0, 0x0a4d0, 0x0d4d4, 0x0d250, 0x0d558, 0x0b540, 0x0b6a0, 0x195a6,  # 1970
    0x095b0, 0x049b0, 0x0a974, 0x0a4b0, 0x0b27a, 0x06a50, 0x06d40, 0x0af46, 0x0ab60, 0x09570,  # 1980
    0x04af5, 0x04970, 0x064b0, 0x074a3, 0x0ea50, 0x06b58, 0x05ac0, 0x0ab60, 0x096d5, 0x092e0,  # 1990
    0x0c960, 0x0d954, 0x0d4a0, 0x0da50, 0x07552, 0x056a0, 0x0abb7, 0x025d0, 0x092d0, 0x0cab5,  # 2000
    0x0a950, 0x0b4a0, 0x0baa4, 0x0ad50, 0x055d9, 0x04ba0, 0x0a5b0, 0x15176, 0x052b0, 0x0a930,  # 2010
    0x07954, 0x06aa0, 0x0ad50, 0x05b52, 0x04b60, 0x0a6e6, 0x0a4e0, 0x0d260, 0x0ea65, 0x0d530,  # 2020
    0x05aa0, 0x076a3, 0x096d0, 0x04afb, 0x04ad0, 0x0a4d0, 0x1d0b6, 0x0d250, 0x0d520, 0x0dd45,  # 2030
    0x0b5a0, 0x056d0, 0x055b2, 0x049b0, 0x0a577, 0x0a4b0, 0x0aa50, 0x1b255, 0x06d20, 0x0ada0,  # 2040
    0x14b63, 0x09370, 0x049f8, 0x04970, 0x064b0, 0x168a6, 0x0ea50, 0x06b20, 0x1a6c4, 0x0aae0,  # 2050
    0x092e0, 0x0d2e3, 0x0c960, 0x0d557, 0x0d4a0, 0x0da50, 0x05d55, 0x056a0, 0x0a6d0, 0x055d4,  # 2060
    0x052d0, 0x0a9b8, 0x0a950, 0x0b4a0, 0x0b6a6, 0x0ad50, 0x055a0, 0x0aba4, 0x0a5b0, 0x052b0,  # 2070
    0x0b273, 0x06930, 0x07337, 0x06aa0, 0x0ad50, 0x14b55, 0x04b60, 0x0a570, 0x054e4, 0x0d160,  # 2080
    0x0e968, 0x0d520, 0x0daa0, 0x16aa6, 0x056d0, 0x04ae0, 0x0a9d4, 0x0a2d0, 0x0d150, 0x0f252,  # 2090
    0x0d520,                                                                                    # 2100
]


def fail(text):
    sys.exit("gen_lunar_table: " + text)


# --- packing -----------------------------------------------------------------

def months_of_compact(v):
    """[(month, leap, days)] of a compact value, in sequence."""
    leap = v & 0xF
    out = []
    for m in range(1, 13):
        out.append((m, False, 30 if v & (0x10000 >> m) else 29))
        if m == leap:
            out.append((m, True, 30 if v & 0x10000 else 29))
    return out


def pack(months):
    leap = 0
    bits = 0
    for (m, is_leap, days) in months:
        if is_leap:
            leap = m
        bits = (bits << 1) | (1 if days == 30 else 0)
    return leap * 65536 + bits


def months_of_packed(v):
    leap = v // 65536
    count = 13 if leap else 12
    out = []
    for i in range(count):
        days = 30 if v & (1 << (count - 1 - i)) else 29
        if leap and i == leap:
            out.append((leap, True, days))
        elif leap and i > leap:
            out.append((i, False, days))
        else:
            out.append((i + 1, False, days))
    return out


# --- astronomy (Meeus) -------------------------------------------------------

DELTA_T = [(1890, -6), (1900, -3), (1910, 10), (1920, 21), (1930, 24), (1940, 24), (1950, 29), (1960, 33),
           (1970, 40), (1980, 51), (1990, 57), (2000, 64), (2010, 66), (2020, 69), (2050, 93), (2100, 203),
           (2110, 230)]


def delta_t_days(jde):
    year = 2000 + (jde - 2451545.0) / 365.25
    for (y0, d0), (y1, d1) in zip(DELTA_T, DELTA_T[1:]):
        if y0 <= year <= y1:
            return (d0 + (d1 - d0) * (year - y0) / (y1 - y0)) / 86400.0
    fail("delta T out of range")


def sind(x):
    return math.sin(math.radians(x))


def new_moon_jde(k):
    t = k / 1236.85
    jde = 2451550.09766 + 29.530588861 * k + 0.00015437 * t * t - 0.000000150 * t ** 3 + 0.00000000073 * t ** 4
    e = 1 - 0.002516 * t - 0.0000074 * t * t
    m = 2.5534 + 29.10535670 * k - 0.0000014 * t * t - 0.00000011 * t ** 3
    mp = 201.5643 + 385.81693528 * k + 0.0107582 * t * t + 0.00001238 * t ** 3 - 0.000000058 * t ** 4
    f = 160.7108 + 390.67050284 * k - 0.0016118 * t * t - 0.00000227 * t ** 3 + 0.000000011 * t ** 4
    om = 124.7746 - 1.56375588 * k + 0.0020672 * t * t + 0.00000215 * t ** 3
    c = (-0.40720 * sind(mp) + 0.17241 * e * sind(m) + 0.01608 * sind(2 * mp) + 0.01039 * sind(2 * f)
         + 0.00739 * e * sind(mp - m) - 0.00514 * e * sind(mp + m) + 0.00208 * e * e * sind(2 * m)
         - 0.00111 * sind(mp - 2 * f) - 0.00057 * sind(mp + 2 * f) + 0.00056 * e * sind(2 * mp + m)
         - 0.00042 * sind(3 * mp) + 0.00042 * e * sind(m + 2 * f) + 0.00038 * e * sind(m - 2 * f)
         - 0.00024 * e * sind(2 * mp - m) - 0.00017 * sind(om) - 0.00007 * sind(mp + 2 * m)
         + 0.00004 * sind(2 * mp - 2 * f) + 0.00004 * sind(3 * m) + 0.00003 * sind(mp + m - 2 * f)
         + 0.00003 * sind(2 * mp + 2 * f) - 0.00003 * sind(mp + m + 2 * f) + 0.00003 * sind(mp - m + 2 * f)
         - 0.00002 * sind(mp - m - 2 * f) - 0.00002 * sind(3 * mp + m) + 0.00002 * sind(4 * mp))
    a = [299.77 + 0.107408 * k - 0.009173 * t * t, 251.88 + 0.016321 * k, 251.83 + 26.651886 * k,
         349.42 + 36.412478 * k, 84.66 + 18.206239 * k, 141.74 + 53.303771 * k, 207.14 + 2.453732 * k,
         154.84 + 7.306860 * k, 34.52 + 27.261239 * k, 207.19 + 0.121824 * k, 291.34 + 1.844379 * k,
         161.72 + 24.198154 * k, 239.56 + 25.513099 * k, 331.55 + 3.592518 * k]
    w = [325, 165, 164, 126, 110, 62, 60, 56, 47, 42, 40, 37, 35, 23]
    c += sum(wi * 1e-6 * sind(ai) for wi, ai in zip(w, a))
    return jde + c


def sun_longitude(jde):
    t = (jde - 2451545.0) / 36525.0
    l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t
    m = 357.52911 + 35999.05029 * t - 0.0001537 * t * t
    c = ((1.914602 - 0.004817 * t - 0.000014 * t * t) * sind(m) + (0.019993 - 0.000101 * t) * sind(2 * m)
         + 0.000289 * sind(3 * m))
    om = 125.04 - 1934.136 * t
    return (l0 + c - 0.00569 - 0.00478 * sind(om)) % 360.0


def solar_term_jde(target, guess):
    jde = guess
    for _ in range(20):
        diff = (target - sun_longitude(jde) + 180.0) % 360.0 - 180.0
        jde += diff * 365.2422 / 360.0
        if abs(diff) < 1e-7:
            break
    return jde


CHINA_OFFSET = 8.0 / 24.0


def china_day(jde):
    """(JDN of the China civil date, minutes from the nearest China midnight)."""
    local = jde - delta_t_days(jde) + 0.5 + CHINA_OFFSET
    day = math.floor(local)
    frac = local - day
    return day, min(frac, 1.0 - frac) * 1440.0


def jdn_of(year, month, day):
    return datetime.date(year, month, day).toordinal() + 1721425


def date_of(jdn):
    return datetime.date.fromordinal(jdn - 1721425)


def astronomical_months(first_year, last_year):
    """[(start JDN, month, leap, start margin minutes, zhongqi margin)] from the
    winter solstice before first_year to the one after last_year."""
    moons = []
    k0 = math.floor((first_year - 2 - 2000) * 12.3685)
    k1 = math.ceil((last_year + 2 - 2000) * 12.3685)
    for k in range(k0, k1):
        moons.append(china_day(new_moon_jde(k)))
    # Principal terms: multiples of 30 degrees of solar longitude.
    terms = []
    for year in range(first_year - 2, last_year + 2):
        base = jdn_of(year, 3, 20) - 0.5
        for i in range(12):
            jde = solar_term_jde((i * 30) % 360, base + i * 30.44)
            terms.append((china_day(jde), (i * 30) % 360))
    terms.sort()
    solstices = [d for d, lon in terms if lon == 270]

    def month_index_on_or_before(day):
        idx = max(i for i, (d, _) in enumerate(moons) if d <= day)
        return idx

    out = []
    for s0, s1 in zip(solstices, solstices[1:]):
        a = month_index_on_or_before(s0[0])
        b = month_index_on_or_before(s1[0])
        n = b - a
        if n not in (12, 13):
            fail("a year of %d lunations" % n)
        leap_at = None
        if n == 13:
            for i in range(a + 1, b):
                start, end = moons[i][0], moons[i + 1][0]
                if not any(start <= d < end for (d, _), lon in terms):
                    leap_at = i
                    break
        number = 11
        for i in range(a, b):
            start, end = moons[i][0], moons[i + 1][0]
            leap = i == leap_at
            if i > a and not leap:
                number = number % 12 + 1
            # How close a principal term lies to a boundary of this month.
            zq = min([m for (d, m), lon in terms if d in (start, end - 1, end)] + [9999.0])
            out.append((start, number, leap, moons[i][1], zq))
    return out


# --- generation --------------------------------------------------------------

def main():
    if len(KNOWN_1921_2020) != 100 or len(COMPACT) != 201:
        fail("table lengths")
    packed = {}
    for i, v in enumerate(COMPACT):
        packed[1900 + i] = pack(months_of_compact(v))
    for i, v in enumerate(KNOWN_1921_2020):
        year = 1921 + i
        if packed[year] != v:
            fail("lunar %d: compact table %d, table for 1921-2020 %d" % (year, packed[year], v))

    astro = astronomical_months(FIRST_YEAR, LAST_YEAR)
    # Lunar 1899 from astronomy: its months from its first month to the month
    # before the first month of 1900.
    firsts = [i for i, (d, m, leap, _, _) in enumerate(astro) if m == 1 and not leap]
    start_1899 = next(i for i in firsts if date_of(astro[i][0]).year == 1899)
    end_1899 = next(i for i in firsts if date_of(astro[i][0]).year == 1900)
    months_1899 = [(astro[i][1], astro[i][2], astro[i + 1][0] - astro[i][0]) for i in range(start_1899, end_1899)]
    packed[1899] = pack(months_1899)
    first_day = astro[start_1899][0]

    # Walk the table and compare every month start with the astronomy.
    by_start = {d: (m, leap, mm, zq) for d, m, leap, mm, zq in astro}
    doubtful = {}
    day = first_day
    for year in range(FIRST_YEAR, LAST_YEAR + 1):
        for (m, leap, days) in months_of_packed(packed[year]):
            found = by_start.get(day)
            margin_note = None
            if found is None or found[0] != m or found[1] != leap:
                # A month start the astronomy cannot place with certainty.
                near = [v for d, v in by_start.items() if abs(d - day) <= 1]
                if not any(v[2] < MARGIN_MINUTES or v[3] < MARGIN_MINUTES for v in near):
                    fail("lunar %d month %s%d starting %s differs from the astronomy (%s)"
                         % (year, "leap " if leap else "", m, date_of(day), found))
                margin_note = "%s%d at %s" % ("leap " if leap else "", m, date_of(day))
            if margin_note:
                doubtful.setdefault(year, []).append(margin_note)
            day += days
    last_day = day - 1

    today = datetime.date.today().isoformat()
    lines = []
    lines.append("// Lunar years %d to %d, one value per year (index 0 = %d), made by" % (FIRST_YEAR, LAST_YEAR, FIRST_YEAR))
    lines.append("// tools/gen_lunar_table.py on %s. Do not edit; run the tool." % today)
    lines.append("//")
    lines.append("// Source: the compact lunar year table 1900-2100 that lunar calendar libraries")
    lines.append("// publish, typed into the tool and re-encoded; lunar years 1921-2020 are the")
    lines.append("// calendar's table for 1921-2020 (the compact table agrees with it in every year).")
    lines.append("// Compared by hand on 2026-12-27: equal, year by year, to the month lengths and")
    lines.append("// leap months of the npm package lunar-javascript 1.7.7 (MIT licence); the npm")
    lines.append("// package solarlunar 3.1.0 (ISC licence) differs in 1933 and 2097, where it")
    lines.append("// disagrees with lunar-javascript and the astronomy below (and in 1933 with")
    lines.append("// the table for 1921-2020), so this table keeps its own values there.")
    lines.append("// Lunar %d from Meeus' new moons and solar terms at UTC+8." % FIRST_YEAR)
    lines.append("// Vetted against the calendar computed from Meeus, Astronomical Algorithms")
    lines.append("// (new moons, principal solar terms, China Standard Time).")
    if doubtful:
        lines.append("// Months the astronomy of the tool could not place (an event within")
        lines.append("// %d minutes of midnight), kept as the table has them:" % MARGIN_MINUTES)
        for year, notes in sorted(doubtful.items()):
            lines.append("//   %d: %s" % (year, "; ".join(notes)))
    lines.append("// First day %s (lunar %d-01-01), last day %s." % (date_of(first_day), FIRST_YEAR, date_of(last_day)))
    lines.append("inline constexpr int kLunarTableFirstYear = %d;" % FIRST_YEAR)
    lines.append("inline constexpr int kLunarTableFirstDay[3] = {%d, %d, %d};"
                 % (date_of(first_day).year, date_of(first_day).month, date_of(first_day).day))
    lines.append("inline constexpr unsigned kLunarYearTable[] = {")
    years = list(range(FIRST_YEAR, LAST_YEAR + 1))
    for i in range(0, len(years), 10):
        chunk = years[i:i + 10]
        lines.append("    " + ", ".join(str(packed[y]) for y in chunk) + ",  // %d" % chunk[0])
    lines.append("};")
    with open(OUTPUT, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print("written %s; doubtful years: %s" % (OUTPUT, sorted(doubtful) or "none"))


if __name__ == "__main__":
    main()
