#pragma once
#include "FunIconGrid.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

class CAppInfo;

// One group of the home page's function tiles: a title and rows of 48-pixel
// icons with their names. A click on an icon asks for its function; an icon
// whose function cannot open yet is drawn greyed and takes no click. The
// records belong to the main window's home lists.
class CAppGroupDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleLeft = 10;
    static constexpr int kTitleTop = 10;
    static constexpr int kTitleHeight = 25;
    static constexpr int kIconGap = 16;
    static constexpr int kItemStep = 86;   // icon, two gaps and the item gap
    static constexpr int kRowHeight = 100;
    static constexpr int kGroupHeight = 150;

    // kind: 4 shop management, 2 reports, 1 tools.
    explicit CAppGroupDlg(int kind, QWidget* parent = nullptr);
    ~CAppGroupDlg() override;

    [[nodiscard]] static QString GroupTitle(int kind);

    void SetIconList(int kind, std::vector<CAppInfo*> items);
    void SetAvailability(std::function<bool(const CAppInfo&)> available);
    // Rows drawn: all while expanded, else one; the side panel decides.
    void SetRowsShown(int itemsPerRow, bool expanded);
    void SetExpandable(bool expandable, bool expanded);

    [[nodiscard]] int Kind() const { return m_kind; }
    [[nodiscard]] const std::vector<CAppInfo*>& Items() const { return m_items; }
    [[nodiscard]] int ItemsShown() const;
    // The clickable 80 x 80 cell of item i, in the group's coordinates.
    [[nodiscard]] QRect ItemRect(int index) const;
    [[nodiscard]] int HitTest(const QPoint& pos) const;
    [[nodiscard]] QRect ExpandRect() const;
    [[nodiscard]] bool IsAvailable(const CAppInfo& item) const;

signals:
    // The operator clicked an available icon.
    void OpenRequested(int kind, const QString& name, int index);
    void ExpandToggled(int kind);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] FunIconGrid::Layout GridLayout() const;
    [[nodiscard]] QRect IconRect(int index) const;
    [[nodiscard]] const QImage& IconOf(int index) const;
    void SetHovered(int index);
    void PaintItem(QPainter& p, int index) const;
    void PaintExpand(QPainter& p) const;

    int m_kind;
    std::vector<CAppInfo*> m_items;
    std::vector<QImage> m_icons;
    FunIconGrid::Pictures m_pictures;
    std::function<bool(const CAppInfo&)> m_available;
    int m_itemsPerRow = 8;
    bool m_expanded = false;
    bool m_expandable = false;
    bool m_expandedLook = false;
    int m_hovered = -1;
    int m_pressed = -1;
    bool m_inside = false;
    bool m_expandHover = false;
};
