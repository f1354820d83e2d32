/*
 * Exercises the dialog that adds or changes a product category, and compares its fields, its tips
 * and the rows it leaves in AdvancedBaseData. Dialog fills in the category and parent names and
 * then shows the window without a modal loop, so a test can set the fields, call OnOK or press a
 * key, and read the result directly. An empty category name means a new category; a filled one
 * means an edit of that category. After a successful save the dialog's parent name holds the saved
 * category itself, which lets a creator open the next new category beneath it.
 */
#include "CProdTypeEditDlg.h"
#include "ProductsFixture.h"

#include "CBalloonTip.h"
#include "CSkinComboBox.h"
#include "CSkinEdit.h"
#include "ShopFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class ProdTypeEditTest : public ProductsFixture {
protected:
    // The dialog as a creator makes it, shown (not modal) and initialised.
    std::unique_ptr<CProdTypeEditDlg> Dialog(const QString& typeName, const QString& parentName)
    {
        auto dlg = std::make_unique<CProdTypeEditDlg>(page.get(), main.get());
        // Both names have to be set before show, since the title, the name field and the
        // preselected parent are derived from them.
        dlg->m_strTypeName = typeName;
        dlg->m_strParentName = parentName;
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        QApplication::processEvents();
        return dlg;
    }

    // The controls are looked up by object name: ctl_1292 is the name edit and ctl_1268 the parent
    // list.
    static CSkinEdit* NameField(const CProdTypeEditDlg& dlg) { return dlg.findChild<CSkinEdit*>(QStringLiteral("ctl_1292")); }
    static CSkinComboBox* ParentList(const CProdTypeEditDlg& dlg)
    {
        return dlg.findChild<CSkinComboBox*>(QStringLiteral("ctl_1268"));
    }
    static QStringList Items(const CProdTypeEditDlg& dlg)
    {
        QStringList items;
        for (int i = 0; i < ParentList(dlg)->count(); ++i)
            items.append(ParentList(dlg)->itemText(i));
        return items;
    }
    static void Choose(const CProdTypeEditDlg& dlg, const QString& item)
    {
        // findText compares the whole item, so callers pass the indentation too: "  饮料" is found,
        // "饮料" is not.
        const int index = ParentList(dlg)->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        ParentList(dlg)->setCurrentIndex(index);
    }
    static void SetName(const CProdTypeEditDlg& dlg, const QString& name)
    {
        NameField(dlg)->setText(name);
    }

    // Every category row, to show a refusal changed nothing.
    QStringList Tree()
    {
        // One line per row in ID order, as ID|name|parent|level|sort, so any change to the
        // position or name of a category shows up in a comparison.
        QStringList rows;
        CppSQLite3Query q = main->m_db.execQuery(
            QStringLiteral("SELECT ID, BaseName, ParentID, Level, SortID FROM AdvancedBaseData ORDER BY ID;"));
        for (; !q.eof(); q.nextRow())
            rows.append(QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(q.getStringField(0), q.getStringField(1), q.getStringField(2), q.getStringField(3),
                                 q.getStringField(4)));
        return rows;
    }
};

}  // namespace

TEST_F(ProdTypeEditTest, TheParentListIsTheTreeDepthFirstNewestFirst)
{
    const auto dlg = Dialog(QString(), QString());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("货品类别 - 新增"));
    EXPECT_EQ(Items(*dlg), (QStringList{QStringLiteral("全部类别"), QStringLiteral("  食品"), QStringLiteral("  饮料"),
                                        QStringLiteral("    果汁"), QStringLiteral("  其他类别")}));
    // With no parent given, the root at index 0 is preselected.
    EXPECT_EQ(ParentList(*dlg)->currentIndex(), 0);
    EXPECT_EQ(dlg->ParentID(), CategoryID(QStringLiteral("全部类别")));
    EXPECT_EQ(QApplication::focusWidget(), NameField(*dlg));

    // An edit preselects the parent by its stored name; a parent that is no
    // longer there falls back to the root.
    const auto edit = Dialog(QStringLiteral("果汁"), QStringLiteral("饮料"));
    EXPECT_EQ(edit->windowTitle(), QStringLiteral("货品类别 - 修改"));
    EXPECT_EQ(NameField(*edit)->text(), QStringLiteral("果汁"));
    // The parent was given as 饮料 but its list item reads "  饮料", so the preselection has to match
    // without the indentation.
    EXPECT_EQ(ParentList(*edit)->currentText(), QStringLiteral("  饮料"));
    EXPECT_EQ(edit->ParentID(), CategoryID(QStringLiteral("饮料")));
    const auto gone = Dialog(QString(), QStringLiteral("不存在"));
    EXPECT_EQ(ParentList(*gone)->currentIndex(), 0);
    EXPECT_EQ(gone->ParentID(), CategoryID(QStringLiteral("全部类别")));
}

