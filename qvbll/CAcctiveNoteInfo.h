#pragma once
#include "QvbllExport.h"

#include <QString>

// One memo note as the memo pages and the reminder pop-up hand it to
// CSysBLL and back: a row of ActiveNotes, passed by value.
class QVBLL_API CAcctiveNoteInfo {
public:
    // Repetition of a reminder (column Frequency).
    enum Frequency { Once = 0, Daily = 1, Weekly = 2, Monthly = 3 };

    CAcctiveNoteInfo() = default;
    CAcctiveNoteInfo(const CAcctiveNoteInfo& other) = default;
    CAcctiveNoteInfo& operator=(const CAcctiveNoteInfo& other) = default;
    virtual ~CAcctiveNoteInfo();

    int m_nNoteID = -1;        // ActiveNoteID; -1 (or 0) for a note not yet stored
    QString m_strNoteTime;     // ActiveNoteTime, yyyy-mm-dd hh:mm
    QString m_strContent;      // ActiveContent
    int m_nNoteType = 0;       // ActiveNoteType
    int m_nIsActive = 0;       // IsActive: 1 when the note reminds
    int m_nIsLost = 0;         // IsLost
    int m_nIsCancel = 0;       // IsCancel
    int m_nWeekDay = 0;        // WeekDay: 1 Sunday to 7 Saturday
    int m_nAheadTime = 0;      // Aheadtime: minutes before the time the reminder is due
    int m_nFrequency = Once;   // Frequency
    int m_nIsRead = 0;         // IsRead
    QString m_strUserName;     // UserName: the operator the note belongs to
    QString m_strSpare;        // travels with the record only
};
