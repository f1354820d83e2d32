#pragma once
#include <QPoint>
#include <QString>

#include <functional>

class CQVMainServices;
class CppSQLite3DB;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The product category tree the product pages keep at their left, and the
// rules of its menu: one loader and one set of category checks for the
// ordinary and the clothing products page.
namespace ProdCategoryTree {

// Item data of the root "全部类别"; other items carry their category ID.
inline constexpr int kRootId = 1;
inline constexpr int kIdRole = Qt::UserRole;

// Database errors and category tips go to the page that runs the command.
using ErrorSink = std::function<void(const QString&)>;
using TipSink = std::function<void(const QString&)>;

// Empties the tree and loads the root with every category below it, all
// expanded, children by the order the library gives; nothing is selected.
// A database error shows through onError and stops that level only.
QTreeWidgetItem* Rebuild(QTreeWidget* tree, CppSQLite3DB& db, const ErrorSink& onError);
void LoadChildren(CppSQLite3DB& db, const QString& name, QTreeWidgetItem* parent, const ErrorSink& onError);
[[nodiscard]] QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& name);

// The category chosen in the tree: its item (expanded) and its parent's.
struct Choice {
    QTreeWidgetItem* item = nullptr;
    QString name;
    QTreeWidgetItem* parent = nullptr;
    QString parentName;
};
// The selected item as a choice; false when nothing is selected.
bool TakeSelection(QTreeWidget* tree, Choice& choice);
// The category under a right click, focused and made current; null on the
// root and beside the items, which get no menu.
QTreeWidgetItem* ItemForMenu(QTreeWidget* tree, QTreeWidgetItem* root, const QPoint& screenPos);

// The category menu of a right click, with the entries the operator has
// rights for; the chosen command, 0 when none (no entries, dismissed).
int RunMenu(QWidget* owner, const CQVMainServices& main, const QPoint& screenPos);

// The root and the default category are the program's own: neither may be
// renamed nor deleted. Refreshes nothing: the default is read each time.
[[nodiscard]] bool IsFixed(CppSQLite3DB& db, const QString& name);
// Why the category may not be deleted (the tip to show), or an empty text.
// Database errors pass as CppSQLite3Exception.
[[nodiscard]] QString DeleteRefusal(CppSQLite3DB& db, const QString& name);

// The category commands for the selected category. Add: the edit dialog
// for a child of parent; true when one was saved.
bool RunAdd(QWidget* owner, CQVMainServices& main, const QString& parent);
// Rename: the guard as a tip, then the edit dialog; the saved name, or an
// empty text when nothing was saved.
[[nodiscard]] QString RunRename(QWidget* owner, CQVMainServices& main, const QString& name, const QString& parent,
                                const TipSink& tip);
// Delete: the refusals as tips, the question, then the delete; beforeDelete
// runs after the operator's OK. True when the category went.
bool RunDelete(CQVMainServices& main, const QString& name, const TipSink& tip, const ErrorSink& onError,
               const std::function<void()>& beforeDelete = {});
// Takes the item of a deleted category out without a selection signal.
void RemoveItem(QTreeWidget* tree, QTreeWidgetItem*& item);

}  // namespace ProdCategoryTree
