// Screenshots of a memo reminder pop-up with three texts, of the exit
// survey's impressions with two chosen, of the loaded welcome window and of
// both tabs of the ask dialog
// with a question typed and a keyword, for docs/screenshots. Run under
// Xvfb with the target folder as the argument.
#include "CAskQuestionDlg.h"
#include "CExitSurveyDlg.h"
#include "CSysWelcomDlg.h"
#include "CNoticePopup.h"
#include "HeadlessMainServices.h"
#include "SchemaFixture.h"

#include <CSkinEdit.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Filled by main before the tests run and read by Save.
QString g_folder;

// The picture is of the widget itself, so the window needs no place on top of others. A file that
// cannot be written, for instance because the folder does not exist, fails the test.
void Save(QWidget& w, const QString& name)
{
    QApplication::processEvents();
    // The pending events come first, then 300 ms in which the event loop keeps running, so that
    // late layout and painting are done before the grab.
    QTest::qWait(300);
    ASSERT_TRUE(w.grab().save(QDir(g_folder).filePath(name)));
}

using Screens = SchemaFixture;

TEST_F(Screens, MemoNotice)
{
    // Each text has three fields parted by "~": a number, the memo and its time.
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
    // The impressions are chosen by calling the handler directly, so the picture does not depend
    // on where the buttons lie.
    survey.OnImpression(1);
    survey.OnImpression(6);
    Save(survey, QStringLiteral("help-exit-survey.png"));
}

TEST_F(Screens, WelcomeLoaded)
{
    HeadlessMainServices main;
    main.OpenDatabases();
    main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    CSysWelcomDlg welcome(&main);
    // The result of a load is built by hand and handed to ApplyLoad. StartLoadData is not called,
    // so the picture does not change with what a forum would answer.
    WelcomeData data;
    data.network = true;
    data.userCount = QStringLiteral("30001");
    // The entries stand in slot order: 0 to 2 in the bracketed form of the newest topics, 3 and 4
    // bare, and 5 an own question.
    data.topics = {{{QStringLiteral("[茶叶小王]进货单怎么改单价？"), {}, {}},
                    {QStringLiteral("[五金老李]库存为什么是负数"), {}, {}},
                    {QStringLiteral("[]打印的销售单少一行"), {}, {}},
                    {QStringLiteral("数据备份到U盘的方法"), {}, {}},
                    {QStringLiteral("怎样查看某个客户的欠款"), {}, {}},
                    {QStringLiteral("我的问题：条码枪扫不进去"), {}, {}}}};
    // Slots count from 0, so 5 is the last of the six entries.
    data.ownSlots = {5};
    welcome.ApplyLoad(data);
    Save(welcome, QStringLiteral("help-welcome.png"));
}

TEST_F(Screens, AskQuestionTabs)
{
    HeadlessMainServices main;
    main.OpenDatabases();
    main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    CAskQuestionDlg ask(&main);
    ask.show();
    ask.TitleEdit()->setText(QStringLiteral("销售单打印出来少了一行"));
    ask.ContentEdit()->setPlainText(QStringLiteral(
        "开了一张八行的销售单，打印预览里只有七行，最后一行没有了。\n换了模板也一样，请问怎么设置？"));
    Save(ask, QStringLiteral("help-ask-question.png"));
    // The first tab is saved before the switch. Both pictures come from the same dialog, so the
    // order of typing, saving and switching decides what each one shows.
    ask.SwitchAskTab(1);
    ask.SearchEdit()->setText(QStringLiteral("打印模板"));
    Save(ask, QStringLiteral("help-ask-search.png"));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // QApplication and InitGoogleTest have by now taken their own options out of argv, so argv[1]
    // is the folder even when a test filter was given before it. Without an argument the pictures
    // go to the current folder.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
