#pragma once
#include "BalloonGeometry.h"
#include "IBalloonClock.h"
#include "SkinColor.h"

#include <QImage>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>

#include <memory>

// The balloon tip of the pages: a short message in a balloon whose tail
// points at a field, a grid cell or a screen point. It shows rich text with
// links (a click on a link reports the link's msg to the owner), hides
// itself after its delay, on a click, or when the owner's window takes a
// key or a click, moves, hides or loses the activation. It never takes the
// focus: the field the user is told about keeps it.
//
//   m_tip = new CBalloonTip(this);                  // over the page
//   connect(m_tip, &CBalloonTip::LinkClicked, this, &Page::OnTipLink);
//   m_tip->ShowAtWidget(ui.nameEdit, QStringLiteral("客户名称不能为空！"));
class CBalloonTip : public QWidget {
    Q_OBJECT
public:
    // Where the balloon lies from the point it points at.
    enum Direction : int {
        BelowRight = 0,
        BelowLeft = BalloonGeometry::kLeftward,
        AboveRight = BalloonGeometry::kAbove,
        AboveLeft = BalloonGeometry::kAbove | BalloonGeometry::kLeftward,
    };
    static constexpr int kDefaultDelay = 3000;
    static constexpr int kMaxTextWidth = 360;
    // The look most pages give their balloons.
    static constexpr COLORREF kBorder = 0xC8A08C;
    static constexpr COLORREF kBackTop = 0xFFFFFF;
    static constexpr COLORREF kBackMiddle = 0xFFFFFF;
    static constexpr COLORREF kBackBottom = 0xFFF5EB;

    explicit CBalloonTip(QWidget* owner);
    ~CBalloonTip() override;

    // BelowRight, BelowLeft, AboveRight or AboveLeft (other bits ignored).
    void SetDirection(int direction);
    [[nodiscard]] int GetDirection() const { return m_direction; }
    // How long a tip stays up, for the tips shown after the call; 0 keeps
    // it until it is hidden or clicked.
    void SetAutoPopDelay(int ms);
    [[nodiscard]] int AutoPopDelay() const { return m_delay; }
    void SetBorder(COLORREF color, int width = 1);
    // Background from top through middle to bottom.
    void SetColorBk(COLORREF top, COLORREF middle, COLORREF bottom);
    // Whether a key or click in the owner's window hides the tip (default).
    void SetHideOnOwnerInput(bool on) { m_hideOnInput = on; }
    // Replaces the clock (tests run the delay on their own clock).
    void SetClock(std::unique_ptr<IBalloonClock> clock);

    // Shows the text with the tail at a screen point; toolId comes back
    // with the notifications. A tip shown earlier is replaced.
    void ShowHelpTooltip(const QPoint& screenPoint, const QString& text, int toolId = 0);
    // Points at a widget: near its left (or right) end, at its bottom edge
    // (or top edge when above).
    void ShowAtWidget(QWidget* target, const QString& text, int toolId = 0);
    // Points at a rectangle of a widget, such as a grid cell of its view.
    void ShowAtRect(QWidget* widget, const QRect& rectInWidget, const QString& text, int toolId = 0);
    void HideTooltip();

    [[nodiscard]] bool IsShown() const { return isVisible(); }
    [[nodiscard]] QString Text() const { return m_text; }
    [[nodiscard]] int ToolId() const { return m_toolId; }
    // Where the tail points, in screen coordinates.
    [[nodiscard]] QPoint TipPoint() const { return m_tip; }
    [[nodiscard]] const BalloonLayout& Layout() const { return m_layout; }
    // Where the text lies, in the balloon's coordinates.
    [[nodiscard]] QRect TextRect() const;
    // The msg of the link at a point of the balloon, empty off the links.
    [[nodiscard]] QString LinkAt(const QPoint& pos) const;
    // The balloon as it is drawn (transparent outside its shape).
    [[nodiscard]] QImage Picture() const { return m_picture; }

signals:
    // A link was clicked: its msg and the tip's toolId.
    void LinkClicked(const QString& msg, int toolId);
    // The balloon itself was clicked off its links.
    void Clicked(int toolId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Render();
    void OnWake();
    [[nodiscard]] QWidget* OwnerWindow() const;

    QPointer<QWidget> m_owner;
    std::unique_ptr<IBalloonClock> m_clock;
    QTextDocument m_doc;
    QImage m_picture;
    BalloonLayout m_layout;
    QString m_text;
    QPoint m_tip;
    int m_toolId = 0;
    int m_direction = BelowRight;
    int m_delay = kDefaultDelay;
    COLORREF m_border = kBorder;
    int m_borderWidth = 1;
    COLORREF m_back[3] = {kBackTop, kBackMiddle, kBackBottom};
    bool m_hideOnInput = true;
    bool m_filtering = false;
    // Set from a show until the event loop runs again: the input event
    // that led to the show may still be on its way up to the window.
    bool m_ignoreInput = false;
};
