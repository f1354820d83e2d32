/*
 * Adds memo texts and a clickable action box to the month grid. A move that passes the gate
 * reaches HandleMove, which sets the highlighted day and m_actionsShown; the repaint then draws
 * the box in PaintActions and sets m_actionsActive, and only then does a press on the box emit
 * ViewDay or AddOnDay. Code that changes this order must keep the two flags apart: the first asks
 * for the box, the second tells that it has been drawn. The memo texts come in through
 * SetMonthNotes and also decide whether the box offers one action or two.
 */
#include "CNoteMonthCalendarCtrl.h"

#include "LunarCalendar.h"

#include <MemoClock.h>
#include <SkinColor.h>
#include <SkinDraw.h>
#include <SkinFont.h>

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr COLORREF kDayText = SkinColor::Rgb(70, 90, 120);
constexpr COLORREF kLunarText = SkinColor::Rgb(115, 138, 166);
constexpr int kTextLineHeight = 20;

const char* const kHeaderNames[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};

}  // namespace

CNoteMonthCalendarCtrl::CNoteMonthCalendarCtrl(QWidget* parent)
    : CLunarCalendarCtrl(parent), m_dateTime(MemoClock::Now())
{
    m_haveNote = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\activenote\\clrHaveNoteNormal.bmp"));
    m_haveNoteOn = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\activenote\\clrHaveNoteOn.bmp"));
    m_numberFont = SkinFont::Make(QStringLiteral("Arial"), 28, 700);
    m_textFont = SkinFont::Make(QStringLiteral("宋体"), 12);
}

CNoteMonthCalendarCtrl::~CNoteMonthCalendarCtrl() = default;

QString CNoteMonthCalendarCtrl::HeaderText(int column) const { return QString::fromUtf8(kHeaderNames[column]); }

// An empty list keeps the present texts, so a caller that wants to clear them passes a list with
// an empty string. Otherwise all 31 entries are blanked first, which leaves days beyond a shorter
// list without text, and entries past the 31st are ignored. The texts are taken even if the date
// is invalid; the month and the time then stay.
void CNoteMonthCalendarCtrl::SetMonthNotes(const QDateTime& date, const QStringList& dayTexts)
{
    if (!dayTexts.isEmpty()) {
        m_dayTexts.fill(QString());
        for (int i = 0; i < dayTexts.size() && i < kMaxDays; ++i)
            m_dayTexts[size_t(i)] = dayTexts[i];
    }
    if (!date.isValid())
        return;
    m_dateTime = date;
    SetDate(date.date());
}

QString CNoteMonthCalendarCtrl::DayText(int day) const
{
    return day >= 1 && day <= kMaxDays ? m_dayTexts[size_t(day - 1)] : QString();
}

// Seven characters pass unchanged, while eight, as in "12345678", become "1234567...".
QString CNoteMonthCalendarCtrl::ShortText(const QString& text)
{
    return text.size() > kShortTextChars ? text.left(kShortTextChars) + QStringLiteral("...") : text;
}

QRect CNoteMonthCalendarCtrl::ActionRect(int day) const
{
    const QRect cell = DayCellRect(day);
    if (cell.isNull())
        return {};
    // QRect's bottom is the last pixel inside, so + 1 gives the edge the offsets count from. In a
    // cell 100 wide and 100 high at 0, 0 the box starts at 15, 75 and is 70 x 20, which leaves 5
    // pixels below it.
    const int bottom = cell.bottom() + 1;
    return QRect(cell.left() + (cell.width() - kActionWidth) / 2, bottom - kActionTop, kActionWidth,
                 kActionTop - kActionBottom);
}

int CNoteMonthCalendarCtrl::ActionFromPoint(int day, const QPoint& point) const
{
    const QRect box = ActionRect(day);
    if (box.isNull() || !box.contains(point))
        return ActionNone;
    if (DayText(day).isEmpty())
        return ActionAddOnly;
    // With the box's left at 15 the halves meet at 50: x = 49 views and x = 50 adds. PaintActions
    // splits its two pictures at the same place.
    return point.x() < box.left() + kActionWidth / 2 ? ActionView : ActionAdd;
}

