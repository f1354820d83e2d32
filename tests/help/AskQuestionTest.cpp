// The ask-a-question dialog against a real data.db with a stored web
// account: the checks of a question, the post's reply and the thanks
// dialog, the answer search with its prompt and hot keywords, the tabs and
// the keys. The forum post and the browser are played by the test.
#include "BackgroundFixture.h"
#include "CAskQuestionDlg.h"
#include "CQuestionDoneDlg.h"
#include "HeadlessMainServices.h"

#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>
#include <MsgBoxRecorder.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Opens the dialog with its three ways out replaced by lambdas: opening an address, posting a
// question and showing the thanks dialog. Each records what it was given and returns a value the
// test can foresee or set, so nothing leaves the process and no modal box blocks the run.
class AskQuestion : public BackgroundFixture {
protected:
    void SetUp() override
    {
        BackgroundFixture::SetUp();
        QString error;
        // The stored account supplies the author "tom" that a later test expects in the post, so
        // it is saved before the log-in and the dialog.
        ASSERT_GE(CSysBLL().SaveOnlineUser(db, QStringLiteral("tom"), QString(), QStringLiteral("t@shop.cn"),
                                           QStringLiteral("1"), error),
                  0);
        main = std::make_unique<HeadlessMainServices>();
        main->OpenDatabases();
        main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        dlg = std::make_unique<CAskQuestionDlg>(main.get());
        dlg->SetUrlOpener([this](const QString& url) {
            opened << url;
            return 1;
        });
        dlg->SetPoster([this](const QString& author, const QString&, const QString& subject, const QString& message,
                              const QString& system) {
            // Each entry is author, subject, message, system, at index 0 to 3. The unnamed second
            // argument is not recorded.
            posts << QStringList{author, subject, message, system};
            return reply;
        });
        dlg->SetDoneDialog([this](const QString& url) {
            doneUrls << url;
            return doneMark;
        });
        dlg->show();
    }
    // The dialog was given a raw pointer to the services, so it goes first.
    void TearDown() override
    {
        dlg.reset();
        main.reset();
    }
    void Fill(const QString& title, const QString& content)
    {
        dlg->TitleEdit()->setText(title);
        dlg->ContentEdit()->setPlainText(content);
    }

    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<CAskQuestionDlg> dlg;
    MsgBoxRecorder boxes;
    QStringList opened;
    QList<QStringList> posts;
    // Read at the moment of posting, so a test may change it between two submissions.
    QString reply = QStringLiteral(R"({"type":"ok","msg":"","url":"http://f/t"})");
    QStringList doneUrls;
    // What the thanks dialog hands back: 0 returns to the question, 1 ends the asking.
    int doneMark = 0;
};

}  // namespace

TEST_F(AskQuestion, ChecksTheTitleAndTheContentLength)
{
    // Both edges of the content length are covered: 4 characters are refused, 5 and 1024 are
    // posted. A title of blanks counts as filled in; just the empty one is refused.
    const struct {
        const char* title;
        int contentChars;
        const char* tip;  // empty: posted
    } cases[] = {
        {"", 20, "请正确填写标题，80个字符以内!"},
        {"打印不出来", 4, "请正确填写问题内容，5~1024个字符!"},
        {"打印不出来", 5, ""},
        {"打印不出来", 1024, ""},
        {"   ", 20, ""},
    };
    for (const auto& c : cases) {
        // Without this the first entry looked at below could be the post of an earlier case.
        posts.clear();
        // The character takes one UTF-16 unit, so the string's size equals the number of
        // characters.
        Fill(QString::fromUtf8(c.title), QString(c.contentChars, QChar(0x95EE)));
        // Called directly, so the button's stricter limit, checked further down, does not get in
        // the way of the 5 character case.
        dlg->SubmitQuestion();
        const QString tip = QString::fromUtf8(c.tip);
        EXPECT_EQ(posts.isEmpty(), !tip.isEmpty()) << c.contentChars;
        if (!tip.isEmpty()) {
            EXPECT_EQ(dlg->TipText(), tip);
        }
        // value() yields an empty list and an empty string when nothing was posted, so a refused
        // case compares 0 with 0 instead of reading out of range.
        EXPECT_EQ(posts.value(0).value(2).size(), tip.isEmpty() ? c.contentChars : 0);
    }
    // 提交 is offered above 5 title and 10 content characters.
    CAskQuestionDlg fresh(main.get());
    fresh.TitleEdit()->setText(QStringLiteral("123456"));
    fresh.ContentEdit()->setPlainText(QStringLiteral("1234567890"));
    // Ten characters of content are still too few for the button; the eleventh enables it.
    EXPECT_FALSE(fresh.SubmitButton()->isEnabled());
    fresh.ContentEdit()->setPlainText(QStringLiteral("12345678901"));
    EXPECT_TRUE(fresh.SubmitButton()->isEnabled());
    // Typing stops at 50 title characters, the edit holds 80.
    EXPECT_EQ(fresh.TitleEdit()->maxLength(), CAskQuestionDlg::kTitleMax);
    fresh.ContentEdit()->setPlainText(QString(1100, QLatin1Char('x')));
    // The 1100 characters are cut to the limit by the edit itself, so the tip for overlong content
    // can't be provoked from here.
    EXPECT_EQ(fresh.ContentEdit()->toPlainText().size(), CAskQuestionDlg::kContentMax);
}

