/*
 * Drives the category pop-up that hangs below an edit field, from opening to the text it leaves in
 * that field. Each test opens a new pop-up through Open, finds an item in its tree, then picks it
 * by double click or Enter, or leaves by Esc or loss of focus. A pop-up reads the categories when
 * it is opened and only hides itself when it is done, so the tests delete it. The edit, the page
 * and the recorded message boxes belong to the base fixture and are shared by successive openings
 * within a test.
 */
#include "CProdTypeDropDlg.h"
#include "ProductsFixture.h"

#include "CSkinEdit.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

namespace {

class ProdTypeDropTest : public ProductsFixture {
protected:
    // A new pop-up, as the creators make one for each opening.
    CProdTypeDropDlg* Open()
    {
        auto* drop = new CProdTypeDropDlg(page.get(), main.get());
        drop->ShowBelow(edit);
        // Focus and keyboard checks depend on an active window, so the helper waits for it before
        // handing the pop-up out. The caller owns the returned pointer.
        EXPECT_TRUE(QTest::qWaitForWindowActive(drop));
        QApplication::processEvents();
        return drop;
    }

    // "name" for the item and its children, indented two blanks a level.
    static void Outline(const QTreeWidgetItem* item, int depth, QStringList& lines)
    {
        // The "(closed)" mark is added only to an item that has children and is collapsed.
        // Comparing the plain outline therefore also proves that every branch is open.
        lines.append(QString(depth * 2, QLatin1Char(' ')) + item->text(0) +
                     (item->childCount() && !item->isExpanded() ? QStringLiteral(" (closed)") : QString()));
        for (int i = 0; i < item->childCount(); ++i)
            Outline(item->child(i), depth + 1, lines);
    }

    static QTreeWidgetItem* Find(const CProdTypeDropDlg* drop, const QString& name)
    {
        const auto found = drop->Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    static void DoubleClick(const CProdTypeDropDlg* drop, QTreeWidgetItem* item)
    {
        QTreeWidget* tree = drop->Tree();
        const QPoint at = tree->visualItemRect(item).center();
        // A single click comes first, as with a real mouse, so the item is already current when
        // the double click arrives. Both go to the viewport, whose coordinates the rectangle uses.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(ProdTypeDropTest, ShowsTheWholeTreeNewestFirstUnderTheAnchor)
{
    CProdTypeDropDlg* drop = Open();
    ASSERT_TRUE(drop->isVisible());
    EXPECT_EQ(drop->size(), QSize(190, 165));
    // The pop-up's top left corner lies on the bottom left corner of the edit, in screen
    // coordinates.
    EXPECT_EQ(drop->pos(), edit->mapToGlobal(QPoint(0, edit->height())));
    EXPECT_EQ(QApplication::focusWidget(), drop->Tree());
    ASSERT_EQ(drop->Tree()->topLevelItemCount(), 1);
    QStringList lines;
    Outline(drop->Tree()->topLevelItem(0), 0, lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("全部类别"), QStringLiteral("  食品"), QStringLiteral("  饮料"),
                                  QStringLiteral("    果汁"), QStringLiteral("  其他类别")}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ProdTypeDropTest, APickWritesTheAnchorAndTheRootWritesNothing)
{
    struct Case {
        const char* item;  // nullptr: Enter with nothing selected
        bool byEnter;
        const char* written;
    };
    // Picking the root, or pressing Enter with nothing selected, leaves the edit empty rather than
    // unchanged. So 果汁 by double click writes 果汁, while 全部类别 by either way writes "".
    const Case cases[] = {
        {"果汁", false, "果汁"}, {"食品", true, "食品"}, {"全部类别", false, ""}, {"全部类别", true, ""}, {nullptr, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item ? c.item : "(none)");
        // The old text makes an emptied edit distinguishable from one that was never touched.
        edit->SetText(QStringLiteral("旧值"));
        CProdTypeDropDlg* drop = Open();
        if (c.item) {
            QTreeWidgetItem* item = Find(drop, QString::fromUtf8(c.item));
            ASSERT_NE(item, nullptr);
            if (c.byEnter) {
                drop->Tree()->setCurrentItem(item);
                Key(drop->Tree(), Qt::Key_Return);
            } else {
                DoubleClick(drop, item);
            }
        } else {
            // Removes any selection the opening may have made, so that Enter finds no item to
            // take.
            drop->Tree()->clearSelection();
            Key(drop->Tree(), Qt::Key_Return);
        }
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.written));
        EXPECT_FALSE(drop->isVisible());
        delete drop;
    }
}

TEST_F(ProdTypeDropTest, EscAndFocusLossHideAndKeepTheAnchor)
{
    edit->SetText(QStringLiteral("饮料"));
    CProdTypeDropDlg* drop = Open();
    // An item is current but not picked. Leaving by Esc must not write it to the edit, which keeps
    // 饮料.
    drop->Tree()->setCurrentItem(Find(drop, QStringLiteral("食品")));
    Key(drop->Tree(), Qt::Key_Escape);
    EXPECT_FALSE(drop->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("饮料"));
    delete drop;

    drop = Open();
    drop->Tree()->setCurrentItem(Find(drop, QStringLiteral("食品")));
    // The user clicks into another field of the page.
    page->activateWindow();
    QApplication::setActiveWindow(page.get());
    // Moving the focus needs the page to be the active window, which is why it is activated first.
    other->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(drop->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("饮料"));
    delete drop;
}

TEST_F(ProdTypeDropTest, ANewOpeningShowsACategoryAddedSince)
{
    CProdTypeDropDlg* first = Open();
    EXPECT_EQ(Find(first, QStringLiteral("蔬菜")), nullptr);
    // The first pop-up is gone before the category is added, so the second can know 蔬菜 only from
    // its own reading of the table.
    delete first;
    ASSERT_GT(AddCategory(QStringLiteral("蔬菜"), QStringLiteral("食品")), 0);
    CProdTypeDropDlg* second = Open();
    const QTreeWidgetItem* item = Find(second, QStringLiteral("蔬菜"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parent()->text(0), QStringLiteral("食品"));
    delete second;
}

TEST_F(ProdTypeDropTest, AFailedReadSaysSoAndKeepsThePopupUsable)
{
    // Renaming the table makes the pop-up's query fail without closing the database.
    main->m_db.execDML(QStringLiteral("ALTER TABLE AdvancedBaseData RENAME TO AdvancedBaseDataGone;"));
    CProdTypeDropDlg* drop = Open();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("货品"));
    EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconWarning);
    EXPECT_FALSE(boxes.shown[0].text.isEmpty());
    // The root is there even though nothing could be read, and Enter on it still does its usual
    // work: it empties the edit and thus replaces 饮料.
    ASSERT_EQ(drop->Tree()->topLevelItemCount(), 1);
    drop->Tree()->setCurrentItem(drop->Tree()->topLevelItem(0));
    edit->SetText(QStringLiteral("饮料"));
    Key(drop->Tree(), Qt::Key_Return);
    EXPECT_EQ(edit->text(), QString());
    delete drop;
}
