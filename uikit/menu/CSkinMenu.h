#pragma once
#include "CMenuStyleBlend.h"

#include <QMenu>
#include <QSize>

// The context and drop-down menu of the program (system menu, tray menu,
// grid row menus, tree menus, designer tool menus): items appended with the
// menu flags and command ids the callers speak, drawn in the blue gradient
// style whatever the application style sheet says. The chosen command comes
// back from TrackPopupMenu and as CommandChosen.
//
//   CSkinMenu menu;
//   menu.AppendMenu(CSkinMenu::MfOwnerDraw, 1001, QStringLiteral("新增"));
//   menu.AppendMenu(CSkinMenu::MfSeparator, 0, QString());
//   menu.AppendMenu(CSkinMenu::MfGrayed, 1002, QStringLiteral("删除"));
//   switch (menu.TrackPopupMenu(QCursor::pos())) { ... }
class CSkinMenu : public QMenu {
    Q_OBJECT
public:
    // The item flags of the callers.
    enum Flag : unsigned {
        MfString = 0x0,
        MfGrayed = 0x1,
        MfDisabled = 0x2,
        MfChecked = 0x8,
        MfPopup = 0x10,
        MfOwnerDraw = 0x100,
        MfSeparator = 0x800,
    };

    explicit CSkinMenu(QWidget* parent = nullptr);
    ~CSkinMenu() override;

    // The menu exists from construction; after DestroyMenu this makes it
    // usable again. Always true.
    bool CreatePopupMenu();
    // One item: an id of 0 makes a separator and drops every other flag.
    // The icon index has no image list to index and is ignored.
    bool AppendMenu(unsigned flags, int id, const QString& text, int icon = -1);
    // The same with an icon; the icon cell grows to the largest icon.
    bool AppendODMenu(const QString& text, unsigned flags, int id, const QIcon& icon);
    // A sub-menu (this menu takes ownership); it takes each colour field
    // of this menu that is set.
    bool AppendSubMenu(CSkinMenu* sub, const QString& text, unsigned flags = 0);
    // The mask colour of bitmaps added later; returns the previous one.
    COLORREF SetColor(COLORREF back);
    // Shows the menu at a screen point until an item is chosen or the menu
    // closes: the chosen command id, 0 for none.
    int TrackPopupMenu(const QPoint& screenPos);
    // Removes every item and sub-menu; false when there was no menu left.
    bool DestroyMenu();

    // The menu (this or a sub-menu, depth first) with an item of that id,
    // and the item's position in it; null and -1 when none has it.
    [[nodiscard]] CSkinMenu* FindMenuOfCommand(int id, int* position = nullptr);
    bool ReplaceCommandId(int oldId, int newId);
    [[nodiscard]] QAction* ActionOfCommand(int id) const;
    [[nodiscard]] static int CommandOf(const QAction* action);
    // The flags an item was appended with.
    [[nodiscard]] static unsigned FlagsOf(const QAction* action);

    // Colour fields; 0 takes the derived colour.
    void SetTextColor(COLORREF c) { m_look.text = c; }
    void SetSelFillColor(COLORREF c) { m_look.selFill = c; }
    void SetSelBorderColor(COLORREF c) { m_look.selBorder = c; }
    [[nodiscard]] const CMenuStyleBlend::ItemLook& Look() const { return m_look; }
    [[nodiscard]] QSize IconSize() const { return m_look.iconCell; }
    [[nodiscard]] COLORREF BitmapBackColor() const { return m_bitmapBack; }

signals:
    void CommandChosen(int id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool AddItem(const QString& text, unsigned flags, int id, const QIcon& icon);
    // The item geometry as the style measures it, written as this menu's
    // own style sheet so an application style sheet cannot change it.
    void UpdateGeometrySheet();

    CMenuStyleBlend::ItemLook m_look;
    COLORREF m_bitmapBack = 0xFF000000;
    bool m_destroyed = false;
};
