// Screenshots of the category and unit drop-downs open under an edit and of
// the category edit dialog, for docs/screenshots. Run under Xvfb with the
// target folder as the argument; the pop-ups are windows of their own, so
// the screen is grabbed where the page and the dialog lie.
#include "ProductsFixture.h"

#include "CProdTypeDropDlg.h"
#include "CProdTypeEditDlg.h"
#include "CSkinEdit.h"
#include "CUnitDropDlg.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

namespace {

// Set in main() before the tests run and read by Save().
QString g_folder;

class Screens : public ProductsFixture {
protected:
    // The area is in screen coordinates, because the grab covers the screen and not one widget;
    // this is how a separate pop-up window gets into the picture. A failed ASSERT leaves Save()
    // but not the calling test.
    void Save(const QString& name, const QRect& area)
    {
        QApplication::processEvents();
        QTest::qWait(300);
        const QPixmap shot = page->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        ASSERT_TRUE(shot.save(QDir(g_folder).filePath(name)));
    }
    void Caption(const QString& text, int x, int y)
    {
        // The page owns the label. It needs its own show(), as a child added to a visible parent
        // stays hidden.
        auto* label = new QLabel(text, page.get());
        label->move(x, y);
        label->show();
    }
    // Call this before ShowBelow(), so that the drop-down opens under the edit's final position.
    void Place()
    {
        page->move(40, 40);
        page->resize(320, 240);
        other->hide();
        edit->move(70, 20);
        QApplication::processEvents();
    }
};

TEST_F(Screens, CategoryTreeUnderAnEdit)
{
    Place();
    Caption(QStringLiteral("类别："), 20, 23);
    auto* drop = new CProdTypeDropDlg(page.get(), main.get());
    drop->ShowBelow(edit);
    ASSERT_TRUE(QTest::qWaitForWindowActive(drop));
    // Without MatchRecursive the search would cover top-level items and miss nested categories.
    const auto found = drop->Tree()->findItems(QStringLiteral("果汁"), Qt::MatchExactly | Qt::MatchRecursive);
    // first() must not be called on an empty list.
    ASSERT_FALSE(found.isEmpty());
    drop->Tree()->setCurrentItem(found.first());
    Save(QStringLiteral("products-category-dropdown.png"), QRect(page->mapToGlobal(QPoint(0, 0)), page->size()));
}

TEST_F(Screens, UnitListUnderAnEdit)
{
    Place();
    Caption(QStringLiteral("单位："), 20, 23);
    auto* drop = new CUnitDropDlg(page.get(), main.get(), false);
    edit->SetText(QStringLiteral("t"));
    drop->ShowBelow(edit, edit->text());
    ASSERT_TRUE(drop->isVisible());
    // The key goes to the edit, not to the drop-down.
    Key(edit, Qt::Key_Down);
    Save(QStringLiteral("products-unit-dropdown.png"), QRect(page->mapToGlobal(QPoint(0, 0)), page->size()));
}

TEST_F(Screens, CategoryEditDialog)
{
    CProdTypeEditDlg dlg(page.get(), main.get());
    dlg.m_strTypeName = QStringLiteral("果汁");
    dlg.m_strParentName = QStringLiteral("饮料");
    dlg.move(60, 60);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    Save(QStringLiteral("products-category-edit.png"), QRect(dlg.mapToGlobal(QPoint(0, 0)), dlg.size()));
}

}  // namespace

// QApplication and InitGoogleTest each remove the options they recognise from argc and argv. The
// folder is therefore read after both, when argv[1] can no longer be one of their flags.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
