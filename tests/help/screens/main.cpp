// Screenshots of a memo reminder pop-up with three texts and of the exit
// survey's impressions with two chosen, for docs/screenshots. Run under
// Xvfb with the target folder as the argument.
#include "CExitSurveyDlg.h"
#include "CNoticePopup.h"
#include "HeadlessMainServices.h"
#include "SchemaFixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString g_folder;

void Save(QWidget& w, const QString& name)
{
    QApplication::processEvents();
    QTest::qWait(300);
    ASSERT_TRUE(w.grab().save(QDir(g_folder).filePath(name)));
}

using Screens = SchemaFixture;

TEST_F(Screens, MemoNotice)
{
    CNoticePopup popup(QStringLiteral("备忘录提醒"),
                       {QStringLiteral("1~下午三点给王老板回电话，确认春装到货~2026-12-27 14:50"),
                        QStringLiteral("2~交房租~2026-12-27 14:50"), QStringLiteral("3~盘点仓库~2026-12-27 14:50")},
                       false, 0);
    popup.show();
    Save(popup, QStringLiteral("help-memo-notice.png"));
}

TEST_F(Screens, SurveyImpressions)
{
    HeadlessMainServices main;
    main.OpenDatabases();
    main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    CExitSurveyDlg survey(&main);
    survey.show();
    survey.OnImpression(1);
    survey.OnImpression(6);
    Save(survey, QStringLiteral("help-exit-survey.png"));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
