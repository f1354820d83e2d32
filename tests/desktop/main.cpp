// The desktop tests run offscreen, under the plain C locale a desktop may
// have, and start Chinese as the programs do, so that Qt's Chinese texts
// and dates come from the program and not the system. Like the main
// program they link the web pages' engine, whose libraries read the
// system's locale while they load, before main.
#include <CWebView.h>
#include <ChineseLocale.h>
#include <FileDialogDates.h>

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LANG", "C.UTF-8");
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    CWebView::PrepareEngine();
    ChineseLocale chinese;
    QApplication app(argc, argv);
    chinese.Install(app);
    FileDialogDates::Install(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
