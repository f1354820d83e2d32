#pragma once
#include "MemoTestClock.h"

#include <CAcctiveNoteInfo.h>
#include <HeadlessMainServices.h>
#include <SchemaFixture.h>

#include <QList>
#include <QWidget>

#include <memory>

// Stores a memo of the logged-in operator through the library; its
// identifier (0 when the save failed).
int AddMemo(HeadlessMainServices& main, const QString& time, const QString& content, int isActive = 1, int ahead = 5,
            int frequency = 0);

// A program folder with the whole schema, the main window's services
// headless with the operator "老板" logged in, and the memo clock on
// 16 May 2012, 09:00.
class MemoFixture : public SchemaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores a memo of the operator through the library; its identifier.
    int AddNote(const QString& time, const QString& content, int isActive = 1, int ahead = 5, int frequency = 0);
    // The operator's memos of the month of the date, as the memo window
    // loads them.
    [[nodiscard]] QList<CAcctiveNoteInfo> MonthNotes(const QString& date);
    [[nodiscard]] QList<CAcctiveNoteInfo> DayNotes(const QString& date);
    [[nodiscard]] int NoteCount();
    [[nodiscard]] int Field(int id, const QString& column);

    MemoTestClock clock{QDate(2012, 5, 16)};
    std::unique_ptr<HeadlessMainServices> main;
};
