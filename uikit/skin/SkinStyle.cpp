/*
 * Gives the controls that no skinned class draws one common look. Apply sets the base style, font,
 * palette and style sheet on the application, in that order, and the sheet text comes from
 * ApplicationStyleSheet. No state is kept here. The selection blue and the dark blue text colour
 * are written both in the sheet and in the palette, so a change to one has to be made in the other
 * too.
 */
#include "SkinStyle.h"

#include "SkinFont.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace SkinStyle {

// Where two rules match with equal weight, Qt lets the later one win, so the order within a
// control matters: hover, then pressed or focus, then disabled. A button held down under the
// pointer matches both hover and pressed and shows pressed only because that rule comes later. The
// hover rule of the tabs excludes the selected one, which would otherwise lose its white
// background under the pointer.
QString ApplicationStyleSheet()
{
    // Class selectors with a leading dot match the plain classes only, so
    // the skinned subclasses keep their own painting.
    return QStringLiteral(R"(
QWidget { color: #283764; }
QToolTip { color: #283764; background: #FFFDF2; border: 1px solid #C9B98A; padding: 2px 4px; }

QScrollBar:vertical { background: #F1F4F8; width: 14px; margin: 0; border-left: 1px solid #E1E7EE; }
QScrollBar:horizontal { background: #F1F4F8; height: 14px; margin: 0; border-top: 1px solid #E1E7EE; }
QScrollBar::handle:vertical { background: #C6D4E4; border: 1px solid #AFC2D8; border-radius: 4px; min-height: 24px; margin: 2px 2px; }
QScrollBar::handle:horizontal { background: #C6D4E4; border: 1px solid #AFC2D8; border-radius: 4px; min-width: 24px; margin: 2px 2px; }
QScrollBar::handle:hover { background: #A9C3E2; border-color: #7FA4CF; }
QScrollBar::handle:pressed { background: #8EB0D6; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QAbstractItemView { background: #FFFFFF; alternate-background-color: #F5F9FD;
    selection-background-color: #3D8EE0; selection-color: #FFFFFF; border: 1px solid #B2B2B2; }
QAbstractItemView::item:hover { background: #E5F1FD; color: #283764; }
QAbstractItemView::item:selected { background: #3D8EE0; color: #FFFFFF; }
QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FBFDFF, stop:1 #E3ECF6);
    color: #283764; border: none; border-right: 1px solid #C9D6E4; border-bottom: 1px solid #B7C8DC; padding: 3px 4px; }

.QLineEdit, QAbstractSpinBox, QDateTimeEdit, .QPlainTextEdit, .QTextEdit {
    background: #FFFFFF; border: 1px solid #B2B2B2; border-radius: 1px; padding: 1px 3px;
    selection-background-color: #3D8EE0; selection-color: #FFFFFF; }
.QLineEdit:hover, QAbstractSpinBox:hover, QDateTimeEdit:hover, .QPlainTextEdit:hover, .QTextEdit:hover { border-color: #57C7FF; }
.QLineEdit:focus, QAbstractSpinBox:focus, QDateTimeEdit:focus, .QPlainTextEdit:focus, .QTextEdit:focus { border-color: #3D8EE0; }
.QLineEdit:disabled, QAbstractSpinBox:disabled, QDateTimeEdit:disabled { background: #F4F4F4; color: #A0A0A0; }

.QPushButton { color: #283764; border: 1px solid #9DAFC4; border-radius: 3px; padding: 3px 12px; min-height: 16px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #E6ECF3); }
.QPushButton:hover { border-color: #4DA3E8; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #EAF4FE); }
.QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #D7DFE8, stop:1 #EEF2F6); }
.QPushButton:disabled { color: #BEBEBE; border-color: #CFCFCF; background: #F4F4F4; }

QGroupBox { border: 1px solid #C9D6E4; border-radius: 3px; margin-top: 9px; padding-top: 4px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; color: #283764; }
QTabWidget::pane { border: 1px solid #B7C8DC; top: -1px; background: #FFFFFF; }
QTabBar::tab { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #EEF4FA, stop:1 #D9E6F3);
    border: 1px solid #9DB8D7; border-bottom: none; border-top-left-radius: 4px; border-top-right-radius: 4px;
    padding: 4px 12px; margin-right: -1px; }
QTabBar::tab:selected { background: #FFFFFF; }
QTabBar::tab:hover:!selected { background: #F4F9FE; }
QMenu { background: #FFFFFF; border: 1px solid #9DB1C8; padding: 2px; }
QMenu::item { padding: 4px 24px 4px 22px; }
QMenu::item:selected { background: #DCEBFA; color: #283764; }
QMenu::separator { height: 1px; background: #DCE3EB; margin: 3px 6px; }
)");
}

void Apply(QApplication& app)
{
    // The create call returns null when the style is not available; the current style then stays.
    // On success the application takes ownership of the object.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    app.setFont(SkinFont::Default());
    // Read after the style is set, so the roles not changed below keep the values in force at that
    // point.
    QPalette pal = app.palette();
    // Setting a role without naming a colour group covers active, inactive and disabled alike, so
    // a selection keeps its blue when the window loses the focus. It equals #3D8EE0 in the sheet.
    pal.setColor(QPalette::Highlight, QColor(0x3D, 0x8E, 0xE0));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    // The sheet gives plain widgets a text colour but no background, so the window background
    // comes from here.
    pal.setColor(QPalette::Window, QColor(0xF7, 0xFC, 0xFF));
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Button, QColor(0xF0, 0xF0, 0xF0));
    pal.setColor(QPalette::WindowText, QColor(0x28, 0x37, 0x64));
    pal.setColor(QPalette::Text, Qt::black);
    app.setPalette(pal);
    app.setStyleSheet(ApplicationStyleSheet());
}

}  // namespace SkinStyle
