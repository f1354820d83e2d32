#pragma once
#include <QWidget>

// Every skinned control in its states on one window.
class GalleryWindow : public QWidget {
    Q_OBJECT
public:
    explicit GalleryWindow(QWidget* parent = nullptr);
    // Puts the controls into the states the window shows (hover, pressed,
    // typed text); run once the window is shown.
    void ShowStates();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QWidget*> m_hovered;
    QList<QWidget*> m_pressed;
    class CAutoCompleteEdit* m_search = nullptr;
};
