/*
 * Lets the user post a question to a web service or search its answers in the browser, on two tabs
 * that share one area of the dialog. SwitchAskTab shows one set of controls and hides the other.
 * SubmitQuestion checks the input and calls PostAndConfirm, which makes sure of a web account,
 * signs in to the portal where needed, posts, and reads the JSON reply. Searches from the field or
 * from a keyword button meet in SearchFor. Posting, opening pages and the closing dialog run
 * through the function members m_post, m_openUrl and m_done, so each can be replaced.
 */
#include "CAskQuestionDlg.h"

#include "CQuestionDoneDlg.h"
#include "HelpButtons.h"
#include "HelpPages.h"
#include "QuestionPost.h"

#include <CBalloonTip.h>
#include <CMarluneSkinTab.h>
#include <CMsgBoxDlg.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <CUtil.h>
#include <CWebAccountDlg.h>
#include <ProgramFolder.h>
#include <SkinMsgBox.h>
#include <UserLoginRequest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSysInfo>

#include <json/json.h>

namespace {

// The two arrays run in step: entry i holds a button's text here and its object name below.
// BuildControls loops over exactly four, so both must keep that length.
const char* const kHotKeywords[] = {"数据同步", "打印", "库存", "报表"};
const char* const kHotNames[] = {"ctl_1530", "ctl_1531", "ctl_1532", "ctl_1533"};

// The skinned box that closes itself after a while; a test's responder
// answers it as it answers every box.
unsigned SkinMsgBoxTimed(const QString& title, const QString& text, int ms)
{
    // Install() hands back the responder it replaces, so taking it out and putting it back at once
    // is how the current one is read.
    IMsgBoxResponder* responder = MsgBoxResponder::Install(nullptr);
    MsgBoxResponder::Install(responder);
    if (responder)
        return responder->Answer({title, text, MsgBox::IconInfo, MsgBox::ButtonsOk});
    CMsgBoxDlg box;
    box.Setup(title, text, MsgBox::IconInfo, MsgBox::ButtonsOk, ms);
    return unsigned(box.exec());
}

// Returns the mark the user left in the dialog; PostAndConfirm closes the question dialog when it
// is 1.
int RunDoneDialog(QWidget* over, const QString& url)
{
    CQuestionDoneDlg done(over);
    done.SetAddress(url);
    done.exec();
    return done.ResultMark();
}

}  // namespace

// The initialiser of m_hosts reads m_main, so the class must declare m_main before it. Without a
// main dialog from the caller the global one is used, and without either the hosts come from the
// program folder.
CAskQuestionDlg::CAskQuestionDlg(CQVMainServices* main, QWidget* parent)
    : CCaptionlessDlg(parent)
    , m_main(main ? main : g_pMainDlg)
    , m_hosts(ServiceHosts::Load(m_main ? m_main->m_strAppFolder : ProgramFolder::path()))
    , m_openUrl(&CUtil::OpenUrl)
{
    // The hosts are read when the question is posted, not when the function is made.
    m_post = [this](const QString& author, const QString& password, const QString& subject, const QString& message,
                    const QString& system) {
        return PostQuestion(m_hosts, {author, password, subject, message, system});
    };
    m_done = [this](const QString& url) { return RunDoneDialog(this, url); };
    // The light ground reaches the bottom edge; no separator line.
    m_look.backMargins = QMargins(1, 10, 1, 1);
    m_look.separatorFromBottom = 0;
    setWindowTitle(QStringLiteral("钧衡簿-我要提问题"));
    BuildControls();
    // Sized after BuildControls, because Layout places each control through its pointer.
    resize(kWidth, kHeight);
    SwitchAskTab(0);
}

CAskQuestionDlg::~CAskQuestionDlg() = default;

int CAskQuestionDlg::RunModal(CQVMainServices* main, QWidget* parent)
{
    CAskQuestionDlg dlg(main, parent);
    return dlg.exec();
}

