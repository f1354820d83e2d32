/*
 * Shows the welcome window and ties it to a background load. StartLoadData posts a job to the
 * worker, which runs WelcomeLoader and queues the result back to TakeLoad; ApplyLoad then stores
 * it in m_data, fills the controls and shows the window. A topic click reads its address from
 * m_data at that moment, while the other links take theirs from m_hosts or the ini file, and they
 * all leave through OpenHelpPage. Closing hides the window instead of destroying it, so the same
 * object can load again. Widgets and m_data are touched on the window's thread only.
 */
#include "CSysWelcomDlg.h"

#include "CAskQuestionDlg.h"
#include "HelpButtons.h"
#include "HelpPages.h"

#include <BackgroundNames.h>
#include <COnlinePresence.h>
#include <CQVMainServices.h>
#include <CSerialWorker.h>
#include <CServiceHttp.h>
#include <CSkinBtn.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <CUtil.h>
#include <CancelToken.h>
#include <FileVersion.h>
#include <IniFile.h>
#include <ProgramFolder.h>
#include <SkinColor.h>
#include <SkinFont.h>
#include <UserLoginRequest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QThread>

namespace {

// Both arrays are indexed by topic slot and need kSlots entries: 0 to 2 form the left column, 3 to
// 5 the right.
const char* const kTopicNames[] = {"ctl_1831", "ctl_1832", "ctl_1833", "ctl_1834", "ctl_1835", "ctl_1845"};
const char* const kIconNames[] = {"ctl_1848", "ctl_1849", "ctl_1850", "ctl_1851", "ctl_1846", "ctl_1847"};
// In the order of OpenGuide: 1805, 1192, 1806, 1807, with their icons.
const char* const kGuideNames[] = {"ctl_1805", "ctl_1192", "ctl_1806", "ctl_1807"};
const char* const kGuideIconNames[] = {"ctl_1817", "ctl_1820", "ctl_1818", "ctl_1819"};
const char* const kGuideTexts[] = {"3分钟掌握钧衡簿", "钧衡簿视频教程", "详细用户使用指南", "用户常见问题指南"};
// Stems without an extension; BuildControls appends ".bmp" or "_focus.bmp".
const char* const kGuidePictures[] = {"\\Skin2\\welcome\\syswel1", "\\Skin2\\welcome\\syswel5",
                                      "\\Skin2\\welcome\\syswel2", "\\Skin2\\welcome\\syswel3"};
const QString kShowSection = QStringLiteral("SHOWWELCOMWND");
// CloseWelcome stores "0" under this key when the box is ticked and "1" otherwise; under another
// text, values already saved would not be found.
const QString kShowKey = QStringLiteral("是否显示欢迎拓屿钧衡簿界面");

void SetPictureAll(CSkinBtn* b, const QString& path) { b->SetBitmaps(path, path, path, path); }

// An empty stem gives HelpButton no pictures to set, so a link is a text button told apart by its
// colours and the hand cursor.
CSkinBtn* Link(QWidget* parent, const QString& text, const char* name)
{
    CSkinBtn* b = HelpButton(parent, {}, text, name);
    b->SetAlignLeft(true);
    b->SetFontStyle(0, true);
    b->SetTextColors(SkinColor::Rgb(0, 70, 160), SkinColor::Rgb(0, 102, 255));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The colour is a COLORREF with red in the lowest byte, so 0x643228 is RGB(40, 50, 100). Only
// weight 800 gives extra bold; other values fall back to normal.
QLabel* Text(QWidget* parent, const QString& text, COLORREF colour, int weight = 400)
{
    auto* label = new QLabel(text, parent);
    QFont font = SkinFont::Default();
    font.setWeight(QFont::Weight(weight == 800 ? QFont::ExtraBold : QFont::Normal));
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, SkinColor::ToQColor(colour));
    label->setPalette(pal);
    return label;
}

}  // namespace

