// Screenshots of the journal with the entry row open and of its bar chart,
// and of the items page with its edit panel,
// for docs/screenshots. Run under Xvfb with the target folder as the
// argument.
#include "CashbookFixture.h"

#include "AccFlowRowNames.h"
#include "CAccFlowDlg.h"
#include "CProjectDlg.h"
#include "CBalloonTip.h"
#include "CSkinEdit.h"
#include "ShopFixture.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

namespace {

// Runs as a test program of its own whose tests leave PNG files behind. main puts the target
// folder here before any test runs, and the tests read it when they build a file name. The fixture
// fills the database in SetUp, before a test opens its page; the tests then query a period, press
// controls by object name and take the picture. Save grabs the fixture's page, so a test that
// shows another window or needs the screen itself takes its own picture.
QString g_folder;

class Screens : public CashbookFixture {
protected:
    void SetUp() override
    {
        CashbookFixture::SetUp();
        if (HasFatalFailure())
            return;
        ShopFixture shop(main->m_db);
        ASSERT_GT(shop.AddProduct(QStringLiteral("绿茶"), QStringLiteral("T1"), 100, 2), 0);
        ASSERT_GT(shop.AddCustomer(QStringLiteral("老王五金")), 0);
        // Dated 15 April, so it lies before the range of 1 to 31 May that the journal tests query.
        ASSERT_GT(shop.Entry(QStringLiteral("收入"), QStringLiteral("2024-04-15"), QStringLiteral("房租收入"), 500), 0);
        ASSERT_GE(shop.Sale({QStringLiteral("老王五金"), QStringLiteral("2024-05-05"),
                             {{QStringLiteral("绿茶"), 10, 10}}, 100}),
                  0);
        // A purchase without a supplier name, 10 x 3 = 30. The receipt of 60 after it is separate
        // from the sale above, whose own 100 already equals 10 x 10.
        ASSERT_GE(shop.Purchase({{}, QStringLiteral("2024-05-09"), {{QStringLiteral("绿茶"), 10, 3}}, 30}), 0);
        ASSERT_GT(shop.Receipt(QStringLiteral("老王五金"), QStringLiteral("2024-05-11"), 60), 0);
        ASSERT_GT(shop.Entry(QStringLiteral("支出"), QStringLiteral("2024-05-03"), QStringLiteral("水电费"), 86), 0);
        ASSERT_GT(shop.Entry(QStringLiteral("支出"), QStringLiteral("2024-05-12"), QStringLiteral("员工工资"), 1200), 0);
        ASSERT_GT(shop.Entry(QStringLiteral("支出"), QStringLiteral("2024-05-15"), QStringLiteral("店面装修材料运费"),
                             240),
                  0);
        ASSERT_GT(shop.Entry(QStringLiteral("收入"), QStringLiteral("2024-05-16"), QStringLiteral("房租收入"), 800), 0);
    }
    void Save(const QString& name)
    {
        QApplication::processEvents();
        QTest::qWait(300);
        // On failure this leaves only Save, and the test still counts as failed.
        ASSERT_TRUE(page->grab().save(QDir(g_folder).filePath(name)));
    }
};

TEST_F(Screens, JournalWithTheEntryRow)
{
    CAccFlowDlg& dlg = OpenPage();
    Query(QDate(2024, 5, 1), QDate(2024, 5, 31));
    // Pressed before the two fields are filled. Nothing confirms the entry afterwards, so the
    // picture has the row while it is still being edited.
    Click(Child<QWidget>(QStringLiteral("ctl_2004")));
    dlg.ItemEdit()->SetText(QStringLiteral("办公用品"));
    dlg.AmountEdit()->SetText(QStringLiteral("35.50"));
    Save(QStringLiteral("cashbook-journal-entry.png"));
}

TEST_F(Screens, BarChart)
{
    OpenPage();
    Query(QDate(2024, 5, 1), QDate(2024, 5, 31));
    Click(Child<QWidget>(QStringLiteral("ctl_1193")));
    Save(QStringLiteral("cashbook-journal-chart.png"));
}

TEST_F(Screens, ItemsPageWithTheEditPanel)
{
    // A local dialog, not the fixture's page, so the steps of Save are repeated here on this
    // object. It is destroyed at the end of the test, while main still exists.
    CProjectDlg items(*main);
    items.resize(1000, 700);
    items.show();
    QApplication::processEvents();
    Click(items.findChild<QWidget*>(QStringLiteral("ctl_1163")));
    items.NameEdit()->SetText(QStringLiteral("快递费"));
    QApplication::processEvents();
    QTest::qWait(300);
    ASSERT_TRUE(items.grab().save(QDir(g_folder).filePath(QStringLiteral("cashbook-items-panel.png"))));
}

// The balloon is a window of its own: the screen is taken where the page is.
TEST_F(Screens, RowBalloon)
{
    // Set before OpenPage, so that the page is opened for a user who is no administrator and holds
    // just these two rights.
    main->m_bIsAdmin = false;
    main->m_arrRights = {QStringLiteral("0801"), QStringLiteral("0803")};
    CAccFlowDlg& dlg = OpenPage();
    Query(QDate(2024, 5, 1), QDate(2024, 5, 31));
    int saleRow = 0;
    // Stops at the first match, because a nonzero saleRow ends the loop. 0 means not found and
    // fails the assertion below.
    for (int row = CAccFlowDlg::kFirstRecordRow; row <= dlg.UsedRows() && !saleRow; ++row)
        if (dlg.CellText(CAccFlowDlg::kColItem, row) == QStringLiteral("销售收入"))
            saleRow = row;
    ASSERT_GT(saleRow, 0);
    // The command below is given no row, so the active cell is moved to the sale first.
    SSSetActiveCell(dlg.Grid(), CAccFlowDlg::kColDesc, saleRow);
    dlg.OnCommand(AccFlowRowNames::kCmdOpen);
    ASSERT_TRUE(dlg.Tip()->IsShown());
    QApplication::processEvents();
    QTest::qWait(300);
    // The page's corner is turned into global coordinates because grabWindow(0, ...) copies pixels
    // from the screen. dlg.grab() would paint only the page's own widgets and miss the balloon.
    // What reaches beyond the page's rectangle is cut off.
    const QRect area(dlg.mapToGlobal(QPoint(0, 0)), dlg.size());
    const QPixmap shot = dlg.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    ASSERT_TRUE(shot.save(QDir(g_folder).filePath(QStringLiteral("cashbook-journal-row-balloon.png"))));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Read after QApplication and InitGoogleTest have taken their own options out of argv. With
    // "--gtest_filter=Screens.BarChart shots" only "shots" is left, as argv[1].
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
