/*
 * Paints grid cells from the model and the view's look, and runs the one editor that may be open.
 * createEditor records the editor, its index and the cell's text in mutable fields, because Qt
 * declares these overrides const; paint, finishEdit and destroyEditor depend on that state. Typing
 * goes straight into the model through WriteEdited, and setEditorData carries a changed cell text
 * back into the editor. A percent cell stores a fraction but is typed in per cent, so EditText
 * multiplies by 100 and WriteEdited divides by 100.
 */
#include "GridDelegate.h"

#include "GridFigure.h"
#include "GridModel.h"
#include "GridNumber.h"
#include "GridNumberValidator.h"
#include "GridView.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <cmath>

namespace {

// Style 1 and any number not listed give a solid line; 0 does not get here, since paintLines skips
// it.
Qt::PenStyle PenStyleOf(int style)
{
    switch (style) {
    case 2:
        return Qt::DashLine;
    case 3:
        return Qt::DotLine;
    case 4:
        return Qt::DashDotLine;
    case 5:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// The text an editor shows for a cell: a percent cell is typed in per cent.
QString EditText(const GridModel& m, int row, int col)
{
    const GridCellType& type = m.cellType(row, col);
    const QString text = m.text(row, col);
    if (type.kind != CellKind::Percent || text.isEmpty())
        return text;
    const auto v = GridNumber::Parse(text, type);
    // A stored 0.125 is offered as 12.5, written with the type's decimals. Text that does not
    // parse opens as an empty editor.
    return v ? GridNumber::Fixed(*v * 100.0, type.decimals) : QString();
}

// Compares by value, so "1.5" and "1.50" count as the same. Two texts that both fail to parse are
// also the same, while one that parses and one that does not differ.
bool SameNumber(const QString& a, const QString& b, const GridCellType& type)
{
    const auto x = GridNumber::Parse(a, type);
    const auto y = GridNumber::Parse(b, type);
    if (!x || !y)
        return !x && !y;
    return std::fabs(*x - *y) < 1e-9;
}

void WriteEdited(GridModel& m, int row, int col, const QString& typed)
{
    const GridCellType& type = m.cellType(row, col);
    if (type.kind != CellKind::Percent) {
        m.setRawText(row, col, typed);
        return;
    }
    const auto v = GridNumber::Parse(typed, type);
    // Typing 12.5 stores 0.125. Input that is not a number yet, or is empty, clears the cell, so
    // the cell does not keep the value of an earlier keystroke.
    if (v)
        m.setValue(row, col, *v / 100.0);
    else
        m.setRawText(row, col, QString());
}

}  // namespace

GridDelegate::GridDelegate(GridView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
}

GridModel* GridDelegate::gridModel() const
{
    return m_view->model();
}

QLineEdit* GridDelegate::lineEditor() const
{
    // Gives null both when no editor is open and when the open one is a combo box.
    return qobject_cast<QLineEdit*>(m_editor.data());
}

void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridModel* m = gridModel();
    const int r = index.row();
    const int c = index.column();
    const GridLook& look = m_view->look();
    const bool header = m->isHeaderCell(r, c);
    // The cell's own colour comes first, then the look's default for a header or data cell.
    // Selection then replaces both colours, except in header cells.
    QColor back = SkinColor::ToQColor(m->backColor(r, c).value_or(header ? look.headerBack : look.cellBack));
    QColor fore = SkinColor::ToQColor(m->foreColor(r, c).value_or(header ? look.headerText : look.cellText));
    if (!header && m_view->isSelectedCell(r, c)) {
        back = SkinColor::ToQColor(look.selBack);
        fore = SkinColor::ToQColor(look.selText);
    }
    const QRect rect = option.rect;
    p->save();
    p->fillRect(rect, back);
    // The editor widget lies over this cell and shows the text itself, so just the background and
    // the lines around it are painted.
    if (m_editor && m_editIndex == index) {
        paintLines(p, rect, r, c);
        p->restore();
        return;
    }
    // The font must be set before paintContent, which takes p->font() as the base for fitting text
    // and for underlining links.
    if (const auto f = m->font(r, c))
        p->setFont(*f);
    else
        p->setFont(option.font);
    // The clip applies to the content; it is switched off again before the lines and the focus
    // frame are drawn.
    p->setClipRect(rect);
    paintContent(p, rect, r, c, fore);
    p->setClipping(false);
    paintLines(p, rect, r, c);
    if (m_view->showsFocusFrame(r, c)) {
        p->setPen(QPen(SkinColor::ToQColor(look.selText), 1));
        p->setBrush(Qt::NoBrush);
        // A one pixel pen makes drawRect cover one pixel more than the rectangle's width. In a
        // cell 100 wide the frame spans 0 to 98 and leaves 99 to the grid line; the height works
        // the same way.
        p->drawRect(rect.adjusted(0, 0, -2, -2));
    }
    p->restore();
}

void GridDelegate::paintContent(QPainter* p, const QRect& rect, int row, int col, const QColor& fore) const
{
    const GridModel* m = gridModel();
    const GridCellType& type = m->cellType(row, col);
    const Qt::Alignment align = m->alignment(row, col);
    const QRect inner = GridFigure::TextRect(rect);
    switch (type.kind) {
    case CellKind::CheckBox: {
        // The box shrinks with low rows to keep some space above and below: a row 12 high gives a
        // box of 8.
        const int side = std::min(13, rect.height() - 4);
        QRect box(0, 0, side, side);
        const QString caption = type.caption;
        // A caption is drawn beside the box only when the cell is not centred; a centred box
        // stands alone, as the test further down repeats.
        if (caption.isEmpty() || (align & Qt::AlignHCenter))
            box.moveCenter(rect.center());
        else
            box.moveTopLeft(QPoint(inner.left(), rect.center().y() - side / 2));
        p->setPen(QColor(0x80, 0x80, 0x80));
        p->setBrush(Qt::white);
        p->drawRect(box.adjusted(0, 0, -1, -1));
        if (m->text(row, col) == QStringLiteral("1")) {
            p->setRenderHint(QPainter::Antialiasing, true);
            p->setPen(QPen(fore, 2));
            const QPointF pts[3] = {{box.left() + side * 0.22, box.top() + side * 0.52},
                                    {box.left() + side * 0.42, box.top() + side * 0.74},
                                    {box.left() + side * 0.80, box.top() + side * 0.28}};
            p->drawPolyline(pts, 3);
            p->setRenderHint(QPainter::Antialiasing, false);
        }
        if (!caption.isEmpty() && !(align & Qt::AlignHCenter)) {
            p->setPen(fore);
            p->drawText(inner.adjusted(side + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
        }
        return;
    }
    case CellKind::Button: {
        const bool pressed = m_view->isPressedCell(row, col);
        QRect face = rect.adjusted(2, 2, -3, -3);
        QColor faceColor = SkinColor::ToQColor(type.buttonFace);
        if (pressed)
            faceColor = faceColor.darker(112);
        p->setPen(SkinColor::ToQColor(type.buttonBorder));
        p->setBrush(faceColor);
        p->drawRect(face);
        // The face is already drawn, so the shift moves the caption alone and makes the button
        // look pushed in.
        if (pressed)
            face.translate(1, 1);
        p->setPen(SkinColor::ToQColor(type.buttonText));
        p->drawText(face, Qt::AlignCenter | Qt::TextSingleLine, m->displayText(row, col));
        return;
    }
    case CellKind::Link: {
        QFont f = p->font();
        f.setUnderline(true);
        p->setFont(f);
        // A link takes its own colour or the look's link colour instead of fore, so selecting the
        // cell changes its background but not its text colour.
        const auto own = m->foreColor(row, col);
        p->setPen(own ? SkinColor::ToQColor(*own) : SkinColor::ToQColor(m_view->look().linkText));
        p->drawText(inner, int(align | Qt::AlignVCenter | Qt::TextSingleLine), m->text(row, col));
        return;
    }
    default:
        break;
    }
    // A text too wide for its cell is drawn smaller, as "###" or with "…",
    // never cut at the cell's edges.
    const GridFigure::Shown shown = GridFigure::InCell(*m, row, col, p->font(), inner.width());
    if (shown.text.isEmpty())
        return;
    p->setPen(fore);
    p->setFont(shown.font);
    const int wrap = type.wordWrap() ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine);
    p->drawText(inner, int(align | Qt::AlignVCenter) | wrap, shown.text);
    if (type.kind == CellKind::ComboList && m_view->isCurrentCell(row, col)) {
        const int x = rect.right() - 10;
        const int y = rect.center().y();
        const QPoint tri[3] = {{x - 4, y - 2}, {x + 4, y - 2}, {x, y + 2}};
        p->setPen(Qt::NoPen);
        p->setBrush(fore);
        p->drawPolygon(tri, 3);
    }
}

void GridDelegate::paintLines(QPainter* p, const QRect& rect, int row, int col) const
{
    const GridModel* m = gridModel();
    const GridLook& look = m_view->look();
    const bool header = m->isHeaderCell(row, col);
    // Drawing just the right and bottom edges gives neighbouring cells a single line between them.
    // The cell's own borders follow, so that they cover these lines.
    p->setPen(SkinColor::ToQColor(header ? look.headerLine : look.gridLine));
    p->drawLine(rect.topRight(), rect.bottomRight());
    p->drawLine(rect.bottomLeft(), rect.bottomRight());
    const GridBorders b = m->borders(row, col);
    // The order must match GridBorders::side: left, right, top, bottom.
    const QLine sides[4] = {{rect.topLeft(), rect.bottomLeft()},
                            {rect.topRight(), rect.bottomRight()},
                            {rect.topLeft(), rect.topRight()},
                            {rect.bottomLeft(), rect.bottomRight()}};
    for (int i = 0; i < 4; ++i) {
        if (b.side[i].style == 0)
            continue;
        p->setPen(QPen(SkinColor::ToQColor(b.side[i].color), 1, PenStyleOf(b.side[i].style)));
        p->drawLine(sides[i]);
    }
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    Q_UNUSED(option);
    GridModel* m = gridModel();
    const int r = index.row();
    const int c = index.column();
    const GridCellType& type = m->cellType(r, c);
    QWidget* editor = nullptr;
    if (type.kind == CellKind::ComboList) {
        auto* combo = new QComboBox(parent);
        combo->addItems(m->comboItems(c));
        // Qt emits activated for a choice by the user, not for setCurrentText, so filling the
        // combo in setEditorData does not trigger this. The model is written first, so the view's
        // handler finds the new text in the cell.
        connect(combo, &QComboBox::activated, this, [this, combo, r, c](int) {
            gridModel()->setText(r, c, combo->currentText());
            m_view->onComboChosen(r, c);
        });
        editor = combo;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        if (type.maxLength > 0)
            line->setMaxLength(type.maxLength);
        if (type.isNumeric())
            line->setValidator(new GridNumberValidator(type, line));
        line->setAlignment(m->alignment(r, c) | Qt::AlignVCenter);
        // textEdited is not emitted for setText, so text put in by setEditorData neither counts as
        // typing nor is written back. m_typed is set before the write, so code that reacts to the
        // model change already sees typedSinceOpen() as true.
        connect(line, &QLineEdit::textEdited, this, [this, r, c](const QString& typed) {
            m_typed = true;
            WriteEdited(*gridModel(), r, c, typed);
        });
        editor = line;
    }
    if (const auto f = m->font(r, c))
        editor->setFont(*f);
    m_editor = editor;
    m_editIndex = index;
    // This is the model's text, not the editor's: for a percent cell it is the stored fraction,
    // which finishEdit can put back unconverted.
    m_original = m->text(r, c);
    m_typed = false;
    // The editor gets its text right after this; report the start then.
    QMetaObject::invokeMethod(m_view, [view = m_view, r, c] { view->onEditorOpened(r, c); }, Qt::QueuedConnection);
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const GridModel* m = gridModel();
    const int r = index.row();
    const int c = index.column();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentText(m->text(r, c));
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    // The cell follows the editor while typing; only a text the page wrote
    // itself goes back into the editor.
    const QString want = EditText(*m, r, c);
    const GridCellType& type = m->cellType(r, c);
    // Numbers are compared by value because every keystroke already changes the cell. Replacing
    // "1.50" with an equal "1.5" would move the cursor to the end and disturb the typing.
    const bool same = type.isNumeric() ? SameNumber(line->text(), want, type) : line->text() == want;
    if (!same)
        line->setText(want);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    Q_UNUSED(model);
    GridModel* m = gridModel();
    const int r = index.row();
    const int c = index.column();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        m->setText(r, c, combo->currentText());
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    // The line holds per cent here, so passing it to setText directly would store 12.5 where 0.125
    // is meant. The other kinds were stored raw while typing and go through setText on commit.
    if (m->cellType(r, c).kind == CellKind::Percent)
        WriteEdited(*m, r, c, line->text());
    else
        m->setText(r, c, line->text());
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    Q_UNUSED(index);
    // Leaves the cell's edge free on all sides, so the lines drawn by paint stay visible around
    // the editor.
    editor->setGeometry(option.rect.adjusted(1, 1, -2, -2));
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    const int r = index.row();
    const int c = index.column();
    // If another editor has been opened meanwhile, its state must survive the removal of this one.
    // Clearing comes before onEditorClosed, so the view then no longer finds the closed editor
    // through editor().
    if (editor == m_editor) {
        m_editor = nullptr;
        m_editIndex = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
    m_view->onEditorClosed(r, c);
}

// Both signals are handled by the item view: commitData leads to setModelData, closeEditor to
// destroyEditor. The local pointer is needed because m_editor is cleared on the way. Does nothing
// when no editor is open.
void GridDelegate::finishEdit(bool commit)
{
    QWidget* editor = m_editor;
    if (!editor)
        return;
    if (commit) {
        emit commitData(editor);
    } else if (m_editIndex.isValid()) {
        // Typing has already changed the cell, so dropping the edit means writing the old text
        // back. The persistent index turns invalid if its row or column was removed, and then
        // there is nothing to restore.
        gridModel()->setRawText(m_editIndex.row(), m_editIndex.column(), m_original);
    }
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            // The view sees a key press before the base class, whose filter would commit or close
            // the editor on keys such as Enter, Tab and Escape. Returning true swallows the key;
            // releases are reported and passed on.
            if (m_view->onEditorKeyPress(static_cast<QKeyEvent*>(event)))
                return true;
        } else if (event->type() == QEvent::KeyRelease) {
            m_view->onEditorKeyRelease(static_cast<QKeyEvent*>(event));
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
