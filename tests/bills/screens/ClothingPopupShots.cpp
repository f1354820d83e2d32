// Pictures of the clothing row pop-ups for docs/screenshots: the colour
// list with both groups under a colour cell, and the size editor over a
// row. Run under Xvfb with the target folder as the argument.
#include "CSizeListDlg.h"
#include "CStyleColorSelDlg.h"
#include "ClothingPopupFixture.h"

#include <QDir>
#include <QScreen>

namespace {

// main sets this before the tests run and Save reads it. The folder must already exist, since
// QPixmap::save creates no directories.
QString g_folder;

class Shots : public ClothingPopupFixture {
protected:
    void FillRows()
    {
        // The empty first header only keeps the array index equal to the grid column, as the loop
        // starts at 1.
        const char* headers[] = {"", "货品编号", "货品名称", "款型", "颜色", "尺码"};
        for (int col = 1; col < 6; ++col)
            grid->Cell(0, col).SetText(QString::fromUtf8(headers[col]));
        // Entry [r][c] lands in cell (r + 1, c + 1), below the header row: "红" at [2][3] goes to
        // row 3, column 4.
        const char* rows[][4] = {{"T1", "T恤", "衬衫", ""}, {"B1", "背心", "风衣", "白"}, {"T1", "T恤", "风衣", "红"}};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                grid->Cell(row + 1, col + 1).SetText(QString::fromUtf8(rows[row][col]));
        QApplication::processEvents();
    }
    void Save(const QRect& area, const QString& name)
    {
        // The grab reads what is on the screen, so the windows need time to be painted there
        // first.
        QTest::qWait(300);
        // Window 0 means the whole screen. A pop-up that is a window of its own gets into the
        // picture this way, while host->grab() would leave it out.
        const QPixmap shot = host->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        ASSERT_TRUE(shot.save(QDir(g_folder).filePath(name)));
    }
    [[nodiscard]] QRect HostArea() const { return QRect(host->mapToGlobal(QPoint(0, 0)), host->size()); }
};

TEST_F(Shots, ColourListUnderACell)
{
    FillRows();
    auto* popup = new CStyleColorSelDlg(*main, host.get());
    ASSERT_NE(TypeInCell(1, kColourCol, QString()), nullptr);
    // An empty list would give 0 and stop the test before a picture without colours is stored.
    ASSERT_GT(popup->ShowColorList(QString(), QStringLiteral("T恤"), grid, 1, kColourCol), 0);
    Save(HostArea(), QStringLiteral("bills-clothing-colour-list.png"));
}

TEST_F(Shots, SizeEditorOverARow)
{
    FillRows();
    auto* sizes = new CSizeListDlg(*main, host.get());
    // Row 3 is the red "风衣" line and column 5 is "尺码".
    sizes->ShowSizes(QStringLiteral("风衣"), QStringLiteral("S|M|L|XXL|"), grid, 3, 5);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sizes));
    // The editor may reach past the host, so the area covers both, with 10 pixels more at the
    // right and bottom.
    Save(HostArea().united(sizes->geometry()).adjusted(0, 0, 10, 10), QStringLiteral("bills-clothing-size-editor.png"));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // QApplication and InitGoogleTest have taken their own options out of argv by now, so the
    // first argument left is the folder.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
