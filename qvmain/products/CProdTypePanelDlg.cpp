// The list panel of the clothing products page: its controls, layout,
// painting and keys, and the category tree with its commands.
#include "CProdTypePanelDlg.h"
#include <SysSettings.h>

#include "ClothProdNames.h"
#include "ProdCategoryTree.h"
#include "ProdStockNames.h"
#include "ProductNames.h"
#include "StyleSizeSkin.h"

#include <CBalloonTip.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSysBLL.h>
#include <C_Grid.h>
#include <ExportUi.h>
#include <SkinMsgBox.h>

#include <QKeyEvent>
#include <QPainter>
#include <QTreeWidget>

namespace PS = ProdStockNames;

namespace {
const QColor kPanelBack(247, 252, 255);
}  // namespace

// Keeps a pointer to main, which must therefore outlive the panel. The grid, the balloon and
// m_bHideZero are ready before LoadCategoryTree runs, because a change of the tree's selection
// refills the grid and uses them.
CProdTypePanelDlg::CProdTypePanelDlg(CQVMainServices& main, QWidget* parent)
    : QWidget(parent), m_pMainDlg(&main), m_exportUi(&StandardExportUi())
{
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setFont(main.PageFont());
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_addType = new CSkinBtn(ClothProdNames::kAddCategory, this);
    SetSkinButtonImages(m_addType, QStringLiteral("btn"), QStringLiteral("btn"));
    m_grid = new C_Grid(this);

    m_tip = new CBalloonTip(this);
    m_tip->SetBorder(CBalloonTip::kBorder, 1);
    m_tip->SetColorBk(CBalloonTip::kBackTop, CBalloonTip::kBackMiddle, CBalloonTip::kBackBottom);
    m_tip->SetAutoPopDelay(CBalloonTip::kDefaultDelay);

    SetupGrid();
    try {
        // A stored value above 0 hides products without stock. If the setting cannot be read, they
        // are shown and no message appears.
        m_bHideZero = SysSettings::ReadInt(main.m_db, SysSettings::kHideZeroStock) > 0;
    } catch (const CppSQLite3Exception&) {
        m_bHideZero = false;
    }

    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CProdTypePanelDlg::OnCategorySelChanged);
    // Qt reports this position in the coordinates of the viewport for a scrolling widget, so it is
    // mapped through the viewport and not through the tree.
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { OnCategoryRightClick(m_tree->viewport()->mapToGlobal(pos)); });
    connect(m_addType, &QPushButton::clicked, this, &CProdTypePanelDlg::OnAddCategory);
    LoadCategoryTree();
}

CProdTypePanelDlg::~CProdTypePanelDlg() = default;

void CProdTypePanelDlg::ShowDbError(const QString& text)
{
    SkinMsgBox(ProductNames::kMsgCaption, text, MsgBox::IconWarning, MsgBox::ButtonsOk);
}

void CProdTypePanelDlg::resizeEvent(QResizeEvent* /*event*/)
{
    const int w = width();
    const int h = height();
    m_addType->setGeometry(0, h - 25, kTreeWidth, 25);
    // One pixel less than the button leaves free: at a height of 500 the tree ends at 474 and the
    // button starts at 475, with the panel's background showing between them. The lower bound of 0
    // keeps a very small panel from giving a negative height.
    m_tree->setGeometry(0, 0, kTreeWidth, std::max(0, h - 26));
    m_grid->setGeometry(kTreeWidth, 0, std::max(0, w - kTreeWidth), h);
    // Comes last because LayoutGrid works out rows and column widths from the grid's new size.
    LayoutGrid();
}

void CProdTypePanelDlg::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), kPanelBack);
}

void CProdTypePanelDlg::keyPressEvent(QKeyEvent* event)
{
    // Esc would close the page's frame and Enter press a default button:
    // only 新增类别 runs on Enter, and only with the focus.
    if (event->key() == Qt::Key_Escape)
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_addType->hasFocus())
            m_addType->click();
        // Returning without the base class leaves the event accepted, so the key does not travel
        // on to the parent widget.
        return;
    }
    QWidget::keyPressEvent(event);
}