void CAskQuestionDlg::BuildControls()
{
    m_tabs = new CMarluneSkinTab(this);
    m_tabs->SetTabSize(CMarluneSkinTab::Horizontal, QSize(102, 27), -3);
    m_tabs->SetBackBitmap(QStringLiteral("\\Skin2\\Tab_Back.bmp"));
    m_tabs->SetTabBitmaps(QStringLiteral("\\Skin2\\Tab_normal.bmp"), QStringLiteral("\\Skin2\\Tab_on.bmp"),
                          QStringLiteral("\\Skin2\\Tab_press2.bmp"), QStringLiteral("\\Skin2\\tab_closeIcon_normal.bmp"),
                          QStringLiteral("\\Skin2\\tab_closeIcon_on.bmp"));
    m_tabs->AddTab(QStringLiteral("我要提问"), {}, nullptr, false, true);
    m_tabs->AddTab(QStringLiteral("答案搜索"), {}, nullptr, false, false);
    connect(m_tabs, &CMarluneSkinTab::TabSelected, this, &CAskQuestionDlg::SwitchAskTab);

    m_titleLabel = new QLabel(QStringLiteral("标题："), this);
    m_contentLabel = new QLabel(QStringLiteral("内容："), this);
    m_title = new CSkinEdit(this);
    m_title->setMaxLength(kTitleMax);
    m_title->SetMaxChars(kTitleTyping);
    m_content = new QPlainTextEdit(this);
    // Tab moves on to the next control instead of entering a tab character.
    m_content->setTabChangesFocus(true);
    m_content->installEventFilter(this);
    connect(m_content, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_content->toPlainText();
        // Text over the limit, from a paste for instance, is cut at the end. setPlainText() puts
        // the cursor at the start, so its position is saved first: a cursor 6 past the limit lands
        // on the limit, one at 40 stays at 40. The call raises textChanged again, and that inner
        // pass finds the length in order and does not cut.
        if (text.size() > kContentMax) {
            QTextCursor cursor = m_content->textCursor();
            const int pos = std::min<int>(cursor.position(), kContentMax);
            m_content->setPlainText(text.left(kContentMax));
            cursor = m_content->textCursor();
            cursor.setPosition(pos);
            m_content->setTextCursor(cursor);
        }
        UpdateSubmit();
    });
    m_submit = HelpButton(this, QStringLiteral("\\Skin2\\dialog\\btn_h_"), QStringLiteral("提交"), "ctl_1787");
    m_submit->SetToolTipText(QStringLiteral("提交提问[CTRL+ENTER]"));
    m_submit->setEnabled(false);
    connect(m_submit, &QPushButton::clicked, this, &CAskQuestionDlg::SubmitQuestion);

    m_systemLabel = new QLabel(QStringLiteral("系统："), this);
    m_system = new QComboBox(this);
    m_system->setEditable(true);
    m_system->addItems({QStringLiteral("Windows7"), QStringLiteral("Windows Vista"), QStringLiteral("Windows XP"),
                        QStringLiteral("Windows 2003 Server"), QStringLiteral("Windows 2000"),
                        QStringLiteral("Windows 98")});
    const QString systemName = QSysInfo::prettyProductName();
    // The box is filled with the running system's name, or a fixed one when Qt reports none. Box
    // and label stay hidden on both tabs, yet the text still goes out with the question.
    m_system->setEditText(systemName.isEmpty() ? QStringLiteral("Windows XP") : systemName);
    m_systemLabel->hide();
    m_system->hide();

    m_search = new CSkinEdit(this);
    m_search->SetPromptText(kSearchPrompt);
    // The filter lets Enter in this field start the search.
    m_search->installEventFilter(this);
    m_searchBtn = HelpButton(this, {}, QStringLiteral("搜索"), "ctl_1791");
    const QString searchPicture = QStringLiteral("\\Skin2\\dialog\\qasearch.bmp");
    m_searchBtn->SetBitmaps(searchPicture, searchPicture, searchPicture, searchPicture);
    m_searchBtn->SetTextColors(0, 0);
    connect(m_searchBtn, &QPushButton::clicked, this, &CAskQuestionDlg::SearchAnswers);
    m_hotLabel = new QLabel(QStringLiteral("热门关键字:"), this);
    for (int i = 0; i < 4; ++i) {
        CSkinBtn* b = HelpButton(this, {}, QString::fromUtf8(kHotKeywords[i]), kHotNames[i]);
        b->SetFontStyle(0, true);
        b->SetTextColors(0xA96500, 0x0066FF);
        b->setCursor(Qt::PointingHandCursor);
        // The button itself is captured because its text is the search word.
        connect(b, &QPushButton::clicked, this, [this, b] { OpenHotKeyword(b); });
        m_hot.append(b);
    }
    m_close = HelpButton(this, QStringLiteral("\\Skin2\\dialog\\btn_close_"), {}, "ctl_1194");
    m_close->setFocusPolicy(Qt::NoFocus);
    connect(m_close, &QPushButton::clicked, this, [this] { done(Rejected); });

    if (m_main) {
        for (QWidget* w : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_content),
                           static_cast<QWidget*>(m_search), static_cast<QWidget*>(m_system)})
            w->setFont(m_main->PageFont());
    }
    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(kTipDelayMs);
}

// SwitchAskTab shows and hides exactly what this and SearchControls list; a new control missing
// from both would stay visible on both tabs.
QList<QWidget*> CAskQuestionDlg::AskControls() const
{
    return {m_titleLabel, m_contentLabel, m_title, m_content, m_submit};
}

QList<QWidget*> CAskQuestionDlg::SearchControls() const
{
    QList<QWidget*> controls = {m_hotLabel, m_searchBtn, m_search};
    for (CSkinBtn* b : m_hot)
        controls.append(b);
    return controls;
}

