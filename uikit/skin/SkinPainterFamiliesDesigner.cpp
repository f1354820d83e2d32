// The toolbar pictures of the print template designer: the four menu
// buttons with their word and drop mark, the command and tool icons, and
// the separator, each in the four button states under "\Skin2\print\".
#include "SkinPaintKit.h"
#include "SkinPainterFamilies.h"
#include "SkinPainterTable.h"

#include <QPainter>
#include <QPainterPath>

using namespace SkinPaintKit;

namespace SkinPainterFamilies {

namespace {

// Colours of one button state, as numbers that Hex turns into a QColor. Zero in border is a
// marker, so a black border cannot be asked for.
struct StateLook {
    unsigned top;
    unsigned bottom;
    unsigned border;  // 0: no face
    unsigned ink;
};

const char* const kStates[4] = {"normal", "on", "press", "disable"};
// Rows follow the order of kStates, and one index picks both the file name and the look. Normal
// and disable have no face and differ in ink alone.
const StateLook kLooks[4] = {{0, 0, 0, 0x2F4F75},
                             {0xFFFFFF, 0xDCEBFA, 0x7DA9D8, 0x1F4F86},
                             {0xC9DCF0, 0xE6EFF8, 0x5F89B8, 0x183C66},
                             {0, 0, 0, 0xB0B8C2}};

void Face(QPainter& p, const QSize& s, const StateLook& l)
{
    if (l.border != 0)
        GradientBox(p, QRectF(0, 0, s.width(), s.height()), 3, Hex(l.top), Hex(l.bottom), Hex(l.border));
}

enum class Icon {
    Save, Print, Preview, PrinterSetup, PageSetup, OtherSetup, Templates,
    Line, Rect, Text, Picture,
    AlignLeft, AlignRight, AlignTop, AlignBottom, SameHeight, SameWidth, SameBoth
};

// A sheet with its upper right corner cut by 4 pixels. The pen and the white brush stay set on the
// painter, and Preview goes on drawing with that pen.
void Page(QPainter& p, const QRectF& r, const QColor& ink)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(Qt::white);
    p.setPen(QPen(ink, 1.2));
    p.drawPath(path);
}

// The order matters: the body covers the lower edge of the sheet going in, and the sheet coming
// out is drawn last, over the lower 2 pixels of the body. The pen stays set for the dot that
// PrinterSetup adds.
void Printer(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 4.5, 9, 5));
    p.setBrush(Hex(0xDDE6F0));
    p.drawRoundedRect(QRectF(3.5, 9.5, 17, 7), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 14.5, 9, 5));
}

// Bars of different lengths against a guide line on one side.
void Bars(QPainter& p, const QColor& ink, Icon which)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Hex(0xBFD6EE));
    // Each bar keeps 2 pixels from the guide on the aligned side: for AlignRight both end at 17.5,
    // with the guide at 19.5. The default branch draws AlignBottom, so a new alignment needs its
    // own case here as well as in PaintIcon.
    switch (which) {
    case Icon::AlignLeft:
        p.drawLine(QPointF(4.5, 3), QPointF(4.5, 21));
        p.drawRect(QRectF(6.5, 6.5, 12, 4));
        p.drawRect(QRectF(6.5, 13.5, 7, 4));
        break;
    case Icon::AlignRight:
        p.drawLine(QPointF(19.5, 3), QPointF(19.5, 21));
        p.drawRect(QRectF(5.5, 6.5, 12, 4));
        p.drawRect(QRectF(10.5, 13.5, 7, 4));
        break;
    case Icon::AlignTop:
        p.drawLine(QPointF(3, 4.5), QPointF(21, 4.5));
        p.drawRect(QRectF(6.5, 6.5, 4, 12));
        p.drawRect(QRectF(13.5, 6.5, 4, 7));
        break;
    default:
        p.drawLine(QPointF(3, 19.5), QPointF(21, 19.5));
        p.drawRect(QRectF(6.5, 5.5, 4, 12));
        p.drawRect(QRectF(13.5, 10.5, 4, 7));
        break;
    }
}

