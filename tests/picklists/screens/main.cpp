// Screenshots of two pick lists on a small shop, for docs/screenshots: the
// customer list open under a partner edit, and the product list over a
// grid cell with two products selected. Run under Xvfb with the target
// folder as the argument; the pop-ups are separate windows, so the screen
// is grabbed where the page lies.
#include "PickListFixture.h"

#include "CCompanyPickerDlg.h"
#include "CProductMultiSelDlg.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "C_Grid.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {

QString g_folder;

class Screens : public PickListFixture {
protected:
    void Save(const QString& name)
    {
        QApplication::processEvents();
        QTest::qWait(200);
        const QRect area(page->mapToGlobal(QPoint(0, 0)), page->size());
        const QPixmap shot = page->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        ASSERT_TRUE(shot.save(QDir(g_folder).filePath(name)));
    }
    void Caption(const QString& text, int x, int y)
    {
        auto* label = new QLabel(text, page.get());
        label->move(x, y);
        label->show();
    }
};

TEST_F(Screens, CustomerListUnderAnEdit)
{
    page->move(40, 40);
    page->resize(360, 280);
    for (QWidget* w : QList<QWidget*>{other, spread, cgrid})
        w->hide();
    Caption(QStringLiteral("客户："), 20, 2);
    auto* picker = new CCompanyPickerDlg(page.get());
    QObject::connect(edit, &QLineEdit::textEdited, picker, [&](const QString& text) {
        picker->Fill(text, CCompanyPickerDlg::kCustomers, edit, main.get(), true, true);
    });
    Type(edit, QStringLiteral("l"));
    ASSERT_TRUE(picker->isVisible());
    Key(edit, Qt::Key_Down);
    Save(QStringLiteral("picklists-customers.png"));
}

TEST_F(Screens, ProductListInMultiSelectMode)
{
    page->move(40, 40);
    page->resize(500, 330);
    for (QWidget* w : QList<QWidget*>{edit, other, cgrid})
        w->hide();
    spread->setGeometry(20, 20, 440, 200);
    SSSetText(spread, 1, 0, QStringLiteral("品名规格"));
    SSSetText(spread, 2, 0, QStringLiteral("数量"));
    SSSetColWidthInPixels(spread, 1, 150);
    SSSetText(spread, 1, 1, QStringLiteral("螺丝刀"));
    SSSetActiveCell(spread, 1, 2);
    SSSetEditMode(spread, true);
    ASSERT_NE(spread->view().lineEditor(), nullptr);
    Type(spread->view().lineEditor(), QStringLiteral("茶"));
    auto* picker = new CProductMultiSelDlg(page.get());
    picker->ShowFiltered(QStringLiteral("茶"), spread, 1, main.get(), false);
    ASSERT_TRUE(picker->isVisible());
    ClickRow(picker, 2, Qt::ControlModifier);
    Save(QStringLiteral("picklists-products-multiselect.png"));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
