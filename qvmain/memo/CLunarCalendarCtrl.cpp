/*
 * Draws one month as a grid of solar and lunar days and turns mouse positions back into days.
 * SetDate fixes the month and the column of its first day; DayCellRect and DayFromPoint both work
 * from these two values, so a change to the layout of one needs the same change in the other.
 * Mouse events only set the highlighted day and ask for a repaint, and paintEvent draws
 * background, grid, header and days in that order. Derived grids replace the header texts and the
 * drawing of the days through virtual methods.
 */
#include "CLunarCalendarCtrl.h"

#include "LunarCalendar.h"

#include <MemoClock.h>
#include <SkinColor.h>
#include <SkinDraw.h>
#include <SkinFont.h>

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Indexed by the Picture enum when the constructor loads the pictures, so the order must match it
// and there must be at least PictureCount entries.
constexpr const char* kPicturePaths[] = {
    "\\Skin2\\activenote\\clrWeekyNormal.bmp", "\\Skin2\\activenote\\clrWeekyHeadBg.bmp",
    "\\Skin2\\activenote\\clrDayHeadBg.bmp",   "\\Skin2\\activenote\\clrBg.bmp",
    "\\Skin2\\activenote\\clrSelBg.bmp",       "\\Skin2\\activenote\\clrSelDatebtn.bmp",
    "\\Skin2\\activenote\\clrTodayBg.BMP",     "\\Skin2\\activenote\\clrTodaySelBg.BMP",
};

constexpr COLORREF kGridLine = SkinColor::Rgb(178, 178, 178);
constexpr COLORREF kHeadText = SkinColor::Rgb(98, 122, 147);
constexpr COLORREF kDayText = SkinColor::Rgb(70, 90, 120);
constexpr COLORREF kLunarText = SkinColor::Rgb(115, 138, 166);
constexpr int kPictureEdge = 4;

const char* const kWeekDays[] = {"日", "一", "二", "三", "四", "五", "六"};

}  // namespace

void CLunarCalendarCtrl::DrawSkinPicture(QPainter& p, const QImage& picture, const QRect& r)
{
    SkinDraw::DrawStretchH(p, picture, r, SkinColor::kMagenta, 255, kPictureEdge);
}

QString CLunarCalendarCtrl::HeaderText(int column) const { return QString::fromUtf8(kWeekDays[column]); }

// The first move passes and closes the gate, and the single-shot timer opens it again. Moves in
// between are dropped, not queued: of moves at 0, 20 and 60 ms the first and the third are
// handled.
bool CLunarCalendarCtrl::PassMoveGate()
{
    if (!m_moveGate)
        return false;
    m_moveGate = false;
    m_gateTimer.start();
    return true;
}

CLunarCalendarCtrl::CLunarCalendarCtrl(QWidget* parent)
    : QWidget(parent), m_date(MemoClock::Now().date())
{
    // Without tracking, moves would arrive only while a button is held and no day would light up
    // under the mouse.
    setMouseTracking(true);
    // Qt does not erase the widget before painting, so paintEvent has to cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_headFont = SkinFont::Make(QStringLiteral("宋体"), 12);
    m_dayFont = SkinFont::Make(QStringLiteral("宋体"), 12, 700);
    m_lunarFont = SkinFont::Make(QStringLiteral("宋体"), 10);
    for (int i = 0; i < PictureCount; ++i)
        m_pictures[size_t(i)] = SkinDraw::LoadBitmapFile(QString::fromLatin1(kPicturePaths[i]));
    m_gateTimer.setSingleShot(true);
    m_gateTimer.setInterval(kMoveGateMs);
    connect(&m_gateTimer, &QTimer::timeout, this, [this] { m_moveGate = true; });
    SetDate(m_date);
}

CLunarCalendarCtrl::~CLunarCalendarCtrl() = default;

int CLunarCalendarCtrl::SolarToLunar(const QDate& solar, LunarDate* lunar, bool* leap)
{
    return LunarCalendar::SolarToLunar(solar, lunar, leap);
}

QString CLunarCalendarCtrl::FormatLunarDate(const LunarDate& lunar, bool leap, bool longForm)
{
    return LunarCalendar::FormatLunarDate(lunar, leap, longForm);
}

