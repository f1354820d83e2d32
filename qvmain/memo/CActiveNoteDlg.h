#pragma once
#include <CAcctiveNoteInfo.h>
#include <CCaptionlessDlg.h>

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariant>

class CActiveNoteCalendarDlg;
class CActiveNoteListDlg;
class CNameListDlg;
class CppSQLite3Query;
class CQVMainServices;
class CSkinBtn;

// The memo window "备忘录": the operator's memos as a month calendar or as
// the list of a day or a month, year and month pickers with steps, adding,
// and the changes the list asks for. Opened from the function list, or by a
// reminder for one memo or for the memos due at a time, which it marks read
// when it closes.
class CActiveNoteDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    enum OpenMode { ModeDefault = 0, ModeOneNote = 3, ModeDueNotes = 4 };
    enum DayMode { DayModeMonth = 0, DayModeDay = 1 };
    static constexpr int kWidth = 770;
    static constexpr int kHeight = 540;
    static constexpr int kYearsBefore = 5;
    static constexpr int kYearsAfter = 4;
    static constexpr int kNoteDays = 31;

    CActiveNoteDlg(QWidget* parent, CQVMainServices* main);
    ~CActiveNoteDlg() override;

    // What the opener sets before the window is shown.
    void SetOpenMode(int mode) { m_openMode = mode; }
    void SetNoteId(int id) { m_noteId = id; }
    void SetDateTime(const QDateTime& date) { m_date = date; }
    void SetFromFunctionList(bool on) { m_fromFunctionList = on; }
    // The modal window of the main window's memo hook: mode 0 with the
    // time to show, 3 with a memo identifier, 4 with the time of the due
    // memos.
    static int Run(QWidget* parent, CQVMainServices* main, int mode, const QVariant& value);

    // Fills the pickers and shows the first view; done once, when shown.
    void Initialise();

    void LoadMonthNotes();
    void LoadDayNotes(const QDateTime& date);
    void LoadDueNotes();
    void LoadNoteById();
    void ReadNoteFromQuery(CppSQLite3Query& query);
    void SyncDateFromPickers();

    void ShowCalendarView();
    void ShowListView();
    // A day ("2012-12-05", "2012-12-05 9:30") or, with wholeMonth, its
    // month, shown in the list.
    void OnDateChosen(const QString& dateText, bool wholeMonth);
    // A new memo at the window's date, or at the date and time of a text.
    void OnButtonAdd();
    void AddNoteAt(const QString& dateTimeText);
    // Cancel (0), delete (1) or edit (2) a memo of the list.
    void OnNoteAction(int action, int noteId);
    void StepYear(bool next);
    void StepMonth(bool next);
    void OnButtonClose();

    [[nodiscard]] int OpenMode() const { return m_openMode; }
    [[nodiscard]] int DayModeNow() const { return m_dayMode; }
    [[nodiscard]] QDateTime DateTime() const { return m_date; }
    [[nodiscard]] const QList<CAcctiveNoteInfo>& Notes() const { return m_notes; }
    [[nodiscard]] const QStringList& DayTexts() const { return m_dayTexts; }
    [[nodiscard]] CActiveNoteCalendarDlg* CalendarView() const { return m_calendar; }
    [[nodiscard]] CActiveNoteListDlg* ListView() const { return m_list; }
    [[nodiscard]] CNameListDlg* YearList() const { return m_yearList; }
    [[nodiscard]] CNameListDlg* MonthList() const { return m_monthList; }
    [[nodiscard]] CSkinBtn* AddButton() const { return m_addBtn; }
    [[nodiscard]] CSkinBtn* PrevYearButton() const { return m_prevYear; }
    [[nodiscard]] CSkinBtn* YearButton() const { return m_yearBtn; }
    [[nodiscard]] CSkinBtn* NextYearButton() const { return m_nextYear; }
    [[nodiscard]] CSkinBtn* PrevMonthButton() const { return m_prevMonth; }
    [[nodiscard]] CSkinBtn* MonthButton() const { return m_monthBtn; }
    [[nodiscard]] CSkinBtn* NextMonthButton() const { return m_nextMonth; }
    [[nodiscard]] CSkinBtn* CalendarViewButton() const { return m_calendarBtn; }
    [[nodiscard]] CSkinBtn* ListViewButton() const { return m_listBtn; }
    [[nodiscard]] CSkinBtn* CloseButton() const { return m_closeBtn; }

public slots:
    void reject() override;

protected:
    // Shows the add dialog with the record; its result (Accepted when the
    // memo was stored).
    virtual int RunNoteDialog(const CAcctiveNoteInfo& note);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void FillPickers();
    void Layout();
    void SetViewButtons(bool calendarShown);
    void RefreshVisibleView();
    void ReloadAfterChange();
    void OnPickerCommit();
    void OpenPicker(CNameListDlg* list, CSkinBtn* anchor);
    void Step(CNameListDlg* list, bool next);
    void EditNote(int noteId);
    void ShowListWithNotes();

    CQVMainServices* m_main;
    int m_openMode = ModeDefault;
    int m_noteId = 0;
    QDateTime m_date;
    // The time of the due memos the window was opened for; the memos it
    // marks read when it closes, whatever month the user went to.
    QDateTime m_dueTime;
    bool m_fromFunctionList = true;
    bool m_initialised = false;
    bool m_closed = false;
    int m_dayMode = DayModeMonth;
    QList<CAcctiveNoteInfo> m_notes;
    QStringList m_dayTexts;

    CSkinBtn* m_addBtn = nullptr;
    CSkinBtn* m_prevYear = nullptr;
    CSkinBtn* m_yearBtn = nullptr;
    CSkinBtn* m_nextYear = nullptr;
    CSkinBtn* m_prevMonth = nullptr;
    CSkinBtn* m_monthBtn = nullptr;
    CSkinBtn* m_nextMonth = nullptr;
    CSkinBtn* m_calendarBtn = nullptr;
    CSkinBtn* m_listBtn = nullptr;
    CSkinBtn* m_closeBtn = nullptr;
    CNameListDlg* m_yearList = nullptr;
    CNameListDlg* m_monthList = nullptr;
    CActiveNoteListDlg* m_list = nullptr;
    CActiveNoteCalendarDlg* m_calendar = nullptr;
};
