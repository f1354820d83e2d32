#pragma once
#include <SkinDialogFrame.h>

#include <QPointer>
#include <QWidget>

class CQVMainServices;
class QTreeWidget;
class QTreeWidgetItem;

// The category tree under a text field (the anchor): the whole tree of
// product categories below "全部类别", built once when the pop-up is made,
// so a creator makes a new one for each opening. A double click or Enter
// writes the picked name into the anchor ("全部类别" as an empty text, which
// pages read as every category) and hides the pop-up; Esc and the tree
// losing the focus hide it and leave the anchor alone. It opens with the
// anchor's category highlighted (全部类别 for an empty anchor). Under a
// form's field it hands the focus back to the field as it closes by a key,
// and Tab or Shift+Tab take the highlighted category and go on from the
// field, as from any field.
class CProdTypeDropDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 190;
    static constexpr int kHeight = 165;
    static constexpr int kInset = 2;

    // owner: the page (it owns the pop-up); main: g_pMainDlg when null.
    explicit CProdTypeDropDlg(QWidget* owner, CQVMainServices* main = nullptr);
    ~CProdTypeDropDlg() override;

    // Puts the pop-up's top-left at the anchor's bottom-left and shows it
    // with the focus in its tree.
    void ShowBelow(QWidget* anchor);
    // Writes the selected category into the anchor and hides.
    void PickSelected();
    // The focus goes back to the anchor when a key closes the pop-up.
    void SetReturnsFocus(bool on) { m_returnsFocus = on; }

    [[nodiscard]] QTreeWidget* Tree() const { return m_tree; }
    [[nodiscard]] QWidget* Anchor() const { return m_anchor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildTree();
    // Depth first, children by descending SortID; false after a failure
    // (the levels read so far stay).
    bool FillChildren(const QString& name, QTreeWidgetItem* parent);
    void HideUnlessFocusInside();
    void HighlightAnchorText();
    // A key closed the pop-up: the focus back in the anchor, and on from it
    // for a Tab (next) or Shift+Tab.
    void GiveFocusBack(int tabKey = 0);

    CQVMainServices* m_main;
    QTreeWidget* m_tree = nullptr;
    QTreeWidgetItem* m_root = nullptr;
    QPointer<QWidget> m_anchor;
    bool m_returnsFocus = false;
    SkinDialogFrame m_frame;
    SkinDialogLook m_look;
};
