#pragma once
#include "MenuColors.h"

#include <QMargins>
#include <QProxyStyle>
#include <QSize>

class QStyleOptionMenuItem;

// The look of the program's menus: a light blue gradient icon column, a
// white text area, a blue gradient selection, orange check boxes and a
// grey-blue separator, inside a two-pixel frame with a soft shadow to the
// right and below. The desktop draws no menu shadow of its own here, so the
// style paints it, as black at the darkening the shadow rules give, on a
// translucent menu window.
//
// CSkinMenu paints itself through the static routines, so its look holds
// under an application style sheet too; set as a widget's style it draws
// any QMenu the same way.
class CMenuStyleBlend : public QProxyStyle {
    Q_OBJECT
public:
    // Window pixels around the items: frame at left and top, frame and
    // shadow at the right and bottom.
    static constexpr QMargins kFrameMargins{2, 2, 5, 6};
    static constexpr int kShadow = 4;
    static constexpr int kSeparatorHeight = 3;
    // The icon column is the icon cell plus this.
    static constexpr int kColumnExtra = 8;
    // Text area insets from the icon column and from the item's right.
    static constexpr int kTextIndent = 4;
    static constexpr int kTextRightInset = 15;

    static constexpr COLORREF kColumnFrom = 0xF6EFD1;
    static constexpr COLORREF kColumnTo = 0xFFF7ED;
    static constexpr COLORREF kSelectionTop = 0xFEE3B5;
    static constexpr COLORREF kSelectionBottom = 0xF4CD95;
    static constexpr COLORREF kSeparator = 0xDBD0C9;
    static constexpr COLORREF kCheckSelected = 0x3E80FE;
    static constexpr COLORREF kCheck = 0x6FC0FF;

    // The colour fields of a menu: 0 takes the derived colour.
    struct ItemLook {
        QSize iconCell{16, 16};
        COLORREF text = 0;       // 0: the menu text colour
        COLORREF selFill = 0;    // shadow colour of selected icons
        COLORREF selBorder = 0;  // check box and selection outline
    };

    explicit CMenuStyleBlend(QStyle* base = nullptr);
    ~CMenuStyleBlend() override;

    // One style for the whole program, owned by the application object.
    [[nodiscard]] static CMenuStyleBlend* Instance();

    // Size of one item (separators 3 × 3); the text counts with a tab as
    // "nnn", and the width includes the check cell the window adds.
    [[nodiscard]] static QSize MeasureItem(const QStyleOptionMenuItem& opt, const QSize& iconCell,
                                           const MenuColors::Sys& sys = MenuColors::Sys::Fixed());
    static void DrawItem(QPainter& p, const QStyleOptionMenuItem& opt, const ItemLook& look);
    // Frame, shadow and the menu colour under the items, for a window of
    // that size.
    static void DrawFrame(QPainter& p, const QSize& window);

    // The gradient of a rectangle from start to end colour.
    static void DrawGradient(QPainter& p, const QRect& rect, COLORREF start, COLORREF end, bool horizontal);

    void polish(QWidget* widget) override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    [[nodiscard]] static ItemLook LookOf(const QWidget* widget);
};
