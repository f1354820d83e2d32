#pragma once
#include "SkinColor.h"
#include "SkinDialogFrame.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QWidget>

#include <functional>

// The base of the pick lists: a frameless pop-up under an edit or a grid
// cell (the anchor) that never takes the focus. While it is shown, Up and
// Down typed in the anchor move the current row (wrapping at both ends),
// Enter chooses it, Esc closes the list and the wheel scrolls it; the caret
// stays in the anchor, so typing goes on. It hides itself when the anchor
// loses the focus, or the anchor's window moves, resizes or hides.
//
// A pick list gives it the view of its rows (SetView) and overrides Commit
// to deliver the choice. The page that opens it says where Enter goes once
// it has chosen (SetAfterEnter): a pick is one step of the page's reading
// order, as Enter on the field without the list is.
class CAnchoredPopup : public QWidget {
    Q_OBJECT
public:
    // Where the view lies inside the pop-up's frame.
    static constexpr int kInset = 2;

    explicit CAnchoredPopup(QWidget* parent = nullptr);
    ~CAnchoredPopup() override;

    // The view of the rows; the pop-up takes it over and keeps the focus
    // off it.
    void SetView(QAbstractItemView* view);
    [[nodiscard]] QAbstractItemView* View() const { return m_view; }
    // The ground under the frame pieces (white unless set).
    void SetBackColor(COLORREF color);

    // Shows the pop-up with its top-left at the anchor's bottom-left (above
    // the anchor when the screen has no room below).
    void ShowBelow(QWidget* anchor, const QSize& size);
    // The same under a rectangle of the anchor, such as a grid cell of the
    // grid's viewport.
    void ShowBelowRect(QWidget* anchor, const QRect& rectInAnchor, const QSize& size);
    void HidePopup();

    [[nodiscard]] QWidget* Anchor() const { return m_anchor; }
    [[nodiscard]] int RowCount() const;
    // -1 when no row is current.
    [[nodiscard]] int CurrentRow() const;
    void SetCurrentRow(int row);
    // Down for a positive direction, else up; false without rows. A list
    // with rows that cannot be chosen (group headers) steps over them.
    virtual bool MoveSelection(int direction);
    // Chooses the current row; false when there is none.
    bool CommitSelection();
    // Enter typed in the anchor goes on to the anchor (its grid's page takes
    // the entry through CommitSelection and moves on) instead of choosing
    // here; Up, Down and Esc stay the list's.
    void LeaveEnterToAnchor(bool leave) { m_enterToAnchor = leave; }
    // What Enter typed in the anchor does after it chose a row and the
    // choice is delivered: the step gets the anchor (a bill page enters its
    // grid, a dialog moves to its next field). Without one the anchor keeps
    // the focus. A click or double click chooses without moving on.
    void SetAfterEnter(std::function<void(QWidget* anchor)> step) { m_afterEnter = std::move(step); }
    // The step of a dialog: the focus to the next field after the anchor in
    // the window's Tab order, passing over buttons (the anchor's own drop
    // arrow); Tab itself where no field follows.
    static void FocusNextField(QWidget* anchor);

signals:
    void RowChosen(int row);
    void PopupHidden();

protected:
    // What choosing a row does: the base tells RowChosen and hides.
    virtual void Commit(int row);
    // A click on a row: the base makes it current; a double click chooses.
    virtual void RowClicked(int row, bool doubleClick);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowAt(QWidget* anchor, const QRect& anchorOnScreen, const QSize& size);
    void Attach(QWidget* anchor);
    void Detach();
    [[nodiscard]] bool HandleAnchorKey(int key);
    // Enter in the anchor: chooses the current row, then the page's step.
    [[nodiscard]] bool ChooseAndMoveOn();

    SkinDialogFrame m_frame;
    SkinDialogLook m_look;
    QPointer<QAbstractItemView> m_view;
    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_anchorWindow;
    bool m_enterToAnchor = false;
    std::function<void(QWidget*)> m_afterEnter;
};
