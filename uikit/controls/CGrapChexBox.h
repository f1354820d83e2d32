#pragma once
#include "CSkinBtn.h"

// A small picture check box (kind 0) or radio button (kind 1) with its
// caption. A click does not change the state: the owner does, with
// ToggleCheck for the check box and SetCheck on each radio of a group.
class CGrapChexBox : public CSkinBtn {
    Q_OBJECT
public:
    enum Kind { KindCheck = 0, KindRadio = 1 };

    explicit CGrapChexBox(int kind = KindCheck, QWidget* parent = nullptr);
    CGrapChexBox(const QString& text, int kind, QWidget* parent = nullptr);

    // Radio kind: the stored state; check box: the button's check state.
    [[nodiscard]] int GetCheck() const;
    void SetCheck(int state);
    void RedrawBox();

    [[nodiscard]] int GetKind() const { return m_kind; }
    [[nodiscard]] bool IsPressed() const { return m_pressed != 0; }
    // Check box: left edge of the 15 x 15 tile in the strip; radio: index
    // 0..5 of its picture.
    [[nodiscard]] int CurrentTile() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void LoadImages();

    QImage m_box;
    QImage m_radio[6];
    int m_checked = 0;
    int m_pressed = 0;
    int m_hoverBox = 0;
    int m_kind = KindCheck;
};
