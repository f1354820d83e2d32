/*
 * Builds the style sheet of a grid's scroll bars from three colours of its look. The colours are
 * written into the text, so a look changed later needs a newly built sheet.
 */
#include "GridLook.h"

namespace {

// QColor::name gives "#rrggbb", the reverse of a COLORREF's byte order: 0xFFF0E6 becomes #e6f0ff.
QString Css(COLORREF c)
{
    return SkinColor::ToQColor(c).name();
}

}  // namespace

QString GridScrollBarStyleSheet(const GridLook& look)
{
    // Flat bars in the skin's pale blue with a darker handle and plain
    // arrow buttons, the way the skinned pages draw their own bar pictures.
    const QString back = Css(look.scrollBack);
    const QString handle = Css(look.scrollHandle);
    const QString edge = Css(look.headerLine);
    // %1 is the groove, %2 the handle, %3 the borders and arrows. The arrow buttons sit in the 15
    // pixel margins at the ends of a bar (subcontrol-origin: margin), so the margins and the
    // button lengths have to change together.
    return QStringLiteral(
               "QScrollBar:vertical { background: %1; width: 15px; margin: 15px 0 15px 0; border-left: 1px solid %3; }"
               "QScrollBar:horizontal { background: %1; height: 15px; margin: 0 15px 0 15px; border-top: 1px solid %3; }"
               "QScrollBar::handle { background: %2; border: 1px solid %3; border-radius: 2px; }"
               "QScrollBar::handle:vertical { min-height: 20px; margin: 1px 1px 1px 2px; }"
               "QScrollBar::handle:horizontal { min-width: 20px; margin: 2px 1px 1px 1px; }"
               "QScrollBar::add-line, QScrollBar::sub-line { background: %1; border: 1px solid %3; }"
               "QScrollBar::add-line:vertical { height: 14px; subcontrol-position: bottom; subcontrol-origin: margin; }"
               "QScrollBar::sub-line:vertical { height: 14px; subcontrol-position: top; subcontrol-origin: margin; }"
               "QScrollBar::add-line:horizontal { width: 14px; subcontrol-position: right; subcontrol-origin: margin; }"
               "QScrollBar::sub-line:horizontal { width: 14px; subcontrol-position: left; subcontrol-origin: margin; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"
               "QScrollBar::up-arrow, QScrollBar::down-arrow, QScrollBar::left-arrow, QScrollBar::right-arrow"
               " { width: 5px; height: 5px; background: %3; }")
        .arg(back, handle, edge);
}
