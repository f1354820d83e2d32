#pragma once
#include "FunIconGrid.h"

#include <QWidget>

#include <functional>
#include <vector>

class CAppGroupDlg;
class CAppInfo;
class CQVMainServices;
class CSkinBtn;
class CSkinScrollBar;

// The home page: the three groups of function tiles stacked from the top
// (shop management, reports, tools), each collapsed to one row of icons or
// expanded to all its rows by the small button at its right, with a
// vertical scroll bar when they are taller than the panel. Only the tools
// group starts expanded, in every run. The keyboard's arrows go on from a
// group's edge into the group beside it, and the panel scrolls the framed
// tile into view.
class CSideAppPanelDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemWidth = FunIconGrid::kItemWidth;
    static constexpr int kSideMargin = 100;
    static constexpr int kBottomMargin = 25;
    // Pixel scrolling: the bar's arrows, its page areas, the wheel.
    static constexpr int kLineStep = 1;
    static constexpr int kPageStep = 50;
    static constexpr int kWheelStep = 50;

    static constexpr int kExpandButtonSize = 16;
    // The expand buttons stand this far left of the right edge, where the
    // groups end.
    static constexpr int kRightMargin = 30;

    // main: the groups save their manage mode's choice there.
    explicit CSideAppPanelDlg(QWidget* parent = nullptr, CQVMainServices* main = nullptr);
    ~CSideAppPanelDlg() override;

    // The records of a group kind (4, 2 or 1); the main window owns them.
    void SetGroup(int kind, std::vector<CAppInfo*> items);
    void SetAvailability(std::function<bool(const CAppInfo&)> available);
    // Lays the groups out again after their lists changed and repaints the
    // groups of the bits (4, 2, 1; 0 or 7 all).
    void RefreshGroups(int bits);

    [[nodiscard]] CAppGroupDlg* Group(int kind) const;
    [[nodiscard]] int ItemsPerRow() const { return m_itemsPerRow; }
    [[nodiscard]] int ExpandMask() const { return m_expandMask; }
    [[nodiscard]] int Rows(int kind) const;
    // The button that expands or collapses the group of a kind.
    [[nodiscard]] CSkinBtn* ExpandButton(int kind) const;
    // Flips the group's bit in the expand mask; the group, the ones below
    // it and its button change only when its row count does.
    void ToggleExpand(int kind);
    [[nodiscard]] CSkinScrollBar* ScrollBar() const { return m_scrollBar; }
    // The groups' height beyond the panel's, in pixels (0 when they fit).
    [[nodiscard]] int HighestPosition() const { return m_highest; }
    [[nodiscard]] int Position() const { return m_position; }
    // Clamped to 0 .. the highest position.
    void ScrollTo(int position);
    // A wheel turn: 50 pixels up for a positive delta, else down.
    void Wheel(int delta);

    // (width - 100) / 85, at least 1.
    [[nodiscard]] static int ItemsPerRowFor(int width);

signals:
    void OpenRequested(int kind, const QString& name, int index);
    // A group saved its manage mode's choice.
    void AppDataChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Items per row, the buttons shown, the row counts and the highest
    // position, for the expand mask.
    void ComputeLayout();
    // Stacks the groups and their buttons from the top.
    void StackGroups();
    void SetButtonPictures(int slot);
    // Keeps the position within 0 .. the highest and updates the bar.
    void ClampScroll();
    void LayoutAll();
    // An arrow past the edge of the group in the slot: the nearest group
    // in its direction that shows tiles takes the focus.
    void CrossFrom(int slot, int key, int column);
    // Scrolls the least that shows the rectangle of the child whole.
    void ScrollIntoView(const QWidget* child, const QRect& rect);
    [[nodiscard]] static int Slot(int kind);

    CSkinScrollBar* m_scrollBar = nullptr;
    int m_highest = 0;
    int m_position = 0;
    QWidget* m_content = nullptr;
    CAppGroupDlg* m_groups[3] = {nullptr, nullptr, nullptr};
    CSkinBtn* m_expandButtons[3] = {nullptr, nullptr, nullptr};
    int m_rows[3] = {1, 1, 1};
    int m_itemsPerRow = 8;
    int m_expandMask = 1;
};
