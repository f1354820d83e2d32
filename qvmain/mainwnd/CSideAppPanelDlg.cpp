#include "CSideAppPanelDlg.h"

#include "CAppGroupDlg.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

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
    m_scroll->setObjectName(QStringLiteral("homeScroll"));
    // White under the groups too, whatever the application's look gives
    // scroll areas.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea#homeScroll, QScrollArea#homeScroll > QWidget { background: white; }"));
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
    // Laid out for the panel's width, and once more for the width the
    // scroll bar leaves when the groups turn out taller than the panel.
    int contentWidth = width();
    int total = LayoutGroups(contentWidth);
    if (total > height()) {
        contentWidth = std::max(0, width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        total = LayoutGroups(contentWidth);
    }
    m_content->resize(contentWidth, total);
}

int CSideAppPanelDlg::LayoutGroups(int contentWidth)
{
    m_itemsPerRow = ItemsPerRowFor(contentWidth);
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
        group->setGeometry(0, top, contentWidth, height);
        top += height;
    }
    return top + kBottomMargin;
}

void CSideAppPanelDlg::resizeEvent(QResizeEvent*)
{
    m_scroll->verticalScrollBar()->setValue(0);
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
