// The screenshot of the sale bill entry page for docs/screenshots: three
// lines, the product drop-down open over the next row and the stock line;
// also the save hint, a wide purchase page, a date half typed in the head and
// the customer taken from its list by Enter with the code typed after it.
// Run under Xvfb with the target folder as the argument; the drop-down is a
// window of its own, so the screen is grabbed where the page lies.
#include "BillFixture.h"

#include "CBalloonTip.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "GridTyping.h"
#include "ShopFixture.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QInputMethodEvent>
#include <QScreen>
#include <QTest>

namespace {

QString g_folder;

class Screens : public BillFixture {};

TEST_F(Screens, SaleWithThreeLinesAndTheProductList)
{
    main->prodListA = {QStringLiteral("C1|可乐|其他类别"), QStringLiteral("S1|雪碧|其他类别"),
                       QStringLiteral("F1|芬达|其他类别")};
    OpenPage(QStringLiteral("销售"));
    page->move(20, 20);
    page->resize(900, 600);
    QApplication::processEvents();
    page->findChild<CSkinEdit*>(QStringLiteral("ctl_2086"))->SetText(QStringLiteral("老王"));
    const char* names[] = {"可乐", "雪碧", "芬达"};
    for (int r = 1; r <= 3; ++r) {
        TypeInCell(CBillDlg::kColName, r, QString::fromUtf8(names[r - 1]));
        Leave(CBillDlg::kColName, r, CBillDlg::kColQty, r);
    }
    TypeInCell(CBillDlg::kColQty, 1, QStringLiteral("6"));
    Leave(CBillDlg::kColQty, 1, CBillDlg::kColName, 2);
    page->ShowCurStock(CBillDlg::kColName, 2);
    // The quick-search cache's answer for what the user types in row 4.
    main->searchResult = {QStringLiteral("C1|可乐|其他类别|1"), QStringLiteral("S1|雪碧|其他类别|1"),
                          QStringLiteral("F1|芬达|其他类别|1")};
    SSSetActiveCell(page->Grid(), CBillDlg::kColName, 4);
    page->MarkActiveRow();
    TypeInCell(CBillDlg::kColName, 4, QStringLiteral("达"));
    page->ShowProductList(QStringLiteral("达"));
    QApplication::processEvents();
    QTest::qWait(400);
    const QRect area(page->mapToGlobal(QPoint(0, 0)), page->size());
    const QPixmap shot = page->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    ASSERT_TRUE(shot.save(QDir(g_folder).filePath(QStringLiteral("bills-sale-entry.png"))));
}

TEST_F(Screens, SaveHintAfterTheFirstSaveAndNew)
{
    OpenPage(QStringLiteral("销售"));
    page->move(20, 20);
    page->resize(900, 600);
    QApplication::processEvents();
    TypeInCell(CBillDlg::kColName, 1, QStringLiteral("可乐"));
    Leave(CBillDlg::kColName, 1, CBillDlg::kColQty, 1);
    page->OnButtonSaveNew();
    ASSERT_TRUE(page->Tip()->IsShown());
    QApplication::processEvents();
    QTest::qWait(300);
    const QRect area(page->mapToGlobal(QPoint(0, 0)), page->size());
    const QPixmap shot = page->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    ASSERT_TRUE(shot.save(QDir(g_folder).filePath(QStringLiteral("bills-save-hint.png"))));
}

TEST_F(Screens, PurchaseOnAWidePage)
{
    OpenPage(QStringLiteral("进货"));
    page->move(0, 0);
    page->resize(1600, 1000);
    QApplication::processEvents();
    page->findChild<CSkinEdit*>(QStringLiteral("ctl_2086"))->SetText(QStringLiteral("供货商甲"));
    const char* names[] = {"可乐", "雪碧", "芬达"};
    for (int r = 1; r <= 3; ++r) {
        TypeInCell(CBillDlg::kColName, r, QString::fromUtf8(names[r - 1]));
        Leave(CBillDlg::kColName, r, CBillDlg::kColQty, r);
    }
    TypeInCell(CBillDlg::kColQty, 2, QStringLiteral("24"));
    Leave(CBillDlg::kColQty, 2, CBillDlg::kColCode, 4);
    SSSetActiveCell(page->Grid(), CBillDlg::kColCode, 4);
    page->MarkActiveRow();
    page->Grid()->setFocus();
    QApplication::processEvents();
    QTest::qWait(300);
    ASSERT_TRUE(page->grab().save(QDir(g_folder).filePath(QStringLiteral("bills-purchase-wide.png"))));
}

TEST_F(Screens, DateTypedInTheHead)
{
    OpenPage(QStringLiteral("销售"));
    page->move(20, 20);
    page->resize(900, 600);
    QApplication::processEvents();
    QDateEdit* date = page->DatePicker();
    date->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::qWait(100);
    // Half a date typed: the keys show, the date follows once it is whole.
    QTest::keyClicks(date, QStringLiteral("2026-1"));
    QApplication::processEvents();
    QTest::qWait(300);
    const QRect area(page->mapToGlobal(QPoint(0, 0)), page->size());
    const QPixmap shot = page->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    ASSERT_TRUE(shot.save(QDir(g_folder).filePath(QStringLiteral("bill-date-typing.png"))));
}

// 幸福 committed as the input method does, Enter on 幸福超市 in the list,
// then SP01 typed: the customer is taken and the code is in the first
// line's open cell.
TEST_F(Screens, PartnerTakenByEnterAndTheCodeTypedInTheGrid)
{
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.AddCustomer(QStringLiteral("幸福超市")), 0);
    OpenPage(QStringLiteral("销售"));
    page->move(20, 20);
    page->resize(900, 600);
    QApplication::processEvents();
    auto* partner = page->findChild<CSkinEdit*>(QStringLiteral("ctl_2086"));
    partner->setFocus();
    QApplication::processEvents();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("幸福"));
    QApplication::sendEvent(partner, &commit);
    QApplication::processEvents();
    ASSERT_TRUE(page->PartnerList() && page->PartnerList()->isVisible());
    QTest::keyClick(partner, Qt::Key_Return);
    TypeLineFast(QStringLiteral("SP01"));
    QApplication::processEvents();
    QTest::qWait(300);
    ASSERT_EQ(partner->text(), QStringLiteral("幸福超市"));
    ASSERT_TRUE(page->Grid()->isAncestorOf(QApplication::focusWidget()));
    ASSERT_TRUE(page->grab().save(QDir(g_folder).filePath(QStringLiteral("keyboard-bill-partner-enter.png"))));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
