/*
 * Exercises the head picture dialog with real image files in a temporary folder, from choosing a
 * picture to the HeadPic value stored for 老板. A picture takes one of two paths: the photo tab
 * picks an existing pair from store, while OnTabCustom() and LoadPicture() bring up a crop frame
 * whose square OnOK() writes as a new pair. The store outlives the dialogs of a test, so its
 * selection carries over from one to the next. Results are read back from the database, the photo
 * folder, told and main->calls.
 */
#include "CHeadPicCropDlg.h"
#include "CHeadPicDlg.h"
#include "CHeadPicList.h"
#include "CHeadPicWnd.h"
#include "HeadlessMainServices.h"
#include "PopupTestKit.h"
#include "SchemaFixture.h"

#include <CSkinBtn.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <unistd.h>

namespace {

// A 20 x 20 GIF89a (one colour), which Qt cannot write.
const unsigned char kGif89a[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x14, 0x00, 0x14, 0x00, 0x80, 0x00,
                                 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                                 0x14, 0x00, 0x14, 0x00, 0x00, 0x02, 0x11, 0x84, 0x8F, 0xA9, 0xCB, 0xED,
                                 0x0F, 0xA3, 0x9C, 0xB4, 0xDA, 0x8B, 0xB3, 0xDE, 0xBC, 0xFB, 0x0F, 0x00,
                                 0x3B};

class HeadPicDlg : public SchemaFixture {
protected:
    void SetUp() override
    {
        SchemaFixture::SetUp();
        if (HasFatalFailure())
            return;
        main = std::make_unique<HeadlessMainServices>();
        // The databases are opened before the log-in, and store gets its skin images before a
        // dialog is built on it.
        main->OpenDatabases();
        main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        store.LoadSkinImages();
    }
    void TearDown() override
    {
        main.reset();
        SchemaFixture::TearDown();
    }

    // Photos must be written before this call: a test that makes two pairs and opens the dialog
    // finds store.Count() at 2 without loading them itself.
    std::unique_ptr<CHeadPicDlg> open()
    {
        auto dlg = std::make_unique<CHeadPicDlg>(main.get(), &store);
        dlg->show();
        return dlg;
    }
    // A picture of two colours side by side, so a crop shows where it was.
    QString picture(const char* name, QSize size, const char* format = "BMP")
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(200, 60, 40));
        for (int y = 0; y < size.height(); ++y)
            for (int x = size.width() / 2; x < size.width(); ++x)
                image.setPixel(x, y, qRgb(40, 120, 200));
        const QString path = folder.file(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    // Writes raw content for files that QImage would not produce. QFile closes itself at the end
    // of the scope, so the file is complete by the time the path is used.
    QString bytes(const char* name, const QByteArray& content)
    {
        const QString path = folder.file(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    void photoPair(const QString& base)
    {
        ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("Skin2/myphoto"))));
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::green);
        ASSERT_TRUE(image.save(folder.file(QStringLiteral("Skin2/myphoto/") + base + QStringLiteral("-1.bmp")), "BMP"));
        ASSERT_TRUE(image.save(folder.file(QStringLiteral("Skin2/myphoto/") + base + QStringLiteral("-2.bmp")), "BMP"));
    }
    [[nodiscard]] QString headPic()
    {
        CppSQLite3Query q =
            db.execQuery(QStringLiteral("select HeadPic from [User] where UserName=?"), {QStringLiteral("老板")});
        return q.eof() ? QStringLiteral("<none>") : q.fieldValue(0);
    }
    [[nodiscard]] QStringList photoFiles() const
    {
        // Sorted by name, so of a pair the -1 file comes before the -2 file.
        return QDir(folder.file(QStringLiteral("Skin2/myphoto"))).entryList(QDir::Files, QDir::Name);
    }

    std::unique_ptr<HeadlessMainServices> main;
    CHeadPicList store;
    Told told;
};

