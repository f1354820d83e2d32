/*
 * Shows a small calendar under an anchor widget and writes the day picked there into that widget.
 * ShowAt remembers the anchor and goes to today; the arrow buttons move m_date through Navigate,
 * which ends in Refresh so that the title and the calendar follow it. A click on a day, on an
 * empty cell or on the today button ends in Choose, which writes the text, hides the pop-up and
 * emits DateChosen. The children get their places in Layout, run on each resize event.
 */
#include "CDatePopupDlg.h"

#include "CLunarCalendarCtrl.h"

#include <CPickListBase.h>
#include <CSkinBtn.h>
#include <MemoClock.h>
#include <ProgramFolder.h>
#include <SkinFont.h>

namespace {

// The pop-up's client: cells of 48 x 24 pixels hold the day number and a
// lunar month text such as 闰四月.
constexpr int kWidth = 340;
constexpr int kHeight = 208;

// An empty disabled name stays an empty string, since joined to the base path it would name the
// folder. The button takes no focus, so a click leaves the keyboard focus where it was, and it
// does not become a dialog's auto default button for Enter.
CSkinBtn* MakeButton(QWidget* parent, const QString& normal, const QString& hover, const QString& pressed,
                     const QString& disabled)
{
    auto* b = new CSkinBtn(parent);
    const QString base = ProgramFolder::path();
    b->SetBitmaps(base + normal, base + hover, base + pressed, disabled.isEmpty() ? QString() : base + disabled);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

CDatePopupDlg::CDatePopupDlg(QWidget* parent) : CAnchoredPopup(parent), m_date(MemoClock::Now().date())
{
    SetBackColor(SkinColor::FromQColor(palette().color(QPalette::Base)));
    setFont(SkinFont::Default());
    m_back = MakeButton(this, QStringLiteral("/Skin2/activenote/btn_prev_normal.bmp"),
                        QStringLiteral("/Skin2/activenote/btn_prev_normal.bmp"),
                        QStringLiteral("/Skin2/activenote/btn_prev_press.bmp"), {});
    m_title = MakeButton(this, QStringLiteral("/Skin2/btn/btn_normal.bmp"), QStringLiteral("/Skin2/btn/btn_on.bmp"),
                         QStringLiteral("/Skin2/btn/btn_press.bmp"), QStringLiteral("/Skin2/btn/btn_disable.bmp"));
    m_forward = MakeButton(this, QStringLiteral("/Skin2/activenote/btn_next_normal.bmp"),
                           QStringLiteral("/Skin2/activenote/btn_next_normal.bmp"),
                           QStringLiteral("/Skin2/activenote/btn_next_press.bmp"), {});
    m_today = new CSkinBtn(this);
    m_today->SetBitmaps({}, {}, {}, {});
    m_today->setFocusPolicy(Qt::NoFocus);
    m_today->setAutoDefault(false);
    m_today->setCursor(Qt::PointingHandCursor);
    m_calendar = new CLunarCalendarCtrl(this);

    connect(m_back, &QAbstractButton::clicked, this, [this] { Navigate(StepBack); });
    connect(m_forward, &QAbstractButton::clicked, this, [this] { Navigate(StepForward); });
    connect(m_today, &QAbstractButton::clicked, this, [this] { Choose(MemoClock::Now().date()); });
    connect(m_calendar, &CLunarCalendarCtrl::DayClicked, this,
            [this](const QDate& solar, const LunarDate&, bool) { Choose(solar); });
    // An empty cell chooses today.
    connect(m_calendar, &CLunarCalendarCtrl::EmptyCellClicked, this,
            [this](const QDate&, const LunarDate&, bool) { Choose(MemoClock::Now().date()); });

    // Layout places every child without a null check, so all of them must exist before the first
    // resize event.
    resize(DefaultSize());
    Navigate(StepToday);
}

CDatePopupDlg::~CDatePopupDlg() = default;

QSize CDatePopupDlg::DefaultSize()
{
    return {kWidth, kHeight};
}

QString CDatePopupDlg::ChosenText(const QDate& date)
{
    return QString::asprintf("%d年%02d月%02d日", date.year(), date.month(), date.day());
}

QString CDatePopupDlg::TitleText() const
{
    return m_title->text();
}

QString CDatePopupDlg::TodayText() const
{
    return m_today->text();
}

void CDatePopupDlg::ShowAt(QWidget* anchor)
{
    if (!anchor)
        return;
    m_target = anchor;
    Navigate(StepToday);
    // Right edge on the anchor's right edge, top on its bottom.
    const QSize popup = size().isEmpty() ? DefaultSize() : size();
    // In the anchor's own coordinates: an anchor 100 pixels wide gives a left of 100 - 340 = -240,
    // which puts both right edges at 100.
    const QRect under(anchor->width() - popup.width(), 0, popup.width(), anchor->height());
    ShowBelowRect(anchor, under, popup);
}

// The steps count days, not calendar months, so the day of the month drifts: 15 March plus 30 days
// is 14 April.
void CDatePopupDlg::Navigate(Step step)
{
    switch (step) {
    case StepBack:
        m_date = m_date.addDays(-kStepDays);
        break;
    case StepForward:
        m_date = m_date.addDays(kStepDays);
        break;
    case StepToday: {
        m_date = MemoClock::Now().date();
        m_today->setText(QString::asprintf("%d年%02d月%02d", m_date.year(), m_date.month(), m_date.day()));
        break;
    }
    }
    Refresh();
}

void CDatePopupDlg::Refresh()
{
    m_title->setText(QString::asprintf("%d年%02d月", m_date.year(), m_date.month()));
    m_calendar->SetDate(m_date);
}

void CDatePopupDlg::Choose(const QDate& date)
{
    if (!date.isValid())
        return;
    // The QPointer turns null when the anchor is destroyed; the text is then skipped, but the
    // pop-up still hides and the signal is still sent.
    if (m_target)
        CPickListBase::WriteAnchorText(m_target, ChosenText(date));
    HidePopup();
    emit DateChosen(date);
}

void CDatePopupDlg::resizeEvent(QResizeEvent* event)
{
    CAnchoredPopup::resizeEvent(event);
    Layout();
}

void CDatePopupDlg::Layout()
{
    const int w = width();
    const int h = height();
    // Right and bottom are exclusive here, while a QRect made from two points includes both, hence
    // the - 1. At the default width of 340 the title covers 130 to 209 and the calendar is 336
    // wide, 48 for each of its 7 columns.
    const auto place = [](QWidget* widget, int left, int top, int right, int bottom) {
        widget->setGeometry(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    };
    place(m_back, w / 2 - 58, 1, w / 2 - 40, 26);
    place(m_title, w / 2 - 40, 1, w / 2 + 40, 26);
    place(m_forward, w / 2 + 40, 1, w / 2 + 58, 26);
    place(m_calendar, 2, 26, w - 2, h - 30);
    place(m_today, 2, h - 27, w - 2, h - 2);
}