// An invalid date leaves the shown month as it is. March 2013 starts on a Friday, 5 for Qt, so its
// first column is 5; a month starting on a Sunday gives 7 % 7 = 0.
void CLunarCalendarCtrl::SetDate(const QDate& date)
{
    if (!date.isValid())
        return;
    m_date = date;
    // Qt counts Monday 1 .. Sunday 7; the grid starts on Sunday.
    m_firstColumn = QDate(date.year(), date.month(), 1).dayOfWeek() % 7;
    update();
}

// Columns count from 0 but rows from 1, as row 0 would be the header. Both edges of a cell are cut
// from the same fractional width, so neighbours meet without gaps: at a width of 100, column 2
// covers 28 to 41 and column 3 covers 42 to 56.
QRect CLunarCalendarCtrl::CellRect(int column, int row) const
{
    const double colWidth = width() / double(kColumns);
    const double rowHeight = (height() - kHeaderHeight) / double(kRows);
    const int left = int(column * colWidth);
    const int right = int((column + 1) * colWidth);
    const int top = kHeaderHeight + int((row - 1) * rowHeight);
    const int bottom = kHeaderHeight + int(row * rowHeight);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect CLunarCalendarCtrl::DayCellRect(int day) const
{
    if (day < 1 || day > m_date.daysInMonth())
        return {};
    // For March 2013 with first column 5, day 30 has slot 34 and ends row 5, while day 31 has slot
    // 35, row 6, and moves to row 1, column 0. The highest slot is 36, so a moved day lands in
    // column 0 or 1, which is empty whenever a sixth row is needed.
    const int slot = m_firstColumn + day - 1;
    int row = 1 + slot / kColumns;
    // A sixth row goes into the empty cells before the first day.
    if (row > kRows)
        row = 1;
    return CellRect(slot % kColumns, row);
}

int CLunarCalendarCtrl::DayFromPoint(const QPoint& point) const
{
    // The height test keeps the division below from a zero or negative divisor; a point inside the
    // rectangle already means the width is not zero.
    if (!rect().contains(point) || height() <= kHeaderHeight)
        return 0;
    const int column = point.x() * kColumns / width();
    if (point.y() <= kHeaderHeight)
        return 0;
    const int row = (point.y() - kHeaderHeight) * kRows / (height() - kHeaderHeight) + 1;
    // Works the slot formula of DayCellRect backwards. With first column 5, row 1 and column 0
    // give -4, and adding 35 makes it the moved day 31; column 1 gives 32, which is past the end
    // of the month and returns 0.
    int day = (row - 1) * kColumns + column - m_firstColumn + 1;
    if (day < 1)
        day += kColumns * kRows;
    return day <= m_date.daysInMonth() ? day : 0;
}

void CLunarCalendarCtrl::paintEvent(QPaintEvent*)
{
    // Drawn into one picture and copied at once, so moves do not flicker.
    QImage buffer(size(), QImage::Format_RGB32);
    if (buffer.isNull())
        return;
    buffer.fill(Qt::white);
    {
        QPainter p(&buffer);
        p.setRenderHint(QPainter::TextAntialiasing);
        DrawSkinPicture(p, m_pictures[Background], rect());
        PaintGrid(p);
        PaintHeader(p);
        const QDate now = MemoClock::Now().date();
        // PaintDay compares only the day number with today, so today must be null for other months
        // or the same number would be marked in each of them.
        const bool currentMonth = now.year() == m_date.year() && now.month() == m_date.month();
        PaintDays(p, currentMonth ? now : QDate());
    }
    QPainter screen(this);
    screen.drawImage(0, 0, buffer);
}

void CLunarCalendarCtrl::PaintDays(QPainter& p, const QDate& today)
{
    for (int day = 1; day <= m_date.daysInMonth(); ++day)
        PaintDay(p, day, today);
}

void CLunarCalendarCtrl::PaintGrid(QPainter& p) const
{
    p.save();
    p.setPen(QPen(SkinColor::ToQColor(kGridLine), 1));
    const int w = width();
    const int h = height();
    const double colWidth = w / double(kColumns);
    const double rowHeight = (h - kHeaderHeight) / double(kRows);
    for (int c = 0; c < kColumns; ++c) {
        const int x = int(c * colWidth);
        p.drawLine(x, 0, x, h - 1);
    }
    // The loops draw the left and top edges of the cells; the closing lines lie at w - 1 and h -
    // 1, the last pixels inside the widget.
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.drawLine(0, 0, w - 1, 0);
    for (int r = 0; r < kRows; ++r) {
        const int y = kHeaderHeight + int(r * rowHeight);
        p.drawLine(0, y, w - 1, y);
    }
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.restore();
}

void CLunarCalendarCtrl::PaintHeader(QPainter& p) const
{
    p.save();
    p.setFont(m_headFont);
    p.setPen(SkinColor::ToQColor(kHeadText));
    const double colWidth = width() / double(kColumns);
    for (int c = 0; c < kColumns; ++c) {
        const int left = int(c * colWidth);
        const int right = int((c + 1) * colWidth);
        const QRect cell(QPoint(left + 1, 1), QPoint(right - 1, kHeaderHeight - 1));
        const bool weekend = c == 0 || c == kColumns - 1;
        DrawSkinPicture(p, m_pictures[weekend ? WeekendHead : DayHead], cell);
        p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, HeaderText(c));
    }
    p.restore();
}

