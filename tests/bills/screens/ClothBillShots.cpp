// The clothing sale bill with two styled rows, the size header showing the
// active row's sizes, for docs/screenshots. Run under Xvfb with the target
// folder as the argument.
#include "CSkinEdit.h"
#include "ClothBillFixture.h"

#include <QCursor>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QTimer>

namespace {

// Target folder of the pictures, set by main before the tests run.
QString g_folder;

class Shots : public ClothBill {
protected:
    // Two styled rows on a page of that size, the first row active, as the
    // screen shows it.
    void SaleWithTwoStyledRows(const QSize& size, const char* file)
    {
        Open(QStringLiteral("销售"));
        // The top left corner leaves room for the largest size, 1918 x 972, on a 1920 x 1080
        // screen; the picture is grabbed from the screen, so parts outside it would be lost.
        page->move(0, 0);
        page->resize(size);
        QApplication::processEvents();
        page->findChild<CSkinEdit*>(QStringLiteral("ctl_2086"))->SetText(QStringLiteral("老王"));
        Name(2, QStringLiteral("风衣A"));
        Set(2, CClthBillDlg::kColColour, QStringLiteral("红"));
        Set(2, 5, QStringLiteral("2"));
        Set(2, 6, QStringLiteral("3"));
        Set(2, 7, QStringLiteral("1"));
        Name(3, QStringLiteral("无码衫"));
        Set(3, CClthBillDlg::kColColour, QStringLiteral("蓝"));
        // Fills the five columns 5 to 9 with 1 to 5: column 5 gets 1 and column 9 gets 5.
        for (int col = 5; col <= 9; ++col)
            Set(3, col, QString::number(col - 4));
        // Back in the first row: the header shows its three sizes.
        page->OnGridRowEntered(3);
        // Setting the focus and reporting the row as entered are both done by hand, because the
        // header follows the entered row.
        G()->Cell(2, CClthBillDlg::kColName).SetFocus();
        page->OnGridRowEntered(2);
        QApplication::processEvents();
        // Gives the window time to be painted before the screen is read.
        QTest::qWait(300);
        const QPoint at = page->mapToGlobal(QPoint(0, 0));
        const QPixmap shot = page->screen()->grabWindow(0, at.x(), at.y(), page->width(), page->height());
        ASSERT_TRUE(shot.save(QDir(g_folder).filePath(QString::fromLatin1(file))));
    }
};

TEST_F(Shots, SaleWithTwoStyledRows) { SaleWithTwoStyledRows(QSize(1000, 600), "bills-clothing-sale.png"); }

// As in the window maximised on a 1920 x 1080 screen.
TEST_F(Shots, SaleMaximised) { SaleWithTwoStyledRows(QSize(1918, 972), "bills-clothing-sale-maximised.png"); }

TEST_F(Shots, RowMenuOverAFilledRow)
{
    Open(QStringLiteral("销售"));
    page->move(20, 20);
    page->resize(1000, 600);
    QApplication::processEvents();
    Name(2, QStringLiteral("风衣A"));
    Set(2, CClthBillDlg::kColColour, QStringLiteral("红"));
    Set(2, 5, QStringLiteral("2"));
    Set(2, 7, QStringLiteral("1"));
    // The second row is filled through the quantity column directly, unlike the first, whose
    // pieces go into size columns.
    Name(3, QStringLiteral("袜子"));
    Set(3, CClthBillDlg::kColQty, QStringLiteral("4"));
    const QRect cell = G()->view().cellRect(2, CClthBillDlg::kColColour);
    // The pointer is placed over the row's colour cell, in global coordinates, before the menu is
    // opened.
    QCursor::setPos(G()->view().mapToGlobal(cell.center()));
    bool saved = false;
    // Has to be started before the menu opens, since OnGridMouseUp does not return while the menu
    // is up. The timer fires inside the menu's own event loop, takes the picture and closes the
    // popup, which lets the call below return. The locals captured by reference are still alive
    // then.
    QTimer::singleShot(400, page.get(), [&] {
        const QPoint at = page->mapToGlobal(QPoint(0, 0));
        saved = page->screen()
                    ->grabWindow(0, at.x(), at.y(), page->width(), page->height())
                    .save(QDir(g_folder).filePath(QStringLiteral("bills-clothing-row-menu.png")));
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    page->OnGridMouseUp(2, 0, 0, 0);
    // Stays false if the call returned before the timer fired or if the file could not be written.
    EXPECT_TRUE(saved);
}

TEST_F(Shots, AReloadedBillWithSizes)
{
    Open(QStringLiteral("销售"));
    page->findChild<CSkinEdit*>(QStringLiteral("ctl_2086"))->SetText(QStringLiteral("老王"));
    Name(2, QStringLiteral("风衣A"));
    Set(2, CClthBillDlg::kColColour, QStringLiteral("红"));
    Set(2, 5, QStringLiteral("3"));
    Set(2, 7, QStringLiteral("2"));
    // The same style again in another colour, so the reloaded bill has to keep the two rows and
    // their sizes apart.
    Name(3, QStringLiteral("风衣A"));
    Set(3, CClthBillDlg::kColColour, QStringLiteral("蓝"));
    Set(3, 6, QStringLiteral("4"));
    Name(4, QStringLiteral("袜子"));
    Set(4, CClthBillDlg::kColQty, QStringLiteral("6"));
    ASSERT_TRUE(page->SaveBill());
    // Taken before the next Open, which puts a new bill in the page.
    const QString id = page->BillID();
    Open(QStringLiteral("销售"));
    page->move(20, 20);
    page->resize(1000, 600);
    // The id must be set before PrepareBill, which fills the page from the saved bill; the picture
    // thus shows stored values and not the typed ones.
    page->SetBillID(id);
    page->PrepareBill();
    QApplication::processEvents();
    QTest::qWait(300);
    const QPoint at = page->mapToGlobal(QPoint(0, 0));
    const QPixmap shot = page->screen()->grabWindow(0, at.x(), at.y(), page->width(), page->height());
    ASSERT_TRUE(shot.save(QDir(g_folder).filePath(QStringLiteral("bills-clothing-reloaded.png"))));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The first argument that is left after InitGoogleTest has taken its own flags, or else the
    // current folder.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
