#pragma once
#include <CAcctiveNoteInfo.h>
#include <SkinColor.h>

#include <QDateTime>
#include <QList>
#include <QWidget>

class CSkinBtn;
class CSpreadGrid;
class QLabel;

// The list view of the memo window: the days of the shown month as buttons,
// the whole month, a step to the day before or after, and a grid of the
// memos the window loaded with their reminder state and the actions cancel
// or restore, delete and edit. It changes no data: it tells the window what
// the user chose.
class CActiveNoteListDlg : public QWidget {
    Q_OBJECT
public:
    // The actions of NoteAction.
    enum Action { ActionToggleCancel = 0, ActionDelete = 1, ActionEdit = 2 };
    // Grid columns (column 0 is the row header with the row number).
    enum Column { ColTime = 1, ColContent = 2, ColRemind = 3, ColCancel = 4, ColDelete = 5, ColEdit = 6, ColId = 7 };
    static constexpr int kColumns = 7;
    static constexpr int kShownRows = 12;
    static constexpr int kRowHeight = 23;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kGridTop = 70;
    static constexpr COLORREF kRowBack = 0xFFFFFF;
    static constexpr COLORREF kRowMarkBack = 0xFFEBE1;  // RGB(225,235,255)
    static constexpr COLORREF kRowText = 0x643728;      // RGB(40,55,100)
    static constexpr COLORREF kButtonText = 0x6F5033;   // RGB(51,80,111)
    // How a day button looks.
    enum DayLook { LookNormal, LookSelected, LookToday };

    explicit CActiveNoteListDlg(QWidget* parent = nullptr);
    ~CActiveNoteListDlg() override;

    // Shows the notes of the date's day or month: the date's day becomes
    // the selected one, the month's days get their buttons.
    void ShowNotes(const QDateTime& date, const QList<CAcctiveNoteInfo>& notes);
    // Selects day d of the shown month; the date text "2013-02-28 9:00"
    // (the list's hour and minute) is returned and told by DateSet.
    QString SelectDay(int day);
    // Gives the whole-month button its pressed look again.
    void ResetMonthButton();

    [[nodiscard]] QDateTime Date() const { return m_date; }
    [[nodiscard]] int SelectedDay() const { return m_selectedDay; }
    [[nodiscard]] const QList<CAcctiveNoteInfo>& Notes() const { return m_notes; }
    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSkinBtn* DayButton(int day) const { return m_dayButtons.value(day - 1); }
    [[nodiscard]] DayLook LookOf(int day) const { return m_looks.value(day - 1, LookNormal); }
    [[nodiscard]] CSkinBtn* MonthButton() const { return m_monthBtn; }
    [[nodiscard]] CSkinBtn* PrevButton() const { return m_prevBtn; }
    [[nodiscard]] CSkinBtn* NextButton() const { return m_nextBtn; }
    // The row shown highlighted.
    [[nodiscard]] int MarkedRow() const { return m_markedRow; }

signals:
    // A day (wholeMonth false) or the whole month was chosen; the text is
    // that of SelectDay.
    void DateChosen(const QString& dateText, bool wholeMonth);
    // The window's date follows the selected day.
    void DateSet(const QDateTime& date);
    // The user asked for an action on a memo.
    void NoteAction(int action, int noteId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildGrid();
    void FillGrid();
    void MarkActiveRow();
    void SetDayLook(int day, DayLook look);
    void DayClicked(int day);
    void WholeMonth();
    void GridButton(int col, int row);
    void GridDoubleClick(int col, int row);
    void MoveRow(int step);
    [[nodiscard]] int DaysInMonth() const;
    [[nodiscard]] bool ShowsCurrentMonth() const;
    void Layout();

    QDateTime m_date;
    int m_selectedDay = 0;
    int m_markedRow = 1;
    QList<CAcctiveNoteInfo> m_notes;

    CSkinBtn* m_monthBtn = nullptr;
    QList<CSkinBtn*> m_dayButtons;
    QList<DayLook> m_looks;
    CSkinBtn* m_prevBtn = nullptr;
    CSkinBtn* m_nextBtn = nullptr;
    CSpreadGrid* m_grid = nullptr;
    QLabel* m_scrollUp = nullptr;
    QLabel* m_scrollThumb = nullptr;
    QLabel* m_scrollDown = nullptr;
};