void CProdTypePanelDlg::HideTip()
{
    if (m_tip)
        m_tip->HideTooltip();
}

// --- the category tree -------------------------------------------------------

void CProdTypePanelDlg::LoadCategoryTree()
{
    // The item pointers are dropped before the rebuild, so none is left pointing at an item of the
    // old tree. Clearing them afterwards would also wipe a selection made during the rebuild.
    m_selectedItem = nullptr;
    m_parentItem = nullptr;
    m_rootItem = ProdCategoryTree::Rebuild(m_tree, m_pMainDlg->m_db, [this](const QString& e) { ShowDbError(e); });
    // The category's name outlives a rebuild, so the grid's list and the commands keep their
    // category; the root is filled in only while no name is set.
    if (m_strCategory.isEmpty())
        m_strCategory = ProductNames::kAllTypes;
}

void CProdTypePanelDlg::OnCategorySelChanged()
{
    ProdCategoryTree::Choice choice;
    // Without a usable selection the previous category stays in force and the grid is not read
    // again.
    if (!ProdCategoryTree::TakeSelection(m_tree, choice))
        return;
    // Item, name and parent are replaced together: the queries and dialogs work with the names,
    // and RemoveItem needs the item.
    m_selectedItem = choice.item;
    m_strCategory = choice.name;
    m_parentItem = choice.parent;
    m_strParentCategory = choice.parentName;
    HideTip();
    FillGrid(m_strKeyword, m_bHideZero);
}

void CProdTypePanelDlg::OnCategoryRightClick(const QPoint& screenPos)
{
    // Kept beyond the menu, because the balloons of the rename and delete commands appear at this
    // point as well.
    m_tipPoint = screenPos;
    if (!ProdCategoryTree::ItemForMenu(m_tree, m_rootItem, screenPos))
        return;
    switch (ProdCategoryTree::RunMenu(this, *m_pMainDlg, m_tipPoint)) {
    case PS::kCmdAddType: OnAddCategory(); break;
    case PS::kCmdEditType: OnRenameCategory(); break;
    case PS::kCmdDeleteType: OnDeleteCategory(); break;
    default: break;
    }
}

// Serves the button below the tree as well as the menu. A dialog that saved nothing leaves the
// tree alone.
void CProdTypePanelDlg::OnAddCategory()
{
    // The new category shows in the tree; the grid keeps its list.
    if (ProdCategoryTree::RunAdd(this, *m_pMainDlg, m_strCategory))
        LoadCategoryTree();
}

void CProdTypePanelDlg::OnRenameCategory()
{
    const QString saved = ProdCategoryTree::RunRename(this, *m_pMainDlg, m_strCategory, m_strParentCategory,
                                                      [this](const QString& t) { m_tip->ShowHelpTooltip(m_tipPoint, t); });
    // An empty name means that nothing was saved, so tree, list and product cache stay as they
    // are.
    if (saved.isEmpty())
        return;
    LoadCategoryTree();
    // Set after the rebuild, where a change of selection could still overwrite it, and before the
    // fill below, which queries by this name.
    m_strCategory = saved;
    if (QTreeWidgetItem* item = ProdCategoryTree::FindItem(m_tree, saved)) {
        // Selecting the renamed category refills the list.
        m_tree->setCurrentItem(item);
    } else {
        // Without an item to select, no selection signal comes, so the list is refilled directly
        // under the new name.
        FillGrid(m_strKeyword, m_bHideZero);
    }
    // Product rows carry the category's name.
    m_pMainDlg->LoadProdListCache(0);
}

// The database side goes by m_strCategory and the tree side by m_selectedItem;
// OnCategorySelChanged takes both from one selection.
void CProdTypePanelDlg::OnDeleteCategory()
{
    // Only the item goes; the grid keeps its list.
    if (ProdCategoryTree::RunDelete(
            *m_pMainDlg, m_strCategory, [this](const QString& t) { m_tip->ShowHelpTooltip(m_tipPoint, t); },
            [this](const QString& e) { ShowDbError(e); }))
        ProdCategoryTree::RemoveItem(m_tree, m_selectedItem);
}
