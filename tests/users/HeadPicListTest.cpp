/*
 * Tests CHeadPicList without a dialog: bitmap pairs are written into a temporary Skin2/myphoto,
 * loaded with LoadPhotos() and laid out by BuildGrid(). The order counts, since the grid is made
 * from the photos loaded before it, and HitTest() and GridImage() are used once it is built. The
 * last test covers the frame pictures of LoadSkinImages() instead.
 */
#include "QtPrinters.h"
#include "CHeadPicList.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class HeadPics : public ::testing::Test {
protected:
    // QImage::save() does not create folders, so the photo folder has to exist before photo() is
    // called.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("Skin2/myphoto")))); }

    void photo(const QString& name, QColor color = Qt::red)
    {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(folder.file(QStringLiteral("Skin2/myphoto/") + name), "BMP"));
    }
    void pairs(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString base = QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0'));
            photo(base + QStringLiteral("-1.bmp"));
            photo(base + QStringLiteral("-2.bmp"));
        }
    }

    TempProgramFolder folder;
    CHeadPicList store;
};

TEST_F(HeadPics, APictureWithoutItsPartnerEndsTheList)
{
    photo(QStringLiteral("a-1.bmp"));
    photo(QStringLiteral("a-2.bmp"));
    photo(QStringLiteral("B-1.BMP"));  // partner in other letter case
    photo(QStringLiteral("b-2.bmp"));
    photo(QStringLiteral("c-1.bmp"));  // no c-2
    photo(QStringLiteral("d-1.bmp"));
    photo(QStringLiteral("d-2.bmp"));
    photo(QStringLiteral("notes.bmp"));
    // Partners are matched without regard to letter case, so a and b are full pairs. c-1 has no
    // partner and ends the list, which is why the complete pair d is not listed and the count is
    // 2.
    store.LoadPhotos();
    ASSERT_EQ(store.Count(), 2);
    EXPECT_EQ(store.SmallPath(0), folder.file(QStringLiteral("Skin2/myphoto/a-1.bmp")));
    EXPECT_EQ(store.LargePath(1), folder.file(QStringLiteral("Skin2/myphoto/b-2.bmp")));
    // An index past the end gives an empty path.
    EXPECT_EQ(store.SmallPath(2), QString());
}

TEST_F(HeadPics, GridRowsFollowTheCount)
{
    // Seven photos fill a row, so 8 need a second one and 15 a third. With 14 photos the bar's
    // maximum is 2 x 54 - 50 - 40 = 18; with 7 the result is negative and is held at 0.
    const struct {
        int photos;
        int rows;
    } cases[] = {{0, 0}, {7, 1}, {8, 2}, {14, 2}, {15, 3}};
    QScrollBar bar(Qt::Vertical);
    for (const auto& c : cases) {
        QDir(folder.file(QStringLiteral("Skin2/myphoto"))).removeRecursively();
        QDir().mkpath(folder.file(QStringLiteral("Skin2/myphoto")));
        pairs(c.photos);
        store.LoadPhotos();
        store.BuildGrid(&bar, 400, 50);
        EXPECT_EQ(store.Rows(), c.rows) << c.photos;
        EXPECT_EQ(store.GridHeight(), c.rows * 54);
        EXPECT_EQ(bar.maximum(), qMax(0, c.rows * 54 - 50 - 40));
    }
}

TEST_F(HeadPics, ClicksSelectOnlyInsideACell)
{
    pairs(8);
    store.LoadPhotos();
    store.BuildGrid(nullptr, 400, 200);
    QWidget dialog;
    QWidget* grid = new QWidget(&dialog);
    // Rows depend on the ones before them, because a click beside the cells keeps the previous
    // selection. Columns repeat every 54 pixels, so x = 14 + 54 * 6 + 20 = 358 falls into the
    // seventh cell, index 6.
    const struct {
        int x, y;
        int selected;
    } cases[] = {
        {15, 6, 0},                 // first cell
        {14 + 54 * 6 + 20, 20, 6},  // seventh column
        {14 + 54 * 7 + 5, 20, 6},   // right of the seventh column: nothing
        {10, 20, 6},                // left margin
        {20, 5 + 51 + 10, 7},       // second row
        {20, 108 - 4, 7},           // below the drawn grid
        {14 + 45, 20, 7},           // between two cells
    };
    for (const auto& c : cases) {
        store.HitTest(grid, c.x, c.y);
        EXPECT_EQ(store.Selected(), c.selected) << c.x << "," << c.y;
    }
    // The selection survives a reload of the photos.
    store.LoadPhotos();
    EXPECT_EQ(store.Selected(), 7);
    EXPECT_EQ(store.Count(), 8);
}

TEST_F(HeadPics, GridMarksTheSelectedPhoto)
{
    pairs(2);
    store.LoadPhotos();
    store.SetSelected(1);
    store.BuildGrid(nullptr, 400, 200);
    const QImage& grid = store.GridImage();
    const QRect cell = CHeadPicList::CellRect(1);
    EXPECT_EQ(grid.pixelColor(cell.center()), QColor(Qt::red));
    // The mark is drawn around the photo, two pixels left of its cell; the same spot beside the
    // unselected cell 0 stays white.
    EXPECT_EQ(grid.pixelColor(cell.x() - 2, cell.center().y()), QColor(44, 183, 240));
    EXPECT_EQ(grid.pixelColor(CHeadPicList::CellRect(0).x() - 2, cell.center().y()), QColor(Qt::white));
}

TEST_F(HeadPics, FramePicturesAreDrawnWhenTheFolderHasNone)
{
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("Skin2/headpic"))));
    // Only this frame gets a file, and its height of 33 must come back; the others have none and
    // still must not be null.
    QImage own(10, 33, QImage::Format_RGB32);
    own.fill(Qt::blue);
    ASSERT_TRUE(own.save(folder.file(QStringLiteral("Skin2/headpic/BackTL.bmp")), "BMP"));
    store.LoadSkinImages();
    EXPECT_EQ(store.BackTLHeight(), 33) << "a real file wins";
    EXPECT_GT(store.BackBLHeight(), 0);
    EXPECT_GT(store.HeadTLHeight(), 0);
    EXPECT_GT(store.HeadBLHeight(), 0);
    EXPECT_EQ(store.HeadLineWidth(), 1);
    for (int f = 0; f < CHeadPicList::FrameCount; ++f)
        EXPECT_FALSE(store.FrameImage(CHeadPicList::Frame(f)).isNull()) << f;
    // currentPath() has no slash at its end while folder.path() has one, so it is added before
    // comparing.
    EXPECT_EQ(QDir::currentPath() + QLatin1Char('/'), folder.path());
}

}  // namespace
