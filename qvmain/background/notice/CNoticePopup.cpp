/*
 * Shows notice texts in a small frameless window whose kind, fixed from the title at construction,
 * decides the button texts, the signals sent and how a text is read. ShowLine sets the page,
 * CurrentText picks its text, BodyText takes out the part to show, and paintEvent measures and
 * draws it. One timer shows the window again, another may close it; FadeOut stops both before its
 * animation ends in close, which also deletes the window.
 */
#include "CNoticePopup.h"

#include <CClientAreaDrag.h>
#include <CSkinBtn.h>
#include <ProgramFolder.h>
#include <SkinFont.h>
#include <SplitString.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>

#include <algorithm>

namespace {

const QString kUpgradeTitle = QStringLiteral("钧衡簿升级提醒");
const QString kAppCentreTitle = QStringLiteral("应用中心消息");
constexpr QRgb kTextColour = 0x283264;  // RGB(40, 50, 100)

QFont NoticeFont() { return SkinFont::PointFont(QStringLiteral("宋体"), 100); }

CSkinBtn* button(const QString& text, QWidget* parent, const QString& name, const QRect& at)
{
    auto* b = new CSkinBtn(text, parent);
    b->setObjectName(name);
    b->setGeometry(at);
    b->setAutoDefault(false);
    return b;
}

// The comparison is exact, so a title that differs in a single character gives a memo, whose texts
// are then split at "~".
CNoticePopup::Kind KindOf(const QString& title)
{
    if (title == kUpgradeTitle)
        return CNoticePopup::Kind::Upgrade;
    if (title == kAppCentreTitle)
        return CNoticePopup::Kind::AppCentre;
    return CNoticePopup::Kind::Memo;
}

// The three fields of a memo text: id, content, time. A "~" typed into
// the content stays in it: the id is the first field, the time the last.
QStringList MemoFields(const QString& text)
{
    QStringList fields;
    SplitString(text, u'~', fields);
    // "7~a~b~2024-05-01 09:00" splits into four: the time and the id are taken off the ends, and
    // "a" and "b" are joined again to "a~b".
    if (fields.size() > 3) {
        const QString time = fields.takeLast();
        const QString id = fields.takeFirst();
        fields = QStringList{id, fields.join(QLatin1Char('~')), time};
    }
    // Callers index fields 0 to 2 without checking, so a short or empty text is padded to three.
    while (fields.size() < 3)
        fields << QString();
    return fields;
}

}  // namespace

