/*
 * Collects impression tags and a suggestion, then turns the same window into a paged set of help
 * texts, and reports the answers with one HTTP GET on the way out. The constructor creates the
 * controls of both stages; OnSubmit only swaps which are visible and sends nothing. The selection
 * flags and the hidden suggestion field keep their values meanwhile, so SendAndClose can still
 * build the address from them through SurveyUrl. Paging state is m_page together with the caption
 * of m_btnNext.
 */
#include "CExitSurveyDlg.h"

#include <CQVMainServices.h>
#include <CServiceHttp.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>
#include <InputChecks.h>
#include <ProgramFolder.h>
#include <RequestText.h>
#include <SkinPictures.h>
#include <SurveyImpressions.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

using SurveyImpressions::kImpressions;

// Also the mark of an empty suggestion: SurveyUrl sends nothing for a text equal to this, so
// prompt and comparison must share the constant.
const QString kPrompt = QStringLiteral("点击此处，写写自己的印象");
const QString kNext = QStringLiteral("下一条");
// OnNextPage compares the button's caption with this to decide between paging and closing, so
// changing the caption changes behaviour.
const QString kClose = QStringLiteral("关闭");
constexpr COLORREF kOrange = 0xD48E03;
constexpr COLORREF kGrey = 0xC4C2BC;

// Impression 1 with look 3 gives "Skin2/dialog/survey/1_3.jpg". No separator is inserted, so the
// program folder has to end with one.
QString picture(int impression, int look)
{
    return ProgramFolder::path() + QStringLiteral("Skin2/dialog/survey/%1_%2.jpg").arg(impression).arg(look);
}