void CAskQuestionDlg::SwitchAskTab(int tab)
{
    // Other tab numbers are ignored and leave the current tab as it is.
    if (tab != 0 && tab != 1)
        return;
    m_tab = tab;
    // Asked for by the program: the strip shows the tab too (its signal
    // comes back here and finds the tab chosen).
    if (m_tabs->GetCurSel() != tab)
        m_tabs->SetCurSel(tab);
    for (QWidget* w : AskControls())
        w->setVisible(tab == 0);
    for (QWidget* w : SearchControls())
        w->setVisible(tab == 1);
    // Hiding a control that has the focus makes Qt pass it elsewhere, so the focus is set after
    // the visibility.
    if (tab == 0)
        m_title->setFocus();
    else
        m_search->setFocus();
}

void CAskQuestionDlg::UpdateSubmit()
{
    if (m_title->text().size() > kContentMin && m_content->toPlainText().size() > 10)
        m_submit->setEnabled(true);
}

void CAskQuestionDlg::ShowTip(QWidget* at, const QString& text)
{
    m_tipText = text;
    m_tip->ShowHelpTooltip(at->mapToGlobal(QPoint(10, 5)), text);
}

// Checks the title and content, then posts. Ctrl+Enter comes here without asking whether the
// button is enabled, so the checks cannot rest on the button's state.
void CAskQuestionDlg::SubmitQuestion()
{
    if (m_title->text().isEmpty()) {
        ShowTip(m_title, QStringLiteral("请正确填写标题，80个字符以内!"));
        m_title->setFocus();
        return;
    }
    // The length counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // counts as two.
    const int length = int(m_content->toPlainText().size());
    if (length < kContentMin || length > kContentMax) {
        ShowTip(m_content, QStringLiteral("请正确填写问题内容，5~1024个字符!"));
        m_content->setFocus();
        return;
    }
    // Disabled for the whole post against a second click. The catch below swallows whatever is
    // thrown, so the line that enables the button again is reached after a failure too.
    m_submit->setEnabled(false);
    try {
        PostAndConfirm();
    } catch (...) {
        SkinMsgBox(QString(), QStringLiteral("网络服务系统出错！"), MsgBox::IconInfo, MsgBox::ButtonsOk);
    }
    m_submit->setEnabled(true);
}

// Goes from account to sign-in to post, and returns early without posting when a step finds
// nothing to go on. Exceptions are left to SubmitQuestion.
void CAskQuestionDlg::PostAndConfirm()
{
    if (!m_main)
        return;
    CSysBLL sys;
    bool signedIn = false;
    // 0 means no web account is registered. It is asked again after the account dialog, as the
    // user may have closed that without registering.
    if (sys.isRegister(m_main->m_db) == 0) {
        CWebAccountDlg account(m_main, this);
        account.exec();
        if (sys.isRegister(m_main->m_db) == 0)
            return;
        SignInPortal(account.m_strAccount, sys.GetOnlineUserPassword(m_main->m_db));
        // Remembered so that the check of the last login below does not sign in a second time.
        signedIn = true;
    }
    QString name;
    QString password;
    StoredWebAccount(m_main, name, password);
    // Stops when both are empty; a name or a password alone still goes on.
    if (name.isEmpty() && password.isEmpty())
        return;
    QString lastLogin;
    const QString nickname = m_main->GetUserInfo(name, lastLogin);
    // GetUserInfo fills lastLogin; when it stays empty, the stored account is signed in to the
    // portal before the post.
    if (lastLogin.isEmpty() && !signedIn)
        SignInPortal(name, password);
    // The nickname is shown as the author where there is one, otherwise the account name.
    const QString author = nickname.isEmpty() ? name : nickname;
    const QString reply = m_post(author, password, m_title->text(), m_content->toPlainText(), m_system->currentText());
    const Json::Value value = CUtil::ParseJsonData(reply);
    QString type;
    QString url;
    // A reply that is no JSON object, or whose fields are not strings, leaves type and url empty.
    if (value.isObject()) {
        if (value["type"].isString())
            type = CUtil::JsonText(value["type"]);
        if (value["url"].isString())
            url = CUtil::JsonText(value["url"]);
    }
    // An empty type therefore counts as a failure just like "error", and the typed question is
    // kept.
    if (type.isEmpty() || type == QLatin1String("error")) {
        SkinMsgBox(QString(), QStringLiteral("你的问题提交失败！"), MsgBox::IconInfo, MsgBox::ButtonsOk);
        return;
    }
    hide();
    if (m_done(url) == 1) {
        done(Accepted);
        return;
    }
    show();
}