CNoticePopup::CNoticePopup(const QString& title, QStringList lines, bool autoClose, int delayMs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_title(title),
      m_lines(std::move(lines)), m_kind(KindOf(title))
{
    // From here on close() means deletion, while hide() keeps the object; pointers held elsewhere
    // are affected accordingly.
    setAttribute(Qt::WA_DeleteOnClose);
    // A notice that comes up while the user is typing must not take the keyboard focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("noticePopup"));
    setWindowTitle(title);
    setFixedSize(kWidth, kHeight);
    m_frame.Load();
    m_look.backMargins = QMargins(2, 5, 2, 5);
    m_look.captionLeft = 37;
    m_look.captionRightInset = 100;
    m_look.captionFont = NoticeFont();
    DragByClientArea(this);

    m_btnIgnore = button(QString(), this, QStringLiteral("ctl_2259"), QRect(18, 96, 56, 20));
    m_btnDetails = button(QString(), this, QStringLiteral("ctl_1193"), QRect(170, 96, 56, 20));
    m_btnPrev = button(QString(), this, QStringLiteral("ctl_1530"), QRect(kWidth - 70, 5, 16, 16));
    m_btnNext = button(QString(), this, QStringLiteral("ctl_1531"), QRect(kWidth - 20, 5, 16, 16));
    m_btnPage = button(QString(), this, QStringLiteral("ctl_1625"), QRect(kWidth - 65, 5, 58, 16));
    // The page number is a button used as a label: no pictures, no focus, and the mouse passes
    // through it.
    m_btnPage->SetBitmaps({}, {}, {}, {});
    m_btnPage->setFocusPolicy(Qt::NoFocus);
    m_btnPage->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The arrows lie over the page number's ends.
    m_btnPrev->raise();
    m_btnNext->raise();
    const QString left = ProgramFolder::path() + QStringLiteral("Skin2/tab_leftbtn_normal.png");
    const QString right = ProgramFolder::path() + QStringLiteral("Skin2/tab_rightbtn_normal.png");
    m_btnPrev->SetBitmaps(left, left, left, left);
    m_btnNext->SetBitmaps(right, right, right, right);

    // Only memos are paged; the other kinds start at their first text and show no arrows, even
    // when given several.
    const bool paged = m_kind == Kind::Memo && m_lines.size() > 1;
    switch (m_kind) {
    case Kind::Memo:
        m_btnIgnore->setText(paged ? QStringLiteral("忽略全部") : QStringLiteral("忽略"));
        m_btnDetails->setText(paged ? QStringLiteral("查看全部") : QStringLiteral("查看详情"));
        break;
    case Kind::Upgrade:
        m_btnIgnore->setText(QStringLiteral("我要升级"));
        m_btnDetails->setText(QStringLiteral("取消"));
        break;
    case Kind::AppCentre:
        m_btnIgnore->setText(QStringLiteral("我要更新"));
        m_btnDetails->setText(QStringLiteral("取消"));
        break;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_btnPrev, m_btnNext, m_btnPage})
        w->setVisible(paged);

    connect(m_btnPrev, &QPushButton::clicked, this, &CNoticePopup::OnButtonPrev);
    connect(m_btnNext, &QPushButton::clicked, this, &CNoticePopup::OnButtonNext);
    connect(m_btnIgnore, &QPushButton::clicked, this, &CNoticePopup::OnButtonIgnore);
    connect(m_btnDetails, &QPushButton::clicked, this, &CNoticePopup::OnButtonDetails);

    // Needs the paging buttons to exist already, since UpdatePaging sets their text and state.
    ShowLine(1);
    // Shown once more a second later, in case another window came up over
    // it in the meantime.
    m_showAgain.setSingleShot(true);
    m_showAgain.setInterval(kShowAgainMs);
    // The second and the closing delay are seen: never early.
    m_showAgain.setTimerType(Qt::PreciseTimer);
    m_autoClose.setTimerType(Qt::PreciseTimer);
    connect(&m_showAgain, &QTimer::timeout, this, [this] {
        if (!m_fading) {
            show();
            raise();
        }
    });
    m_showAgain.start();
    m_autoClose.setSingleShot(true);
    connect(&m_autoClose, &QTimer::timeout, this, &QWidget::close);
    // The other kinds ignore autoClose. A delay of 0 must not start the timer, as it would fire as
    // soon as the event loop runs.
    if (m_kind == Kind::AppCentre && autoClose && delayMs > 0)
        m_autoClose.start(delayMs);
}

CNoticePopup::~CNoticePopup() = default;

// value() gives an empty string when the page has no text, as with an empty list, where m_page is
// still 1.
QString CNoticePopup::CurrentText() const { return m_lines.value(m_page - 1); }

QString CNoticePopup::BodyText() const
{
    return m_kind == Kind::Memo ? MemoFields(CurrentText()).at(1) : CurrentText();
}

QRect CNoticePopup::BodyRect(int textHeight) const
{
    const int w = width();
    const int h = height();
    if (m_kind != Kind::Memo)
        return QRect(QPoint(10, 32), QPoint(w - 10, h - 40));
    // The area is 35 high, from 41 to 75. A text 15 high shrinks it by 10 at each end, to 51 to
    // 65. A text 75 high gives a shrink of -20, so it grows to 21 to 95, moves down to 56 to 130
    // and is cut at 76; only the beginning of the text then shows.
    QRect area(QPoint(7, 41), QPoint(w - 7, h - 49));
    // Centred on the area's middle at the text's own height.
    const int shrink = (area.height() - textHeight) / 2;
    area.adjust(0, shrink, 0, -shrink);
    if (area.top() < 30)
        area.translate(0, 35);
    if (area.bottom() > h - 48)
        area.setBottom(h - 48);
    return area;
}

void CNoticePopup::ShowLine(int index)
{
    // At least 1, because std::clamp is undefined when the upper bound lies below the lower.
    const int n = std::max<int>(1, int(m_lines.size()));
    m_page = std::clamp(index, 1, n);
    UpdatePaging();
    update();
}

