// The clothing sale bill list for docs/screenshots: two bills of the
// clothing shop with the period's sums. Run under Xvfb with the target
// folder as the argument.
#include "CClthBillListDlg.h"
#include "ClothBillFixture.h"

#include <CSkinEdit.h>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QTest>

namespace {

// Target folder of the picture, set by main before the test runs.
QString g_folder;

class ClothListShots : public ClothBill {};

TEST_F(ClothListShots, TheSaleListWithItsSums)
{
    const char* partners[] = {"老王", "零售客户"};
    for (const char* partner : partners) {
        // Each round opens the bill page anew, so the two partners get separate bills with the
        // same row: 3 and 2 pieces at 25.
        Open(QStringLiteral("销售"));
        Ctl<CSkinEdit>(CClthBillDlg::kIdPartner)->SetText(QString::fromUtf8(partner));
        Name(2, QStringLiteral("风衣A"));
        Set(2, CClthBillDlg::kColColour, QStringLiteral("红"));
        Set(2, CClthBillDlg::kColPrice, QStringLiteral("25"));
        Set(2, 5, QStringLiteral("3"));
        Set(2, 7, QStringLiteral("2"));
        ASSERT_TRUE(page->SaveBill()) << Tip().toStdString();
    }
    // The entry page is closed before the list opens, as both bills are saved by now.
    page.reset();
    CClthBillListDlg list(*main, QStringLiteral("销售"));
    list.resize(900, 600);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // A start this far back keeps the bills in the period; it has to be set before the query runs.
    list.FromPicker()->setDate(QDate(2000, 1, 1));
    list.OnButtonQuery();
    QApplication::processEvents();
    QTest::qWait(200);
    // The widget draws itself into the picture here, so its place on the screen does not matter.
    ASSERT_TRUE(list.grab().save(QDir(g_folder).filePath(QStringLiteral("bills-clothing-list.png"))));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
