#pragma once
#include "SkinColor.h"

#include <QComboBox>
#include <QImage>

// The combo box of the dialogs: a white field with a thin border that
// changes colour while the pointer is over it, and a drop arrow drawn from
// two pictures or, without them, as a small chevron. The list keeps the
// application's look.
class CSkinComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CSkinComboBox(QWidget* parent = nullptr);
    ~CSkinComboBox() override;

    // Appends the text with its value; returns its index.
    int AddString(const QString& text, int value);
    // A path that does not load leaves that arrow without picture.
    void SetArrowBitmaps(const QString& normal, const QString& hover, COLORREF border);

    [[nodiscard]] int GetItemValue(int index) const;
    [[nodiscard]] bool IsTracking() const { return m_tracking; }
    [[nodiscard]] bool IsOverArrow() const { return m_overArrow; }
    [[nodiscard]] int ArrowWidth() const { return m_arrowWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showPopup() override;
    void hidePopup() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceEdit();

    int m_arrowWidth = 20;
    QImage m_arrow;
    QImage m_arrowHover;
    COLORREF m_border = SkinColor::kBorder;
    bool m_tracking = false;
    bool m_overArrow = false;
    COLORREF m_textColor = SkinColor::kText;
    COLORREF m_hoverBorder = SkinColor::kHoverBorder;
};