// A skin button serving as a label: without bitmaps or focus, and transparent to the mouse, so it
// can't be clicked or tabbed to.
CSkinBtn* textLine(QWidget* parent, const QString& name)
{
    auto* b = new CSkinBtn(parent);
    b->setObjectName(name);
    b->SetBitmaps({}, {}, {}, {});
    b->SetAlignLeft(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    return b;
}

// Auto-default is switched off because QDialog would otherwise let Enter press a button of its own
// choosing; keyPressEvent decides that here.
CSkinBtn* plainButton(const QString& text, QWidget* parent, const QString& name)
{
    auto* b = new CSkinBtn(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

// Falls back to g_pMainDlg, which may be null too, hence the later checks of m_main. The
// initialiser of m_hosts reads m_main, so m_main must stay declared before it.
CExitSurveyDlg::CExitSurveyDlg(CQVMainServices* main, QWidget* parent)
    : CCaptionlessDlg(parent), m_main(main ? main : g_pMainDlg),
      m_hosts(ServiceHosts::Load(m_main ? m_main->m_strAppFolder : ProgramFolder::path()))
{
    setWindowTitle(QStringLiteral("退出钧衡簿"));
    setFixedSize(kWidth, kHeight);
    m_look.logo = true;
    m_look.separatorFromBottom = 0;
    m_background = SkinPictures::Picture(ProgramFolder::path() + QStringLiteral("Skin2/dialog/survey/survey_bg.jpg"));

    m_btnClose = plainButton(QString(), this, QStringLiteral("ctl_1802"));
    const QString close = ProgramFolder::path() + QStringLiteral("Skin2/dialog/btn_close_");
    m_btnClose->SetBitmaps(close + QStringLiteral("normal.bmp"), close + QStringLiteral("on.bmp"),
                           close + QStringLiteral("press.bmp"), close + QStringLiteral("disable.bmp"));
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    m_edFaq = new QPlainTextEdit(this);
    m_edFaq->setObjectName(QStringLiteral("ctl_2419"));
    m_edFaq->setReadOnly(true);
    m_edFaq->hide();
    m_edSuggest = new CSkinEdit(this);
    m_edSuggest->setObjectName(QStringLiteral("ctl_2297"));
    m_edSuggest->SetPromptText(kPrompt);
    m_btnTip2 = textLine(this, QStringLiteral("ctl_1800"));
    m_btnTip1 = textLine(this, QStringLiteral("ctl_2418"));
    m_btnSubmit = plainButton(QStringLiteral("提交"), this, QStringLiteral("ctl_1530"));
    m_btnPrev = plainButton(QStringLiteral("上一条"), this, QStringLiteral("ctl_1532"));
    m_btnPrev->hide();
    m_btnNext = plainButton(kNext, this, QStringLiteral("ctl_1531"));
    m_btnNext->hide();
    // Names run from ctl_1587 for n = 1. The array holds 12 buttons and this index is unchecked,
    // so kCount must not exceed 12.
    for (int n = 1; n <= SurveyImpressions::kCount; ++n) {
        CSkinBtn* b = plainButton(QString(), this, QStringLiteral("ctl_%1").arg(1586 + n));
        b->setFocusPolicy(Qt::NoFocus);
        m_impressions[size_t(n - 1)] = b;
        connect(b, &QPushButton::clicked, this, [this, n] { OnImpression(n); });
        // Comes after the pointer is stored, since the method fetches the button from
        // m_impressions.
        LoadImpressionPictures(n);
    }
    if (m_main) {
        m_edSuggest->setFont(m_main->PageFont());
        m_edFaq->setFont(m_main->PageFont());
    }
    SetHeadings(QStringLiteral("亲爱的用户，说说您对钧衡簿的印象吧！"), QStringLiteral("您可以点击下面的印象表示赞同哦~"), 12,
                kGrey);

    const QString forum = m_hosts.forum;
    // Entry 0 is the introduction shown right after submitting, entries 1 to 6 are the answers.
    // The number of entries has to match kPageCount, which the paging limits use.
    m_pages = {
        QStringLiteral("    您可以随时到钧衡簿论坛提意见和建议哦!论坛网址是：\r\n\r\n") + forum +
            QStringLiteral("/forum.php?mod=forumdisplay&fid=411") +
            QStringLiteral("\r\n\r\n\r\n    另外我们还准备了六个常见问题解答，请您点“下一条”浏览。"),
        QStringLiteral("问题一：没有我的行业特性？ \r\n\r\n    "
                       "钧衡簿将陆续推出行业特性插件，计划如下：6月份推出服装鞋帽行业插件；7月份推出通讯电子行业插件；8月份推出"
                       "食品医药行业插件；行业插件自动升级即可使用，不影响原数据。"),
        QStringLiteral("问题二：担心会不会收费？\r\n\r\n    钧衡簿定位于个体工商户单体店管理进销存软件，基础应用永久免费，请放心使用！"),
        QStringLiteral("问题三：担心数据会不安全？\r\n\r\n    "
                       "钧衡簿的基础应用是不需要联网的,您的数据只保存在您自己的电脑上,不会发生数据泄漏.为了数据安全建议您定期备份"
                       "（主界面点击设置->备份恢复->备份），并把备份文件保存在U盘或移动硬盘中。"),
        QStringLiteral("问题四：功能不够用？\r\n\r\n    您可以到“我要加功能”投票或发帖：\r\n") + forum +
            QStringLiteral("/forum.php?mod=forumdisplay&fid=460"),
        QStringLiteral("问题五：不会用？\r\n\r\n    初次使用请学习3 分钟简易教程：\r\n") + forum +
            QStringLiteral("/forum.php?mod=viewthread&tid=117009") + QStringLiteral(" \r\n10分钟视频教程：\r\n") + forum +
            QStringLiteral("/forum.php?mod=viewthread&tid=249962"),
        QStringLiteral("问题六：使用起来太复杂！\r\n\r\n    您可以使用流水记账模式，主界面右上角：设置-》切换到流水记账模式。"),
    };

    connect(m_btnClose, &QPushButton::clicked, this, &CExitSurveyDlg::SendAndClose);
    connect(m_btnSubmit, &QPushButton::clicked, this, &CExitSurveyDlg::OnSubmit);
    connect(m_btnNext, &QPushButton::clicked, this, &CExitSurveyDlg::OnNextPage);
    connect(m_btnPrev, &QPushButton::clicked, this, &CExitSurveyDlg::OnPrevPage);
    // Dereferences every control, so it can run only once all of them exist.
    LayoutControls();
}

CExitSurveyDlg::~CExitSurveyDlg() = default;

// The first line keeps its size and colour in both stages; the second goes from height 12 in kGrey
// to height 14 in kOrange after submitting.
void CExitSurveyDlg::SetHeadings(const QString& first, const QString& second, int secondHeight,
                                 COLORREF secondColour)
{
    m_btnTip1->setText(first);
    m_btnTip1->SetFontStyle(800, false);
    m_btnTip1->SetFontHeight(14);
    m_btnTip1->SetTextColors(kOrange, kOrange);
    m_btnTip2->setText(second);
    m_btnTip2->SetFontStyle(800, false);
    m_btnTip2->SetFontHeight(secondHeight);
    m_btnTip2->SetTextColors(secondColour, secondColour);
}

// The bitmaps are given in the order normal, hover, pressed, disabled. Pressing shows the resting
// look of the state the click leads to: 3 for an unselected tag, 1 for a selected one.
void CExitSurveyDlg::LoadImpressionPictures(int impression)
{
    CSkinBtn* b = m_impressions.at(size_t(impression - 1));
    if (IsSelected(impression))
        b->SetBitmaps(picture(impression, 3), picture(impression, 4), picture(impression, 1), picture(impression, 1));
    else
        b->SetBitmaps(picture(impression, 1), picture(impression, 2), picture(impression, 3), picture(impression, 1));
}

// Impressions count from 1. A number outside 1 to 12 makes at() throw before anything is changed.
void CExitSurveyDlg::OnImpression(int impression)
{
    bool& selected = m_selected.at(size_t(impression - 1));
    selected = !selected;
    LoadImpressionPictures(impression);
}

void CExitSurveyDlg::OnSubmit()
{
    SetHeadings(QStringLiteral("感谢您的参与！"), QStringLiteral("以下内容可能对您有所帮助："), 14, kOrange);
    for (CSkinBtn* b : m_impressions)
        b->hide();
    m_btnSubmit->hide();
    m_edSuggest->hide();
    // There is nothing before the introduction, so going back starts out disabled.
    m_btnPrev->setEnabled(false);
    m_btnPrev->show();
    m_btnNext->show();
    // With the focus here, Enter pages on through keyPressEvent.
    m_btnNext->setFocus();
    m_edFaq->show();
    m_page = 0;
    ShowPage();
}

// value() gives an empty text, not a failure, for an index outside the list.
void CExitSurveyDlg::ShowPage() { m_edFaq->setPlainText(m_pages.value(m_page)); }

void CExitSurveyDlg::OnNextPage()
{
    if (m_btnNext->text() == kClose) {
        SendAndClose();
        return;
    }
    // Stepping from 5 reaches 6, the last page, where the caption becomes kClose; the next click
    // then sends and closes.
    m_page = std::min(m_page + 1, kPageCount - 1);
    if (m_page == kPageCount - 1)
        m_btnNext->setText(kClose);
    // Stepping from 0 to 1 leaves the button disabled, so the introduction can't be reached again.
    m_btnPrev->setEnabled(m_page != 1);
    ShowPage();
}

void CExitSurveyDlg::OnPrevPage()
{
    // Stops at 1, not 0: from page 2 it goes to 1, disables itself and hands the focus on so that
    // Enter still works.
    m_page = std::max(m_page - 1, 1);
    if (m_page == 1) {
        m_btnPrev->setEnabled(false);
        m_btnNext->setFocus();
    }
    // Without this, going back from the last page would leave kClose standing and the next click
    // would end the dialog.
    m_btnNext->setText(kNext);
    m_btnNext->setEnabled(true);
    ShowPage();
}

// Joins the keywords in table order, not click order, and adds no separator; empty when no tag is
// selected.
QString CExitSurveyDlg::Keywords() const
{
    QString out;
    for (int n = 1; n <= SurveyImpressions::kCount; ++n) {
        if (IsSelected(n))
            out += QString::fromUtf8(kImpressions[n - 1].keyword);
    }
    return out;
}

// Without a main window the user fields stay empty; if the second database read fails, the email
// already read is kept. The values go in through one arg() call because chained calls would rescan
// inserted text, where an encoded "+" ("%2B") looks like the marker %2.
QString CExitSurveyDlg::SurveyUrl() const
{
    QString guid;
    QString email;
    QString qq;
    if (m_main) {
        guid = m_main->m_strUserGUID;
        try {
            CSysBLL sys;
            email = sys.GetSafeEmail(m_main->m_db);
            qq = sys.GetSystemInfo(m_main->m_db, QStringLiteral("Field3"));
        } catch (const CppSQLite3Exception&) {
            // What could be read is sent; the survey never keeps the exit.
        }
    }
    if (!IsValidEmail(email))
        email.clear();
    const QString suggest = m_edSuggest->text() == kPrompt ? QString() : m_edSuggest->text();
    using RequestText::Utf8;
    // Every value is encoded: a GUID's braces or an address's "+" would
    // otherwise change the query.
    return ServiceHosts::Secure(m_hosts.web) +
           QStringLiteral("/dar268/survey.php?userid=%1&email=%2&qq=%3&keyword=%4&suggest=%5")
               .arg(Utf8(guid), Utf8(email), Utf8(qq), Utf8(Keywords()), Utf8(suggest));
}

void CExitSurveyDlg::SendAndClose()
{
    // The flag is set before the request, so a repeated call returns at once and the survey is
    // sent at most once per dialog.
    if (m_sent)
        return;
    m_sent = true;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const CServiceHttp http(m_hosts.caFile);
        (void)http.Get(SurveyUrl(), kTimeoutMs);
    } catch (...) {
        // Nothing is reported: the program is closing.
    }
    // Placed after the catch so that a failed request also gives the cursor back; each override
    // has to be undone once.
    QApplication::restoreOverrideCursor();
    reject();
}

// Enter acts only on these three buttons when focused and is otherwise swallowed, so pressing it
// in the suggestion field doesn't close the dialog. Other keys go to the base class.
void CExitSurveyDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == m_btnSubmit || focus == m_btnPrev || focus == m_btnNext)
            static_cast<QAbstractButton*>(focus)->click();
        return;
    }
    CCaptionlessDlg::keyPressEvent(event);
}

