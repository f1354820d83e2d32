// Pictures of the style types and sizes page with a style type selected and
// of the size delete dialog. Run under Xvfb with the target folder as the
// argument.
#include "StyleSizeFixture.h"

#include "CDelSizeDlg.h"
#include "CSkinBtn.h"
#include "CStyleSizeDlg.h"
#include "C_Grid.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

namespace {

QString g_folder;

class Shots : public StyleSizeFixture {
protected:
    // extra: pixels to the right of the window (a balloon tip beside it).
    void Save(QWidget* window, const QString& name, int extra = 0)
    {
        QApplication::processEvents();
        QTest::qWait(300);
        const QPoint at = window->mapToGlobal(QPoint(0, 0));
        const QPixmap shot = window->screen()->grabWindow(0, at.x(), at.y(), window->width() + extra, window->height());
        ASSERT_TRUE(shot.save(QDir(g_folder).filePath(name)));
    }
};

TEST_F(Shots, PageWithAStyleSelected)
{
    page->hide();
    dlg->move(20, 20);
    dlg->resize(900, 560);
    QTest::mouseClick(dlg->NewSizeButton(), Qt::LeftButton);
    Save(dlg.get(), QStringLiteral("products-style-sizes.png"));
}

TEST_F(Shots, SizeDeleteDialog)
{
    page->hide();
    dlg->hide();
    PutStock(QStringLiteral("风衣"), QStringLiteral("M"), 2);
    CDelSizeDlg del(nullptr, main.get());
    del.m_strStyleName = QStringLiteral("风衣");
    del.m_sizes = {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")};
    del.move(60, 60);
    del.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&del));
    del.Grid()->Cell(1, CDelSizeDlg::kColTick).SetText(QStringLiteral("1"));
    del.Grid()->Cell(2, CDelSizeDlg::kColTick).SetText(QStringLiteral("1"));
    Save(&del, QStringLiteral("products-size-delete.png"), 260);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
