// The pictures of the lock window and the tray: the program draws its own
// where the program folder has no skin file, and draws no maker's mark.
#include "ShellPictures.h"
#include "TrayFixture.h"

#include <ProgramFolder.h>

#include <QDir>

namespace {

using ShellPicturesTest = TrayFixture;

TEST_F(ShellPicturesTest, TheLockWindowsCornerLogoComesOnlyFromASkinFile)
{
    const QString logo = QStringLiteral("\\Skin2\\quorvel_logo.BMP");
    EXPECT_TRUE(ShellPictures::Picture(logo).isNull());
    for (const char* drawn : {"\\Skin2\\lock.bmp", "\\Skin2\\logo_64.bmp", "\\Skin2\\topbgR.jpg"})
        EXPECT_FALSE(ShellPictures::Picture(QString::fromUtf8(drawn)).isNull()) << drawn;

    // A shop's own skin file is drawn as it is.
    ASSERT_TRUE(QDir(ProgramFolder::path()).mkpath(QStringLiteral("Skin2")));
    QImage own(QSize(40, 12), QImage::Format_RGB32);
    own.fill(qRgb(10, 120, 200));
    ASSERT_TRUE(own.save(ProgramFolder::path() + QStringLiteral("Skin2/quorvel_logo.BMP"), "BMP"));
    const QImage read = ShellPictures::Picture(logo);
    EXPECT_EQ(read.size(), QSize(40, 12));
    EXPECT_EQ(read.pixel(3, 3), qRgb(10, 120, 200));
}

}  // namespace
