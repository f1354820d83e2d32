#pragma once
#include "SkinTabItem.h"

#include <QEvent>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

// The picture tab strip of the main window (one tab per open function next
// to the fixed home tab) and of a few dialogs. At most 16 tabs are visible;
// the rest wait in an overflow list of 32, brought in with two arrow buttons
// at the right end. Position 0 (the first tab added) never scrolls away.
//
// The parent hears of selections, close requests and arrow clicks through
// signals, emitted directly. A page hears that its tab became the selected
// one (PageActivatedEvent) or lost the selection (PageDeactivatedEvent) by
// an event sent to it, so any page widget can react in event().
class CMarluneSkinTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxVisible = 16;
    static constexpr int kMaxOverflow = 32;
    enum Orientation { Horizontal = 0, Vertical = 1 };

    explicit CMarluneSkinTab(QWidget* parent = nullptr);
    ~CMarluneSkinTab() override;

    // Sent to a page whose tab became selected / lost the selection.
    [[nodiscard]] static QEvent::Type PageActivatedEvent();
    [[nodiscard]] static QEvent::Type PageDeactivatedEvent();

    // A horizontal strip's tabs are at least 80 wide, a vertical one's at
    // least 120 high; spacing is added to the step (negative overlaps).
    void SetTabSize(int orientation, const QSize& size, int spacing);
    void SetBackBitmap(const QString& path);
    // The close pictures are loaded only when the close path is not empty.
    void SetTabBitmaps(const QString& normal, const QString& hover, const QString& selected, const QString& close,
                       const QString& closeHover);
    void SetRightArrowBitmaps(const QString& state0, const QString& state1, const QString& state2);
    void SetLeftArrowBitmaps(const QString& state0, const QString& state1, const QString& state2);

    // 1 added, 0 no place left (nothing changes), -1 a tab of that title
    // exists (it is activated instead). Titles are cut to 31 characters,
    // tooltips to 255.
    int AddTab(const QString& title, const QString& tooltip, QWidget* page, bool closable, bool activate);
    // Removes the tab of that title (the page is left to the caller): 1, or
    // 0 when no tab has it.
    int RemoveTab(const QString& title);
    // Deletes every page and every tab (shut-down).
    void RemoveAllTabs();
    void SetCurSel(int index);
    // Selects the tab of that title, scrolling it in from the overflow list.
    void ActivateTab(const QString& title);
    // Shows and focuses that visible tab's page and hides every other page.
    void ShowPage(int index);
    void ShowActivePage();
    // The page of the tab of that title (visible first), or null.
    [[nodiscard]] QWidget* FindTab(const QString& title) const;
    [[nodiscard]] bool HasTab(const QString& title) const;
    [[nodiscard]] QWidget* GetActivePage() const;

    // Selects the tab `step` places on from the selected one (back for a
    // negative step) in the order the tabs were added, round from the last
    // to the first, as a click on it does; a tab waiting in the overflow
    // list is scrolled in first, as ActivateTab does.
    void SelectStep(int step);
    // Asks to close the selected tab as its close button does; nothing for
    // a tab without one.
    void RequestCloseSelected();

    // The arrows' scrolling; nothing happens while no tab waits.
    void ScrollLeft();
    void ScrollRight();

    [[nodiscard]] int VisibleCount() const { return int(m_visible.size()); }
    [[nodiscard]] int OverflowCount() const { return int(m_overflow.size()); }
    [[nodiscard]] QStringList VisibleTitles() const;
    [[nodiscard]] QStringList OverflowTitles() const;
    [[nodiscard]] bool IsOverflow() const { return !m_overflow.empty(); }
    [[nodiscard]] int GetCurSel() const { return m_current; }
    // The visible index of the selected tab, -1 when none is visible.
    [[nodiscard]] int SelectedIndex() const;
    [[nodiscard]] int HoverIndex() const { return m_hover; }
    [[nodiscard]] QRect TabRect(int index) const;
    // Where a closable tab takes a click as a close request.
    [[nodiscard]] QRect CloseHitRect(int index) const;
    [[nodiscard]] QRect CloseIconRect(int index) const;
    [[nodiscard]] QRect LeftArrowRect() const;
    [[nodiscard]] QRect RightArrowRect() const;
    [[nodiscard]] QString CloseTitle() const { return m_closeTitle; }

signals:
    // A tab was selected (a click reports it twice: once from SetCurSel,
    // once from the click itself).
    void TabSelected(int index);
    // The user asks to close the tab (its close button, or a double click
    // on a closable tab).
    void CloseRequested(const QString& title);
    // An arrow was clicked (the strip has already scrolled): 0 left, 1 right.
    void ArrowClicked(int which);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    using Tabs = std::vector<std::unique_ptr<SkinTabItem>>;

    [[nodiscard]] int Step() const;
    [[nodiscard]] int Length() const;
    // Whether that many visible tabs fit the strip.
    [[nodiscard]] bool Fits(int count) const;
    [[nodiscard]] QRect CloseBox(int index, int fromRight) const;
    [[nodiscard]] int IndexOf(const Tabs& tabs, const QString& title) const;
    void Layout();
    // Moves tabs between the strip and the overflow list after a resize.
    void Reflow();
    void Redraw();
    void SendToPage(QWidget* page, QEvent::Type type);
    // Selects the visible tab and focuses its page, as a click on it does.
    void SelectAsClicked(int index);

    QImage m_back;
    QImage m_tab[3];
    QImage m_close[2];
    QImage m_rightArrow[3];
    QImage m_leftArrow[3];
    int m_leftArrowState = 0;
    int m_rightArrowState = 0;
    int m_current = -1;
    int m_hover = -1;
    QString m_closeTitle;
    int m_orientation = Horizontal;
    int m_tabWidth = 0;
    int m_tabHeight = 0;
    int m_spacing = 0;
    Tabs m_visible;
    Tabs m_overflow;
    int m_added = 0;  // tabs added so far
};
