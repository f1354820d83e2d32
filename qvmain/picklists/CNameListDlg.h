#pragma once
#include "CIdNameData.h"
#include "CPickListBase.h"

#include <QList>
#include <QPointer>

class CQVMainServices;

// A drop-down list of names under an edit or a button: a prepared list of
// items the page hands over (the hours of a reminder, stepped by arrow
// buttons beside the field). A choice writes the name into the anchor and
// tells NameChosen; the list stays open until the page hides it.
class CNameListDlg : public CPickListBase {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 24;
    static constexpr int kMaxListHeight = 160;

    // main: whose page font the list takes.
    CNameListDlg(QWidget* parent, CQVMainServices* main);
    ~CNameListDlg() override;

    // The page's items (copied) and the row to select when shown.
    void SetItems(const QList<CIdNameData>& items, int currentRow);
    // Fills the list from the items and places it under the anchor,
    // shown or (show false) hidden, so that MoveSelection can step.
    void ShowBelow(QWidget* anchor, bool show = true);
    // Moves one row, wrapping; with chooseNow the reached name is chosen.
    void MoveSelection(bool down, bool chooseNow);
    using CAnchoredPopup::MoveSelection;

    [[nodiscard]] const QList<CIdNameData>& Items() const { return m_items; }
    [[nodiscard]] QWidget* Anchor() const { return m_anchor; }

signals:
    // The anchor now shows the chosen name.
    void NameChosen(QWidget* anchor);

protected:
    // Writes the name and tells NameChosen; the page hides the list.
    void Commit(int row) override;
    void RowClicked(int row, bool doubleClick) override;

private:
    void FillList();
    void Place(QWidget* anchor);

    QPointer<QWidget> m_anchor;
    QList<CIdNameData> m_items;
    int m_currentRow = 0;
};
