#pragma once
#include "FunIconGrid.h"
#include "ITimerBackend.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CAppInfo;
class CQVMainServices;
class CSkinBtn;

// One group of the home page's function tiles: a title and rows of 48-pixel
// icons with their names. A click on an icon asks for its function; an icon
// whose function cannot open yet is drawn greyed and takes no click. While
// the mouse is over the group, "添加" opens the application centre on the
// group's type and "管理" turns on the manage mode: every icon carries an
// on/off badge, clicks on the badges choose which icons stay on the home
// page, "保存" writes the choice into Func and "取消" drops it. The records
// belong to the main window's home lists. The keyboard reaches the group
// by Tab: the arrows move a focus frame over its tiles and Enter or Space
// acts as a click on the framed one; an arrow past the group's edge is
// reported, for the panel to frame a tile of the group beside it.
class CAppGroupDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleLeft = 10;
    static constexpr int kTitleTop = 10;
    static constexpr int kTitleHeight = 25;
    static constexpr int kIconGap = 16;
    static constexpr int kRowHeight = FunIconGrid::kRowHeight;
    static constexpr int kGroupHeight = 150;
    // The window's timers: 1 counts the seconds of the manage mode, 2 polls
    // whether the mouse is still over the group.
    static constexpr int kManageTimer = 1;
    static constexpr int kManageTickMs = 1000;
    static constexpr int kHoverTimer = 2;
    static constexpr int kHoverTickMs = 100;
    // The manage mode ends as "取消" does after this many seconds.
    static constexpr int kManageTimeoutTicks = 180;
    // The mouse counts as over the group this far below it.
    static constexpr int kHoverSlack = 20;

    // kind: 4 shop management, 2 reports, 1 tools. main: where the choice
    // of the manage mode is saved and the uses recorded; none in tests of
    // the layout alone.
    explicit CAppGroupDlg(int kind, QWidget* parent = nullptr, CQVMainServices* main = nullptr);
    ~CAppGroupDlg() override;

    [[nodiscard]] static QString GroupTitle(int kind);

    void SetIconList(int kind, std::vector<CAppInfo*> items);
    void SetAvailability(std::function<bool(const CAppInfo&)> available);
    // Rows drawn: all while expanded, else one; the side panel decides.
    void SetRowsShown(int itemsPerRow, bool expanded);
    void SetTimers(std::unique_ptr<ITimerBackend> timers);
    // Where the mouse is on the screen (QCursor::pos by default).
    void SetCursorSource(std::function<QPoint()> cursor);

    [[nodiscard]] int Kind() const { return m_kind; }
    [[nodiscard]] const std::vector<CAppInfo*>& Items() const { return m_items; }
    [[nodiscard]] int ItemsShown() const;
    // The clickable 80 x 80 cell of item i, in the group's coordinates.
    [[nodiscard]] QRect ItemRect(int index) const;
    // The on/off badge of item i in the manage mode.
    [[nodiscard]] QRect BadgeRect(int index) const;
    // The item under the point; in the manage mode only its badge counts.
    [[nodiscard]] int HitTest(const QPoint& pos) const;
    // The tile the keyboard is on (-1 before the group had the focus).
    [[nodiscard]] int FocusedItem() const { return m_focused; }
    // All that item i draws (mark, frame, name), in the group's coordinates.
    [[nodiscard]] QRect TileRect(int index) const;
    // Takes the focus coming by an arrow from the group beside it: Down
    // and Up land in the first or last row, at the column where it has
    // one; Right on the first tile, Left on the last. False when no tile
    // is shown.
    bool EnterByArrow(int key, int column);
    // Drops the framed tile: the next Tab into the group frames its first
    // tile (Shift+Tab its last).
    void ForgetFocusedTile();
    [[nodiscard]] bool IsAvailable(const CAppInfo& item) const;
    [[nodiscard]] bool IsManageMode() const { return m_manage; }
    [[nodiscard]] bool IsMouseInside() const { return m_inside; }
    [[nodiscard]] int ManageTicks() const { return m_manageTicks; }
    [[nodiscard]] CSkinBtn* AddButton() const { return m_btnAdd; }
    [[nodiscard]] CSkinBtn* ManageButton() const { return m_btnManage; }
    [[nodiscard]] CSkinBtn* SaveButton() const { return m_btnSave; }
    [[nodiscard]] CSkinBtn* CancelButton() const { return m_btnCancel; }

    void OnButtonAdd();
    void OnButtonManage();
    void OnButtonSave();
    void OnButtonCancel();

signals:
    // The operator clicked an available icon, or "添加" (the centre).
    void OpenRequested(int kind, const QString& name, int index);
    // The mouse entered a group with more icons than one row holds.
    void ExpandButtonWanted(int kind);
    // The manage mode's choice was saved: the main window rebuilds its
    // home lists and tells the application centre.
    void AppDataChanged();
    // An arrow went past the edge: Left on the first tile, Right on the
    // last, Up in the first row, Down in the last; column is the framed
    // tile's.
    void ArrowPastEdge(int key, int column);
    // The focus frame came to item i (by Tab or an arrow).
    void TileFocused(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    [[nodiscard]] FunIconGrid::Layout GridLayout() const;
    [[nodiscard]] QRect IconRect(int index) const;
    [[nodiscard]] bool HasBadge(int index) const;
    [[nodiscard]] bool IsOnlyAddTile() const;
    CSkinBtn* MakeButton(const QString& text);
    void ShowNormalButtons();
    void SetHovered(int index);
    void OnTimer(int id);
    void CheckHover();
    void PaintItem(QPainter& p, int index) const;
    // What a click on item i does.
    void Activate(int index);
    void SetFocused(int index);
    // The tile an arrow leads to from the framed one; -1 past the edge.
    [[nodiscard]] int ArrowTarget(int key) const;

    int m_kind;
    CQVMainServices* m_main;
    std::vector<CAppInfo*> m_items;
    // Per item, the icon greyed when its function cannot open.
    std::vector<FunIconGrid::RecordPictures> m_itemPictures;
    FunIconGrid::Pictures m_pictures;
    std::function<bool(const CAppInfo&)> m_available;
    std::unique_ptr<ITimerBackend> m_timers;
    std::function<QPoint()> m_cursor;
    CSkinBtn* m_btnCancel = nullptr;
    CSkinBtn* m_btnSave = nullptr;
    CSkinBtn* m_btnManage = nullptr;
    CSkinBtn* m_btnAdd = nullptr;
    int m_itemsPerRow = 8;
    bool m_expanded = false;
    bool m_manage = false;
    int m_manageTicks = 0;
    bool m_hoverTimer = false;
    bool m_inside = false;
    int m_hovered = -1;
    int m_pressed = -1;
    int m_focused = -1;
};