// m_main may still be null after the fallback to g_pMainDlg, hence the tests for it wherever the
// program folder is needed. m_hosts is initialised from m_main, so m_main has to stay declared
// before it.
CSysWelcomDlg::CSysWelcomDlg(CQVMainServices* main, QWidget* parent)
    : CCaptionlessDlg(parent)
    , m_main(main ? main : g_pMainDlg)
    , m_hosts(ServiceHosts::Load(m_main ? m_main->m_strAppFolder : ProgramFolder::path()))
    , m_openUrl(&CUtil::OpenUrl)
    , m_worker(std::make_unique<CSerialWorker>(QStringLiteral("welcome")))
{
    m_ask = [this] { CAskQuestionDlg::RunModal(m_main); };
    m_look.backMargins = QMargins(1, 10, 1, 1);
    m_look.back = 0xFFFCF7;
    m_look.separatorFromBottom = 0;
    m_look.captionLeft = 30;
    m_look.captionTop = 5;
    setWindowTitle(QStringLiteral("欢迎使用钧衡簿"));
    setModal(false);
    // The controls come before resize(), because the resize event runs Layout, which uses their
    // pointers unchecked.
    BuildControls();
    resize(kWidth, kHeight);
}

CSysWelcomDlg::~CSysWelcomDlg()
{
    // The worker ends before the window it reports to.
    if (m_load)
        m_load->Cancel();
    // Stopping here, in the destructor's body, keeps the members alive while a job may still be
    // using the window. The cancel before it lets a running load end early instead of going
    // through its remaining requests.
    m_worker->Stop(CServiceHttp::kConnectTimeoutMs);
}

