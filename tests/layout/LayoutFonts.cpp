// The fonts the walk measures with are the ones the package list installs.
#include "LayoutCase.h"

#include <SkinFont.h>

#include <QFile>
#include <QFontDatabase>
#include <QApplication>
#include <QFontInfo>

void RegisterFontLayoutCase()
{
    RegisterLayoutCase("FontsOfThePackageList", __FILE__, __LINE__, [](LayoutTableCase&) {
        QFile list(QStringLiteral(QV_SOURCE_DIR "/scripts/debian-packages.txt"));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList packages = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'));
        EXPECT_TRUE(packages.contains(QStringLiteral("fonts-noto-cjk")));
        const QStringList families = QFontDatabase::families();
        for (const char* family : {"Noto Sans CJK SC", "Noto Serif CJK SC"})
            EXPECT_TRUE(families.contains(QLatin1String(family))) << family;
        // The faces the skin names are the installed ones, not a substitute.
        EXPECT_EQ(QFontInfo(SkinFont::Make(QStringLiteral("宋体"), 12)).family(), QStringLiteral("Noto Sans CJK SC"));
        EXPECT_EQ(QFontInfo(SkinFont::Make(QStringLiteral("楷体_GB2312"), 16)).family(),
                  QStringLiteral("Noto Serif CJK SC"));
        EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Noto Sans CJK SC"));
    });
}
