// The products and stock page: the category tree at its left and the
// category commands of its menu (add, rename, delete).
#include "CProdStockDlg.h"

#include "CProdStockForm.h"
#include "CProdTypeEditDlg.h"
#include "ProdStockFormNames.h"
#include "ProdStockNames.h"
#include "ProductNames.h"

#include <CBalloonTip.h>
#include <CBaseBLL.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinMenu.h>
#include <CSysBLL.h>
#include <SkinMsgBox.h>

#include <QSignalBlocker>
#include <QTreeWidget>

namespace PS = ProdStockNames;

namespace {

constexpr int kIdRole = Qt::UserRole;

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
    const QSignalBlocker block(m_tree);
    m_tree->clear();
    m_selectedItem = nullptr;
    m_parentItem = nullptr;
    m_rootItem = new QTreeWidgetItem(m_tree, QStringList(ProductNames::kAllTypes));
    m_rootItem->setData(0, kIdRole, 1);
    LoadSubCategories(ProductNames::kAllTypes, m_rootItem);
    m_rootItem->setExpanded(true);
    m_tree->setCurrentItem(nullptr);
    m_tree->clearSelection();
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
    m_strError.clear();
    CppSQLite3Query q = CBaseBLL().GetADBaseChildDataByName(m_pMainDlg->m_db, name, CBaseBLL::kProductTree, m_strError);
    if (!m_strError.isEmpty()) {
        ShowDbError(m_strError);
        return;
    }
    // The query is read to the end before the children's own queries run.
    QList<std::pair<QString, int>> children;
    try {
        for (; !q.eof(); q.nextRow())
            children.append({q.getStringField(QStringLiteral("BaseName")), q.getIntField(QStringLiteral("ID"))});
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(e.errorMessage());
        return;
    }
    q.finalize();
    for (const auto& [childName, id] : children) {
        auto* item = new QTreeWidgetItem(parent, QStringList(childName));
        item->setData(0, kIdRole, id);
        item->setExpanded(true);
        LoadSubCategories(childName, item);
    }
}

QTreeWidgetItem* CProdStockDlg::FindCategoryItem(const QString& name) const
{
    const QList<QTreeWidgetItem*> found = m_tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void CProdStockDlg::OnCategorySelChanged()
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem* item = selected.first();
    m_selectedItem = item;
    item->setExpanded(true);
    m_strCurType = item->text(0);
    m_parentItem = item->parent();
    m_strParentType = m_parentItem ? m_parentItem->text(0) : QString();
    HideTip();
    m_nActiveRow = 1;
    FillGrid(m_strCurType);
}

void CProdStockDlg::OnCategoryRightClick(const QPoint& screenPos)
{
    m_rightClickPoint = screenPos;
    QTreeWidgetItem* hit = m_tree->itemAt(m_tree->viewport()->mapFromGlobal(screenPos));
    if (!hit || hit == m_rootItem)
        return;
    m_tree->setFocus();
    m_tree->setCurrentItem(hit);

    const CQVMainServices& main = *m_pMainDlg;
    CSkinMenu menu(this);
    menu.CreatePopupMenu();
    int items = 0;
    const struct {
        const QString& right;
        int command;
        const QString& text;
        int icon;
    } entries[] = {{PS::kRightAddType, PS::kCmdAddType, PS::kMenuAddType, -1},
                   {PS::kRightEditType, PS::kCmdEditType, PS::kMenuEditType, 0},
                   {PS::kRightDeleteType, PS::kCmdDeleteType, PS::kMenuDeleteType, 1}};
    for (const auto& e : entries) {
        if (!main.HasRight(e.right))
            continue;
        menu.AppendMenu(CSkinMenu::MfOwnerDraw, e.command, e.text, e.icon);
        ++items;
    }
    if (items == 0)
        return;
    const int chosen = menu.TrackPopupMenu(m_rightClickPoint);
    menu.DestroyMenu();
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
    CProdTypeEditDlg dlg(this, m_pMainDlg);
    dlg.m_strTypeName.clear();
    dlg.m_strParentName = m_strCurType;
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The new category shows in the tree; the grid keeps its list.
    RebuildTree();
}

void CProdStockDlg::OnEditCategory()
{
    m_strDefaultType = CBaseBLL().GetDefaultTypeName(m_pMainDlg->m_db);
    if (m_strCurType == ProductNames::kAllTypes || m_strCurType == m_strDefaultType) {
        ShowTreeHint(PS::kFixedTypeEdit);
        return;
    }
    const QString oldName = m_strCurType;
    CProdTypeEditDlg dlg(this, m_pMainDlg);
    dlg.m_strTypeName = oldName;
    dlg.m_strParentName = m_strParentType;
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QString saved = dlg.m_strTypeName;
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
    CppSQLite3DB& db = m_pMainDlg->m_db;
    m_strDefaultType = CBaseBLL().GetDefaultTypeName(db);
    if (m_strCurType == ProductNames::kAllTypes || m_strCurType == m_strDefaultType) {
        ShowTreeHint(PS::kFixedTypeDelete);
        return;
    }
    try {
        // Disabled products keep their category too, whatever the list
        // shows: a deleted category would leave them pointing at nothing.
        CppSQLite3Query products = CProductsBLL().GetProductsByType(db, m_strCurType, true);
        if (!products.eof()) {
            ShowTreeHint(PS::kTypeHasProducts);
            return;
        }
        products.finalize();
        m_strError.clear();
        if (CBaseBLL().IsExistSubType(db, m_strCurType)) {
            ShowTreeHint(PS::kTypeHasChildren);
            return;
        }
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(e.errorMessage());
        return;
    }
    if (SkinMsgBox(ProductNames::kMsgCaption, PS::kAskDeleteType, MsgBox::IconQuestion, 289) != MsgBox::ResultOk)
        return;
    ReplaceFormCategory(*m_form, m_strCurType, QString());
    int result = -1;
    try {
        result = CBaseBLL().DeleteAdBaseData(db, m_strCurType, CBaseBLL::kProductTree, m_strError);
    } catch (const CppSQLite3Exception& e) {
        ShowDbError(e.errorMessage());
        return;
    }
    if (result != 0 || !m_selectedItem)
        return;
    // Only the item goes; the grid keeps its list.
    const QSignalBlocker block(m_tree);
    delete m_selectedItem;
    m_selectedItem = nullptr;
    m_tree->clearSelection();
}