void CSysWelcomDlg::BuildControls()
{
    m_countPrefix = Text(this, QStringLiteral("您好，当前有"), 0x643228);
    m_countNumber = Text(this, QString(), kCountColour);
    m_countNumber->setFont(SkinFont::Make(QStringLiteral("Arial"), 24));
    m_countSuffix = Text(this, QStringLiteral("家钧衡簿客户！"), 0x643228);
    // Layout places these by index: 0 above the guides, 1 above the left topic column, 2 above the
    // right one.
    for (const char* text : {"入门指南", "其他人问题", "我的问题"})
        m_headers.append(Text(this, QString::fromUtf8(text), kHeaderColour, 800));
    for (int i = 0; i < 4; ++i) {
        CSkinBtn* icon = HelpButton(this, {}, {}, kGuideIconNames[i]);
        const QString stem = QString::fromLatin1(kGuidePictures[i]);
        // Only the second of the four pictures differs from the plain one.
        icon->SetBitmaps(stem + QStringLiteral(".bmp"), stem + QStringLiteral("_focus.bmp"), stem + QStringLiteral(".bmp"),
                         stem + QStringLiteral(".bmp"));
        icon->setCursor(Qt::PointingHandCursor);
        CSkinBtn* link = Link(this, QString::fromUtf8(kGuideTexts[i]), kGuideNames[i]);
        // Icon and text open the same guide; i is captured by value because the loop variable is
        // gone by the time of a click.
        for (CSkinBtn* b : {icon, link})
            connect(b, &QPushButton::clicked, this, [this, i] { OpenGuide(i); });
        m_guideIcons.append(icon);
        m_guides.append(link);
    }
    m_forumText = Text(this,
                       QStringLiteral("\n\t想了解其他用户的使用情况吗？\n\t想分享自己的使用心得吗？\n\t请您进入钧衡簿论坛与大家交流。"),
                       0x643228);
    m_askText = Text(this,
                     QStringLiteral("\n\t如果您在了解或使用钧衡簿过程中遇到问题或有好的建议，请使用“我有问题”，"
                                    "我们会及时回复您的问题。"),
                     0x643228);
    for (QLabel* l : {m_forumText, m_askText}) {
        l->setWordWrap(true);
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_more = Link(this, QStringLiteral("更多"), "ctl_1587");
    connect(m_more, &QPushButton::clicked, this, &CSysWelcomDlg::OpenMore);
    m_askLink = Link(this, QStringLiteral("我要提问"), "ctl_1808");
    // m_ask is looked up at each click, so a function set later through SetAskDialog takes effect
    // and an empty one makes the link do nothing.
    connect(m_askLink, &QPushButton::clicked, this, [this] {
        if (m_ask)
            m_ask();
    });
    // All six slots are created once and hidden; a load only changes their text, picture and
    // visibility. The click handler keeps the slot number, not an address, so it follows whatever
    // m_data holds then.
    for (int slot = 0; slot < WelcomeData::kSlots; ++slot) {
        CSkinBtn* link = Link(this, QString(), kTopicNames[slot]);
        // ShowTopicLinks turns this flag on when the slot gets a title.
        link->SetFontStyle(0, false);
        link->hide();
        connect(link, &QPushButton::clicked, this, [this, slot] { OpenTopic(slot); });
        CSkinBtn* icon = HelpButton(this, {}, {}, kIconNames[slot]);
        SetPictureAll(icon, QStringLiteral("\\Skin2\\welcome\\hot.bmp"));
        // The icon has no click handler, so it is kept out of the tab order.
        icon->setFocusPolicy(Qt::NoFocus);
        icon->hide();
        m_topics.append(link);
        m_icons.append(icon);
    }
    m_noMore = new CSkinBtn(QStringLiteral("以后不再显示"), this);
    m_noMore->setObjectName(QStringLiteral("ctl_1801"));
    // Ticked pictures first, as every check button takes them.
    m_noMore->SetCheckBitmaps(QStringLiteral("\\Skin2\\checkbox1a.bmp"), QStringLiteral("\\Skin2\\checkbox1b.bmp"),
                              QStringLiteral("\\Skin2\\checkbox2a.bmp"), QStringLiteral("\\Skin2\\checkbox2b.bmp"), true);
    m_noMore->SetAlignLeft(true);
    m_noMore->setAutoDefault(false);
    connect(m_noMore, &QPushButton::clicked, m_noMore, &CSkinBtn::ToggleCheck);
    m_closeBtn = HelpButton(this, QStringLiteral("\\Skin2\\dialog\\btn_h_"), QStringLiteral("关闭"), "ctl_1194");
    m_close = HelpButton(this, QStringLiteral("\\Skin2\\dialog\\btn_close_"), {}, "ctl_1802");
    m_close->setFocusPolicy(Qt::NoFocus);
    m_refresh = Link(this, QStringLiteral("刷新"), "ctl_1530");
    // Both buttons go through CloseWelcome, so the tick box is saved whichever one is used.
    for (CSkinBtn* b : {m_closeBtn, m_close})
        connect(b, &QPushButton::clicked, this, &CSysWelcomDlg::CloseWelcome);
    connect(m_refresh, &QPushButton::clicked, this, &CSysWelcomDlg::GetUserNum);
    // Has to stay last: it hides the count line until a load brings a number, and it runs Layout,
    // which needs every control above to exist.
    ShowUserCount(QString());
}

// The flag is set and cleared on the window's thread alone, so it needs no lock. It stays set
// until TakeLoad has run, even for a load that was cancelled meanwhile.
void CSysWelcomDlg::StartLoadData()
{
    if (m_busy)
        return;
    m_busy = true;
    QString account;
    QString password;
    // Read here, on the window's thread, because it goes through m_main's database; the job gets
    // its own copy of the account name.
    StoredWebAccount(m_main, account, password);
    // Each load has its own token, shared by m_load and the job, so it lives until the last of
    // them lets go.
    auto token = std::make_shared<CancelToken>();
    m_load = token;
    const ServiceHosts hosts = m_hosts;
    // The worker only fetches and parses; the window takes the result on
    // its own thread.
    m_worker->Post([this, hosts, account, token](const CancelToken&) {
        // Declared outside the try block so that a failed load still reports back: the default
        // value has no count and no topics, and TakeLoad can clear m_busy.
        WelcomeData data;
        try {
            data = WelcomeLoader::Load(hosts, account, *token);
        } catch (...) {
            CSuperLog::WriteLog(QStringLiteral("LoadData()异常"), LOG_LEVEL_INFO, true);
        }
        // Queued to the window's thread; Qt drops the call if the window is destroyed before it is
        // delivered.
        QMetaObject::invokeMethod(this, [this, data, token] { TakeLoad(data, token); }, Qt::QueuedConnection);
    });
}

void CSysWelcomDlg::TakeLoad(const WelcomeData& data, const std::shared_ptr<CancelToken>& token)
{
    // Runs for cancelled loads too, since this is where m_busy is cleared; only the load that
    // m_load holds may clear it.
    if (token == m_load)
        m_busy = false;
    // A cancelled result is thrown away, otherwise a window closed during the load would pop up
    // again.
    if (!token->IsCancelled())
        ApplyLoad(data);
}

void CSysWelcomDlg::ApplyLoad(const WelcomeData& data)
{
    // Stored first, because ShowTopicLinks reads titles and own slots from m_data.
    m_data = data;
    ShowUserCount(data.userCount);
    ShowTopicLinks();
    showNormal();
    raise();
    activateWindow();
    emit Loaded();
}

// Has to run on the window's thread: TakeLoad arrives as a queued event, so events are processed
// here while waiting. False means the time ran out with the load still pending.
bool CSysWelcomDlg::WaitLoaded(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (m_busy && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return !m_busy;
}

void CSysWelcomDlg::ShowUserCount(const QString& count)
{
    const bool shown = !count.isEmpty() && count != QLatin1String("0");
    m_countNumber->setText(count);
    for (QLabel* l : {m_countPrefix, m_countNumber, m_countSuffix})
        l->setVisible(shown);
    // The suffix stands right after the number, so a new text needs a new layout.
    Layout();
}

// Blocks the window until the request ends. A failure gives "0", which ShowUserCount hides; the
// topics in m_data are left alone.
void CSysWelcomDlg::GetUserNum()
{
    const CServiceHttp http(m_hosts.caFile);
    int online = 0;
    int registered = 0;
    const bool ok =
        COnlinePresence(m_hosts, FileVersion::current()).GetOnlineUserCount(http, online, registered, true) == 1;
    m_data.network = ok;
    m_data.userCount = QString::number(ok ? registered : 0);
    ShowUserCount(m_data.userCount);
}

void CSysWelcomDlg::ShowTopicLinks()
{
    for (int slot = 0; slot < WelcomeData::kSlots; ++slot) {
        const TopicRecord& topic = m_data.topics[size_t(slot)];
        // The links start hidden, so a slot that has had no title yet stays out of sight.
        if (topic.title.isEmpty())
            continue;
        CSkinBtn* link = m_topics[slot];
        link->SetFontStyle(0, true);
        link->setText(topic.title);
        link->show();
        // Icons are shown in the right column only; there the picture tells the user's own topics
        // from the most read ones.
        if (slot >= 3) {
            const QString picture = m_data.ownSlots.contains(slot) ? QStringLiteral("\\Skin2\\welcome\\my.bmp")
                                                                    : QStringLiteral("\\Skin2\\welcome\\hot.bmp");
            SetPictureAll(m_icons[slot], picture);
            m_icons[slot]->show();
        }
    }
}

void CSysWelcomDlg::OpenTopic(int slot)
{
    if (slot >= 0 && slot < WelcomeData::kSlots)
        OpenHelpPage(m_openUrl, m_data.topics[size_t(slot)].url);
}

// The guide must be 0 to 3, as OpenGuide checks, because it indexes the defaults directly. Section
// and key are the same for each guide, so one stored URL replaces all four defaults; the result is
// cut to 256 characters.
QString CSysWelcomDlg::GuideAddress(int guide) const
{
    const QString defaults[] = {
        m_hosts.forum + QStringLiteral("/forum.php?mod=viewthread&tid=117009&extra=page%3D1"),
        m_hosts.forum + QStringLiteral("/forum.php?mod=viewthread&tid=249962"),
        m_hosts.web + QStringLiteral("/zhinan/#mddownload"),
        m_hosts.web + QStringLiteral("/cjwt/"),
    };
    const QString ini = (m_main ? m_main->m_strAppFolder : ProgramFolder::path()) + BackgroundNames::kMainIni;
    return IniFile::readString(ini, QStringLiteral("HLEP"), QStringLiteral("URL"), defaults[guide]).left(256);
}

void CSysWelcomDlg::OpenGuide(int guide)
{
    if (guide >= 0 && guide < 4)
        OpenHelpPage(m_openUrl, GuideAddress(guide));
}

void CSysWelcomDlg::OpenMore()
{
    QString name;
    QString password;
    StoredWebAccount(m_main, name, password);
    // Without both parts of the account there is nothing to log in with, so the plain forum board
    // is opened.
    if (name.isEmpty() || password.isEmpty()) {
        OpenHelpPage(m_openUrl, m_hosts.forum + QStringLiteral("/forum.php?mod=forumdisplay&fid=411"));
        return;
    }
    // The document carries the password: the portal is asked over https.
    ServiceHosts hosts = m_hosts;
    // Only the copy is changed; m_hosts keeps the portal address as it was loaded.
    hosts.portal = ServiceHosts::Secure(hosts.portal);
    OpenHelpPage(m_openUrl, UserLoginRequest::Url(hosts, name, password, {}, {}, QDateTime::currentDateTime()));
}

void CSysWelcomDlg::OpenHelp() { OpenHelpPage(m_openUrl, m_hosts.web + QStringLiteral("/zhinan/")); }

// Cancelling first makes TakeLoad drop a result that is still on its way. Emptying m_data also
// removes the topic addresses, which the next load fills again.
void CSysWelcomDlg::CloseWelcome()
{
    if (m_load)
        m_load->Cancel();
    const QString ini = (m_main ? m_main->m_strAppFolder : ProgramFolder::path()) + BackgroundNames::kMainIni;
    IniFile::writeString(ini, kShowSection, kShowKey,
                         m_noMore->GetCheck() == 1 ? QStringLiteral("0") : QStringLiteral("1"));
    m_data = WelcomeData();
    hide();
}

void CSysWelcomDlg::closeEvent(QCloseEvent* event)
{
    CloseWelcome();
    // CloseWelcome has already hidden the window; ignoring the event keeps Qt from carrying out a
    // close of its own.
    event->ignore();
}

void CSysWelcomDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        OpenHelp();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The buttons are not auto-default, so Enter is passed on to the focused one by hand; with
        // no button in focus the cast gives null and nothing happens.
        if (auto* b = qobject_cast<CSkinBtn*>(focusWidget()))
            b->click();
    }
    // Every other key stops here; Escape does nothing.
    event->accept();
}