void CNoticePopup::UpdatePaging()
{
    const int n = int(m_lines.size());
    m_btnPage->setText(QStringLiteral("%1/%2").arg(m_page).arg(n));
    m_btnPrev->setEnabled(m_page > 1);
    m_btnNext->setEnabled(m_page < n);
}

void CNoticePopup::OnButtonPrev()
{
    // The slot is public and can be called while its button is disabled, so the first page is
    // checked here too; paging does not wrap round.
    if (m_page - 1 <= 0) {
        m_page = 1;
        m_btnPrev->setEnabled(false);
        return;
    }
    ShowLine(m_page - 1);
}

void CNoticePopup::OnButtonNext()
{
    const int n = int(m_lines.size());
    if (m_page >= n) {
        m_page = std::max(1, n);
        m_btnNext->setEnabled(false);
        return;
    }
    ShowLine(m_page + 1);
}

// The number of texts decides what is sent, not the page. "7~Call~2024-05-01 09:00" alone sends
// action 1 or 3 with the number 7; among several texts, the page on display sends 2 or 4 with its
// time. An id that is no number becomes 0. The window stays open here.
void CNoticePopup::SendMemoAction(bool left)
{
    const QStringList fields = MemoFields(CurrentText());
    if (m_lines.size() == 1)
        emit noteAction(left ? 1 : 3, fields.at(0).trimmed().toInt());
    else
        emit noteAction(left ? 2 : 4, fields.at(2));
}

void CNoticePopup::OnButtonIgnore()
{
    switch (m_kind) {
    case Kind::Memo:
        SendMemoAction(true);
        break;
    case Kind::Upgrade:
        emit accepted();
        FadeOut();
        break;
    case Kind::AppCentre:
        emit accepted();
        close();
        break;
    }
}

void CNoticePopup::OnButtonDetails()
{
    switch (m_kind) {
    case Kind::Memo:
        SendMemoAction(false);
        break;
    case Kind::Upgrade:
        FadeOut();
        break;
    case Kind::AppCentre:
        close();
        break;
    }
}

void CNoticePopup::FadeOut()
{
    if (m_fading)
        return;
    m_fading = true;
    // Neither timer may act on a window that is fading out.
    m_showAgain.stop();
    m_autoClose.stop();
    // Without this, a second press during the fade would emit accepted() again.
    m_btnIgnore->setEnabled(false);
    m_btnDetails->setEnabled(false);
    // The window is the animation's parent, so both go together when the finished animation closes
    // it.
    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(kFadeMs);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    connect(m_fade, &QPropertyAnimation::finished, this, &QWidget::close);
    m_fade->start();
}

void CNoticePopup::PlaceOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen)
        PlaceOnScreen(screen->geometry().size());
}

void CNoticePopup::PlaceOnScreen(const QSize& screen)
{
    // On a 1920 x 1080 screen this gives (1680, 924), leaving 32 pixels free below. The size is
    // the whole screen's, not the work area's.
    move(screen.width() - width(), screen.height() - height() - 32);
}

void CNoticePopup::paintEvent(QPaintEvent*)
{
    const QImage picture = m_frame.Picture(size(), m_look, m_title);
    QPainter p(this);
    p.drawImage(0, 0, picture);
    p.setFont(NoticeFont());
    // The colour has no alpha byte; this QColor constructor ignores alpha and makes it opaque.
    p.setPen(QColor(kTextColour));
    const QString body = BodyText();
    const int flags = Qt::TextWordWrap | (m_kind == Kind::Memo ? Qt::AlignHCenter : Qt::AlignLeft);
    // Measured with the font and flags of the drawing below, so the font must be set first. The
    // height of 10000 leaves the wrapping to the width alone.
    const int textHeight =
        p.fontMetrics().boundingRect(QRect(7, 0, width() - 14, 10000), flags, body).height();
    p.drawText(BodyRect(textHeight), flags, body);
    SkinDialogFrame::ApplyCornerMask(this, picture);
}

void CNoticePopup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Hidden, not closed, so the object survives; an automatic close already running still
        // closes and deletes it later.
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}
