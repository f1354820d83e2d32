#pragma once
#include <QWidget>

class CHeadPicList;
class QScrollBar;

// The window of the avatar dialog that shows the store's thumbnail grid,
// with a vertical scroll bar at its right. Without a store it shows
// nothing (the dialog's placeholder on the custom page).
class CHeadPicWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLineStep = 20;
    static constexpr int kPageStep = 100;

    explicit CHeadPicWnd(QWidget* parent = nullptr);

    // Keeps the store and builds its grid for this window's size.
    void SetPicList(CHeadPicList* store);
    [[nodiscard]] CHeadPicList* PicList() const { return m_store; }
    [[nodiscard]] QScrollBar* ScrollBar() const { return m_bar; }

    // The width and height the grid is drawn for.
    [[nodiscard]] int GridWidth() const;
    [[nodiscard]] int VisibleHeight() const;
    // The largest scroll offset: grid height - client height, at least 0.
    [[nodiscard]] int MaxOffset() const;
    // Sets the scroll offset, limited to 0 .. MaxOffset(); repaints when it
    // changed.
    void ScrollTo(int offset);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnBarAction(int action);
    [[nodiscard]] int ClientWidth() const;

    CHeadPicList* m_store = nullptr;
    QScrollBar* m_bar = nullptr;
};