void CSysWelcomDlg::resizeEvent(QResizeEvent* event)
{
    CCaptionlessDlg::resizeEvent(event);
    Layout();
}

void CSysWelcomDlg::PaintContent(QPainter& p) const
{
    // A thin line under the count and one between the guide and the topics.
    p.save();
    p.setPen(SkinColor::ToQColor(SkinColor::Rgb(214, 226, 238)));
    // The heights are tied to Layout: the count line ends at 70 and the first header starts at 80;
    // the guide links end at 184 and the topic headers start at 204.
    p.drawLine(10, 72, width() - 10, 72);
    p.drawLine(10, 196, width() - 10, 196);
    p.restore();
}

void CSysWelcomDlg::Layout()
{
    const int w = width();
    const int h = height();
    m_close->setGeometry(w - 39, 0, 39, 24);
    // The count line, the number as wide as its digits.
    int x = 20;
    m_countPrefix->setGeometry(x, 44, 90, 24);
    x += 90;
    // Measured with the label's own large font, at least 13 wide. A number 60 wide starts at 110
    // and puts the suffix at 110 + 60 + 4 = 174.
    const int numberWidth = std::max(13, m_countNumber->fontMetrics().horizontalAdvance(m_countNumber->text()) + 2);
    m_countNumber->setGeometry(x, 40, numberWidth, 30);
    x += numberWidth + 4;
    m_countSuffix->setGeometry(x, 44, 120, 24);
    m_refresh->setGeometry(w - 60, 44, 40, 24);
    m_headers[0]->setGeometry(20, 80, 120, 20);
    // At width 560 each guide gets (560 - 40) / 4 = 130; guide 1 starts at 150 and its icon,
    // centred, at 150 + 41 = 191.
    const int guideWidth = (w - 40) / 4;
    for (int i = 0; i < 4; ++i) {
        const int left = 20 + i * guideWidth;
        m_guideIcons[i]->setGeometry(left + (guideWidth - 48) / 2, 104, 48, 48);
        m_guides[i]->setGeometry(left + 4, 160, guideWidth - 8, 24);
    }
    const int half = (w - 10) / 2;
    m_headers[1]->setGeometry(20, 204, 120, 20);
    m_headers[2]->setGeometry(half + 10, 204, 120, 20);
    for (int slot = 0; slot < WelcomeData::kSlots; ++slot) {
        // At width 560, half is 275. Slot 4 is column 1, row 1: its icon is at x 285, its text at
        // x 305, and the row's top is 228 + 27 = 255.
        const int column = slot < 3 ? 0 : 1;
        const int row = slot % 3;
        const int left = column == 0 ? 20 : half + 10;
        const int top = 228 + row * 27;
        m_icons[slot]->setGeometry(left, top + 4, 16, 16);
        m_topics[slot]->setGeometry(left + 20, top, half - 40, 25);
    }
    m_forumText->setGeometry(20, 314, half - 30, 86);
    m_askText->setGeometry(half + 10, 314, w - half - 30, 86);
    m_more->setGeometry(half - 60, 204, 40, 20);
    m_askLink->setGeometry(w - 90, 204, 70, 20);
    // The bottom row follows the window's height; the rows above keep fixed heights.
    m_noMore->setGeometry(10, h - 34, 120, 24);
    m_closeBtn->setGeometry(w - 90, h - 34, 80, 24);
}