void Arrow(QPainter& p, const QPointF& a, const QPointF& b, const QColor& ink)
{
    p.setPen(QPen(ink, 1.2));
    p.drawLine(a, b);
    // d is the unit vector from a to b and n is perpendicular to it. The lower bound of 1.0
    // prevents a division by zero when both points are the same.
    const QPointF d = (b - a) / std::max(1.0, QLineF(a, b).length());
    const QPointF n(-d.y(), d.x());
    for (const QPointF& tip : {a, b}) {
        // Barbs run back into the line from either end. For (12, 3) to (12, 21), d is (0, 1), so
        // the barbs at the top end at y 6 and those at the bottom at y 18, each 2.5 to the side.
        const QPointF back = tip == a ? d : -d;
        p.drawLine(tip, tip + back * 3 + n * 2.5);
        p.drawLine(tip, tip + back * 3 - n * 2.5);
    }
}

// Paints one icon over the face of its state. The glyphs use fixed coordinates for a 24 by 24
// picture; s matters only to the face and the letter, so another size would not scale the rest.
void PaintIcon(QPainter& p, const QSize& s, Icon icon, const StateLook& l)
{
    Face(p, s, l);
    const QColor ink = Hex(l.ink);
    p.setRenderHint(QPainter::Antialiasing);
    switch (icon) {
    case Icon::Save:
        p.setPen(QPen(ink, 1.2));
        p.setBrush(Hex(0xBFD6EE));
        p.drawRoundedRect(QRectF(4.5, 4.5, 15, 15), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7.5, 4.5, 9, 5));
        p.drawRect(QRectF(7.5, 13.5, 9, 6));
        break;
    case Icon::Print:
        Printer(p, ink);
        break;
    case Icon::Preview:
        Page(p, QRectF(4.5, 3.5, 12, 16), ink);
        // Without a brush the page stays visible through the lens; the white left by Page would
        // hide its corner.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(10.5, 10.5, 7, 7));
        p.drawLine(QPointF(16.5, 16.5), QPointF(20.5, 20.5));
        break;
    case Icon::PrinterSetup:
        Printer(p, ink);
        p.setBrush(Hex(0xF2B84B));
        p.drawEllipse(QRectF(14.5, 1.5, 7, 7));
        break;
    case Icon::PageSetup:
        Page(p, QRectF(5.5, 3.5, 13, 17), ink);
        p.setPen(QPen(ink, 1, Qt::DotLine));
        p.drawRect(QRectF(8, 7, 8, 10));
        break;
    case Icon::OtherSetup:
        p.setPen(QPen(ink, 3));
        // Four lines through the centre, turned by 0, 45, 90 and 135 degrees, give the eight teeth
        // of a wheel. save and restore keep the turns from adding up. The disc drawn afterwards
        // has a radius of 5.5 and covers the middle, leaving the line ends showing.
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.translate(12, 12);
            p.rotate(45.0 * i);
            p.drawLine(QPointF(-8, 0), QPointF(8, 0));
            p.restore();
        }
        p.setPen(QPen(ink, 1.2));
        p.setBrush(Hex(0xBFD6EE));
        p.drawEllipse(QRectF(6.5, 6.5, 11, 11));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(9.5, 9.5, 5, 5));
        break;
    case Icon::Templates:
        // The rear page goes first, so the front one, 3 pixels left and 4 down, covers most of it.
        Page(p, QRectF(7.5, 2.5, 12, 15), ink);
        Page(p, QRectF(4.5, 6.5, 12, 15), ink);
        break;
    case Icon::Line:
        p.setPen(QPen(ink, 1.6));
        p.drawLine(QPointF(4, 20), QPointF(20, 4));
        break;
    case Icon::Rect:
        p.setPen(QPen(ink, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4.5, 6.5, 15, 11));
        break;
    case Icon::Text:
        CentredText(p, QRectF(0, 0, s.width(), s.height()), QStringLiteral("A"), 17, 700, ink);
        break;
    case Icon::Picture:
        p.setPen(QPen(ink, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 5.5, 17, 13));
        p.setBrush(Hex(0x7FB069));
        p.drawPolygon(QPolygonF({QPointF(5, 17), QPointF(10, 10), QPointF(13, 14), QPointF(15, 12), QPointF(19, 17)}));
        p.setBrush(Hex(0xF2B84B));
        p.drawEllipse(QRectF(14, 7, 3.5, 3.5));
        break;
    case Icon::AlignLeft:
    case Icon::AlignRight:
    case Icon::AlignTop:
    case Icon::AlignBottom:
        Bars(p, ink, icon);
        break;
    case Icon::SameHeight:
        Arrow(p, QPointF(12, 3), QPointF(12, 21), ink);
        break;
    case Icon::SameWidth:
        Arrow(p, QPointF(3, 12), QPointF(21, 12), ink);
        break;
    case Icon::SameBoth:
        Arrow(p, QPointF(12, 3), QPointF(12, 21), ink);
        Arrow(p, QPointF(3, 12), QPointF(21, 12), ink);
        break;
    }
}

