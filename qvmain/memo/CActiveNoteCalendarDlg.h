#pragma once
#include <QDateTime>
#include <QStringList>
#include <QWidget>

class CNoteMonthCalendarCtrl;

// The calendar view of the memo window: the memo month grid over the whole
// view, the hand cursor over an active action box, and the grid's actions
// turned into the date texts the window reads.
class CActiveNoteCalendarDlg : public QWidget {
    Q_OBJECT
public:
    explicit CActiveNoteCalendarDlg(QWidget* parent = nullptr);
    ~CActiveNoteCalendarDlg() override;

    // Shows the month of the date with its day texts, and the view.
    void ShowMonth(const QDateTime& date, const QStringList& dayTexts);
    [[nodiscard]] CNoteMonthCalendarCtrl* Calendar() const { return m_calendar; }

signals:
    // The memos of a day, "2012-12-05"; the view has hidden itself.
    void DayListRequested(const QString& dateText);
    // A memo to add at "2012-12-05 09:30"; the view stays.
    void AddRequested(const QString& dateTimeText);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The hand over an action box, the arrow elsewhere on the grid.
    void FollowCursor(const QPoint& at);

    CNoteMonthCalendarCtrl* m_calendar = nullptr;
};
