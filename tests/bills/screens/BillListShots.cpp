// The sale bill list in its container for docs/screenshots: this month's
// bills of a small shop, the second row current. Run under Xvfb with the
// target folder as the argument.
#include "BillListFixture.h"
#include "CBillContainerDlg.h"
#include "CBillListDlg.h"
#include "ShopFixture.h"

#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

namespace {

// Filled by main before any test runs and read when the picture is saved.
QString g_folder;

class Shots : public BillListFixture {};

TEST_F(Shots, SaleBillListWithAFewBills)
{
    ShopFixture shop(main->m_db);
    // The dates are counted from the fixture's day and not from the system clock.
    const QDate now = CSysBLL::CString2CTime(today).date();
    const struct {
        const char* partner;
        const char* product;
        double count;
        double price;
        double paid;
    } more[] = {{"老李", "可乐", 6, 3, -1}, {"老王", "芬达", 3, 5, 10}, {"老李", "雪碧", 12, 4, -1}};
    int day = 0;
    for (const auto& m : more) {
        ShopFixture::Bill b;
        b.partner = QString::fromUtf8(m.partner);
        // Each bill is dated one day further back, but never before the first of the month, so all
        // stay in this month's list. On the 3rd the dates are the 2nd, the 1st and the 1st again.
        b.date = std::max(QDate(now.year(), now.month(), 1), now.addDays(-(++day))).toString(QStringLiteral("yyyy-MM-dd"));
        b.lines = {{QString::fromUtf8(m.product), m.count, m.price}};
        b.paid = m.paid;
        ASSERT_GT(shop.Sale(b), 0) << shop.lastError().toStdString();
    }
    CBillContainerDlg box(*main, QStringLiteral("销售"));
    box.move(20, 20);
    box.resize(960, 620);
    box.show();
    QApplication::processEvents();
    box.ShowContent(CBillContainerDlg::kList, -1);
    // Moves the current row to the second bill; MarkActiveRow then brings the list's marking in
    // line with it.
    SSSetActiveCell(box.List()->Grid(), 0, 2);
    box.List()->MarkActiveRow();
    QApplication::processEvents();
    QTest::qWait(300);
    // The picture is taken from the screen, so the area is in global coordinates and the window
    // must be showing and painted, hence the wait.
    const QRect area(box.mapToGlobal(QPoint(0, 0)), box.size());
    const QPixmap shot = box.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    ASSERT_TRUE(shot.save(QDir(g_folder).filePath(QStringLiteral("bills-sale-list.png"))));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already removed its own flags from argv, so the first argument left is
    // the folder; without one the current folder is used.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
