/*
 * Builds the product category tree from the database and runs the add, rename and delete commands
 * on it. The functions keep no state of their own: the caller passes in the tree, the database and
 * the callbacks that report errors and refusals. Rebuild makes the root and LoadChildren fills it
 * by recursion. A command changes only the stored data, so the caller brings the tree up to date
 * afterwards, with Rebuild or RemoveItem.
 */
#include "ProdCategoryTree.h"

#include "CProdTypeEditDlg.h"
#include "ProdStockNames.h"
#include "ProductRemoval.h"
#include "ProductNames.h"

#include <CBaseBLL.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSkinMenu.h>

#include <QSignalBlocker>
#include <QTreeWidget>

namespace PS = ProdStockNames;

namespace ProdCategoryTree {

QTreeWidgetItem* Rebuild(QTreeWidget* tree, CppSQLite3DB& db, const ErrorSink& onError)
{
    // Clearing and refilling would otherwise send selection signals to handlers while the tree is
    // half built. The tree ends with no current or selected item, and the caller hears nothing of
    // it.
    const QSignalBlocker block(tree);
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, QStringList(ProductNames::kAllTypes));
    root->setData(0, kIdRole, kRootId);
    LoadChildren(db, ProductNames::kAllTypes, root, onError);
    root->setExpanded(true);
    tree->setCurrentItem(nullptr);
    tree->clearSelection();
    return root;
}

// Works depth first and looks children up by the parent's name, not its ID. A failed read is
// reported and leaves that one branch empty, since items are made only after the whole result is
// read; its sibling branches still load.
void LoadChildren(CppSQLite3DB& db, const QString& name, QTreeWidgetItem* parent, const ErrorSink& onError)
{
    QString error;
    CppSQLite3Query q = CBaseBLL().GetADBaseChildDataByName(db, name, CBaseBLL::kProductTree, error);
    if (!error.isEmpty()) {
        onError(error);
        return;
    }
    // The query is read to the end before the children's own queries run.
    QList<std::pair<QString, int>> children;
    try {
        for (; !q.eof(); q.nextRow())
            children.append({q.getStringField(QStringLiteral("BaseName")), q.getIntField(QStringLiteral("ID"))});
    } catch (const CppSQLite3Exception& e) {
        onError(e.errorMessage());
        return;
    }
    q.finalize();
    for (const auto& [childName, id] : children) {
        auto* item = new QTreeWidgetItem(parent, QStringList(childName));
        item->setData(0, kIdRole, id);
        item->setExpanded(true);
        LoadChildren(db, childName, item, onError);
    }
}

// Searches every level for the exact text and takes the first match, or null when there is none.
QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& name)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

bool TakeSelection(QTreeWidget* tree, Choice& choice)
{
    // With nothing selected the caller's choice stays untouched. For the root, parent is null and
    // parentName empty.
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    if (selected.isEmpty())
        return false;
    choice.item = selected.first();
    choice.item->setExpanded(true);
    choice.name = choice.item->text(0);
    choice.parent = choice.item->parent();
    choice.parentName = choice.parent ? choice.parent->text(0) : QString();
    return true;
}

QTreeWidgetItem* ItemForMenu(QTreeWidget* tree, QTreeWidgetItem* root, const QPoint& screenPos)
{
    QTreeWidgetItem* hit = tree->itemAt(tree->viewport()->mapFromGlobal(screenPos));
    if (!hit || hit == root)
        return nullptr;
    // Signals are not blocked here, so the page's selection handlers run for the clicked item
    // before its menu opens, and the commands then act on that item.
    tree->setFocus();
    tree->setCurrentItem(hit);
    return hit;
}

int RunMenu(QWidget* owner, const CQVMainServices& main, const QPoint& screenPos)
{
    CSkinMenu menu(owner);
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
    // Each entry appears only with its own right. An operator with none of the three gets no menu
    // at all, and the result is 0.
    for (const auto& e : entries) {
        if (!main.HasRight(e.right))
            continue;
        menu.AppendMenu(CSkinMenu::MfOwnerDraw, e.command, e.text, e.icon);
        ++items;
    }
    if (items == 0)
        return 0;
    const int chosen = menu.TrackPopupMenu(screenPos);
    menu.DestroyMenu();
    return chosen;
}

// The root's name and the default category can be neither renamed nor deleted; the default is read
// from the database on each call.
bool IsFixed(CppSQLite3DB& db, const QString& name)
{
    return name == ProductNames::kAllTypes || name == CBaseBLL().GetDefaultTypeName(db);
}

// Returns the first reason against deletion, or an empty text when there is none. Database
// exceptions pass through to RunDelete, which reports them.
QString DeleteRefusal(CppSQLite3DB& db, const QString& name)
{
    if (IsFixed(db, name))
        return PS::kFixedTypeDelete;
    // Disabled products keep their category too, whatever the list shows:
    // a deleted category would leave them pointing at nothing.
    CppSQLite3Query products = CProductsBLL().GetProductsByType(db, name, true);
    if (!products.eof())
        return PS::kTypeHasProducts;
    // Closes the product query before the next one runs on the same database.
    products.finalize();
    if (CBaseBLL().IsExistSubType(db, name))
        return PS::kTypeHasChildren;
    return {};
}

bool RunAdd(QWidget* owner, CQVMainServices& main, const QString& parent)
{
    CProdTypeEditDlg dlg(owner, &main);
    dlg.m_strTypeName.clear();
    dlg.m_strParentName = parent;
    return dlg.exec() == QDialog::Accepted;
}

// An empty result means refused or cancelled; otherwise it is the name the dialog holds after it
// was accepted.
QString RunRename(QWidget* owner, CQVMainServices& main, const QString& name, const QString& parent, const TipSink& tip)
{
    if (IsFixed(main.m_db, name)) {
        tip(PS::kFixedTypeEdit);
        return {};
    }
    CProdTypeEditDlg dlg(owner, &main);
    dlg.m_strTypeName = name;
    dlg.m_strParentName = parent;
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.m_strTypeName;
}

// The refusal check comes before the question, so the user is never asked about a category that
// can't go. beforeDelete may be empty; it runs only after the user agrees, and the deletion can
// still fail after it.
bool RunDelete(CQVMainServices& main, const QString& name, const TipSink& tip, const ErrorSink& onError,
               const std::function<void()>& beforeDelete)
{
    CppSQLite3DB& db = main.m_db;
    try {
        const QString refusal = DeleteRefusal(db, name);
        if (!refusal.isEmpty()) {
            tip(refusal);
            return false;
        }
    } catch (const CppSQLite3Exception& e) {
        onError(e.errorMessage());
        return false;
    }
    if (!ProductRemoval::Ask(PS::kAskDeleteType))
        return false;
    if (beforeDelete)
        beforeDelete();
    QString error;
    try {
        return CBaseBLL().DeleteAdBaseData(db, name, CBaseBLL::kProductTree, error) == 0;
    } catch (const CppSQLite3Exception& e) {
        onError(e.errorMessage());
    }
    return false;
}

void RemoveItem(QTreeWidget* tree, QTreeWidgetItem*& item)
{
    if (!item)
        return;
    // Deleting an item also deletes its children and can make the tree choose another current
    // item. Blocked signals keep handlers from acting on that, and the caller's pointer is set to
    // null because it would dangle.
    const QSignalBlocker block(tree);
    delete item;
    item = nullptr;
    tree->clearSelection();
}

}  // namespace ProdCategoryTree