bool CNoteMonthCalendarCtrl::IsOverActiveAction(const QPoint& point) const
{
    // The box of the highlighted day, as the drawing after a move shows it.
    const int day = DayFromPoint(point);
    // Either flag will do, because HandleMove clears m_actionsActive and it stays false until the
    // next repaint, although the box is already asked for.
    return day > 0 && day == HighlightedDay() && (m_actionsActive || m_actionsShown) &&
           ActionFromPoint(day, point) != ActionNone;
}

void CNoteMonthCalendarCtrl::PaintDays(QPainter& p, const QDate& today)
{
    for (int day = 1; day <= Date().daysInMonth(); ++day)
        PaintNoteDay(p, day, today);
    // Comes after all the cells, so that the box lies on top of the highlighted day's pictures and
    // memo line.
    PaintActions(p);
}

void CNoteMonthCalendarCtrl::PaintNoteDay(QPainter& p, int day, const QDate& today) const
{
    const QRect cell = DayCellRect(day);
    const QRect inner(QPoint(cell.left() + 1, cell.top() + 1), cell.bottomRight());
    const bool highlighted = HighlightedDay() == day;
    const QString& text = m_dayTexts[size_t(day - 1)];
    // Each later picture covers the earlier ones.
    DrawSkinPicture(p, PictureOf(DayBack), inner);
    if (highlighted)
        DrawSkinPicture(p, PictureOf(SelBack), inner);
    if (!text.isEmpty())
        DrawSkinPicture(p, highlighted ? m_haveNoteOn : m_haveNote, inner);
    if (today.isValid() && today.day() == day)
        DrawSkinPicture(p, PictureOf(highlighted ? TodaySelBack : TodayBack), inner);

    p.save();
    // Holds all three texts inside the cell; the lunar text is drawn with TextDontClip and may run
    // past its own box of 30 pixels, but not past this.
    p.setClipRect(inner);
    p.setFont(m_numberFont);
    p.setPen(SkinColor::ToQColor(kDayText));
    p.drawText(QRect(QPoint(cell.left(), cell.top() + 8), QPoint(cell.left() + 59, cell.top() + 47)),
               Qt::AlignCenter | Qt::TextSingleLine, QString::number(day));
    p.setFont(m_textFont);
    p.setPen(SkinColor::ToQColor(kLunarText));
    LunarDate lunar;
    bool leap = false;
    const QDate shown = Date();
    if (LunarCalendar::SolarToLunar(QDate(shown.year(), shown.month(), day), &lunar, &leap)) {
        const QRect box(QPoint(cell.right() + 1 - 38, cell.top() + 18), QPoint(cell.right() - 8, cell.top() + 47));
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                   LunarCalendar::FormatLunarDate(lunar, leap, false));
    }
    if (!text.isEmpty()) {
        const QRect line(QPoint(cell.left() + 2, cell.bottom() + 1 - kTextLineHeight), cell.bottomRight());
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ShortText(text));
    }
    p.restore();
}

void CNoteMonthCalendarCtrl::PaintActions(QPainter& p)
{
    const int day = HighlightedDay();
    // Set before the early return, so the mode follows the highlighted day's text even while no
    // box is shown.
    m_actionMode = DayText(day).isEmpty() ? ModeAddOnly : ModeViewAndAdd;
    const QRect box = ActionRect(day);
    // The box is null for day 0 and for a highlighted day the shown month lacks, such as 31 in a
    // month of 30 days.
    if (!m_actionsShown || box.isNull()) {
        m_actionsActive = false;
        return;
    }
    const QImage& back = PictureOf(SelDateBtn);
    QString caption;
    if (m_actionMode == ModeViewAndAdd) {
        const int half = kActionWidth / 2;
        DrawSkinPicture(p, back, QRect(box.left(), box.top(), half, box.height()));
        DrawSkinPicture(p, back, QRect(box.left() + half, box.top(), half, box.height()));
        caption = QStringLiteral("查看  添加");
    } else {
        DrawSkinPicture(p, back, box);
        caption = QStringLiteral("添加备忘");
    }
    const QRect cell = DayCellRect(day);
    p.save();
    p.setFont(m_textFont);
    p.setPen(Qt::black);
    p.drawText(QRect(box.left(), cell.bottom() + 1 - kTextLineHeight, kActionWidth, kTextLineHeight),
               Qt::AlignCenter | Qt::TextSingleLine, caption);
    p.restore();
    m_actionsActive = true;
}

