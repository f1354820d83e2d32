// The products and stock page: the category tree at its left and the
// category commands of its menu (add, rename, delete).
#include "CProdStockDlg.h"

#include "CProdStockForm.h"
#include "CProdTypeEditDlg.h"
#include "ProdCategoryTree.h"
#include "ProdStockFormNames.h"
#include "ProdStockNames.h"
#include "ProductNames.h"

#include <CBalloonTip.h>
#include <CBaseBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>
#include <SkinMsgBox.h>

#include <QSignalBlocker>
#include <QTreeWidget>

namespace PS = ProdStockNames;

namespace {

// The form's category field when it holds this category (the prompt is
// no category): set to the new name, or cleared for an empty one.
void ReplaceFormCategory(CProdStockForm& form, const QString& oldName, const QString& newName)
{
    auto* field = qobject_cast<CSkinEdit*>(form.Field(CProdStockForm::kIdCategory));
    if (!field)
        return;
    QString held = field->text();
    CSysBLL::GetSafeString(held);
    if (held == ProdStockFormNames::kCategoryPrompt)
        held.clear();
    if (!held.isEmpty() && held == oldName)
        field->setText(newName);
}

}  // namespace

void CProdStockDlg::SetupTree()
{
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection, not the keyboard cursor, chooses the category: a tree
    // that only gets the focus lists nothing new.
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CProdStockDlg::OnCategorySelChanged);
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { OnCategoryRightClick(m_tree->viewport()->mapToGlobal(pos)); });
    connect(m_addType, &QPushButton::clicked, this, &CProdStockDlg::OnAddCategory);
}

void CProdStockDlg::RebuildTree()
{
    m_selectedItem = nullptr;
    m_parentItem = nullptr;
    m_rootItem = ProdCategoryTree::Rebuild(m_tree, m_pMainDlg->m_db, [this](const QString& e) { ShowDbError(e); });
}

void CProdStockDlg::ReloadCategoryTree()
{
    RebuildTree();
    if (m_strCurType.isEmpty())
        m_strCurType = ProductNames::kAllTypes;
    OnButtonFind();
    m_search->setFocus();
}

void CProdStockDlg::LoadSubCategories(const QString& name, QTreeWidgetItem* parent)
{
    ProdCategoryTree::LoadChildren(m_pMainDlg->m_db, name, parent, [this](const QString& e) { ShowDbError(e); });
}

QTreeWidgetItem* CProdStockDlg::FindCategoryItem(const QString& name) const
{
    return ProdCategoryTree::FindItem(m_tree, name);
}

void CProdStockDlg::OnCategorySelChanged()
{
    ProdCategoryTree::Choice choice;
    if (!ProdCategoryTree::TakeSelection(m_tree, choice))
        return;
    m_selectedItem = choice.item;
    m_strCurType = choice.name;
    m_parentItem = choice.parent;
    m_strParentType = choice.parentName;
    HideTip();
    m_nActiveRow = 1;
    FillGrid(m_strCurType);
}

void CProdStockDlg::OnCategoryRightClick(const QPoint& screenPos)
{
    m_rightClickPoint = screenPos;
    if (!ProdCategoryTree::ItemForMenu(m_tree, m_rootItem, screenPos))
        return;

    const int chosen = ProdCategoryTree::RunMenu(this, *m_pMainDlg, m_rightClickPoint);
    switch (chosen) {
    case PS::kCmdAddType: OnAddCategory(); break;
    case PS::kCmdEditType: OnEditCategory(); break;
    case PS::kCmdDeleteType: OnDeleteCategory(); break;
    default: break;
    }
}

void CProdStockDlg::OnTreeKillFocus() { HideTip(); }

void CProdStockDlg::ShowTreeHint(const QString& text)
{
    m_tip->ShowHelpTooltip(m_rightClickPoint, text);
}

void CProdStockDlg::OnAddCategory()
{
    // The new category shows in the tree; the grid keeps its list.
    if (ProdCategoryTree::RunAdd(this, *m_pMainDlg, m_strCurType))
        RebuildTree();
}

void CProdStockDlg::OnEditCategory()
{
    const QString oldName = m_strCurType;
    const QString saved = ProdCategoryTree::RunRename(this, *m_pMainDlg, oldName, m_strParentType,
                                                      [this](const QString& t) { ShowTreeHint(t); });
    if (saved.isEmpty())
        return;
    ReplaceFormCategory(*m_form, oldName, saved);
    RebuildTree();
    m_strCurType = saved;
    // Selecting the renamed category lists its products.
    if (QTreeWidgetItem* item = FindCategoryItem(saved))
        m_tree->setCurrentItem(item);
    else
        FillGrid(m_strCurType);
    // Product rows carry the category's name.
    m_pMainDlg->LoadProdListCache(0);
}

void CProdStockDlg::OnDeleteCategory()
{
    // Only the item goes; the grid keeps its list.
    if (ProdCategoryTree::RunDelete(
            *m_pMainDlg, m_strCurType, [this](const QString& t) { ShowTreeHint(t); },
            [this](const QString& e) { ShowDbError(e); },
            [this] { ReplaceFormCategory(*m_form, m_strCurType, QString()); }))
        ProdCategoryTree::RemoveItem(m_tree, m_selectedItem);
}