TEST_F(HeadPicDlg, FileCheckTable)
{
    QByteArray gif87(reinterpret_cast<const char*>(kGif89a), sizeof kGif89a);
    // Index 4 is the 9 in GIF89a; with a 7 there the same data calls itself GIF87a, which the
    // dialog refuses.
    gif87[4] = '7';
    // The picture files are written while this table is built. The refusals come from different
    // stages: p.png fails the signature check, while broken.bmp starts with BM, gets past it and
    // fails when it is decoded. A folder path counts as a file that does not exist.
    const struct {
        QString path;
        const char* message;  // nullptr: loaded
    } cases[] = {
        {picture("p.png", QSize(20, 20), "PNG"), "图片文件格式错误！"},
        {bytes("old.gif", gif87), "图片文件格式错误！"},
        {bytes("new.gif", QByteArray(reinterpret_cast<const char*>(kGif89a), sizeof kGif89a)), nullptr},
        {picture("p.jpg", QSize(20, 20), "JPG"), nullptr},
        {picture("p.bmp", QSize(20, 20)), nullptr},
        {bytes("broken.bmp", QByteArray("BM\x01\x02garbage garbage garbage garbage", 36)), "加载图片文件失败！文件格式错误。"},
        {bytes("short.jpg", QByteArray("\xFF\xD8")), "图片文件格式错误！"},
        {folder.file(QStringLiteral("missing.jpg")), "加载图片文件不存在！"},
        {folder.path(), "加载图片文件不存在！"},
    };
    for (const auto& c : cases) {
        auto dlg = open();
        dlg->OnTabCustom();
        // Drops whatever opening reported, so the list holds the outcome of LoadPicture() alone.
        told.clear();
        const bool loaded = dlg->LoadPicture(c.path);
        EXPECT_EQ(loaded, c.message == nullptr) << c.path.toStdString();
        EXPECT_EQ(told.messages, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList())
            << c.path.toStdString();
        EXPECT_EQ(dlg->Picture().isNull(), !loaded);
        EXPECT_EQ(dlg->CropFrame()->isVisible(), loaded);
    }
}

TEST_F(HeadPicDlg, SignaturesAreReadAsTextsUpToTheirZeroByte)
{
    EXPECT_TRUE(CHeadPicDlg::HasPictureSignature(QByteArray("BM\x36\x10", 4)));
    // The literal is split because E is a hex digit and would be read into the escape \x34. The
    // length is passed explicitly, as a zero byte would end a plain C string.
    EXPECT_TRUE(CHeadPicDlg::HasPictureSignature(QByteArray("\xFF\xD8\xFF\xE1\x12\x34" "Exif\0\0", 12)));
    // "JFIF" behind a zero byte after offset 5 is not seen.
    EXPECT_FALSE(CHeadPicDlg::HasPictureSignature(QByteArray("\xFF\xD8\xFF\xE0\x00\x00JFIF", 10)));
    EXPECT_FALSE(CHeadPicDlg::HasPictureSignature(QByteArray()));
}

