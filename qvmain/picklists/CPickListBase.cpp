/*
 * Builds the table view and item model that the pick lists share and wraps them in helpers, so
 * that derived lists work with row numbers and cell texts. A derived list sets its columns once,
 * then refills with ClearRows and AddRow and picks a row with SelectOnly. A mouse press passes
 * first through the event filter, which notes whether it extends the selection; RowClicked reads
 * that flag to decide whether the click goes on to CAnchoredPopup.
 */
#include "CPickListBase.h"

#include "CQVMainServices.h"
#include "CSkinEdit.h"
#include "GridLook.h"
#include "SkinFont.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>

CPickListBase::CPickListBase(QWidget* parent, int rowHeight, bool multiSelect)
    : CAnchoredPopup(parent)
    , m_list(new QTableView)
    , m_model(new QStandardItemModel(this))
    , m_rowHeight(rowHeight)
    , m_multiSelect(multiSelect)
{
    m_list->setModel(m_model);
    m_list->horizontalHeader()->hide();
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Left unset, the header's minimum comes from the style and font and could exceed a small row
    // height such as 20.
    m_list->verticalHeader()->setMinimumSectionSize(1);
    m_list->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setIconSize(QSize(16, 16));
    m_list->setFont(SkinFont::Default());

    // The pop-up never becomes the active window, so the selection would
    // show in the pale inactive colours: the grids' selection colours
    // stand for both states.
    const GridLook look;
    QPalette palette = m_list->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, SkinColor::ToQColor(look.selBack));
        palette.setColor(group, QPalette::HighlightedText, SkinColor::ToQColor(look.selText));
        palette.setColor(group, QPalette::Text, SkinColor::ToQColor(SkinColor::kText));
    }
    m_list->setPalette(palette);
    // The pop-up's frame is the border.
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setStyleSheet(QStringLiteral("QTableView { gridline-color: #E3E3E3; }"));

    SetView(m_list);
    // Mouse presses arrive at the viewport, not at the table view itself, so the filter has to sit
    // there.
    m_list->viewport()->installEventFilter(this);
}

CPickListBase::~CPickListBase() = default;

QString CPickListBase::CellText(int row, int col) const
{
    // item() is null for a cell outside the model, so a bad row or column reads as an empty text.
    const QStandardItem* item = m_model->item(row, col);
    return item ? item->text() : QString();
}

QList<int> CPickListBase::SelectedRows() const
{
    QList<int> rows;
    if (const QItemSelectionModel* selection = m_list->selectionModel()) {
        for (const QModelIndex& index : selection->selectedRows())
            rows.append(index.row());
    }
    // The selection model gives no promise of top-to-bottom order, and the derived lists join
    // their result texts in the order returned here.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CPickListBase::ColumnWidth(int col) const { return m_list->isColumnHidden(col) ? 0 : m_list->columnWidth(col); }

void CPickListBase::WriteAnchorText(QWidget* anchor, const QString& text)
{
    // The first matching type wins, so CSkinEdit has to be tested before QLineEdit. A null anchor
    // or another kind of widget falls through unchanged.
    if (auto* skinEdit = qobject_cast<CSkinEdit*>(anchor))
        skinEdit->SetText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(anchor))
        edit->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(anchor))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(anchor))
        label->setText(text);
}

void CPickListBase::FocusAndSelectAll(QWidget* anchor)
{
    if (!anchor)
        return;
    anchor->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(anchor))
        edit->selectAll();
}

void CPickListBase::SetColumns(const QStringList& titles)
{
    m_model->setColumnCount(int(titles.size()));
    m_model->setHorizontalHeaderLabels(titles);
}

void CPickListBase::HideColumn(int col) { m_list->setColumnHidden(col, true); }

void CPickListBase::SetColumnWidth(int col, int px) { m_list->setColumnWidth(col, std::max(0, px)); }

void CPickListBase::ClearRows()
{
    // This drops the current index along with the selection, so neither moves to a neighbouring
    // row while rows are removed. removeRows keeps the columns and their titles, which
    // QStandardItemModel::clear would not.
    if (QItemSelectionModel* selection = m_list->selectionModel())
        selection->clear();
    m_model->removeRows(0, m_model->rowCount());
}

int CPickListBase::AddRow(const QStringList& cells, const QIcon& icon)
{
    QList<QStandardItem*> items;
    // The loop runs over the model's columns, not over the cells: surplus texts are dropped, and
    // SetColumns must have run first or the row would hold no items. appendRow then passes
    // ownership of the items to the model.
    for (int col = 0; col < m_model->columnCount(); ++col) {
        auto* item = new QStandardItem(cells.value(col));
        item->setToolTip(item->text());
        items.append(item);
    }
    if (!items.isEmpty() && !icon.isNull())
        items.first()->setIcon(icon);
    m_model->appendRow(items);
    return m_model->rowCount() - 1;
}

int CPickListBase::Rows() const { return m_model->rowCount(); }

void CPickListBase::SelectOnly(int row) { SetCurrentRow(row); }

int CPickListBase::RowNamed(const QString& text, int col) const
{
    if (text.isEmpty())
        return -1;
    for (int row = 0; row < Rows(); ++row)
        if (CellText(row, col) == text)
            return row;
    return -1;
}

void CPickListBase::ShowSelectedKeepingCurrent(int selected, int current)
{
    SelectOnly(selected);
    if (current == selected || current < 0 || current >= Rows())
        return;
    // NoUpdate moves only the current index and leaves the selection alone. The view may scroll to
    // a new current index, so the selected row is brought back into view afterwards.
    m_list->selectionModel()->setCurrentIndex(m_model->index(current, 0), QItemSelectionModel::NoUpdate);
    m_list->scrollTo(m_model->index(selected, 0));
}

void CPickListBase::ApplyFont(const CQVMainServices* main)
{
    m_list->setFont(main ? main->PageFont() : SkinFont::Default());
}

bool CPickListBase::RowsFit(int rows, int popupHeight) const { return rows * m_rowHeight <= popupHeight; }

void CPickListBase::RowClicked(int row, bool doubleClick)
{
    // Only a call with doubleClick set gets past an extended click; an override that passes false
    // leaves the decision to the flag.
    if (!doubleClick && m_lastClickExtended)
        return;
    CAnchoredPopup::RowClicked(row, doubleClick);
}

bool CPickListBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // Each press sets the flag anew, so it describes the latest one; in a single-select list
        // it stays false whatever keys are held.
        m_lastClickExtended = m_multiSelect && (press->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
        if (!m_list->indexAt(press->position().toPoint()).isValid())
            EmptyAreaPressed();
        // The press is not consumed, since the view still needs it to select the row.
        return false;
    }
    return CAnchoredPopup::eventFilter(watched, event);
}
