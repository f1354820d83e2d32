#pragma once
#include "SkinColor.h"

#include <QPointer>
#include <QPushButton>

class CColorPalette;

// A button that shows a colour swatch and lets the user choose a colour
// from a palette that drops from it. A new colour is told by clicked()
// (and ColorChanged); the owner reads it with GetColor.
class CColorPickerBtn : public QPushButton {
    Q_OBJECT
public:
    explicit CColorPickerBtn(QWidget* parent = nullptr);
    ~CColorPickerBtn() override;

    [[nodiscard]] COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color);
    // false when the palette cannot be made.
    bool OpenPalette();
    void ClosePalette();
    // Closes the palette and offers the full colour dialog.
    void ShowColorDialog();

    [[nodiscard]] bool IsPaletteOpen() const { return m_palette != nullptr; }
    [[nodiscard]] CColorPalette* Palette() const { return m_palette; }

signals:
    void ColorChanged(COLORREF color);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnPicked(COLORREF color);

    COLORREF m_color = SkinColor::kButtonFace;
    QPointer<CColorPalette> m_palette;
};
