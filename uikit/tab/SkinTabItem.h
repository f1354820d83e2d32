#pragma once
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

// One tab of the skinned tab strip. Tabs are found by their title (exact,
// case-sensitive). The page is watched, not owned: a page deleted elsewhere
// leaves the tab without page.
struct SkinTabItem {
    static constexpr int kMaxTitle = 31;
    static constexpr int kMaxTooltip = 255;

    QString title;
    QString tooltip;
    QRect rect;
    bool closable = false;
    bool closeHover = false;
    QPointer<QWidget> page;
    bool selected = false;
    int added = 0;  // its place in the order the tabs were added
};
