/*
 * Checks the reminders in table ActiveNotes: saving, finding those that are due, reading,
 * ignoring, cancelling and repeating. A fixed clock replaces the library's clock during each test,
 * so creation times are exact. AddNote saves an active reminder and returns its row id, and State
 * reads its time, weekday and flags back as one text. Reading or ignoring a repeating reminder
 * ends its row and adds a row for the next time, while a one-time reminder only ends.
 */
#include "MemoClock.h"
#include "SysDataFixture.h"

namespace {

class FixedClock : public IMemoClock {
public:
    [[nodiscard]] QDateTime Now() const override { return now; }
    // Public so that a test can move the time. The 15 seconds are there to be cut: CreateDate
    // holds 08:30.
    QDateTime now = QDateTime(QDate(2013, 5, 6), QTime(8, 30, 15));
};

// The text must match this pattern exactly, otherwise the result is an invalid time.
QDateTime At(const char* text) { return QDateTime::fromString(QString::fromUtf8(text), QStringLiteral("yyyy-MM-dd HH:mm")); }

class MemoTest : public SysDataTest {
protected:
    void SetUp() override
    {
        SysDataTest::SetUp();
        m_old = MemoClock::Install(&clock);
    }
    void TearDown() override
    {
        // The clock is a member of the test, so the earlier one has to be back in place before the
        // test object is destroyed.
        MemoClock::Install(m_old);
        SysDataTest::TearDown();
    }

    int AddNote(const QString& time, int frequency, int ahead = 0, const QString& content = QStringLiteral("进货"),
                const QString& user = QStringLiteral("老板"))
    {
        CAcctiveNoteInfo note;
        note.m_strNoteTime = time;
        note.m_strContent = content;
        note.m_nIsActive = 1;
        note.m_nFrequency = frequency;
        note.m_nAheadTime = ahead;
        note.m_strUserName = user;
        QString err;
        EXPECT_EQ(bll.SaveActiveNote(db, note, err), 1) << err.toStdString();
        // The save was the last insert on this connection, so this is the id of the new note. The
        // note's own id is left unset, which makes SaveActiveNote insert instead of update.
        return static_cast<int>(db.lastRowId());
    }

    // "time weekday IsLost IsRead IsCancel" of a note.
    QString State(int id)
    {
        // For example "2013-05-06 09:00 0 110" is a note marked missed and read but not cancelled.
        // A NULL in any of the columns would make the whole text NULL.
        return Scalar(QStringLiteral("select ActiveNoteTime || ' ' || WeekDay || ' ' || IsLost || IsRead || IsCancel "
                                     "from ActiveNotes where ActiveNoteID=?"),
                      {id});
    }