void CNoteMonthCalendarCtrl::SetTip(const QString& text)
{
    m_tipText = text;
    setToolTip(text);
}

void CNoteMonthCalendarCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The gate limits only the highlight, tip and repaint work; MouseMoved goes out for dropped
    // moves too.
    if (PassMoveGate())
        HandleMove(at);
    emit MouseMoved(at);
}

void CNoteMonthCalendarCtrl::HandleMove(const QPoint& at)
{
    // The box drawn so far may belong to another day, so presses on it do nothing until
    // PaintActions has drawn the new state.
    m_actionsActive = false;
    // Moves made with a button held can come from outside the widget, so the height alone does not
    // prove that the point is in the header.
    if (at.y() <= kHeaderHeight && rect().contains(at)) {
        m_actionsShown = false;
        const int column = at.x() * kColumns / qMax(1, width());
        QString tip;
        if (column == 0)
            tip = QStringLiteral("单击: 减小月份");
        else if (column == 3)
            tip = QStringLiteral("单击: 切换到当前日期");
        else if (column == kColumns - 1)
            tip = QStringLiteral("单击: 增加月份");
        SetTip(tip);
    } else if (const int day = DayFromPoint(at)) {
        m_actionsShown = true;
        SetHighlight(day);
        SetTip(DayText(day));
    } else {
        m_actionsShown = false;
        SetTip(QString());
    }
    update();
}

// The day must not be 0, which would make the date invalid; both callers check this first. The
// lunar outputs are reset so that they hold defined values even if the conversion writes nothing.
QDateTime CNoteMonthCalendarCtrl::HighlightedDateTime(LunarDate* lunar, bool* leap) const
{
    const QDate shown = Date();
    const QDate solar(shown.year(), shown.month(), HighlightedDay());
    *lunar = LunarDate();
    *leap = false;
    LunarCalendar::SolarToLunar(solar, lunar, leap);
    return QDateTime(solar, m_dateTime.time());
}

// Replaces the base handler without calling it, so presses here emit neither DayClicked nor
// EmptyCellClicked. A press beside the box only moves the highlight, to 0 on an empty cell.
void CNoteMonthCalendarCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (!rect().contains(at) || at.y() <= kHeaderHeight)
        return;
    const int day = DayFromPoint(at);
    SetHighlight(day);
    const int action = day > 0 && m_actionsActive ? ActionFromPoint(day, at) : int(ActionNone);
    update();
    if (action == ActionNone)
        return;
    LunarDate lunar;
    bool leap = false;
    const QDateTime solar = HighlightedDateTime(&lunar, &leap);
    // ActionAdd and ActionAddOnly share one signal; they differ only in how much of the box they
    // cover.
    if (action == ActionView)
        emit ViewDay(solar, lunar, leap);
    else
        emit AddOnDay(solar, lunar, leap);
}

void CNoteMonthCalendarCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The day is taken from the highlight, not from the event's position: the first press of a
    // double click in the day area has already set it, with 0 for an empty cell.
    if (event->button() != Qt::LeftButton || HighlightedDay() == 0)
        return;
    LunarDate lunar;
    bool leap = false;
    const QDateTime solar = HighlightedDateTime(&lunar, &leap);
    emit DayDoubleClicked(solar, lunar, leap);
}