TEST_F(AskQuestion, TheReplyDecidesBetweenFailureAndTheThanks)
{
    Fill(QStringLiteral("打印不出来"), QStringLiteral("点打印没有反应，怎么办？"));
    reply = QStringLiteral(R"({"type":"error","msg":"x"})");
    dlg->SubmitQuestion();
    ASSERT_EQ(posts.size(), 1);
    // No nickname from the portal: the account is the author, and the
    // portal is signed in first over https.
    EXPECT_EQ(posts[0][0], QStringLiteral("tom"));
    EXPECT_EQ(posts[0][3], dlg->SystemCombo()->currentText());
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_TRUE(opened[0].startsWith(server.base())) << opened[0].toStdString();
    EXPECT_TRUE(doneUrls.isEmpty());
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown.last().text, QStringLiteral("你的问题提交失败！"));
    // A failed post leaves the button usable for another try.
    EXPECT_TRUE(dlg->SubmitButton()->isEnabled());

    // An empty reply, one that is not JSON and one with an empty type all count as failure, just
    // like the explicit error above.
    for (const char* failing : {"", "not json", R"({"type":""})"}) {
        reply = QString::fromUtf8(failing);
        // Cleared so that the box found below belongs to this reply.
        boxes.shown.clear();
        dlg->SubmitQuestion();
        ASSERT_FALSE(boxes.shown.isEmpty()) << failing;
        EXPECT_EQ(boxes.shown.last().text, QStringLiteral("你的问题提交失败！"));
    }

    reply = QStringLiteral(R"({"type":"ok","msg":"whatever","url":"http://f/t"})");
    boxes.shown.clear();
    dlg->SubmitQuestion();
    // The address from the reply is what the thanks dialog receives; a msg text beside an "ok"
    // does not turn it into a failure.
    EXPECT_EQ(doneUrls, QStringList{QStringLiteral("http://f/t")});
    // Other boxes are tolerated here; just the failure message must not be the last one.
    EXPECT_TRUE(boxes.shown.isEmpty() || boxes.shown.last().text != QStringLiteral("你的问题提交失败！"));
    // "继续提问": back with the question kept.
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->TitleEdit()->text(), QStringLiteral("打印不出来"));
    EXPECT_EQ(dlg->ContentEdit()->toPlainText(), QStringLiteral("点打印没有反应，怎么办？"));
    // "确 定": the asking ends.
    doneMark = 1;
    // Same question and same reply as before: the changed mark alone closes the dialog.
    dlg->SubmitQuestion();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(AskQuestion, TheThanksDialogEndsOrContinuesAndOpensOnlyWebPages)
{
    // The mark depends on the button alone and the opening also on the address: ctl_1587 gives 1
    // both times, but the file: address is not opened.
    const struct {
        const char* button;
        const char* url;
        int mark;
        bool opens;
    } cases[] = {
        {"ctl_2196", "http://f/t", 1, false},
        {"ctl_1193", "http://f/t", 0, false},
        {"ctl_1587", "http://f/t", 1, true},
        {"ctl_1587", "file:///etc/passwd", 1, false},
    };
    for (const auto& c : cases) {
        QStringList seen;
        // A new dialog for each case, so no mark is carried over from the one before.
        CQuestionDoneDlg done;
        done.SetUrlOpener([&](const QString& url) {
            seen << url;
            return 1;
        });
        done.SetAddress(QString::fromUtf8(c.url));
        EXPECT_EQ(done.OkButton()->text(), QStringLiteral("确 定"));
        // Buttons are found by object name; findChild returns null for an unknown name, so a
        // renamed control breaks this line.
        done.findChild<CSkinBtn*>(QString::fromLatin1(c.button))->click();
        EXPECT_EQ(done.ResultMark(), c.mark) << c.button;
        EXPECT_EQ(seen.size(), c.opens ? 1 : 0) << c.button << c.url;
    }
}

