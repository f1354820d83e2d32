#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class CAppInfo;
class QPainter;

// The one painter of the grids of 48-pixel function icons with their names
// (the home page's groups, the print template chooser): where each icon and
// its 80 x 80 cell lie, and how an item is drawn with its frame, badge,
// "new"/"hot" mark and elided name. The grids differ only in the first
// icon's place and the items per row.
namespace FunIconGrid {

inline constexpr int kIconSize = 48;
inline constexpr int kMargin = 16;     // left and right of every icon
inline constexpr int kPitch = 86;      // icon, two margins and a 6-pixel gap
inline constexpr int kCellSize = 80;
inline constexpr int kRowHeight = 100;
// The width an item counts for when a grid's width is shared into items
// per row.
inline constexpr int kItemWidth = 85;
inline constexpr unsigned kNameColour = 0x383838;

// Rows of icons from the first icon's top-left corner.
struct Layout {
    QPoint firstIcon;
    int perRow = 8;
    int rowHeight = kRowHeight;

    [[nodiscard]] QRect IconRect(int index) const;
    // The clickable cell: 80 x 80 from 16 pixels left of the icon, its top
    // the icon's.
    [[nodiscard]] QRect CellRect(int index) const;
    // The item of `count` whose cell holds the point, else -1.
    [[nodiscard]] int HitTest(const QPoint& pos, int count) const;
};

// Around an icon: the frame (16 left and right, 10 up, 22 down), the name
// (the frame's width, 5 to 30 pixels below the icon), the manage badge at
// the top-right corner and the mark above the top-left.
[[nodiscard]] QRect FrameRect(const QRect& icon);
[[nodiscard]] QRect NameRect(const QRect& icon);
[[nodiscard]] QRect BadgeRect(const QRect& icon);
[[nodiscard]] QRect MarkRect(const QRect& icon);
// All an item draws around its icon: mark, frame and name.
[[nodiscard]] QRect TileRect(const QRect& icon);

enum class Frame { None, Hover, Off };
enum class Badge { None, On, Off };

// The frame and badge pictures of the skin, magenta made transparent.
struct Pictures {
    QImage hover;     // FunIcon\selected.png
    QImage off;       // FunIcon\select_gray.bmp
    QImage badgeOn;   // FunIcon\mng_start.bmp
    QImage badgeOff;  // FunIcon\mng_stop.bmp

    [[nodiscard]] static Pictures Load();
};

struct Item {
    const QImage* icon = nullptr;  // 48 x 48 (FunIconPainter::Icon)
    QString name;
    QImage mark;                   // MarkOf(record), may be null
    Frame frame = Frame::None;
    Badge badge = Badge::None;
    bool pressed = false;          // the icon sits one pixel lower right
    bool dimmed = false;           // the name in grey
    bool focused = false;          // the keyboard's tile: the focus frame
};

// The record's "new" (IsHot 1) or "hot" (IsHot 2) mark, keyed; else null.
[[nodiscard]] QImage MarkOf(const CAppInfo& record);

// A record's own pictures for its item, made when a grid takes its list so
// that painting converts nothing.
struct RecordPictures {
    QImage icon;  // FunIconPainter::Icon
    QImage mark;  // MarkOf

    [[nodiscard]] static RecordPictures Of(const CAppInfo& record);
};

// One item with its icon at `icon` (a Layout::IconRect).
void PaintItem(QPainter& p, const QRect& icon, const Item& item, const Pictures& pictures);

}  // namespace FunIconGrid
