#pragma once
#include <QImage>
#include <QWidget>

// The skinned scroll bar of the application centre and the home side
// panel: arrows, page areas and a three-piece thumb, each drawn from its
// region of "skin2/coolsb.bmp" (CoolScrollRegions) in the looks normal,
// hot (under the mouse) and pressed. Position, range and page work as a
// Windows scroll bar's: the position runs from the minimum to
// maximum - page + 1. The bar only reports; the owner moves its content
// and hands the new position back through SetPos.
class CSkinScrollBar : public QWidget {
    Q_OBJECT
public:
    enum Part { PartNone = -1, PartLineUp = 0, PartLineDown = 1, PartPageUp = 2, PartPageDown = 3, PartThumb = 5 };
    enum Action { LineUp, LineDown, PageUp, PageDown, ThumbTrack };
    static constexpr int kArrow = 15;
    static constexpr int kMinThumb = 15;

    explicit CSkinScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum);
    void SetPage(int page);
    // Clamped to the range.
    void SetPos(int pos);
    [[nodiscard]] int Pos() const { return m_pos; }
    [[nodiscard]] int Minimum() const { return m_min; }
    [[nodiscard]] int Maximum() const { return m_max; }
    [[nodiscard]] int Page() const { return m_page; }
    [[nodiscard]] Qt::Orientation Orientation() const { return m_orientation; }

    // The rectangle of a part in the bar's own coordinates (empty for a
    // page area of no length).
    [[nodiscard]] QRect PartRect(Part part) const;
    [[nodiscard]] Part HitTest(const QPoint& point) const;
    [[nodiscard]] Part HotPart() const { return m_hot; }
    [[nodiscard]] Part PressedPart() const { return m_pressed; }
    // The bar as it is drawn now.
    [[nodiscard]] QImage Picture();

signals:
    // A scroll request; for ThumbTrack the position the thumb was dragged
    // to, else the position now.
    void scrolled(int action, int pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] int Length() const;
    [[nodiscard]] int Thickness() const;
    [[nodiscard]] int HighestPos() const;
    [[nodiscard]] int ThumbLength() const;
    [[nodiscard]] int ThumbStart() const;
    [[nodiscard]] QRect Along(int start, int length) const;
    [[nodiscard]] int PosAtThumbStart(int start) const;
    void Send(Part part);

    Qt::Orientation m_orientation;
    int m_min = 0;
    int m_max = 0;
    int m_page = 1;
    int m_pos = 0;
    Part m_hot = PartNone;
    Part m_pressed = PartNone;
    int m_dragOffset = 0;
};
