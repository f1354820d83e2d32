#pragma once
#include "CPickListBase.h"
#include "CPickerItem.h"

#include <QList>
#include <QPointer>

// A pick list of items (identifier and name) that a dialog fills from its
// own query: the colours of a style for a grid cell, the contact groups for
// an edit. Items are listed by ascending identifier, the ones named by the
// typed key first. Several rows may be chosen; their names come back joined
// by "~".
//
// Edit mode: the name is written into the edit ("全部项目" as an empty
// text) and ItemChosen tells the dialog. Grid mode: NamesChosen carries the
// names for the grid's cell.
class CProjectPickerDlg : public CPickListBase {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 24;
    static constexpr int kNameWidth = 285;
    static constexpr int kGridWidth = 300;
    static constexpr int kGridHeight = 200;

    explicit CProjectPickerDlg(QWidget* parent);
    ~CProjectPickerDlg() override;

    // Fills the list and, with show, places and shows it unless it is shown
    // already (then only the rows change). Edit mode places it under the
    // edit, as tall as the edit is wide; grid mode 300 x 200 under the
    // grid's current cell, and the caret goes back into the cell. No items:
    // the list hides. key: the text typed, whose item comes first.
    void ShowAt(QWidget* owner, const QList<CPickerItem>& items, bool editMode, bool show,
                const QString& key = QString());
    // Lists the items (an empty collection leaves the list as it was);
    // row 0 selected.
    void Fill(const QList<CPickerItem>& items, const QString& key = QString());
    // The selected rows, names joined by "~".
    void CommitSelectedRows();
    // Delivers a name and hides.
    void Commit(const QString& name);

    [[nodiscard]] bool IsEditMode() const { return m_editMode; }

signals:
    // Edit mode: the edit now holds the chosen name.
    void ItemChosen(QWidget* edit);
    // Grid mode: the chosen names for the grid's current cell.
    void NamesChosen(QWidget* grid, const QString& names);

protected:
    // Enter: every selected row.
    void Commit(int row) override;
    void RowClicked(int row, bool doubleClick) override;

private:
    void PlaceInEditMode(QWidget* edit);
    void PlaceInGridMode(QWidget* grid);

    QPointer<QWidget> m_owner;
    bool m_editMode = true;
};
