#pragma once
#include <functional>

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

// The keys the journal and the items page handle alike. Escape and Enter
// never leave a page: the window holding it would act on them. Escape in one
// of the page's controls closes its pop-ups; Enter goes to the page's own
// rule for the control it was pressed in.
class CashbookKeys {
public:
    // enter: the page's rule for Enter on a control, whether it took the
    // key; hidePopups: what Escape in a control closes.
    CashbookKeys(std::function<bool(QWidget*)> enter, std::function<void()> hidePopups);

    // The page's own key press: Escape and Enter are taken, Enter handed on
    // with the focused control. Whether the key was taken.
    [[nodiscard]] bool TakePageKey(QKeyEvent* key, QWidget* focus) const;
    // An event of a control the page filters: Escape is taken, Enter as the
    // page's rule says. Whether it was taken.
    [[nodiscard]] bool TakeControlKey(QObject* watched, const QEvent* event) const;

    // Return or the keypad's Enter.
    [[nodiscard]] static bool IsEnter(const QKeyEvent* key);
    // The row step of an arrow key the grid previews (a Qt key or its
    // Windows code): 1 down, -1 up, 0 for any other key.
    [[nodiscard]] static int ArrowStep(int vk);

private:
    std::function<bool(QWidget*)> m_enter;
    std::function<void()> m_hidePopups;
};
