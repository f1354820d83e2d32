#pragma once
#include <QTableView>

class GridView;

// One pane of a GridView: a plain table view whose mouse, key, wheel and
// tip events go to the GridView, which owns the grid's behaviour.
class GridTableView : public QTableView {
    Q_OBJECT
public:
    GridTableView(GridView* grid, bool body, QWidget* parent);

    using QTableView::edit;
    [[nodiscard]] bool isBody() const { return m_body; }
    // Whether the editor is one this pane opened.
    [[nodiscard]] bool ownsEditor(const QWidget* editor) const;
    // The delegate's commit and close of an editor of this pane (the panes
    // share one delegate, so its signals are routed to the owner alone).
    void commitEditor(QWidget* editor) { commitData(editor); }
    void closeOwnEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) { closeEditor(editor, hint); }
    void setWheelTarget(QWidget* target) { m_wheelTarget = target; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    // Tab and Shift+Tab: the grid's row buttons first, then the window's chain.
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    GridView* m_grid;
    QWidget* m_wheelTarget = nullptr;
    bool m_body;
};
