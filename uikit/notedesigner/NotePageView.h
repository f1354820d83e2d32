#pragma once
#include <QWidget>

#include <functional>

// The page as the editor shows it; the owner draws it at the screen's
// resolution through the callback.
class NotePageView : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&)>;
    explicit NotePageView(Painter paint, QWidget* parent = nullptr);

    // The paper's size in 0.1 mm; the view takes that size on screen.
    void setPaper(int widthTenthsMm, int heightTenthsMm);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter m_paint;
};
