#pragma once
#include "SkinColor.h"

#include <QCursor>
#include <QImage>
#include <QPushButton>

#include <optional>

// The push button of the dialogs: drawn from state pictures stretched in
// three parts (fixed ends, stretched middle), with a hover look, caption
// colours per state, an optional side image and a check mode whose mark is
// an image pair. Hover changes are told by signals.
class CSkinBtn : public QPushButton {
    Q_OBJECT
public:
    enum State { StateNormal = 0, StateHover = 1, StatePressed = 2, StateDisabled = 3 };

    explicit CSkinBtn(QWidget* parent = nullptr);
    explicit CSkinBtn(const QString& text, QWidget* parent = nullptr);
    ~CSkinBtn() override;

    // Pictures of the four states. An empty normal or hover path clears all
    // four; a path that does not load leaves that state without picture.
    void SetBitmaps(const QString& normal, const QString& hover, const QString& pressed, const QString& disabled);
    void SetBitmapHandles(const QImage& normal, const QImage& hover, const QImage& pressed, const QImage& disabled);
    // Side image for the normal and the hover look; x and y are kept only
    // when both are above 0. bottom: at the bottom, else centred.
    void SetIcon(const QString& normal, const QString& hover, int x, int y, bool bottom = true);
    void SetIconHandles(const QImage& normal, const QImage& hover, int x, int y, bool bottom = true);
    void SetTextColors(COLORREF normal, COLORREF hover);
    void SetMargins(int dx, int dy);
    // None leaves the cursor alone; returns whether a cursor is set.
    bool SetButtonCursor(const std::optional<QCursor>& cursor);
    // weight 0 = normal, 700 = bold.
    void SetFontStyle(int weight, bool underline);
    // 0 or less keeps 12 pixels.
    void SetFontHeight(int height);
    void SetAlignLeft(bool on);
    void SetAlignRight(bool on);
    void SetEdgeWidth(int pixels);
    void SetToolTipText(const QString& text);
    // false draws the standard push button instead of the pictures.
    void SetOwnerDraw(bool on);

    // Check mode: slots checked normal, checked hover, unchecked normal,
    // unchecked hover. The mark is the side image at x 1, centred. A click
    // does not change the state; the owner calls ToggleCheck.
    void SetCheckBitmaps(const QString& checkedNormal, const QString& checkedHover, const QString& uncheckedNormal,
                         const QString& uncheckedHover, bool checked);
    void SetCheck(int state);
    void ToggleCheck();
    // 1 checked, 0 unchecked.
    [[nodiscard]] int GetCheck() const;

    [[nodiscard]] State GetState() const;
    [[nodiscard]] bool IsHover() const { return m_hover; }
    [[nodiscard]] bool IsCheckMode() const { return m_checkMode; }
    // The side image's rectangle in the current state; empty without one.
    [[nodiscard]] QRect SideImageRect() const;
    // Where the caption is drawn, and with which alignment.
    [[nodiscard]] QRect CaptionRect() const;
    [[nodiscard]] Qt::Alignment CaptionAlignment() const;
    // The caption font of the next drawing.
    [[nodiscard]] QFont CaptionFont() const;
    [[nodiscard]] QSize sizeHint() const override;

signals:
    // The pointer started hovering over the button / left it.
    void HoverEntered();
    void HoverLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Init();
    void SetSideFromSlots(bool checked);

    QString m_checkPaths[4];
    QImage m_states[4];
    QImage m_sideNormal;
    QImage m_sideHover;
    int m_edgeWidth = 10;
    bool m_checkMode = false;
    bool m_checked = false;
    bool m_alignLeft = false;
    bool m_alignRight = false;
    bool m_ownerDraw = true;
    std::optional<QCursor> m_cursor;
    COLORREF m_textNormal = SkinColor::kText;
    COLORREF m_textHover = SkinColor::kText;
    COLORREF m_textDisabled = 0xBEBEBE;
    bool m_hover = false;
    int m_dx = 0;
    int m_dy = 0;
    int m_sideX = 2;
    int m_sideY = 2;
    bool m_underline = false;
    int m_fontWeight = 0;
    int m_fontHeight = 0;
    bool m_sideBottom = true;
};
