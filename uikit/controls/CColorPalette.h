#pragma once
#include "SkinColor.h"

#include <QPoint>
#include <QWidget>

// The palette that drops from the colour picker button: 19 x 12 cells (a
// grey column and the 6 x 6 x 6 colour cube), a preview swatch and the
// colour as "#RRGGBB". Press on the button, drag to a cell and release; or
// release at once and click a cell. Releasing over the strip or outside
// keeps the first colour.
class CColorPalette : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 191;
    static constexpr int kHeight = 150;
    static constexpr int kColumns = 19;
    static constexpr int kRows = 12;
    static constexpr int kGridHeight = 120;

    // popup: a top-level pop-up (false: a plain child, for previews).
    explicit CColorPalette(QWidget* owner, bool popup = true);

    // The colour of a cell (row × 19 + column).
    [[nodiscard]] static COLORREF CellColor(int cell);
    // The cell under a point inside the border, -1 on a grid line or off
    // the grid.
    [[nodiscard]] static int CellAt(const QPoint& inside);
    // Where the palette opens for a button (screen rectangles): under the
    // button, never past the screen's right edge, above it near the bottom.
    [[nodiscard]] static QPoint PalettePosition(const QRect& button, const QRect& screen);

    // The pick starts from the button: the colour it has and the press
    // point on the screen.
    void BeginPick(COLORREF color, const QPoint& globalPress);
    void SetColors(COLORREF color);
    [[nodiscard]] COLORREF CurrentColor() const { return m_current; }
    [[nodiscard]] COLORREF InitialColor() const { return m_initial; }
    [[nodiscard]] int HoveredCell() const { return m_hovered; }

signals:
    // The pick ended with that colour.
    void Picked(COLORREF color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Finish(COLORREF color);

    COLORREF m_current = SkinColor::kButtonFace;
    COLORREF m_initial = SkinColor::kButtonFace;
    QPoint m_press;
    bool m_pressOnPalette = false;
    bool m_moved = false;
    bool m_finished = false;
    int m_hovered = -1;
};
