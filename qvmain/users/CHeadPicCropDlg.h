#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

// The crop frame of the avatar dialog: a translucent square over the loaded
// picture, 50 to 78 pixels wide, moved by a press anywhere inside it and
// sized by its right and bottom edges. It lives as a child overlay of the
// dialog (a translucent top-level window would need a compositor) and keeps
// to the area the dialog allows, snapping back to its last accepted place.
// After every move or size change it takes the dialog's own painting under
// it and hands that square over with CropChanged.
class CHeadPicCropDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinSize = 50;
    static constexpr int kMaxSize = 78;
    static constexpr int kFillAlpha = 60;
    // The allowed area is the dialog's rectangle less these insets.
    static constexpr int kInsetLeft = 5;
    static constexpr int kInsetTop = 62;
    static constexpr int kInsetRight = 130;
    static constexpr int kInsetBottom = 60;
    // The accepted place keeps this far below the dialog's top.
    static constexpr int kCheckTop = 60;
    // The edge strip that sizes instead of moving.
    static constexpr int kGrip = 6;

    explicit CHeadPicCropDlg(QWidget* dialog);

    // Puts the frame in the middle of the dialog and takes it as accepted.
    void CenterOnParent();
    // A drag step: the frame's top-left would be at the point (dialog
    // coordinates). The point is kept within the allowed area first; a place
    // that still leaves the area puts the frame back where it last was.
    void MoveTo(QPoint topLeft);
    // A size step, limited to 50 .. 78; a size that leaves the area is
    // refused the same way.
    void ResizeTo(QSize size);

    [[nodiscard]] QRect Accepted() const { return m_rcAccepted; }
    [[nodiscard]] const QImage& Crop() const { return m_crop; }
    // Whether the frame at that rectangle stays inside the allowed area.
    [[nodiscard]] bool IsAllowed(const QRect& r) const;

signals:
    void CropChanged(const QImage& crop);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Place(const QRect& r);
    void TakeCrop();
    [[nodiscard]] bool OnGrip(QPoint at) const;

    QRect m_rcAccepted;
    QImage m_crop;
    enum class Drag { None, Move, Size } m_drag = Drag::None;
    QPoint m_pressOffset;
    QSize m_pressSize;
    QPoint m_pressGlobal;
};