    FixedClock clock;

private:
    IMemoClock* m_old = nullptr;
};

TEST_F(MemoTest, RepeatingRemindersMoveToTheirNextTime)
{
    const struct {
        const char* time;
        // Monthly adds as many days as the month being left has, and does not look for the same
        // day number. 2013-01-31 plus 31 days is March 3; in the leap year 2012 it is March 2.
        int frequency;
        bool read;
        // Weekdays count from Sunday as 1, so Tuesday 2013-05-07 gives 3.
        const char* next;  // "time weekday"
    } cases[] = {
        {"2013-05-06 09:00", CAcctiveNoteInfo::Daily, true, "2013-05-07 09:00 3"},
        {"2013-05-06 09:00", CAcctiveNoteInfo::Weekly, false, "2013-05-13 09:00 2"},
        {"2013-01-31 10:00", CAcctiveNoteInfo::Monthly, true, "2013-03-03 10:00 1"},   // 31 days of January
        {"2012-01-31 10:00", CAcctiveNoteInfo::Monthly, false, "2012-03-02 10:00 6"},  // leap year
        {"2013-02-28 23:30", CAcctiveNoteInfo::Monthly, true, "2013-03-28 23:30 5"},   // 28 days of February
        {"2013-04-30 07:05", CAcctiveNoteInfo::Monthly, false, "2013-05-30 07:05 5"},
        {"2013-12-31 23:59", CAcctiveNoteInfo::Daily, true, "2014-01-01 23:59 4"},
    };
    for (const auto& c : cases) {
        const int id = AddNote(QString::fromUtf8(c.time), c.frequency, 15, QStringLiteral("盘点"));
        // For a repeating reminder reading and ignoring have the same outcome, so both go through
        // the same checks.
        EXPECT_EQ(c.read ? bll.ReadActiveNoteByID(db, id) : bll.IgnoreActiveNoteByID(db, id), 1) << c.time;
        EXPECT_TRUE(State(id).endsWith(QStringLiteral(" 110"))) << "old row read and missed: " << State(id).toStdString();
        const int next = static_cast<int>(db.lastRowId());
        // Without a new row this would still be the old id, and the checks below would look at the
        // wrong reminder.
        ASSERT_NE(next, id);
        EXPECT_EQ(Scalar(QStringLiteral("select ActiveNoteTime || ' ' || WeekDay from ActiveNotes where ActiveNoteID=?"),
                         {next}),
                  QString::fromUtf8(c.next))
            << c.time;
        // After the content and the frequency, 151000 reads as 15 minutes ahead, active 1, then
        // read, missed and cancelled all 0. The next reminder is armed again and keeps its
        // operator, but its creation time comes from the clock.
        EXPECT_EQ(Scalar(QStringLiteral("select ActiveContent || Frequency || Aheadtime || IsActive || IsRead || "
                                        "IsLost || IsCancel || UserName || CreateDate from ActiveNotes "
                                        "where ActiveNoteID=?"),
                         {next}),
                  QStringLiteral("盘点") + QString::number(c.frequency) + QStringLiteral("151000老板2013-05-06 08:30"));
    }
}

TEST_F(MemoTest, OnceRemindersEndAndUnknownFrequenciesChangeNothing)
{
    const int read = AddNote(QStringLiteral("2013-05-06 09:00"), CAcctiveNoteInfo::Once);
    const int ignored = AddNote(QStringLiteral("2013-05-06 09:00"), CAcctiveNoteInfo::Once);
    EXPECT_EQ(bll.ReadActiveNoteByID(db, read), 1);
    EXPECT_EQ(bll.IgnoreActiveNoteByID(db, ignored), 1);
    EXPECT_EQ(State(read), QStringLiteral("2013-05-06 09:00 0 110"));
    // Here the two ways of ending differ: reading gives missed and read, ignoring gives missed and
    // cancelled.
    EXPECT_EQ(State(ignored), QStringLiteral("2013-05-06 09:00 0 101"));
    EXPECT_EQ(bll.ReadActiveNoteByID(db, 999), 0);

    // 5 is none of the known frequencies. Both calls refuse with -1, and neither the row nor the
    // number of rows changes. An unknown id answered 0 above.
    const int odd = AddNote(QStringLiteral("2013-05-06 09:00"), 5);
    EXPECT_EQ(bll.IgnoreActiveNoteByID(db, odd), -1);
    EXPECT_EQ(bll.ReadActiveNoteByID(db, odd), -1);
    EXPECT_EQ(State(odd), QStringLiteral("2013-05-06 09:00 0 000"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ActiveNotes")), 3);
}

TEST_F(MemoTest, ACarriedReminderIsNeverHalfDone)
{
    const int id = AddNote(QStringLiteral("2013-05-06 09:00"), CAcctiveNoteInfo::Daily);
    // The trigger stops the update that ends the old row but lets inserts through. If the two were
    // not one transaction, the next reminder would stay behind and the count would be 2.
    db.execDML(QStringLiteral("CREATE TRIGGER no_end BEFORE UPDATE OF IsRead ON ActiveNotes "
                              "BEGIN SELECT RAISE(ABORT,'locked'); END"));
    EXPECT_EQ(bll.ReadActiveNoteByID(db, id), -1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ActiveNotes")), 1) << "no next reminder without the end";
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("ReadActiveNoteByID Err:")));
}

TEST_F(MemoTest, DueRemindersOfAnOperator)
{
    // Thirty minutes ahead of 18:00 makes it due from 17:30 on, and still not at 17:29.
    const int evening = AddNote(QStringLiteral("2013-05-06 18:00"), CAcctiveNoteInfo::Once, 30, QStringLiteral("关店"));
    // An hour ahead of 00:10 is 23:10 on the 6th, yet the 23:59 case must not list it, because
    // only reminders of the day itself count.
    AddNote(QStringLiteral("2013-05-07 00:10"), CAcctiveNoteInfo::Once, 60);  // tomorrow: never due today
    AddNote(QStringLiteral("2013-05-06 08:00"), CAcctiveNoteInfo::Once, 0, QStringLiteral("别人的"),
            QStringLiteral("营业员"));
    // Saved after the evening note but expected before it, so the entries are sorted by time and
    // not by id.
    const int morning = AddNote(QStringLiteral("2013-05-06 08:00"), CAcctiveNoteInfo::Once, 0, QStringLiteral("开门"));

    const struct {
        const char* now;
        // An entry is id, content and time joined by ~, where the time is the one asked about and
        // not that of the reminder.
        QStringList entries;
    } cases[] = {
        {"2013-05-06 07:59", {}},
        {"2013-05-06 17:29", {QStringLiteral("%1~开门~2013-05-06 17:29").arg(morning)}},
        {"2013-05-06 17:30",
         {QStringLiteral("%1~开门~2013-05-06 17:30").arg(morning), QStringLiteral("%1~关店~2013-05-06 17:30").arg(evening)}},
        {"2013-05-06 23:59",
         {QStringLiteral("%1~开门~2013-05-06 23:59").arg(morning), QStringLiteral("%1~关店~2013-05-06 23:59").arg(evening)}},
    };
    for (const auto& c : cases) {
        // The stale entry must disappear even when nothing is due.
        QStringList entries{QStringLiteral("stale")};
        EXPECT_EQ(bll.GetActiveNotes(db, QStringLiteral("老板"), At(c.now), entries), c.entries.size()) << c.now;
        EXPECT_EQ(entries, c.entries) << c.now;
    }

    int listed = 0;
    // This overload returns the rows and does not test whether they are due: at 07:00 neither note
    // is, but both are listed.
    for (CppSQLite3Query q = bll.GetActiveNotes(db, QStringLiteral("老板"), At("2013-05-06 07:00")); !q.eof();
         q.nextRow())
        ++listed;
    EXPECT_EQ(listed, 2) << "the day's unread notes, due or not";

    // Two reminders are due at 17:45, so the 1 reports success and not a number of notes.
    EXPECT_EQ(bll.ReadAllActiveNote(db, At("2013-05-06 17:45"), QStringLiteral("老板")), 1);
    QStringList entries;
    EXPECT_EQ(bll.GetActiveNotes(db, QStringLiteral("老板"), At("2013-05-06 23:00"), entries), 0);
    // Ignoring for another operator must not touch these notes; the morning note would otherwise
    // end in 101.
    EXPECT_EQ(bll.IgnoreAllActiveNote(db, At("2013-05-06 23:00"), QStringLiteral("营业员")), 1);
    EXPECT_TRUE(State(morning).endsWith(QStringLiteral(" 110")));
}

TEST_F(MemoTest, SavingAndCancelling)
{
    const int id = AddNote(QStringLiteral("2013-05-06 09:00"), CAcctiveNoteInfo::Once, 5, QStringLiteral("it's ~ 100%"));
    // The quote and the ~ become * and the percent sign its full-width form. A ~ in the content
    // would break up the entries that GetActiveNotes builds.
    EXPECT_EQ(Scalar(QStringLiteral("select ActiveContent from ActiveNotes where ActiveNoteID=?"), {id}),
              QStringLiteral("it*s * 100％"));
    // Sets the read and missed marks first, so that the 000 after the next save shows they were
    // cleared.
    ASSERT_EQ(bll.ReadActiveNoteByID(db, id), 1);

    // Saving a stored note re-arms it.
    CAcctiveNoteInfo note;
    // With an id set, the save updates that row instead of adding one.
    note.m_nNoteID = id;
    note.m_strNoteTime = QStringLiteral("2013-05-08 10:00");
    note.m_strContent = QStringLiteral("改期");
    note.m_nIsActive = 1;
    note.m_nWeekDay = 4;
    note.m_strUserName = QStringLiteral("老板");
    // The clock is moved on to show that saving again also renews CreateDate.
    clock.now = QDateTime(QDate(2013, 5, 7), QTime(12, 0));
    QString err;
    EXPECT_EQ(bll.SaveActiveNote(db, note, err), 1);
    EXPECT_EQ(State(id), QStringLiteral("2013-05-08 10:00 4 000"));
    EXPECT_EQ(Scalar(QStringLiteral("select CreateDate from ActiveNotes where ActiveNoteID=?"), {id}),
              QStringLiteral("2013-05-07 12:00"));

    EXPECT_EQ(bll.UpdateIsCancelActiveNote(db, id), 1);
    EXPECT_TRUE(State(id).endsWith(QStringLiteral(" 001")));
    // The call toggles the mark, so a second one takes the cancellation back.
    EXPECT_EQ(bll.UpdateIsCancelActiveNote(db, id), 1);
    EXPECT_TRUE(State(id).endsWith(QStringLiteral(" 000")));
    EXPECT_EQ(bll.UpdateIsCancelActiveNote(db, 999), -1);

    // The new text is cleaned as well: the bar is stored in its full-width form.
    EXPECT_EQ(bll.UpdateActiveNote(db, id, QStringLiteral("2013-05-09 11:00"), QStringLiteral("a|b"), 2,
                                   QStringLiteral("营业员")),
              1);
    EXPECT_EQ(Scalar(QStringLiteral("select ActiveNoteTime || ActiveContent || ActiveNoteType || UserName "
                                    "from ActiveNotes where ActiveNoteID=?"),
                     {id}),
              QStringLiteral("2013-05-09 11:00a｜b2营业员"));

    // Starts at -1 so that the expected 1 must have been written by the call.
    long count = -1;
    CppSQLite3Query day = bll.GetActiveNotesByDate(db, QStringLiteral("2013-05-09"), QStringLiteral("营业员"), count);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(day.eof());
    day.finalize();
    (void)bll.GetCurMonthActiveNotes(db, QStringLiteral("2013-05-01"), QStringLiteral("老板"), count);
    // The note now belongs to the other operator, so this one has none in May.
    EXPECT_EQ(count, 0);

    EXPECT_EQ(bll.DeleteActiveNote(db, id), 1);
    EXPECT_TRUE(bll.GetActiveNoteByID(db, id).eof());
}

TEST_F(MemoTest, FailuresAreLoggedAndReported)
{
    db.execDML(QStringLiteral("drop table ActiveNotes"));
    CAcctiveNoteInfo note;
    QString err;
    EXPECT_EQ(bll.SaveActiveNote(db, note, err), -1);
    EXPECT_TRUE(err.startsWith(QStringLiteral("SaveActiveNote Err:")));
    QStringList entries{QStringLiteral("stale")};
    // On failure the list is emptied and the answer is 0, the same as when nothing is due; only
    // the log shows the difference.
    EXPECT_EQ(bll.GetActiveNotes(db, QStringLiteral("老板"), At("2013-05-06 09:00"), entries), 0);
    EXPECT_TRUE(entries.isEmpty());
    long count = 0;
    // The error is caught and logged, and the caller gets a query that is already at its end.
    EXPECT_TRUE(bll.GetActiveNotesByDate(db, QStringLiteral("2013-05-06"), QStringLiteral("老板"), count).eof());
    EXPECT_EQ(bll.DeleteActiveNote(db, 1), -1);
    const QString log = folder.logText();
    EXPECT_TRUE(log.contains(QStringLiteral("CSysBLL::GetActiveNotes Error:")));
    EXPECT_TRUE(log.contains(QStringLiteral("GetActiveNotesByDate Err:")));
    EXPECT_TRUE(log.contains(QStringLiteral("DeleteActiveNote Err:")));
}

}  // namespace
