// The category tree of the products and stock page against the fixture's
// small tree: its order and nesting, the right-click menu by rights, the
// refusals of rename and delete, the rename seen in the product form and
// the add that leaves the grid's list alone.
#include "ProdStockPageFixture.h"

#include "CBalloonTip.h"
#include "CProdStockForm.h"
#include "CProdTypeEditDlg.h"
#include "CProductsBLL.h"
#include "CSkinEdit.h"
#include "CSkinMenu.h"
#include "ProdStockNames.h"

#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace PS = ProdStockNames;

// Runs each test against an open page whose tree has two categories under 饮料, 乳品 added here and 果汁
// from the base fixture, so that sibling order and sibling survival can be checked.
class ProdStockTreeTest : public ProdStockPageFixture {
protected:
    void SetUp() override
    {
        ProdStockPageFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // code below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        // The category has to exist before Open, because the page reads its tree when it is shown
        // and does not notice rows added later.
        AddCategory(QStringLiteral("乳品"), QStringLiteral("饮料"));
        Open();
    }

    // The tree as indented lines, two blanks per level.
    static void Lines(const QTreeWidgetItem* item, int level, QStringList& out)
    {
        out << QString(level * 2, QLatin1Char(' ')) + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            Lines(item->child(i), level + 1, out);
    }
    QStringList TreeLines() const
    {
        QStringList out;
        for (int i = 0; i < dlg->Tree()->topLevelItemCount(); ++i)
            Lines(dlg->Tree()->topLevelItem(i), 0, out);
        return out;
    }
    QTreeWidgetItem* Item(const QString& name) const
    {
        // Without the recursive flag only top-level items would be searched, and everything but
        // the root is nested. The result is null when nothing matches.
        const auto found = dlg->Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    QPoint PointOf(const QString& name) const
    {
        QTreeWidget* tree = dlg->Tree();
        // The item's rectangle is in viewport coordinates while the right-click handler is given a
        // screen position, hence the mapping. The item must be laid out, so its parents have to be
        // expanded.
        return tree->viewport()->mapToGlobal(tree->visualItemRect(Item(name)).center());
    }
    void Select(const QString& name)
    {
        // The assertion leaves only this helper. The calling test runs on with its old selection
        // and is marked as failed.
        ASSERT_NE(Item(name), nullptr) << name.toStdString();
        dlg->Tree()->setCurrentItem(Item(name));
    }

    // Right-clicks the category; the menu that opens is read and closed.
    // The commands with their texts, empty when no menu opened.
    QStringList MenuAt(const QString& name)
    {
        return PopupMenuItems([&] { dlg->OnCategoryRightClick(PointOf(name)); });
    }

    // Answers the next category edit dialog with a name.
    void AnswerEditDialog(const QString& name)
    {
        // The callable is kept behind a shared pointer and captures that pointer, so it can
        // schedule itself again after this helper has returned.
        auto answer = std::make_shared<std::function<void()>>();
        *answer = [name, answer] {
            // No modal dialog is active until the command under test has opened one, so the timer
            // tries again every 20 ms. Arm this before calling the command: the command blocks
            // until the dialog closes, and only timers run meanwhile.
            auto* dlgWnd = qobject_cast<CProdTypeEditDlg*>(QApplication::activeModalWidget());
            if (!dlgWnd) {
                QTimer::singleShot(20, *answer);
                return;
            }
            dlgWnd->findChild<CSkinEdit*>(QStringLiteral("ctl_1292"))->setText(name);
            // OnOK is called directly, so the dialog's own checks and saving run just as they
            // would for a user's answer.
            dlgWnd->OnOK();
        };
        QTimer::singleShot(20, *answer);
    }
};

TEST_F(ProdStockTreeTest, TreeNestsTheCategoriesHighestSortFirstAllExpanded)
{
    // 乳品 was added after 果汁 and stands above it. Level 2 gives four blanks, level 1 gives two.
    EXPECT_EQ(TreeLines(), (QStringList{QStringLiteral("全部类别"), QStringLiteral("  食品"), QStringLiteral("  饮料"),
                                        QStringLiteral("    乳品"), QStringLiteral("    果汁"),
                                        QStringLiteral("  其他类别")}));
    // The user role of each item carries the category's database ID; the root's is 1.
    EXPECT_EQ(dlg->RootItem()->data(0, Qt::UserRole).toInt(), 1);
    EXPECT_EQ(Item(QStringLiteral("果汁"))->data(0, Qt::UserRole).toInt(), CategoryID(QStringLiteral("果汁")));
    // Only these two have children, so only they can show whether the tree opens expanded.
    for (const QString& name : {QStringLiteral("全部类别"), QStringLiteral("饮料")})
        EXPECT_TRUE(Item(name)->isExpanded()) << name.toStdString();
    EXPECT_TRUE(dlg->Tree()->selectedItems().isEmpty());
}

TEST_F(ProdStockTreeTest, ShowingThePageAgainRebuildsTheTree)
{
    AddCategory(QStringLiteral("日用"), QStringLiteral("全部类别"));
    // The row is in the database but not in the tree, which proves that the later find is due to
    // showing the page again.
    EXPECT_EQ(Item(QStringLiteral("日用")), nullptr);
    dlg->hide();
    dlg->show();
    QApplication::processEvents();
    ASSERT_NE(Item(QStringLiteral("日用")), nullptr);
    EXPECT_EQ(Item(QStringLiteral("日用"))->parent(), dlg->RootItem());
}

TEST_F(ProdStockTreeTest, SelectingACategoryListsItsProducts)
{
    AddProduct(QStringLiteral("橙汁"), QStringLiteral("果汁"), 1);
    AddProduct(QStringLiteral("面包"), QStringLiteral("食品"), 1);
    Select(QStringLiteral("食品"));
    EXPECT_EQ(dlg->CurrentType(), QStringLiteral("食品"));
    EXPECT_EQ(dlg->ParentType(), QStringLiteral("全部类别"));
    // 橙汁 belongs to 果汁, outside 食品, and must stay out of the list.
    EXPECT_EQ(Names(), QStringList{QStringLiteral("面包")});
}

TEST_F(ProdStockTreeTest, MenuOffersTheItemsOfTheOperatorsRights)
{
    const struct {
        QStringList rights;
        QStringList items;
    } cases[] = {
        {{PS::kRightAddType, PS::kRightEditType, PS::kRightDeleteType},
         {QStringLiteral("1031 增加类别"), QStringLiteral("1032 修改类别"), QStringLiteral("1033 删除类别")}},
        {{PS::kRightEditType}, {QStringLiteral("1032 修改类别")}},
        {{PS::kRightAddType, PS::kRightDeleteType}, {QStringLiteral("1031 增加类别"), QStringLiteral("1033 删除类别")}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // The rights change while the page stays open, so the menu has to follow the rights held
        // at the moment of the click.
        Operator(c.rights);
        EXPECT_EQ(MenuAt(QStringLiteral("果汁")), c.items) << c.rights.join(',').toStdString();
        // The click selected the category first.
        EXPECT_EQ(dlg->CurrentType(), QStringLiteral("果汁"));
    }
}

TEST_F(ProdStockTreeTest, RootGetsNoMenuAndKeepsTheSelection)
{
    // Another category is selected first; otherwise a right-click that wrongly moved the selection
    // to the root could not be told from one that left it alone.
    Select(QStringLiteral("食品"));
    EXPECT_TRUE(MenuAt(QStringLiteral("全部类别")).isEmpty());
    EXPECT_EQ(dlg->CurrentType(), QStringLiteral("食品"));
}

TEST_F(ProdStockTreeTest, BuiltInCategoriesAreNeitherRenamedNorDeleted)
{
    for (const QString& name : {QStringLiteral("全部类别"), QStringLiteral("其他类别")}) {
        Select(name);
        // The refusal has to come before the edit dialog opens. No answer is armed here, so a
        // modal dialog would block the test.
        dlg->OnEditCategory();
        EXPECT_EQ(dlg->Balloon()->Text(), PS::kFixedTypeEdit) << name.toStdString();
        dlg->OnDeleteCategory();
        EXPECT_EQ(dlg->Balloon()->Text(), PS::kFixedTypeDelete) << name.toStdString();
        EXPECT_NE(Item(name), nullptr);
    }
    // No message box at all means the delete was refused before its confirmation question.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ProdStockTreeTest, CategoryWithProductsIsKeptAlsoWhenTheyAreAllDisabled)
{
    // Zero stock lets the hide-zero switch take the product out of the grid, and disabling it does
    // so in another way. The guard must find the product in all four combinations, whatever the
    // grid shows.
    const int id = AddProduct(QStringLiteral("面包"), QStringLiteral("食品"), 0);
    const int categories = Field(QStringLiteral("SELECT count(*) FROM AdvancedBaseData;"));
    for (bool disabled : {false, true}) {
        if (disabled)
            (void)CProductsBLL().DisableProduct(main->m_db, id);
        for (int hideZero = 0; hideZero < 2; ++hideZero) {
            // The button toggles, so it is pressed only when the current state differs from the
            // wanted one: hideZero 0 wants all stock shown, 1 wants zeros hidden.
            if (dlg->ShowsAllStock() != (hideZero == 0))
                dlg->OnButtonHideZeroStock();
            Select(QStringLiteral("食品"));
            dlg->OnDeleteCategory();
            EXPECT_EQ(dlg->Balloon()->Text(), PS::kTypeHasProducts) << disabled << hideZero;
        }
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM AdvancedBaseData;")), categories);
}

TEST_F(ProdStockTreeTest, CategoryWithSubCategoriesIsKept)
{
    // 饮料 has children but no products, so the refusal can only come from the check for
    // sub-categories.
    Select(QStringLiteral("饮料"));
    dlg->OnDeleteCategory();
    EXPECT_EQ(dlg->Balloon()->Text(), PS::kTypeHasChildren);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_GT(CategoryID(QStringLiteral("饮料")), 0);
}

TEST_F(ProdStockTreeTest, EmptyCategoryIsDeletedAfterTheQuestionAndOnlyItsItemGoes)
{
    // The product sits in the sibling 乳品. It must not stop the deletion of 果汁, and its category's
    // item must survive it.
    AddProduct(QStringLiteral("牛奶"), QStringLiteral("乳品"), 1);
    Select(QStringLiteral("果汁"));
    dlg->OnDeleteCategory();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, PS::kAskDeleteType);
    EXPECT_EQ(boxes.shown[0].buttonMode, 289);
    // CategoryID gives 0 for a name that is not in the table.
    EXPECT_EQ(CategoryID(QStringLiteral("果汁")), 0);
    EXPECT_EQ(Item(QStringLiteral("果汁")), nullptr);
    EXPECT_NE(Item(QStringLiteral("乳品")), nullptr);
    // The page still reports the deleted name as its current category after the item has gone.
    EXPECT_EQ(dlg->CurrentType(), QStringLiteral("果汁"));
}

TEST_F(ProdStockTreeTest, RenamingTheFormsCategoryUpdatesTheField)
{
    AddProduct(QStringLiteral("橙汁"), QStringLiteral("果汁"), 1);
    Select(QStringLiteral("果汁"));
    dlg->OnButtonNewProduct();
    auto* field = qobject_cast<CSkinEdit*>(dlg->Form()->Field(CProdStockForm::kIdCategory));
    ASSERT_EQ(field->text(), QStringLiteral("果汁"));
    // Emptied here so that the check at the end sees only what the rename causes, not the product
    // added above.
    watcher->inTransaction.clear();
    AnswerEditDialog(QStringLiteral("鲜果汁"));
    dlg->OnEditCategory();
    EXPECT_EQ(field->text(), QStringLiteral("鲜果汁"));
    EXPECT_EQ(dlg->CurrentType(), QStringLiteral("鲜果汁"));
    ASSERT_NE(Item(QStringLiteral("鲜果汁")), nullptr);
    EXPECT_TRUE(Item(QStringLiteral("鲜果汁"))->isSelected());
    // The grid still finds the product under the new name, so the rename reached the products as
    // well as the category row.
    EXPECT_EQ(Names(), QStringList{QStringLiteral("橙汁")});
    // Exactly one entry, and it is false: one notification for the whole rename, made outside a
    // transaction.
    EXPECT_EQ(watcher->inTransaction, QList<bool>{false});
}

TEST_F(ProdStockTreeTest, AfterAnAddTheGridListsThePreviousCategory)
{
    AddProduct(QStringLiteral("面包"), QStringLiteral("食品"), 1);
    AddProduct(QStringLiteral("橙汁"), QStringLiteral("果汁"), 1);
    Select(QStringLiteral("食品"));
    // The answer is armed first because OnAddCategory does not return until its dialog is closed.
    AnswerEditDialog(QStringLiteral("糕点"));
    dlg->OnAddCategory();
    EXPECT_GT(CategoryID(QStringLiteral("糕点")), 0);
    ASSERT_NE(Item(QStringLiteral("糕点")), nullptr);
    EXPECT_EQ(Item(QStringLiteral("糕点"))->parent()->text(0), QStringLiteral("食品"));
    // The new category is in the tree, but the current category and the grid stay with the one
    // that was selected before the add.
    EXPECT_EQ(dlg->CurrentType(), QStringLiteral("食品"));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("面包")});
}

}  // namespace