TEST_F(ProdTypeEditTest, ANewCategoryGoesUnderTheChosenParent)
{
    struct Case {
        const char* parent;
        const char* name;
        int level;
    };
    // The level is the parent's plus one: 饮料 is at 1, so 橙汁 gets 2; 果汁 is at 2, so 苹果汁 gets 3. An
    // empty parent means the root and gives 1.
    const Case cases[] = {{"饮料", "橙汁", 2}, {"果汁", "苹果汁", 3}, {"", "日用品", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString parent = *c.parent ? QString::fromUtf8(c.parent) : QStringLiteral("全部类别");
        const int parentId = CategoryID(parent);
        // Read before the save, which would raise the maximum itself. A parent without children
        // yields -1, so the first child, such as 苹果汁 under 果汁, is expected to get sort number 0.
        const int lastSort = Field(QStringLiteral("SELECT coalesce(max(SortID), -1) FROM AdvancedBaseData WHERE ParentID=?;"), {parentId});
        const auto dlg = Dialog(QString(), QString::fromUtf8(c.parent));
        SetName(*dlg, QString::fromUtf8(c.name));
        dlg->OnOK();
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(dlg->m_strTypeName, QString::fromUtf8(c.name));
        // The parent name now holds the new category and no longer the parent it was saved under.
        EXPECT_EQ(dlg->m_strParentName, QString::fromUtf8(c.name));
        const int id = CategoryID(QString::fromUtf8(c.name));
        ASSERT_GT(id, 0);
        EXPECT_EQ(Field(QStringLiteral("SELECT ParentID FROM AdvancedBaseData WHERE ID=?;"), {id}), parentId);
        EXPECT_EQ(Field(QStringLiteral("SELECT Level FROM AdvancedBaseData WHERE ID=?;"), {id}), c.level);
        EXPECT_EQ(Field(QStringLiteral("SELECT SortID FROM AdvancedBaseData WHERE ID=?;"), {id}), lastSort + 1);
    }
}

TEST_F(ProdTypeEditTest, RefusalsSayWhyAndChangeNothing)
{
    struct Case {
        const char* typeName;  // "" for a new category
        const char* parent;    // the list item to choose
        const char* name;
        const char* tip;
    };
    // In order: a name of blanks counts as empty; a category cannot be its own parent; 饮料 cannot
    // move below its own child 果汁, and that tip quotes the newly typed name 饮品; a new 食品 under 饮料
    // is refused although the existing 食品 lies under the root, so names are unique over the whole
    // tree; a rename onto another category's name is refused with a different tip.
    const Case cases[] = {
        {"", "全部类别", "   ", "请输入货品类别！"},
        {"饮料", "  饮料", "饮料", "父类别不能和类别相同！"},
        {"饮料", "    果汁", "饮品", "[果汁]已经是[饮品]下的类别!不能修改！"},
        {"", "  饮料", "食品", "类别[食品]已经存在,请确认!"},
        {"饮料", "全部类别", "食品", "货品类别已存在，请重新修改！"},
    };
    // Taken once for all cases, since none of them may change a row.
    const QStringList before = Tree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        const auto dlg = Dialog(QString::fromUtf8(c.typeName), QString());
        Choose(*dlg, QString::fromUtf8(c.parent));
        SetName(*dlg, QString::fromUtf8(c.name));
        dlg->OnOK();
        // Visibility is what proves the dialog is still open: a result of 0 is also the value of
        // Rejected.
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), 0);
        EXPECT_TRUE(dlg->Tip().IsShown());
        EXPECT_EQ(dlg->Tip().Text(), QString::fromUtf8(c.tip));
        EXPECT_EQ(QApplication::focusWidget(), NameField(*dlg));
        EXPECT_EQ(Tree(), before);
    }
}

