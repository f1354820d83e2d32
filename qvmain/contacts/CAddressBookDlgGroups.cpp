// The group tree of the address book: loading, its menu and the group
// commands.
#include "CAddressBookDlg.h"

#include "CContactsGroupDlg.h"
#include "ContactDialogParts.h"
#include "ContactNames.h"

#include <CBalloonTip.h>
#include <CCustomerBLL.h>
#include <CGrapChexBox.h>
#include <CQVMainServices.h>
#include <CSkinMenu.h>
#include <CSuperLog.h>
#include <CppSQLite3Exception.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>

#include <QTreeWidget>

using namespace ContactNames;

namespace {

// Fills the group tree from the database and carries out add, rename and delete on the chosen
// group. The methods share m_strGroup, the name of the chosen group, which is empty while the root
// stands for the whole address book. A right click records m_menuPoint, makes the clicked item
// current and hands the menu's answer to OnGroupCommand, whose commands then work on m_strGroup.
// LoadGroups rebuilds the tree with its signals blocked, so a command that changes the choice sets
// m_strGroup first, then calls LoadGroups, then LoadContacts.
constexpr int kIsSystemRole = Qt::UserRole;
constexpr int kGroupTipDelay = 3000;

}  // namespace

void CAddressBookDlg::LoadGroups()
{
    // No signal leaves the tree while it is cleared and refilled, so a passing current item cannot
    // overwrite m_strGroup through OnTreeItemChanged. For the same reason callers load the
    // contacts themselves.
    const QSignalBlocker quiet(m_tree);
    m_tree->clear();
    auto* root = new QTreeWidgetItem(m_tree, QStringList{kAllGroups});
    root->setData(0, kIsSystemRole, 1);
    if (m_main) {
        try {
            CppSQLite3Query q = CCustomerBLL().GetContactGroup(m_main->m_db, QString(), 1);
            // The null test comes before eof(); a null query or one without rows leaves the root
            // without children.
            for (; !q.isNull() && !q.eof(); q.nextRow()) {
                auto* item = new QTreeWidgetItem(root, QStringList{q.getStringField(QStringLiteral("ProjectName"))});
                item->setData(0, kIsSystemRole, q.getIntField(QStringLiteral("IsSystem")));
            }
        } catch (const CppSQLite3Exception& e) {
            SkinMsgBox(kMsgCaption, e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
        }
    }
    root->setExpanded(true);
    // The group shown stays chosen when it is still there.
    QTreeWidgetItem* current = root;
    // The match is by name: with m_strGroup "A" and children "B" and "A", the second becomes
    // current.
    for (int i = 0; i < root->childCount(); ++i)
        if (!m_strGroup.isEmpty() && root->child(i)->text(0) == m_strGroup)
            current = root->child(i);
    m_tree->setCurrentItem(current);
}

void CAddressBookDlg::OnTreeItemChanged()
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    const QString name = item ? item->text(0) : QString();
    // The root's text, or no item at all, becomes the empty name. This stays unambiguous because
    // CContactsGroupDlg::OnSave refuses the root's name for a group.
    m_strGroup = name == kAllGroups ? QString() : name;
    LoadContacts(m_strGroup, QString());
    m_chkAll->SetCheck(0);
}

void CAddressBookDlg::BuildGroupMenu(CSkinMenu& menu, const QTreeWidgetItem* item) const
{
    // Groups have a parent; the root has none, and a click on empty ground gives a null item.
    const bool group = item && item->parent();
    if (!group) {
        menu.AppendMenu(CSkinMenu::MfOwnerDraw, kCmdAddGroup, QStringLiteral("增加分组"));
        return;
    }
    // Without m_main each right counts as missing, so a group's menu can end up empty;
    // OnTreeRightClick tests for that before showing it.
    const auto right = [this](const char* code) { return m_main && m_main->HasRight(QString::fromLatin1(code)); };
    if (right("1006"))
        menu.AppendMenu(CSkinMenu::MfOwnerDraw, kCmdAddGroup, QStringLiteral("增加分组"));
    if (right("1007"))
        menu.AppendMenu(CSkinMenu::MfOwnerDraw, kCmdRenameGroup, QStringLiteral("修改组名"));
    if (right("1008"))
        menu.AppendMenu(CSkinMenu::MfOwnerDraw, kCmdDeleteGroup, QStringLiteral("删除分组"));
}

void CAddressBookDlg::OnTreeRightClick(const QPoint& viewportPos)
{
    m_menuPoint = m_tree->viewport()->mapToGlobal(viewportPos);
    QTreeWidgetItem* hit = m_tree->itemAt(viewportPos);
    // The commands read m_strGroup, not the clicked item, so the choice has to move before the
    // menu opens.
    if (hit)
        m_tree->setCurrentItem(hit);
    CSkinMenu menu(this);
    BuildGroupMenu(menu, hit);
    if (menu.actions().isEmpty())
        return;
    if (const int id = menu.TrackPopupMenu(m_menuPoint))
        OnGroupCommand(id);
}

