#pragma once
#include "SkinDialogFrame.h"

#include <QDialog>

class CClientAreaDrag;

// A pop-up dialog without system caption or border: it paints its own
// skinned frame, caption bar, icon and caption (the window title), cuts its
// magenta corners out of the window, and is dragged by any free point of
// its client area. Dialogs set their own look (caption rectangle, icon,
// separator) in their constructor.
class CCaptionlessDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCaptionlessDlg(QWidget* parent = nullptr);
    ~CCaptionlessDlg() override;

    // Loads the frame pictures again (done by the constructor).
    void InitSkin();
    // Drops the frame pictures; false when none was held.
    bool FreeSkin();

    [[nodiscard]] const SkinDialogLook& Look() const { return m_look; }
    [[nodiscard]] const SkinDialogFrame& Frame() const { return m_frame; }
    [[nodiscard]] CClientAreaDrag* Drag() const { return m_drag; }
    // The window as painted now.
    [[nodiscard]] QImage Picture() const;

protected:
    // A control's rectangle given by its edges, the right and bottom ones
    // outside it, as the dialog layouts give them.
    [[nodiscard]] static QRect FromLTRB(int left, int top, int right, int bottom)
    {
        return QRect(left, top, right - left, bottom - top);
    }

    void paintEvent(QPaintEvent* event) override;
    // Paints what lies over the frame (texts, icons); the base paints
    // nothing.
    virtual void PaintContent(QPainter& p) const;

    SkinDialogLook m_look;

private:
    SkinDialogFrame m_frame;
    CClientAreaDrag* m_drag = nullptr;
};
