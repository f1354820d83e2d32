#pragma once
#include "LunarDate.h"

#include <QDate>
#include <QFont>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>

class QPainter;

// The lunar month grid: a header strip of week day names over 7 columns by
// 5 rows of days, each with its lunar day, today and the day under the
// mouse marked. Clicking a day tells the Gregorian and the lunar date.
class CLunarCalendarCtrl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 25;
    static constexpr int kColumns = 7;
    static constexpr int kRows = 5;
    // Mouse moves repaint at most this often.
    static constexpr int kMoveGateMs = 50;

    explicit CLunarCalendarCtrl(QWidget* parent = nullptr);
    ~CLunarCalendarCtrl() override;

    // The conversion and texts of the lunar table (LunarCalendar).
    static int SolarToLunar(const QDate& solar, LunarDate* lunar, bool* leap);
    [[nodiscard]] static QString FormatLunarDate(const LunarDate& lunar, bool leap, bool longForm);

    // Shows the month of the date.
    void SetDate(const QDate& date);
    [[nodiscard]] QDate Date() const { return m_date; }
    // The day of the shown month under the point; 0 for the header, an
    // empty cell or a point outside.
    [[nodiscard]] int DayFromPoint(const QPoint& point) const;
    // The cell of a day of the shown month (one pixel inside it is drawn).
    [[nodiscard]] QRect DayCellRect(int day) const;
    [[nodiscard]] int HighlightedDay() const { return m_highlight; }
    [[nodiscard]] int FirstColumn() const { return m_firstColumn; }
    // Whether the next mouse move is taken (kMoveGateMs after the last).
    [[nodiscard]] bool MoveGateOpen() const { return m_moveGate; }

signals:
    // A day cell was clicked.
    void DayClicked(QDate solar, LunarDate lunar, bool leap);
    // A cell without a day was clicked; the values of the last day click.
    void EmptyCellClicked(QDate solar, LunarDate lunar, bool leap);

protected:
    enum Picture { Background, WeekendHead, DayHead, DayBack, SelBack, SelDateBtn, TodayBack, TodaySelBack, PictureCount };

    // What the grids built on this one draw with.
    [[nodiscard]] QRect CellRect(int column, int row) const;
    [[nodiscard]] const QImage& PictureOf(Picture picture) const { return m_pictures[size_t(picture)]; }
    static void DrawSkinPicture(QPainter& p, const QImage& picture, const QRect& r);
    void PaintGrid(QPainter& p) const;
    void PaintHeader(QPainter& p) const;
    // The day cells over the grid and header; today is null when another
    // month is shown.
    virtual void PaintDays(QPainter& p, const QDate& today);
    // The name over a column of the header (0 = Sunday).
    [[nodiscard]] virtual QString HeaderText(int column) const;
    // Whether a mouse move may be handled now; closes the gate for a while.
    bool PassMoveGate();
    void SetHighlight(int day) { m_highlight = day; }

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PaintDay(QPainter& p, int day, const QDate& today) const;

    QDate m_date;
    int m_highlight = 0;
    int m_firstColumn = 0;
    bool m_moveGate = true;
    QTimer m_gateTimer;
    QDate m_clickedSolar;
    LunarDate m_clickedLunar;
    bool m_clickedLeap = false;
    QFont m_headFont;
    QFont m_dayFont;
    QFont m_lunarFont;
    std::array<QImage, PictureCount> m_pictures;
};