TEST_F(AskQuestion, SearchHasItsPromptAndHotKeywordsAndTheTabsSwitch)
{
    dlg->SwitchAskTab(1);
    // isVisible() is true only if the parents are shown too, which is why SetUp shows the dialog.
    for (QWidget* w : dlg->AskControls())
        EXPECT_FALSE(w->isVisible());
    for (QWidget* w : dlg->SearchControls())
        EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(dlg->CurrentTab(), 1);
    // The prompt text standing in the edit counts as no keyword, the same as an empty edit: both
    // give the tip and open nothing.
    for (const QString& keyword : {QString(), CAskQuestionDlg::kSearchPrompt}) {
        dlg->SearchEdit()->setText(keyword);
        dlg->SearchAnswers();
        EXPECT_EQ(dlg->TipText(), QStringLiteral("请输入要查找问题的关键字！"));
    }
    EXPECT_TRUE(opened.isEmpty());
    QStringList hot;
    for (CSkinBtn* b : dlg->HotKeywords())
        hot << b->text();
    EXPECT_EQ(hot, (QStringList{QStringLiteral("数据同步"), QStringLiteral("打印"), QStringLiteral("库存"),
                                QStringLiteral("报表")}));
    // Clicking a hot keyword searches at once; index 1 is 打印, sent as percent-encoded UTF-8.
    dlg->HotKeywords()[1]->click();
    EXPECT_EQ(opened, QStringList{server.base() + QStringLiteral("/zhinan/search.php?q=%E6%89%93%E5%8D%B0")});
    dlg->SearchEdit()->setText(QStringLiteral("修改 密码"));
    QTest::keyClick(dlg->SearchEdit(), Qt::Key_Return);
    // Return in the edit starts the search too, and the blank in the keyword travels as "+".
    EXPECT_EQ(opened.last(), server.base() + QStringLiteral("/zhinan/search.php?q=%E4%BF%AE%E6%94%B9+%E5%AF%86%E7%A0%81"));
    // An unknown tab number is ignored and the current tab stays.
    dlg->SwitchAskTab(7);
    EXPECT_EQ(dlg->CurrentTab(), 1);
    dlg->SwitchAskTab(0);
    EXPECT_TRUE(dlg->TitleEdit()->isVisible());
    EXPECT_FALSE(dlg->SearchEdit()->isVisible());
    // The system box stays hidden even on the ask tab, yet it has a text, and that text is what
    // goes out with the post.
    EXPECT_FALSE(dlg->SystemCombo()->isVisible());
    EXPECT_FALSE(dlg->SystemCombo()->currentText().isEmpty());
}

TEST_F(AskQuestion, CtrlEnterSubmitsInTheContentAndEscapeIsSwallowed)
{
    Fill(QStringLiteral("打印不出来"), QStringLiteral("点打印没有反应"));
    dlg->ContentEdit()->setFocus();
    // Plain Return just breaks the line in the content; with Ctrl it submits.
    QTest::keyClick(dlg->ContentEdit(), Qt::Key_Return);
    EXPECT_TRUE(posts.isEmpty());
    EXPECT_EQ(dlg->ContentEdit()->toPlainText().count(QLatin1Char('\n')), 1);
    QTest::keyClick(dlg->ContentEdit(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(posts.size(), 1);
    QTest::keyClick(dlg->TitleEdit(), Qt::Key_Return);
    // Still the one post from Ctrl+Return: Return in the title adds none.
    EXPECT_EQ(posts.size(), 1);
    // A QDialog closes on Escape by default; this one has to stay open so that a typed question is
    // not lost.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
}
