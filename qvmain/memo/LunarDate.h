#pragma once

// A lunar date: year, month (1-12) and day (1-30); zero fields mean none.
// Whether the month is a leap month travels beside it, as the conversion
// reports it.
struct LunarDate {
    int year = 0;
    int month = 0;
    int day = 0;

    friend bool operator==(const LunarDate&, const LunarDate&) = default;
};
