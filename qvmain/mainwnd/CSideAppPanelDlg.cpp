#include "CSideAppPanelDlg.h"

#include "CAppGroupDlg.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {
constexpr int kKinds[3] = {4, 2, 1};
}

CSideAppPanelDlg::CSideAppPanelDlg(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(false);
    m_scroll->verticalScrollBar()->setSingleStep(50);
    m_content = new QWidget;
    m_content->setAutoFillBackground(true);
    m_content->setPalette(pal);
    for (int i = 0; i < 3; ++i) {
        auto* group = new CAppGroupDlg(kKinds[i], m_content);
        m_groups[i] = group;
        connect(group, &CAppGroupDlg::OpenRequested, this, &CSideAppPanelDlg::OpenRequested);
        connect(group, &CAppGroupDlg::ExpandToggled, this, &CSideAppPanelDlg::ToggleExpand);
    }
    m_scroll->setWidget(m_content);
}

CSideAppPanelDlg::~CSideAppPanelDlg() = default;

int CSideAppPanelDlg::Slot(int kind)
{
    for (int i = 0; i < 3; ++i)
        if (kKinds[i] == kind)
            return i;
    return -1;
}

CAppGroupDlg* CSideAppPanelDlg::Group(int kind) const
{
    const int i = Slot(kind);
    return i < 0 ? nullptr : m_groups[i];
}

int CSideAppPanelDlg::Rows(int kind) const
{
    const int i = Slot(kind);
    return i < 0 ? 0 : m_rows[i];
}

int CSideAppPanelDlg::ItemsPerRowFor(int width) { return std::max(1, (width - kSideMargin) / kItemWidth); }

void CSideAppPanelDlg::SetGroup(int kind, std::vector<CAppInfo*> items)
{
    if (CAppGroupDlg* group = Group(kind))
        group->SetIconList(kind, std::move(items));
}

void CSideAppPanelDlg::SetAvailability(std::function<bool(const CAppInfo&)> available)
{
    for (CAppGroupDlg* group : m_groups)
        group->SetAvailability(available);
}

void CSideAppPanelDlg::RefreshGroups(int) { ComputeLayout(); }

void CSideAppPanelDlg::ToggleExpand(int kind)
{
    m_expandMask ^= kind;
    ComputeLayout();
}

void CSideAppPanelDlg::ComputeLayout()
{
    m_scroll->setGeometry(rect());
    const int width = m_scroll->viewport()->width();
    m_itemsPerRow = ItemsPerRowFor(width);
    int top = 0;
    for (int i = 0; i < 3; ++i) {
        CAppGroupDlg* group = m_groups[i];
        const int kind = kKinds[i];
        const int count = int(group->Items().size());
        const bool expanded = (m_expandMask & kind) != 0;
        const int allRows = std::max(1, (count + m_itemsPerRow - 1) / m_itemsPerRow);
        m_rows[i] = expanded ? allRows : 1;
        group->SetRowsShown(m_itemsPerRow, expanded);
        group->SetExpandable(count > m_itemsPerRow, expanded);
        const int height = CAppGroupDlg::kGroupHeight + (m_rows[i] - 1) * CAppGroupDlg::kRowHeight;
        group->setGeometry(0, top, std::max(0, width - kRightMargin) + kRightMargin, height);
        top += height;
    }
    m_content->resize(width, top + 25);
}

void CSideAppPanelDlg::resizeEvent(QResizeEvent*)
{
    m_scroll->verticalScrollBar()->setValue(0);
    ComputeLayout();
    // The scroll bar may have come or gone and changed the width.
    if (m_itemsPerRow != ItemsPerRowFor(m_scroll->viewport()->width()))
        ComputeLayout();
}

void CSideAppPanelDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc belong to no tile.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