TEST_F(ProdTypeEditTest, ARenameFollowsIntoTheRowsThatCopyTheName)
{
    // The ID is fetched while the old name still exists; after the rename a look-up of 饮料 would
    // find nothing.
    const int drinks = CategoryID(QStringLiteral("饮料"));
    ShopFixture shop(main->m_db);
    const int product = shop.AddProduct(QStringLiteral("可乐"), QStringLiteral("K1"));
    ASSERT_GT(product, 0);
    // Products, Stocks and CompPrice each hold a copy of the category name beside its ID. All
    // three are given the old name here so that the rename has something to carry over.
    main->m_db.execDML(QStringLiteral("UPDATE Products SET TypeID=?, TypeName='饮料' WHERE ProductID=?;"), {drinks, product});
    main->m_db.execDML(QStringLiteral("UPDATE Stocks SET TypeID=?, TypeName='饮料' WHERE ProductID=?;"), {drinks, product});
    main->m_db.execDML(QStringLiteral("INSERT INTO CompPrice(ProductID,TypeID,TypeName) VALUES(?,?,'饮料');"),
                       {product, drinks});

    const auto dlg = Dialog(QStringLiteral("饮料"), QStringLiteral("全部类别"));
    // The edit changes the parent and the name at once, so one save has to handle both the move
    // and the rename.
    Choose(*dlg, QStringLiteral("  食品"));
    SetName(*dlg, QStringLiteral("饮品"));
    dlg->OnOK();
    ASSERT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->m_strParentName, QStringLiteral("饮品"));
    for (const char* table : {"Products", "Stocks", "CompPrice"})
        EXPECT_EQ(Text(QStringLiteral("SELECT TypeName FROM %1 WHERE ProductID=?;").arg(QLatin1String(table)), {product}),
                  QStringLiteral("饮品"))
            << table;
    // Moved under 食品 with its child one level deeper.
    EXPECT_EQ(Field(QStringLiteral("SELECT ParentID FROM AdvancedBaseData WHERE ID=?;"), {drinks}),
              CategoryID(QStringLiteral("食品")));
    EXPECT_EQ(Field(QStringLiteral("SELECT Level FROM AdvancedBaseData WHERE ID=?;"), {drinks}), 2);
    // 饮料 goes from level 1 to 2, and its child 果汁 has to follow from 2 to 3 although its own row
    // was not edited.
    EXPECT_EQ(Field(QStringLiteral("SELECT Level FROM AdvancedBaseData WHERE BaseName='果汁';")), 3);
}

TEST_F(ProdTypeEditTest, ANameWithAQuoteAndACommaIsStoredSafeAndReselected)
{
    const auto dlg = Dialog(QString(), QStringLiteral("饮料"));
    SetName(*dlg, QStringLiteral("茶'叶,饮"));
    dlg->OnOK();
    ASSERT_EQ(dlg->result(), QDialog::Accepted);
    QString stored = QStringLiteral("茶'叶,饮");
    // GetSafeString alters the string in place. The first check proves that it really changes this
    // name, so the later ones compare the stored form and not the typed one.
    CSysBLL::GetSafeString(stored);
    EXPECT_NE(stored, QStringLiteral("茶'叶,饮"));
    EXPECT_EQ(dlg->m_strParentName, stored);
    EXPECT_GT(CategoryID(stored), 0);
    // The creator opens the next new category under it: it is one item of
    // the list, indented under 饮料, and preselected.
    const auto next = Dialog(QString(), stored);
    // The category is at level 2 under 饮料, hence four blanks before its name. The comma must not
    // split it into two list items.
    EXPECT_EQ(ParentList(*next)->currentText(), QStringLiteral("    ") + stored);
    EXPECT_EQ(next->ParentID(), CategoryID(stored));
}

TEST_F(ProdTypeEditTest, EnterSavesAndEnterOnCancelCancels)
{
    const auto dlg = Dialog(QString(), QStringLiteral("食品"));
    NameField(*dlg)->setFocus();
    SetName(*dlg, QStringLiteral("零食"));
    // Enter in the name field saves without any button being pressed.
    Key(NameField(*dlg), Qt::Key_Return);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_GT(CategoryID(QStringLiteral("零食")), 0);

    const auto cancel = Dialog(QString(), QStringLiteral("食品"));
    SetName(*cancel, QStringLiteral("糖果"));
    auto* button = cancel->findChild<QPushButton*>(QStringLiteral("ctl_IDCANCEL"));
    button->setFocus();
    // With the focus on the cancel button, Enter must cancel and not run the save it triggers
    // elsewhere in the dialog.
    Key(button, Qt::Key_Return);
    EXPECT_EQ(cancel->result(), QDialog::Rejected);
    // The dialog was opened with 食品 as parent. Cancelling empties that name, so a creator does not
    // take it for a newly saved category.
    EXPECT_TRUE(cancel->m_strParentName.isEmpty());
    EXPECT_EQ(CategoryID(QStringLiteral("糖果")), 0);

    // Esc cancels too.
    const auto esc = Dialog(QString(), QStringLiteral("食品"));
    Key(NameField(*esc), Qt::Key_Escape);
    EXPECT_EQ(esc->result(), QDialog::Rejected);
}

TEST_F(ProdTypeEditTest, AFailedParentListSaysSoAndOffersTheRoot)
{
    main->m_db.execDML(QStringLiteral("ALTER TABLE AdvancedBaseData RENAME TO AdvancedBaseDataGone;"));
    const auto dlg = Dialog(QString(), QString());
    // Only the presence of a warning is required here, not the number of boxes, unlike the checks
    // on its caption and icon.
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("货品"));
    EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconWarning);
    // The root is offered without any row having been read, so the list is never empty.
    EXPECT_EQ(Items(*dlg), QStringList{QStringLiteral("全部类别")});
}