void CLunarCalendarCtrl::PaintDay(QPainter& p, int day, const QDate& today) const
{
    const QRect cell = DayCellRect(day);
    // Leaves out the first pixel column and row, where PaintGrid has drawn the cell's lines.
    const QRect inner(QPoint(cell.left() + 1, cell.top() + 1), cell.bottomRight());
    const bool isToday = today.isValid() && today.day() == day;
    const bool isHighlight = m_highlight == day;
    Picture back = DayBack;
    if (isToday)
        back = isHighlight ? TodaySelBack : TodayBack;
    else if (isHighlight)
        back = SelBack;
    DrawSkinPicture(p, m_pictures[back], inner);

    p.save();
    p.setFont(m_dayFont);
    p.setPen(SkinColor::ToQColor(kDayText));
    const int lineHeight = qMax(p.fontMetrics().height(), 14);
    p.drawText(QRect(cell.left() + 2, cell.top() + 5, 13, lineHeight),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, QString::number(day));
    LunarDate lunar;
    bool leap = false;
    // When the conversion fails, the cell keeps its day number and just lacks the lunar text.
    if (LunarCalendar::SolarToLunar(QDate(m_date.year(), m_date.month(), day), &lunar, &leap)) {
        p.setFont(m_lunarFont);
        p.setPen(SkinColor::ToQColor(kLunarText));
        const QString text = LunarCalendar::FormatLunarDate(lunar, leap, false);
        QRect box(cell.left() + 17, cell.top() + 5, 20, lineHeight);
        Qt::Alignment align = Qt::AlignRight;
        // A month text (闰四月) wider than the box runs on to the right
        // rather than over the day number.
        if (p.fontMetrics().horizontalAdvance(text) > box.width()) {
            // In a cell 48 pixels wide the box grows from 20 to 30 pixels; what is still too long
            // is cut by the clip at the cell's edge.
            box.setRight(cell.right() - 1);
            align = Qt::AlignLeft;
        }
        p.setClipRect(inner);
        p.drawText(box, align | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    p.restore();
}

void CLunarCalendarCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (!PassMoveGate())
        return;
    // Over the header or an empty cell the last highlighted day stays marked; a press on an empty
    // cell does clear it.
    if (const int day = DayFromPoint(event->position().toPoint()))
        m_highlight = day;
    update();
}

void CLunarCalendarCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (!rect().contains(at) || at.y() <= kHeaderHeight)
        return;
    const int day = DayFromPoint(at);
    m_highlight = day;
    if (day == 0) {
        update();
        emit EmptyCellClicked(m_clickedSolar, m_clickedLunar, m_clickedLeap);
        return;
    }
    m_clickedSolar = QDate(m_date.year(), m_date.month(), day);
    // Reset before the conversion, so that values of an earlier click cannot remain if it writes
    // nothing. All three members are kept because EmptyCellClicked sends them again later.
    m_clickedLunar = LunarDate();
    m_clickedLeap = false;
    LunarCalendar::SolarToLunar(m_clickedSolar, &m_clickedLunar, &m_clickedLeap);
    update();
    emit DayClicked(m_clickedSolar, m_clickedLunar, m_clickedLeap);
}

void CLunarCalendarCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted so that the event is not passed on to the parent widget.
    event->accept();
}

void CLunarCalendarCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}
