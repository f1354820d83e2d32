#pragma once
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QPainter;

// The one look of the keyboard focus in the program: a two-pixel blue ring.
// Controls that draw their own items (the home page's tiles) paint it with
// Paint(); a page gets it around whichever of its controls holds the focus
// (edits, buttons, the date edit, the grid's cell editor) by owning one
// CFocusRing, so no control draws a frame of its own.
namespace FocusFrame {

inline constexpr int kWidth = 2;
inline constexpr unsigned kColour = 0x2A7FE8;  // 0xRRGGBB

// The ring just inside r.
void Paint(QPainter& p, const QRect& r);

}  // namespace FocusFrame

// Follows the application's focus and draws the ring around the focused
// widget while it lies inside root (root itself excluded). The ring is a
// mouse-transparent sibling laid over the widget's edge, so the widget's
// own painting stays as it is.
class CFocusRing : public QObject {
    Q_OBJECT
public:
    explicit CFocusRing(QWidget* root);
    ~CFocusRing() override;

    // The widget the ring surrounds now; none while the focus is elsewhere.
    [[nodiscard]] QWidget* Target() const { return m_target; }
    [[nodiscard]] QWidget* Ring() const { return m_ring; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(QWidget* focused);
    void Place();

    QPointer<QWidget> m_root;
    QPointer<QWidget> m_target;
    QPointer<QWidget> m_ring;
};