// A menu button: its word and a small drop mark.
void PaintMenuButton(QPainter& p, const QSize& s, const QString& word, const StateLook& l)
{
    Face(p, s, l);
    const QColor ink = Hex(l.ink);
    // At a width of 52 the word gets x 2 to 40 and the drop mark takes 41 to 47, so a centred word
    // that fits its area stays clear of the mark.
    CentredText(p, QRectF(2, 0, s.width() - 14, s.height()), word, 12, 400, ink);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const qreal x = s.width() - 11;
    const qreal y = s.height() / 2.0 - 1;
    p.drawPolygon(QPolygonF({QPointF(x, y), QPointF(x + 6, y), QPointF(x + 3, y + 3.5)}));
}

}  // namespace

// Registers the 4 menu buttons and 18 icons in each of the four states, 88 pictures, and then the
// separator once, under its normal name. A new tool needs an Icon value, a case in PaintIcon and a
// row in icons.
void AddDesignerToolPictures(SkinPainterTable& t)
{
    const struct {
        const char* stem;
        const char* word;
    } menus[] = {{"btn_file", "文件"}, {"btn_edit", "编辑"}, {"btn_draw", "绘图"}, {"btn_opt", "对齐"}};
    const struct {
        const char* stem;
        Icon icon;
    } icons[] = {{"btn_save", Icon::Save},           {"btn_print", Icon::Print},
                 {"btn_prtview", Icon::Preview},     {"btn_printset", Icon::PrinterSetup},
                 {"btn_pageset", Icon::PageSetup},   {"btn_othset", Icon::OtherSetup},
                 {"btn_backupnote", Icon::Templates}, {"drawline", Icon::Line},
                 {"drawrect", Icon::Rect},           {"drawtext", Icon::Text},
                 {"drawpic", Icon::Picture},         {"leftalign", Icon::AlignLeft},
                 {"rightalign", Icon::AlignRight},   {"topalign", Icon::AlignTop},
                 {"bottomalign", Icon::AlignBottom}, {"sameheigh", Icon::SameHeight},
                 {"samewidth", Icon::SameWidth},     {"samewh", Icon::SameBoth}};
    // A COLORREF keeps red in its low byte, unlike the 0xRRGGBB numbers used here, so the value
    // goes through Ref.
    const COLORREF matte = Ref(0xF1F6FC);
    for (int i = 0; i < 4; ++i) {
        const StateLook look = kLooks[i];
        const QString state = QLatin1String(kStates[i]);
        for (const auto& m : menus) {
            // The words are not Latin-1, so they are decoded as UTF-8, which the source file must
            // therefore be saved in. The stems and states are plain ASCII.
            const QString word = QString::fromUtf8(m.word);
            t.Add(QStringLiteral("skin2/print/%1_%2.bmp").arg(QLatin1String(m.stem), state), QSize(52, 24),
                  [word, look](QPainter& p, const QSize& s) { PaintMenuButton(p, s, word, look); },
                  SkinColor::kMagenta, matte);
        }
        for (const auto& b : icons) {
            // Copied out of the row because icons is local to this function; a painter holding a
            // reference to b would be left dangling once the function returns.
            const Icon icon = b.icon;
            t.Add(QStringLiteral("skin2/print/%1_%2.bmp").arg(QLatin1String(b.stem), state), QSize(24, 24),
                  [icon, look](QPainter& p, const QSize& s) { PaintIcon(p, s, icon, look); }, SkinColor::kMagenta,
                  matte);
        }
    }
    t.Add(QStringLiteral("skin2/print/split_normal.bmp"), QSize(6, 24),
          [](QPainter& p, const QSize& s) {
              // A dark line with a white one right beside it reads as an engraved groove.
              VLine(p, 2, 3, s.height() - 4, Hex(0xA9BCD3));
              VLine(p, 3, 3, s.height() - 4, Hex(0xFFFFFF));
          },
          SkinColor::kMagenta, matte);
}

}  // namespace SkinPainterFamilies
