#pragma once
#include <QPointer>
#include <QStyledItemDelegate>

class GridView;
class GridModel;
class QLineEdit;

// Paints every cell of a grid from its model (types, colours, fonts,
// borders, lines) and makes the editors: a line edit limited by the cell
// type (length, number range and decimals) or the column's drop-down list.
// What is typed reaches the cell at once, so the page reads the text being
// edited, as the grids' handlers expect.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(GridView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    [[nodiscard]] QWidget* editor() const { return m_editor; }
    [[nodiscard]] QLineEdit* lineEditor() const;
    [[nodiscard]] QModelIndex editIndex() const { return m_editIndex; }
    // Whether the operator has typed into the open editor (the key that
    // opened it counts).
    [[nodiscard]] bool typedSinceOpen() const { return m_editor && m_typed; }
    // Ends the edit in progress, keeping (commit) or dropping what was typed.
    void finishEdit(bool commit);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void paintContent(QPainter* p, const QRect& rect, int row, int col, const QColor& fore) const;
    void paintLines(QPainter* p, const QRect& rect, int row, int col) const;
    [[nodiscard]] GridModel* gridModel() const;

    GridView* m_view;
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_editIndex;
    mutable QString m_original;  // the text before the edit, for Escape
    mutable bool m_typed = false;
};