TEST_F(HeadPicDlg, SmallPictureUnscaledLargeOneShrunk)
{
    // A picture that does not fit is shrunk in proportion: 1000 x 800 times 0.325 gives 325 x 260,
    // two less than the area's height of 262. 30 x 2000 times 0.13 gives 3.9 x 260, and the width
    // is cut to 3, not rounded up.
    const struct {
        QSize picture;
        QSize area;
        QSize drawn;
    } cases[] = {
        {{100, 80}, {412, 262}, {100, 80}},
        {{1000, 800}, {412, 262}, {325, 260}},
        {{412, 100}, {412, 262}, {370, 90}},  // as wide as the area: shrunk
        {{30, 2000}, {412, 262}, {3, 260}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHeadPicDlg::FitSize(c.picture, c.area), c.drawn) << c.picture.width() << "x" << c.picture.height();

    auto dlg = open();
    dlg->OnTabCustom();
    const QRect inner = dlg->InnerArea();
    ASSERT_EQ(inner.size(), QSize(412, 262));
    ASSERT_TRUE(dlg->LoadPicture(picture("small.bmp", QSize(100, 80))));
    EXPECT_EQ(dlg->PictureRect().size(), QSize(100, 80));
    EXPECT_EQ(dlg->PictureRect().center(), inner.center());
    // The qualified call reaches the base class's image of the painted dialog, whereas
    // dlg->Picture() is the loaded picture. The point 2,2 inside the drawn picture lies in its
    // left half and so has the first colour.
    const QImage shown = dlg->CCaptionlessDlg::Picture();
    EXPECT_EQ(shown.pixelColor(dlg->PictureRect().topLeft() + QPoint(2, 2)), QColor(200, 60, 40));
    ASSERT_TRUE(dlg->LoadPicture(picture("large.bmp", QSize(1000, 800))));
    EXPECT_EQ(dlg->PictureRect().size(), QSize(325, 260));
    EXPECT_TRUE(inner.contains(dlg->PictureRect()));
}

TEST_F(HeadPicDlg, CropFrameSnapsBackAndFeedsThePreviews)
{
    auto dlg = open();
    dlg->OnTabCustom();
    ASSERT_TRUE(dlg->LoadPicture(picture("p.bmp", QSize(300, 200))));
    CHeadPicCropDlg* crop = dlg->CropFrame();
    const QRect start = crop->geometry();
    ASSERT_TRUE(crop->IsAllowed(start));
    EXPECT_EQ(dlg->CroppedSquare().size(), start.size());

    crop->MoveTo(QPoint(150, 120));
    const QRect placed = crop->geometry();
    EXPECT_EQ(placed.topLeft(), QPoint(150, 120));
    // The square is the dialog's own painting under the frame.
    EXPECT_EQ(dlg->CroppedSquare(), dlg->CCaptionlessDlg::Picture().copy(placed));
    const QImage shownLarge = dlg->findChild<CSkinBtn*>(QStringLiteral("previewLarge"))->grab().toImage();
    EXPECT_FALSE(shownLarge.isNull());

    const QPoint off[] = {
        {dlg->width() - 100, 120},  // toward the previews
        {150, dlg->height() - 10},  // below the picture area
        {0, 120},                   // past the left edge: held at the edge, still outside
    };
    // None of these spots is allowed, and the frame goes back to the last allowed place, not to
    // where it started.
    for (const QPoint& to : off) {
        crop->MoveTo(to);
        EXPECT_EQ(crop->geometry(), placed) << to.x() << "," << to.y();
    }
    // The side of the frame is held between 50 and 78, so 200 ends at 78 and 10 at 50.
    crop->ResizeTo(QSize(200, 200));
    EXPECT_EQ(crop->size(), QSize(78, 78));
    crop->ResizeTo(QSize(10, 10));
    EXPECT_EQ(crop->size(), QSize(50, 50));
    EXPECT_EQ(dlg->CroppedSquare().size(), QSize(50, 50));
}

TEST_F(HeadPicDlg, OkOnCustomTabWritesBothFilesAndStoresTheLargePath)
{
    auto dlg = open();
    dlg->OnTabCustom();
    ASSERT_TRUE(dlg->LoadPicture(picture("p.bmp", QSize(300, 200))));
    dlg->CropFrame()->ResizeTo(QSize(64, 64));
    // Kept before OnOK(), since a successful OK drops the frame and the picture, as the last
    // checks show.
    const QImage square = dlg->CroppedSquare();
    dlg->OnOK();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    const QStringList files = photoFiles();
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    // files[0] ends in -1.bmp, which is six characters; without them the base name shared by the
    // pair is left.
    const QString base = files[0].left(files[0].size() - 6);
    EXPECT_TRUE(base.startsWith(QStringLiteral("sys_")));
    EXPECT_EQ(files[1], base + QStringLiteral("-2.bmp"));
    const QImage large(folder.file(QStringLiteral("Skin2/myphoto/") + files[1]));
    const QImage small(folder.file(QStringLiteral("Skin2/myphoto/") + files[0]));
    // The large file keeps the 64 of the frame, while the small one is scaled down to 42.
    EXPECT_EQ(large.size(), QSize(64, 64));
    // A loaded BMP may come back in another pixel format, so both sides are brought to RGB32
    // before they are compared.
    EXPECT_EQ(large.convertToFormat(QImage::Format_RGB32), square.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(small.size(), QSize(42, 42));
    EXPECT_EQ(headPic(), QStringLiteral("Skin2/myphoto/") + files[1]);
    EXPECT_EQ(main->calls, QStringList{QStringLiteral("RefreshHeadInfo()")});
    EXPECT_EQ(dlg->CropFrame(), nullptr);
    EXPECT_TRUE(dlg->Picture().isNull());
    EXPECT_TRUE(told.messages.isEmpty());
}

TEST_F(HeadPicDlg, OkOnPhotoTabStoresTheSmallPath)
{
    photoPair(QStringLiteral("a"));
    photoPair(QStringLiteral("b"));
    auto dlg = open();
    ASSERT_EQ(store.Count(), 2);
    CHeadPicWnd* grid = dlg->GridWindow();
    // Clicks the centre of cell 1, which is the pair b. From this tab the path of the -1 file is
    // stored, whereas the custom tab stores that of the -2 file, and no new file is written.
    QTest::mouseClick(grid, Qt::LeftButton, {}, CHeadPicList::CellRect(1).center());
    EXPECT_EQ(store.Selected(), 1);
    dlg->OnOK();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(headPic(), QStringLiteral("Skin2/myphoto/b-1.bmp"));
    EXPECT_EQ(main->calls, QStringList{QStringLiteral("RefreshHeadInfo()")});
    EXPECT_EQ(photoFiles().size(), 4);
}

TEST_F(HeadPicDlg, GridScrollsWithinItsHeight)
{
    // Sixty pairs at seven per row need 9 rows (8 x 7 = 56, 4 left over) of 54 pixels, so the grid
    // is 486 high.
    for (int i = 0; i < 60; ++i)
        photoPair(QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')));
    auto dlg = open();
    CHeadPicWnd* grid = dlg->GridWindow();
    ASSERT_EQ(store.GridHeight(), 9 * 54);
    const int max = store.GridHeight() - grid->height();
    // The page step below moves by 100 and would be held at max if there were less room than that.
    ASSERT_GT(max, 100);
    grid->ScrollTo(20);
    EXPECT_EQ(store.ScrollOffset(), 20);
    grid->ScrollTo(10000);
    EXPECT_EQ(store.ScrollOffset(), max);
    grid->ScrollTo(-5);
    EXPECT_EQ(store.ScrollOffset(), 0);
    grid->ScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(store.ScrollOffset(), 100);
    // A single step is 20, so this goes from 100 back to 80.
    grid->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(store.ScrollOffset(), 80);
}

TEST_F(HeadPicDlg, NothingChosenOrClosedStoresNothing)
{
    photoPair(QStringLiteral("a"));
    const QString before = headPic();
    enum class How { OkPhotos, OkCustomEmpty, Cancel, Escape, CloseButton };
    for (How how : {How::OkPhotos, How::OkCustomEmpty, How::Cancel, How::Escape, How::CloseButton}) {
        // A selection left in store by an earlier round would make OK store a picture, so it is
        // cleared first.
        store.SetSelected(-1);
        auto dlg = open();
        if (how != How::OkPhotos) {
            dlg->OnTabCustom();
            if (how != How::OkCustomEmpty) {
                ASSERT_TRUE(dlg->LoadPicture(picture("p.bmp", QSize(120, 90))));
            }
        }
        switch (how) {
        case How::OkPhotos:
        case How::OkCustomEmpty: dlg->OnOK(); break;
        case How::Cancel: dlg->findChild<CSkinBtn*>(QStringLiteral("cancel"))->click(); break;
        case How::Escape: QTest::keyClick(dlg.get(), Qt::Key_Escape); break;
        case How::CloseButton: dlg->findChild<CSkinBtn*>(QStringLiteral("close"))->click(); break;
        }
        // OK with nothing chosen still accepts and closes; the other three ways reject, even with
        // a picture loaded.
        const bool ok = how == How::OkPhotos || how == How::OkCustomEmpty;
        EXPECT_EQ(dlg->result(), ok ? QDialog::Accepted : QDialog::Rejected) << int(how);
        EXPECT_FALSE(dlg->isVisible()) << int(how);
        EXPECT_EQ(dlg->CropFrame(), nullptr) << int(how);
        // The check above shows that the dialog gives out no frame, this one that the frame object
        // itself is no longer among its children.
        EXPECT_EQ(dlg->findChild<CHeadPicCropDlg*>(), nullptr) << int(how);
        EXPECT_TRUE(dlg->Picture().isNull() && dlg->CroppedSquare().isNull()) << int(how);
        EXPECT_EQ(headPic(), before) << int(how);
        EXPECT_EQ(photoFiles().size(), 2) << int(how);
    }
    EXPECT_TRUE(main->calls.isEmpty()) << main->calls.join(' ').toStdString();
}

TEST_F(HeadPicDlg, UnwritablePhotoFolderStoresNothingAndWarns)
{
    const QString before = headPic();
    const QString photos = folder.file(QStringLiteral("Skin2/myphoto"));
    // bytes() does not create folders, so the parent has to exist before a plain file can be put
    // under the name myphoto.
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("Skin2"))));
    enum class Kind { FileInItsPlace, ReadOnlyFolder };
    for (Kind kind : {Kind::FileInItsPlace, Kind::ReadOnlyFolder}) {
        // The first round leaves a plain file under this name and the second needs a folder:
        // removeRecursively() clears the one kind and remove() the other.
        QDir(photos).removeRecursively();
        QFile::remove(photos);
        if (kind == Kind::FileInItsPlace) {
            bytes("Skin2/myphoto", "not a folder");
        } else {
            ASSERT_TRUE(QDir().mkpath(photos));
            QFile::setPermissions(photos, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
            if (::access(photos.toLocal8Bit().constData(), W_OK) == 0) {
                // Root writes into any folder: this case cannot be made here.
                QFile::setPermissions(photos, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                continue;
            }
        }
        auto dlg = open();
        dlg->OnTabCustom();
        ASSERT_TRUE(dlg->LoadPicture(picture("p.bmp", QSize(300, 200))));
        told.clear();
        dlg->OnOK();
        EXPECT_EQ(told.messages, QStringList{QStringLiteral("保存头像图片失败！")}) << int(kind);
        // A failed save keeps both the dialog and the crop, so OK could be pressed again; reject()
        // below closes it for the next round.
        EXPECT_TRUE(dlg->isVisible()) << int(kind);
        EXPECT_FALSE(dlg->CroppedSquare().isNull()) << int(kind);
        EXPECT_EQ(headPic(), before) << int(kind);
        EXPECT_TRUE(main->calls.isEmpty()) << int(kind);
        dlg->reject();
        if (kind == Kind::ReadOnlyFolder) {
            EXPECT_TRUE(photoFiles().isEmpty());
            // Gives the owner write permission back, so the folder can be filled or emptied again.
            QFile::setPermissions(photos, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
}

}  // namespace