void CAddressBookDlg::OnGroupCommand(int id)
{
    switch (id) {
    case kCmdAddGroup:
        OnAddGroup();
        break;
    case kCmdRenameGroup:
        OnRenameGroup();
        break;
    case kCmdDeleteGroup:
        OnDeleteGroup();
        break;
    default:
        break;
    }
}

void CAddressBookDlg::TipAtMenuPoint(const QString& text)
{
    m_tip->SetAutoPopDelay(kGroupTipDelay);
    QPoint at = m_menuPoint;
    // A command from the keyboard or a test has no click to point at.
    if (at.isNull())
        at = m_tree->viewport()->mapToGlobal(m_tree->visualItemRect(m_tree->currentItem()).center());
    m_tip->ShowHelpTooltip(at, text);
}

void CAddressBookDlg::OnAddGroup()
{
    CContactsGroupDlg dlg(this, m_main);
    // The dialog stays open for several adds, so the tree behind it follows each one while exec()
    // still runs.
    connect(&dlg, &CContactsGroupDlg::GroupAdded, this, &CAddressBookDlg::LoadGroups);
    (void)dlg.exec();
    // Groups may have been added before a cancel, too.
    LoadGroups();
    LoadContacts(m_strGroup, QString());
}

void CAddressBookDlg::OnRenameGroup()
{
    if (m_strGroup.isEmpty())
        return;
    if (m_strGroup == kCustomers || m_strGroup == kSuppliers) {
        TipAtMenuPoint(QStringLiteral("系统自置分组，不允许被修改！"));
        return;
    }
    CContactsGroupDlg dlg(this, m_main);
    // A name that is not empty puts the dialog into rename mode.
    dlg.m_strName = m_strGroup;
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The new name is set before LoadGroups looks for it; under the old one no child would match
    // and the root would become current.
    m_strGroup = dlg.m_strName;
    LoadGroups();
    LoadContacts(m_strGroup, QString());
}

// Needs a non-null m_main, which OnDeleteGroup tests first. A name without a row is not a system
// group; a database error goes up to the caller.
bool CAddressBookDlg::IsSystemGroup(const QString& name) const
{
    if (name.isEmpty() || name == kAllGroups)
        return true;
    CppSQLite3Query q = CCustomerBLL().GetContactsGroup(m_main->m_db, name);
    return !q.isNull() && !q.eof() && q.getIntField(QStringLiteral("IsSystem")) == 1;
}

void CAddressBookDlg::OnDeleteGroup()
{
    if (!m_main)
        return;
    CppSQLite3DB& db = m_main->m_db;
    CCustomerBLL customers;
    // The message boxes below run their own event loop; the copy keeps the checks and the delete
    // on the same name.
    const QString group = m_strGroup;
    try {
        if (IsSystemGroup(group)) {
            TipAtMenuPoint(QStringLiteral("系统自置分组，不允许被删除！"));
            return;
        }
        // 1 means the group has contacts, 0 that it has none; other answers end the command with
        // nothing deleted.
        const int use = customers.IsUseGroup(db, group);
        if (use == 1) {
            if (SkinMsgBox(kMsgCaption,
                           QStringLiteral("您需要删除的分组下存在联系人,是否要删除该组及该组下的联系人？"),
                           MsgBox::IconQuestion, MsgBox::ButtonsOkCancel) != MsgBox::ResultOk)
                return;
            // Begun after the user's answer, so no transaction stays open while the box waits.
            ScopedTransaction tx(db);
            const int result = customers.DeletGroupandContacts(db, group);
            if (result == -2) {
                tx.rollback();
                TipAtMenuPoint(QStringLiteral("该分组下存在已经发生业务的联系人，不可以删除！"));
                return;
            }
            if (result < 0)
                return;
            tx.commit();
        } else if (use == 0) {
            if (SkinMsgBox(kMsgCaption, QStringLiteral("您确认删除当前选中的分组吗？"), MsgBox::IconQuestion,
                           MsgBox::ButtonsOkCancel) != MsgBox::ResultOk)
                return;
            if (customers.DeleteContactsGroup(db, group) != 0)
                return;
        } else {
            return;
        }
    } catch (const CppSQLite3Exception&) {
        CSuperLog::WriteLog(QStringLiteral("删除异常！"), LOG_LEVEL_INFO, true);
        return;
    }
    // Cleared before LoadGroups, which then settles on the root.
    m_strGroup.clear();
    LoadGroups();
    LoadContacts(QString(), QString());
}
