// The rules the memo pages share: the picker lists, the minute steps, the
// reminder column's text and the weekday numbers.
#include <CAcctiveNoteInfo.h>
#include <MemoRules.h>

#include <gtest/gtest.h>

TEST(MemoRules, AheadAndFrequencyListsInTheirOrder)
{
    QStringList texts;
    QList<int> values;
    for (const MemoRules::Choice& c : MemoRules::AheadTimes()) {
        texts << c.text;
        values << c.value;
    }
    EXPECT_EQ(texts, QStringList({"零分钟", "五分钟", "十分钟", "十五分钟", "半小时", "一小时", "二小时", "三小时",
                                  "五小时"}));
    EXPECT_EQ(values, QList<int>({0, 5, 10, 15, 30, 60, 120, 180, 300}));
    EXPECT_EQ(MemoRules::TextOf(MemoRules::AheadTimes(), MemoRules::kNewAheadTime), "五分钟");
    // 7 is not a value of the list, so the text is empty and not that of a neighbouring entry.
    EXPECT_EQ(MemoRules::TextOf(MemoRules::AheadTimes(), 7), "");
    EXPECT_EQ(MemoRules::ValueOf(MemoRules::Frequencies(), "每周提醒一次"), 2);
    // An unknown text gives an empty optional, which cannot be confused with a real value such as
    // 0.
    EXPECT_FALSE(MemoRules::ValueOf(MemoRules::Frequencies(), "每年提醒一次").has_value());
    ASSERT_EQ(MemoRules::Frequencies().size(), 4);
    EXPECT_EQ(MemoRules::Frequencies()[0].text, "只提醒一次");
    EXPECT_EQ(MemoRules::Frequencies()[3].text, "每月提醒一次");
}

TEST(MemoRules, MinuteGoesUpToTheNextStepAndStopsAt55)
{
    // Minutes go up to a multiple of five, so 1 gives 5 and 52 gives 55. From 56 on the next step
    // would be 60, which is no minute of the hour, so the result stays at 55.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 5}, {50, 50}, {52, 55}, {55, 55}, {56, 55}, {57, 55}, {59, 55}};
    for (auto [minute, shown] : cases)
        EXPECT_EQ(MemoRules::PickerMinute(minute), shown) << minute;
}

TEST(MemoRules, ReminderColumnText)
{
    struct Case {
        int isActive, isLost, isCancel, ahead;
        const char* time;
        const char* shown;
        bool button;
    };
    // Expired is tested with the reminder on and off and wins both times. A cancelled memo still
    // shows its reminder time and keeps its button, since the button also restores it. 10:00 less
    // 120 minutes reads "8:00", without a leading zero.
    const Case cases[] = {
        {1, 0, 0, 120, "2012-05-06 10:00", "8:00", true},
        {1, 0, 1, 120, "2012-05-06 10:00", "8:00", true},
        {1, 1, 0, 120, "2012-05-06 10:00", "已过期", false},
        {0, 1, 0, 5, "2012-05-06 10:00", "已过期", false},
        {0, 0, 0, 5, "2012-05-06 10:00", "不提醒", false},
        // The reminder moment lies on the day before.
        {1, 0, 0, 30, "2012-05-06 00:10", "23:40", true},
    };
    for (const Case& c : cases) {
        CAcctiveNoteInfo note;
        note.m_nIsActive = c.isActive;
        note.m_nIsLost = c.isLost;
        note.m_nIsCancel = c.isCancel;
        note.m_nAheadTime = c.ahead;
        note.m_strNoteTime = QString::fromUtf8(c.time);
        EXPECT_EQ(MemoRules::ReminderStateText(note), QString::fromUtf8(c.shown)) << c.time << " " << c.ahead;
        EXPECT_EQ(MemoRules::OffersCancel(note), c.button);
    }
}

TEST(MemoRules, WeekdayCancelToggleAndStoredTime)
{
    // The week starts with Sunday as 1 and ends with Saturday as 7. Qt's dayOfWeek counts Monday
    // as 1 and Sunday as 7, so its number cannot be stored unchanged.
    EXPECT_EQ(MemoRules::WeekDayOf(QDate(2012, 5, 6)), 1);   // a Sunday
    EXPECT_EQ(MemoRules::WeekDayOf(QDate(2012, 5, 7)), 2);
    EXPECT_EQ(MemoRules::WeekDayOf(QDate(2012, 5, 12)), 7);
    EXPECT_EQ(MemoRules::WeekDayOf(QDate(2099, 12, 31)), 5);  // a Thursday
    EXPECT_EQ(MemoRules::ToggledCancel(0), 1);
    EXPECT_EQ(MemoRules::ToggledCancel(1), 0);
    // A value other than 0 and 1 counts as cancelled, so 7 goes back to 0.
    EXPECT_EQ(MemoRules::ToggledCancel(7), 0);
    // Hour and minute are padded to two digits, which keeps stored times in time order when they
    // are compared as text.
    EXPECT_EQ(MemoRules::NoteTime("2012-05-06", 8, 5), "2012-05-06 08:05");
}
