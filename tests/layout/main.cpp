// The layout cases run offscreen with the program's look (SkinStyle) and
// the fonts that scripts/debian-packages.txt installs; fontconfig finds
// them offscreen as on a desktop.
#include "LayoutCase.h"

#include <SkinStyle.h>

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    SkinStyle::Apply(app);
    ::testing::InitGoogleTest(&argc, argv);
    RegisterFontLayoutCase();
    RegisterPageLayoutCases();
    RegisterDialogLayoutCases();
    RegisterSideWindowLayoutCases();
    RegisterProgramLayoutCases();
    RegisterDateFieldCases();
    return RUN_ALL_TESTS();
}
