/*
 * Hosts the month grid as its single child and passes its actions on as signals. ShowMonth hands
 * the data to the grid, whose mouse moves, day views and add requests come back through the
 * connections made in the constructor. Dates leave as text, in a form the memo window parses
 * again.
 */
#include "CActiveNoteCalendarDlg.h"

#include "CNoteMonthCalendarCtrl.h"


CActiveNoteCalendarDlg::CActiveNoteCalendarDlg(QWidget* parent) : QWidget(parent)
{
    // The grid covers the whole widget, so a system background behind it would be painted for
    // nothing.
    setAttribute(Qt::WA_NoSystemBackground);
    m_calendar = new CNoteMonthCalendarCtrl(this);
    connect(m_calendar, &CNoteMonthCalendarCtrl::MouseMoved, this, &CActiveNoteCalendarDlg::FollowCursor);
    connect(m_calendar, &CNoteMonthCalendarCtrl::ViewDay, this, [this](const QDateTime& day) {
        emit DayListRequested(day.date().toString(QStringLiteral("yyyy-MM-dd")));
        // Hidden after the signal, so directly connected receivers have already run.
        hide();
    });
    connect(m_calendar, &CNoteMonthCalendarCtrl::AddOnDay, this, [this](const QDateTime& day) {
        const QDate d = day.date();
        // Padded by hand to fixed widths: 7 March 2012 at 9:05 gives "2012-03-07 09:05".
        emit AddRequested(QStringLiteral("%1-%2-%3 %4:%5")
                              .arg(d.year())
                              .arg(d.month(), 2, 10, QLatin1Char('0'))
                              .arg(d.day(), 2, 10, QLatin1Char('0'))
                              .arg(day.time().hour(), 2, 10, QLatin1Char('0'))
                              .arg(day.time().minute(), 2, 10, QLatin1Char('0')));
    });
}

CActiveNoteCalendarDlg::~CActiveNoteCalendarDlg() = default;

void CActiveNoteCalendarDlg::ShowMonth(const QDateTime& date, const QStringList& dayTexts)
{
    m_calendar->SetMonthNotes(date, dayTexts);
    show();
}

void CActiveNoteCalendarDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the grid as large as the view; no layout object does it.
    m_calendar->setGeometry(rect());
}

void CActiveNoteCalendarDlg::FollowCursor(const QPoint& at)
{
    m_calendar->setCursor(m_calendar->IsOverActiveAction(at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
