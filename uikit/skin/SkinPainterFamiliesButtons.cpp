#include "SkinPainterFamilies.h"
#include "SkinPaintKit.h"
#include "SkinPainterTable.h"

#include <QPainter>
#include <QPen>

using namespace SkinPaintKit;

namespace SkinPainterFamilies {

namespace {

struct Face {
    unsigned top;
    unsigned bottom;
    unsigned border;
    bool gloss;
};

// The four looks of a button set, in the order normal, on, press, disable.
struct ButtonSet {
    const char* stem;
    QSize size;
    Face looks[4];
};

void PaintFace(QPainter& p, const QSize& s, const Face& f, unsigned corners = AllCorners)
{
    const QRectF r(0, 0, s.width(), s.height());
    GradientBox(p, r, 3, Hex(f.top), Hex(f.bottom), Hex(f.border), corners);
    if (f.gloss)
        HLine(p, 3, s.width() - 4, 1, Hex(0xFFFFFF, 200));
}

// The leading look: a light blue face, for the button a dialog or a tool
// row leads with.
constexpr Face kLeading[4] = {{0xF3F9FF, 0xCFE5FA, 0x6E9FD4, true},
                              {0xFFFFFF, 0xDDEFFF, 0x3C9BE6, true},
                              {0xC5DDF4, 0xE2EFFB, 0x4A7FBD, false},
                              {0xF4F4F4, 0xEBEBEB, 0xC9C9C9, false}};

// The light, even looks of the dialogs: the text colour of the buttons is a
// dark blue, so every face stays light.
const ButtonSet kButtonSets[] = {
    // The leading button of a dialog (OK, Yes).
    {"skin2/dialog/btn_h_",
     QSize(75, 22),
     {kLeading[0], kLeading[1], kLeading[2], kLeading[3]}},
    // The second button (Cancel, No): a white face.
    {"skin2/dialog/btn_l_",
     QSize(75, 22),
     {{0xFFFFFF, 0xE9EDF2, 0xA3B1C2, true},
      {0xFFFFFF, 0xEEF6FE, 0x5CA8E6, true},
      {0xDCE2E9, 0xF0F3F6, 0x8395AB, false},
      {0xF4F4F4, 0xEBEBEB, 0xCFCFCF, false}}},
    // The common button of the pages.
    {"skin2/btn/btn_",
     QSize(75, 24),
     {{0xFFFFFF, 0xE6ECF3, 0x9DAFC4, true},
      {0xFFFFFF, 0xEAF4FE, 0x4DA3E8, true},
      {0xD7DFE8, 0xEEF2F6, 0x7F93AB, false},
      {0xF4F4F4, 0xEBEBEB, 0xCFCFCF, false}}},
    // The leading button of a page's dialog (导入) and of a window's tool row
    // (添加备忘): the leading look at the common button's height.
    {"skin2/btn/btns_",
     QSize(70, 25),
     {kLeading[0], kLeading[1], kLeading[2], kLeading[3]}},
    // The memo list's day buttons: a quiet face, deep blue when chosen.
    {"skin2/activenote/btn_",
     QSize(20, 25),
     {{0xFFFFFF, 0xF1F4F8, 0xD3DCE6, false},
      {0xFFFFFF, 0xE3F0FC, 0x6FAEE6, false},
      {0xBFDCF7, 0x9CC8F0, 0x4A86C5, false},
      {0xF4F4F4, 0xEBEBEB, 0xCFCFCF, false}}},
    // Today among them: a warm face.
    {"skin2/activenote/btn_today_",
     QSize(20, 25),
     {{0xFFF6E0, 0xFFE5B3, 0xE0A84A, false},
      {0xFFF9EA, 0xFFEBC4, 0xE69A2E, false},
      {0xFFE2A8, 0xFFD489, 0xC9862A, false},
      {0xF4F4F4, 0xEBEBEB, 0xCFCFCF, false}}},
    // "整月" of the memo list.
    {"skin2/activenote/btn_allmonth_",
     QSize(41, 25),
     {{0xFFFFFF, 0xE6ECF3, 0x9DAFC4, true},
      {0xFFFFFF, 0xEAF4FE, 0x4DA3E8, true},
      {0xE4EEF8, 0xCCDDEE, 0x7F93AB, false},
      {0xF4F4F4, 0xEBEBEB, 0xCFCFCF, false}}},
    // The date and time pickers of the memo dialog.
    {"skin2/activenote/btn_date_",
     QSize(120, 25),
     {{0xFFFFFF, 0xEEF2F6, 0xA9B7C8, true},
      {0xFFFFFF, 0xEAF4FE, 0x4DA3E8, true},
      {0xD7DFE8, 0xEEF2F6, 0x7F93AB, false},
      {0xF4F4F4, 0xEBEBEB, 0xCFCFCF, false}}},
    {"skin2/activenote/btn_time_",
     QSize(50, 25),
     {{0xFFFFFF, 0xEEF2F6, 0xA9B7C8, true},
      {0xFFFFFF, 0xEAF4FE, 0x4DA3E8, true},
      {0xD7DFE8, 0xEEF2F6, 0x7F93AB, false},
      {0xF4F4F4, 0xEBEBEB, 0xCFCFCF, false}}},
    // The action button of the backup dialog (开始备份, 开始恢复): the
    // leading look, at the dialog's larger size.
    {"skin2/btn_",
     QSize(77, 25),
     {kLeading[0], kLeading[1], kLeading[2], kLeading[3]}},
    // The colour picker's leading button, under the skin folder itself.
    {"skin2/btns_",
     QSize(70, 25),
     {kLeading[0], kLeading[1], kLeading[2], kLeading[3]}},
    // The query button of the bill list and of the stock flow (查询): the
    // leading look beside the common buttons.
    {"skin2/btn/btnl_",
     QSize(60, 24),
     {kLeading[0], kLeading[1], kLeading[2], kLeading[3]}},
    {"skin2/btnl/btnl_",
     QSize(60, 24),
     {kLeading[0], kLeading[1], kLeading[2], kLeading[3]}},
    // The store windows' large command buttons (读取订单, 打印快递单).
    {"skin2/btn/btn_big_",
     QSize(100, 40),
     {kLeading[0], kLeading[1], kLeading[2], kLeading[3]}},
};

const char* const kStateNames[4] = {"normal", "on", "press", "disable"};

// The drop arrow beside an edit that opens a list under it: the edit's
// grey frame (hover: its orange one) and a small downward triangle.
struct ArrowLook {
    Face face;
    unsigned arrow;
};

void PaintDropArrow(QPainter& p, const QSize& s, const ArrowLook& look)
{
    PaintFace(p, s, look.face);
    const qreal cx = s.width() / 2.0;
    const qreal cy = s.height() / 2.0 + 1;
    QPainterPath triangle;
    triangle.moveTo(cx - 4, cy - 2);
    triangle.lineTo(cx + 4, cy - 2);
    triangle.lineTo(cx, cy + 2);
    triangle.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(triangle, Hex(look.arrow));
}

// The result pager of the price search has two looks per button: normal,
// and "on" (hovered, or the current page).
const ButtonSet kPagerSets[] = {
    {"skin2/page_", QSize(25, 24), {{0xFFFFFF, 0xEEF2F6, 0xB5C3D3, true}, {0xE4F1FD, 0xC3DEF7, 0x4D94D8, true}}},
    {"skin2/prev_", QSize(25, 24), {{0xFFFFFF, 0xEEF2F6, 0xB5C3D3, true}, {0xE4F1FD, 0xC3DEF7, 0x4D94D8, true}}},
    {"skin2/next_", QSize(25, 24), {{0xFFFFFF, 0xEEF2F6, 0xB5C3D3, true}, {0xE4F1FD, 0xC3DEF7, 0x4D94D8, true}}},
};

void AddSet(SkinPainterTable& t, const ButtonSet& set, int looks)
{
    for (int i = 0; i < looks; ++i) {
        const Face face = set.looks[i];
        t.Add(QString::fromLatin1(set.stem) + QString::fromLatin1(kStateNames[i]) + QStringLiteral(".bmp"), set.size,
              [face](QPainter& p, const QSize& s) { PaintFace(p, s, face); });
    }
}

// The looks of the pages' common button (the third set).
const Face (&kPageLooks)[4] = kButtonSets[2].looks;

// The search button of the pages: a blue face with white text room.
const Face kStaticsLooks[3] = {{0x5AA8EE, 0x2F7FCF, 0x2A6CB0, true},
                               {0x74BAF5, 0x3C8EDC, 0x2A6CB0, true},
                               {0x2F7FCF, 0x4C98E0, 0x235C96, false}};

}  // namespace

void AddPageToolPictures(SkinPainterTable& t)
{
    // The print pair: 打印 is the left half (its "nomal" spelling is the
    // skin's own), 预览 the right half, joined by a shared inner edge.
    const char* const pairStates[4] = {"nomal", "on", "press", "disable"};
    for (int i = 0; i < 4; ++i) {
        const Face face = kPageLooks[i];
        t.Add(QStringLiteral("skin2/btn/btn_printl_%1.bmp").arg(QLatin1String(pairStates[i])), QSize(60, 25),
              [face](QPainter& p, const QSize& s) {
                  PaintFace(p, QSize(s.width() + 4, s.height()), face, TopLeft | BottomLeft);
              });
        t.Add(QStringLiteral("skin2/btn/btn_printr_%1.bmp").arg(QLatin1String(pairStates[i])), QSize(40, 25),
              [face](QPainter& p, const QSize& s) {
                  PaintFace(p, s, face, TopRight | BottomRight);
                  VLine(p, 0, 4, s.height() - 5, Hex(face.border));
              });
    }
    for (int i = 0; i < 3; ++i) {
        const Face face = kStaticsLooks[i];
        t.Add(QStringLiteral("skin2/btn_statics_%1.bmp").arg(QLatin1String(kStateNames[i])), QSize(60, 24),
              [face](QPainter& p, const QSize& s) { PaintFace(p, s, face); });
    }
    // The search button of the ask-a-question window, its dark text on a
    // light face.
    t.Add(QStringLiteral("skin2/dialog/qasearch.bmp"), QSize(65, 26),
          [](QPainter& p, const QSize& s) { PaintFace(p, s, kPageLooks[0]); });
    // The drawn scroll bar at a grid's right edge while every row fits:
    // two arrow ends and the groove between them.
    const auto barEnd = [](bool up) {
        return [up](QPainter& p, const QSize& s) {
            p.fillRect(QRect(QPoint(), s), Hex(0xEEF3F8));
            VLine(p, 0, 0, s.height() - 1, Hex(0xC9D6E3));
            const QPointF c(s.width() / 2.0 + 0.5, s.height() / 2.0);
            const qreal h = 3.5;
            const QPointF arrow[] = {{c.x() - h, c.y() + (up ? h / 2 : -h / 2)},
                                     {c.x() + h, c.y() + (up ? h / 2 : -h / 2)},
                                     {c.x(), c.y() + (up ? -h / 2 : h / 2)}};
            p.setPen(Qt::NoPen);
            p.setBrush(Hex(0x8EA4BB));
            p.drawPolygon(arrow, 3);
        };
    };
    t.Add(QStringLiteral("skin2/verbar/verbar_up.bmp"), QSize(15, 18), barEnd(true));
    t.Add(QStringLiteral("skin2/verbar/verbar_down.bmp"), QSize(15, 18), barEnd(false));
    t.Add(QStringLiteral("skin2/verbar/verbar.bmp"), QSize(15, 40), [](QPainter& p, const QSize& s) {
        p.fillRect(QRect(QPoint(), s), Hex(0xF5F8FB));
        VLine(p, 0, 0, s.height() - 1, Hex(0xC9D6E3));
    });
    // The mini icon of the stock statistics report: three bars on a sheet.
    t.Add(QStringLiteral("skin2/funicon/stockreport_mini.bmp"), QSize(35, 35), [](QPainter& p, const QSize& s) {
        const QRectF sheet(5.5, 4.5, s.width() - 11, s.height() - 9);
        GradientBox(p, sheet, 2.5, Hex(0xFFFFFF), Hex(0xE6EEF7), Hex(0x7F9BB8));
        const qreal base = sheet.bottom() - 4;
        const qreal heights[] = {8, 14, 11};
        const unsigned colours[] = {0x4C9BE6, 0x3CB371, 0xF0A030};
        for (int b = 0; b < 3; ++b)
            p.fillRect(QRectF(sheet.left() + 4 + b * 6.5, base - heights[b], 4.5, heights[b]), Hex(colours[b]));
        HLine(p, int(sheet.left()) + 3, int(sheet.right()) - 3, int(base), Hex(0x7F9BB8));
    });
}

void AddButtonPictures(SkinPainterTable& t)
{
    for (const ButtonSet& set : kButtonSets)
        AddSet(t, set, 4);
    for (const ButtonSet& set : kPagerSets)
        AddSet(t, set, 2);
    const ArrowLook arrows[4] = {{{0xFFFFFF, 0xEEF1F5, 0xB2B2B2, false}, 0x50627A},
                                 {{0xFFFFFF, 0xEEF6FE, 0x57C7FF, false}, 0x2A6FB8},
                                 {{0xDCE2E9, 0xF0F3F6, 0x8395AB, false}, 0x22344C},
                                 {{0xF4F4F4, 0xEBEBEB, 0xCFCFCF, false}, 0xAFB7C2}};
    for (int i = 0; i < 4; ++i) {
        const ArrowLook look = arrows[i];
        // The same arrow under both names the dialogs use.
        for (const char* stem : {"skin2/droparrow_", "skin2/btn/droparrow_"})
            t.Add(QString::fromLatin1(stem) + QLatin1String(kStateNames[i]) + QStringLiteral(".bmp"), QSize(18, 24),
                  [look](QPainter& p, const QSize& s) { PaintDropArrow(p, s, look); });
    }
}

namespace {

enum class Glyph { Close, Maximise, Minimise, Restore };

void PaintGlyph(QPainter& p, const QRectF& box, Glyph glyph, const QColor& c)
{
    p.save();
    const QPointF m = box.center();
    QPen pen(c, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Close:
        p.drawLine(m + QPointF(-4, -4), m + QPointF(4, 4));
        p.drawLine(m + QPointF(-4, 4), m + QPointF(4, -4));
        break;
    case Glyph::Maximise:
        pen.setWidthF(1.2);
        p.setPen(pen);
        p.drawRect(QRectF(m.x() - 4.5, m.y() - 4, 9, 8));
        p.fillRect(QRectF(m.x() - 4.5, m.y() - 4, 9, 2), c);
        break;
    case Glyph::Minimise:
        p.fillRect(QRectF(m.x() - 4.5, m.y() + 2, 9, 2), c);
        break;
    case Glyph::Restore: {
        pen.setWidthF(1.2);
        p.setPen(pen);
        const QRectF front(m.x() - 5, m.y() - 2, 7, 6);
        p.drawRect(front);
        p.fillRect(QRectF(front.left(), front.top(), front.width(), 1.6), c);
        const QPointF back[] = {{m.x() - 2.5, m.y() - 2}, {m.x() - 2.5, m.y() - 5}, {m.x() + 4.5, m.y() - 5},
                                {m.x() + 4.5, m.y() + 1.5}, {m.x() + 2, m.y() + 1.5}};
        p.drawPolyline(back, 5);
        break;
    }
    }
    p.restore();
}

// Looks of a caption button: glyph colour and, when hovered or pressed, the
// face behind it.
struct CaptionLook {
    unsigned glyph;
    unsigned face;  // 0: no face
    int faceAlpha;
};

void PaintCaption(QPainter& p, const QSize& s, Glyph glyph, const CaptionLook& look, unsigned corners)
{
    const QRectF r(0, 0, s.width(), s.height());
    if (look.face != 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(Hex(look.face, look.faceAlpha));
        p.drawPath(BoxPath(r.adjusted(1, 1, -1, -1), 3, corners));
    }
    PaintGlyph(p, r, glyph, Hex(look.glyph));
}

}  // namespace

void AddCaptionButtonPictures(SkinPainterTable& t)
{
    // The close button of the pop-ups sits in the title band's top-right
    // corner.
    const CaptionLook dialogClose[4] = {
        {0x50627A, 0, 0}, {0xFFFFFF, 0xE0453F, 255}, {0xFFFFFF, 0xB8322D, 255}, {0xAFB7C2, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const CaptionLook look = dialogClose[i];
        t.Add(QStringLiteral("skin2/dialog/btn_close_%1.bmp").arg(QLatin1String(kStateNames[i])), QSize(39, 24),
              [look](QPainter& p, const QSize& s) {
                  PaintCaption(p, s, Glyph::Close, look, BottomLeft | BottomRight | TopLeft | TopRight);
              },
              SkinColor::kMagenta, Ref(0xDDECF7));
    }

    // The minimise button beside it (the SMS window).
    for (int i = 0; i < 4; ++i) {
        const CaptionLook look = i == 0 || i == 3 ? dialogClose[i]
                                 : CaptionLook{0x22344C, i == 1 ? 0xFFFFFFu : 0xA9C8E8u, i == 1 ? 150 : 200};
        t.Add(QStringLiteral("skin2/dialog/btn_min_%1.bmp").arg(QLatin1String(kStateNames[i])), QSize(31, 24),
              [look](QPainter& p, const QSize& s) {
                  PaintCaption(p, s, Glyph::Minimise, look, BottomLeft | BottomRight | TopLeft | TopRight);
              },
              SkinColor::kMagenta, Ref(0xDDECF7));
    }

    struct MainButton {
        const char* stem;
        Glyph glyph;
        int width;
    };
    // The small caption buttons of the web applications' window.
    const MainButton smallButtons[] = {{"btns_close", Glyph::Close, 36}, {"btns_min", Glyph::Minimise, 28}};
    for (const MainButton& b : smallButtons) {
        const bool close = b.glyph == Glyph::Close;
        const CaptionLook looks[4] = {{0x50627A, 0, 0},
                                      {close ? 0xFFFFFFu : 0x22344Cu, close ? 0xE0453Fu : 0xFFFFFFu, close ? 255 : 150},
                                      {close ? 0xFFFFFFu : 0x22344Cu, close ? 0xB8322Du : 0xA9C8E8u, close ? 255 : 200},
                                      {0xAFB7C2, 0, 0}};
        for (int i = 0; i < 4; ++i) {
            const CaptionLook look = looks[i];
            const Glyph glyph = b.glyph;
            t.Add(QStringLiteral("skin2/dialog/%1_%2.bmp").arg(QLatin1String(b.stem), QLatin1String(kStateNames[i])),
                  QSize(b.width, 24),
                  [look, glyph](QPainter& p, const QSize& s) { PaintCaption(p, s, glyph, look, BottomLeft | BottomRight); },
                  SkinColor::kMagenta, Ref(0xDDECF7));
        }
    }

    // The main window's caption: close, maximise, minimise and restore.
    const MainButton mainButtons[] = {{"btn_close", Glyph::Close, 36},
                                      {"btn_max", Glyph::Maximise, 27},
                                      {"btn_min", Glyph::Minimise, 27},
                                      {"restore", Glyph::Restore, 27}};
    for (const MainButton& b : mainButtons) {
        const bool close = b.glyph == Glyph::Close;
        const CaptionLook looks[4] = {{0x44556E, 0, 0},
                                      {close ? 0xFFFFFFu : 0x22344Cu, close ? 0xE0453Fu : 0xFFFFFFu, close ? 255 : 150},
                                      {close ? 0xFFFFFFu : 0x22344Cu, close ? 0xB8322Du : 0xA9C8E8u, close ? 255 : 200},
                                      {0xAFB7C2, 0, 0}};
        for (int i = 0; i < 4; ++i) {
            const CaptionLook look = looks[i];
            const Glyph glyph = b.glyph;
            t.Add(QStringLiteral("skin2/main/%1_%2.bmp").arg(QLatin1String(b.stem), QLatin1String(kStateNames[i])),
                  QSize(b.width, 24),
                  [look, glyph](QPainter& p, const QSize& s) {
                      PaintCaption(p, s, glyph, look, BottomLeft | BottomRight);
                  },
                  SkinColor::kMagenta, Ref(0xDCEBF9));
        }
    }
}

}  // namespace SkinPainterFamilies
