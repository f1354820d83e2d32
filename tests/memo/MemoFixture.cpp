/*
 * Opens the databases and logs the operator in on top of the schema fixture, stores memos through
 * CSysBLL, and reads them back as records or as single columns. The helpers reach the database
 * through main, so they work only between SetUp and TearDown. The month and day queries ask for
 * the operator's memos and pass through ReadAll, while NoteCount and Field query ActiveNotes
 * directly, whoever owns the row.
 */
#include "MemoFixture.h"

#include <CSysBLL.h>
#include <MemoRules.h>

void MemoFixture::SetUp()
{
    SchemaFixture::SetUp();
    // A fatal failure in the base SetUp ends only that function, so without this check the setup
    // would carry on.
    if (HasFatalFailure())
        return;
    main = std::make_unique<HeadlessMainServices>();
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
}

void MemoFixture::TearDown() { main.reset(); }

int AddMemo(HeadlessMainServices& main, const QString& time, const QString& content, int isActive, int ahead,
            int frequency)
{
    CAcctiveNoteInfo note;
    note.m_strNoteTime = time;
    note.m_strContent = content;
    note.m_nIsActive = isActive;
    note.m_nAheadTime = ahead;
    note.m_nFrequency = frequency;
    // Only the date part counts: "2012-05-06 10:00" is cut to "2012-05-06", a Sunday, which is
    // stored as 1.
    note.m_nWeekDay = MemoRules::WeekDayOf(CSysBLL::CString2CTime(time.left(10)).date());
    note.m_strUserName = main.m_strUserName;
    QString error;
    if (CSysBLL().SaveActiveNote(main.m_db, note, error) < 0)
        return 0;
    return main.m_db.execScalar(QStringLiteral("select max(ActiveNoteID) from ActiveNotes"));
}

int MemoFixture::AddNote(const QString& time, const QString& content, int isActive, int ahead, int frequency)
{
    const int id = AddMemo(*main, time, content, isActive, ahead, frequency);
    EXPECT_GT(id, 0) << time.toStdString();
    return id;
}

namespace {

QList<CAcctiveNoteInfo> ReadAll(CppSQLite3Query query)
{
    QList<CAcctiveNoteInfo> notes;
    for (; !query.eof(); query.nextRow())
        notes.append(MemoRules::NoteFromRow(query));
    return notes;
}

}  // namespace

QList<CAcctiveNoteInfo> MemoFixture::MonthNotes(const QString& date)
{
    long count = 0;
    return ReadAll(CSysBLL().GetCurMonthActiveNotes(main->m_db, date, main->m_strUserName, count));
}

QList<CAcctiveNoteInfo> MemoFixture::DayNotes(const QString& date)
{
    long count = 0;
    return ReadAll(CSysBLL().GetActiveNotesByDate(main->m_db, date, main->m_strUserName, count));
}

int MemoFixture::NoteCount() { return main->m_db.execScalar(QStringLiteral("select count(*) from ActiveNotes")); }

int MemoFixture::Field(int id, const QString& column)
{
    // A column name cannot be bound as a parameter, so it goes into the text and only the
    // identifier is bound.
    return main->m_db.execScalar(QStringLiteral("select %1 from ActiveNotes where ActiveNoteID=?").arg(column), {id});
}
