#pragma once
#include "CLunarCalendarCtrl.h"

#include <QDateTime>
#include <QStringList>

#include <array>

// The month grid of the memo window: the lunar grid with the days that hold
// memos marked, a short memo text in each cell and, on the day under the
// mouse, an action box to view that day's memos or add one. The window
// supplies the day texts; the control tells the chosen action by signal.
class CNoteMonthCalendarCtrl : public CLunarCalendarCtrl {
    Q_OBJECT
public:
    static constexpr int kMaxDays = 31;
    // A day text longer than this is cut and followed by "...".
    static constexpr int kShortTextChars = 7;
    static constexpr int kActionWidth = 70;
    static constexpr int kActionTop = 25;
    static constexpr int kActionBottom = 5;
    // How the highlighted day's action box works.
    enum ActionMode { ModeViewAndAdd = 1, ModeAddOnly = 2 };
    // What a point of the action box does.
    enum Action { ActionNone = 0, ActionView = 1, ActionAdd = 2, ActionAddOnly = 3 };

    explicit CNoteMonthCalendarCtrl(QWidget* parent = nullptr);
    ~CNoteMonthCalendarCtrl() override;

    // Shows the month of the date; texts not empty replace the day texts
    // (entry i for day i + 1).
    void SetMonthNotes(const QDateTime& date, const QStringList& dayTexts);
    [[nodiscard]] QString DayText(int day) const;
    // What the cell's text line shows for a day text.
    [[nodiscard]] static QString ShortText(const QString& text);
    // The action box of a day's cell; empty for no day.
    [[nodiscard]] QRect ActionRect(int day) const;
    // The action of a point in the action box of a day, by the mode the
    // day's text gives it.
    [[nodiscard]] int ActionFromPoint(int day, const QPoint& point) const;
    [[nodiscard]] int ActionMode() const { return m_actionMode; }
    [[nodiscard]] bool ActionsShown() const { return m_actionsShown; }
    [[nodiscard]] bool ActionsActive() const { return m_actionsActive; }
    // Whether the point is over the shown action box of its day.
    [[nodiscard]] bool IsOverActiveAction(const QPoint& point) const;
    [[nodiscard]] QString TipText() const { return m_tipText; }
    [[nodiscard]] QDateTime ShownDateTime() const { return m_dateTime; }

signals:
    // The highlighted day, with the shown time of day, and its lunar date.
    void ViewDay(const QDateTime& solar, const LunarDate& lunar, bool leap);
    void AddOnDay(const QDateTime& solar, const LunarDate& lunar, bool leap);
    void DayDoubleClicked(const QDateTime& solar, const LunarDate& lunar, bool leap);
    // After every move over the control, handled or not.
    void MouseMoved(const QPoint& at);

protected:
    [[nodiscard]] QString HeaderText(int column) const override;
    void PaintDays(QPainter& p, const QDate& today) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void HandleMove(const QPoint& at);
    void PaintNoteDay(QPainter& p, int day, const QDate& today) const;
    void PaintActions(QPainter& p);
    void SetTip(const QString& text);
    // The highlighted day of the shown month with the shown time.
    [[nodiscard]] QDateTime HighlightedDateTime(LunarDate* lunar, bool* leap) const;

    QDateTime m_dateTime;
    std::array<QString, kMaxDays> m_dayTexts;
    int m_actionMode = ModeAddOnly;
    bool m_actionsShown = false;
    bool m_actionsActive = false;
    QString m_tipText;
    QImage m_haveNote;
    QImage m_haveNoteOn;
    QFont m_numberFont;
    QFont m_textFont;
};