void CAskQuestionDlg::SignInPortal(const QString& account, const QString& password)
{
    // The document carries the password: the portal is asked over https.
    ServiceHosts hosts = m_hosts;
    // The change is made on a local copy; m_hosts keeps its portal address as loaded.
    hosts.portal = ServiceHosts::Secure(hosts.portal);
    OpenHelpPage(m_openUrl, UserLoginRequest::Url(hosts, account, password, {}, {}, QDateTime::currentDateTime()));
    // The box is modal, so the caller goes on to post after it has closed by itself or by the
    // user.
    SkinMsgBoxTimed(QString(), QStringLiteral("正在登陆系统,请稍候...."), kSignInNoticeMs);
}

void CAskQuestionDlg::SearchAnswers()
{
    const QString keyword = m_search->text();
    // The prompt's own wording is treated as no input, in case the field returns it as text.
    if (keyword.isEmpty() || keyword == kSearchPrompt) {
        ShowTip(m_search, QStringLiteral("请输入要查找问题的关键字！"));
        m_search->setFocus();
        return;
    }
    SearchFor(keyword);
}

void CAskQuestionDlg::OpenHotKeyword(CSkinBtn* keyword)
{
    if (keyword && !keyword->text().isEmpty())
        SearchFor(keyword->text());
}

void CAskQuestionDlg::SearchFor(const QString& keyword)
{
    // The keyword is turned into UTF-8 before it is escaped: 打印 becomes the six bytes E6 89 93 E5
    // 8D B0.
    OpenHelpPage(m_openUrl, m_hosts.web + QStringLiteral("/zhinan/search.php?q=") +
                                CUtil::UrlEncodeString(CUtil::UnicodeToUtf8(keyword)));
}

void CAskQuestionDlg::showEvent(QShowEvent* event)
{
    CCaptionlessDlg::showEvent(event);
    Layout();
    // On the question tab the title is selected, so typing replaces what an earlier showing left
    // there.
    if (m_tab == 0) {
        m_title->setFocus();
        m_title->selectAll();
    }
}

void CAskQuestionDlg::resizeEvent(QResizeEvent* event)
{
    CCaptionlessDlg::resizeEvent(event);
    Layout();
}

// Places the controls of both tabs whichever is shown, since they overlap and one set is hidden.
// The content box ends at h - 56, 12 pixels above the submit button, and both end 20 pixels from
// the right edge.
void CAskQuestionDlg::Layout()
{
    const int w = width();
    const int h = height();
    // Above 96 dpi the close button keeps a narrower box at the top right.
    const QScreen* s = screen();
    const bool highDpi = s && s->logicalDotsPerInchX() > 96;
    m_close->setGeometry(w - 39, 0, highDpi ? 29 : 39, 24);
    m_tabs->setGeometry(10, 36, w - 20, 27);
    m_titleLabel->setGeometry(20, 80, 50, 24);
    m_title->setGeometry(70, 80, w - 90, 24);
    m_contentLabel->setGeometry(20, 114, 50, 24);
    m_content->setGeometry(70, 114, w - 90, h - 170);
    m_submit->setGeometry(w - 95, h - 44, 75, 24);
    m_systemLabel->setGeometry(20, h - 44, 50, 24);
    m_system->setGeometry(70, h - 44, 150, 24);
    m_search->setGeometry(20, 90, w - 110, 26);
    m_searchBtn->setGeometry(w - 85, 90, 65, 26);
    m_hotLabel->setGeometry(20, 136, 80, 22);
    int x = 100;
    for (CSkinBtn* b : m_hot) {
        // Each keyword button is as wide as its text plus 16, with a gap of 6. A text 52 wide
        // makes a button of 68 at x = 100, and the next one starts at 174.
        const int width = b->fontMetrics().horizontalAdvance(b->text()) + 16;
        b->setGeometry(x, 136, width, 22);
        x += width + 6;
    }
}

// Takes Enter before the edits do. The content box would use it for a new line, so there just
// Ctrl+Enter submits and plain Enter still breaks the line. Returning true ends the event, so the
// dialog's keyPressEvent does not act on it again.
bool CAskQuestionDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == m_content && (key->modifiers() & Qt::ControlModifier)) {
            SubmitQuestion();
            return true;
        }
        if (enter && watched == m_search) {
            SearchAnswers();
            return true;
        }
    }
    return CCaptionlessDlg::eventFilter(watched, event);
}

void CAskQuestionDlg::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Accepted and dropped, so that Escape does not close the dialog and lose a typed question.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (enter) {
        QWidget* focus = focusWidget();
        if (focus == m_submit)
            SubmitQuestion();
        else if (focus == m_close)
            done(Rejected);
        else if (focus == m_searchBtn)
            SearchAnswers();
        // Enter is used up even when no button has the focus, so pressing it in the title neither
        // submits nor closes.
        event->accept();
        return;
    }
    CCaptionlessDlg::keyPressEvent(event);
}