void CExitSurveyDlg::resizeEvent(QResizeEvent* event)
{
    CCaptionlessDlg::resizeEvent(event);
    LayoutControls();
}

void CExitSurveyDlg::LayoutControls()
{
    const int cr = width();
    const int cb = height();
    const auto ltrb = [](int l, int t, int r, int b) { return FromLTRB(l, t, r, b); };
    m_btnClose->setGeometry(ltrb(cr - 39, 0, cr, 24));
    m_btnTip1->setGeometry(ltrb(180, 45, 480, 70));
    m_btnTip2->setGeometry(ltrb(180, 72, 480, 97));
    // Tags flow left to right with a gap of 2, and x restarts at 180 when the row changes; row 2
    // lies at 75 + 60 = 135. Tags of one row must be adjacent in the table, or they would overlap.
    int row = 0;
    int x = 180;
    for (int n = 1; n <= SurveyImpressions::kCount; ++n) {
        const auto& im = kImpressions[n - 1];
        if (im.row != row) {
            row = im.row;
            x = 180;
        }
        const int top = 75 + 30 * row;
        m_impressions[size_t(n - 1)]->setGeometry(x, top, im.width, SurveyImpressions::kTagHeight);
        x += im.width + 2;
    }
    m_edSuggest->setGeometry(ltrb(180, 255, 480, 279));
    // Shares its area with the tags and the suggestion field, which is why OnSubmit hides those
    // first.
    m_edFaq->setGeometry(ltrb(180, 120, 480, 280));
    m_btnPrev->setGeometry(ltrb(250, cb - 35, 325, cb - 10));
    m_btnNext->setGeometry(ltrb(335, cb - 35, 410, cb - 10));
    m_btnSubmit->setGeometry(ltrb(cr - 120, cb - 35, cr - 45, cb - 10));
}

// QRect built from two points includes both corners, so at height 336 the line fills rows 292 and
// 293. A picture that failed to load is skipped.
void CExitSurveyDlg::PaintContent(QPainter& p) const
{
    const int cr = width();
    const int cb = height();
    const QImage line = Frame().Image(SkinDialogFrame::Line);
    if (!line.isNull())
        p.drawImage(QRect(QPoint(1, cb - 44), QPoint(cr - 2, cb - 43)), line);
    if (!m_background.isNull())
        p.drawImage(QRect(QPoint(2, 25), QPoint(cr - 3, cb - 2)), m_background);
}
