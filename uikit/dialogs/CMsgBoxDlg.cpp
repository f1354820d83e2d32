/*
 * Shows a message with an icon and one or two buttons in a window sized to its text. Setup stores
 * the content, then FitToText picks the size and decides whether the text scrolls; the buttons,
 * scroll bar and painting all follow from that size and m_scrolls. Measuring and drawing share
 * LayoutText, LayOut and WrapWidth, so lines break alike in both. Clicks, Enter, Esc and the close
 * timer end in accept or reject, and through them in Close.
 */
#include "CMsgBoxDlg.h"

#include "CSkinBtn.h"
#include "SkinMsgBox.h"
#include "SkinDraw.h"
#include "SkinFont.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>

namespace {

const QString kTitle = QStringLiteral("钧衡簿提示");
constexpr COLORREF kTextColor = 0x643228;
constexpr int kScrollBarWidth = 14;

QFont BoxFont()
{
    return SkinFont::Make(QStringLiteral("宋体"), 13, 400);
}

// The message laid out in lines of that width; long words break where
// they must. Line breaks of the text are kept.
qreal LayOut(QTextLayout& layout, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A narrow box can give a zero or negative width; one pixel is the least a line gets.
        line.setLineWidth(qMax(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

QString LayoutText(const QString& text)
{
    QString t = text;
    // Carriage returns go first, so that "\r\n" becomes one break. QTextLayout breaks at the line
    // separator character, not at '\n'.
    t.remove(QLatin1Char('\r'));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return t;
}

}  // namespace

CMsgBoxDlg::CMsgBoxDlg(QWidget* parent) : CCaptionlessDlg(parent), m_title(kTitle)
{
    m_look.backMargins = QMargins(1, 10, 1, 1);
    m_look.captionFont = BoxFont();
    m_look.captionRightInset = 120;
    setWindowTitle(m_title);
    setFixedSize(kWidth, kHeight);

    m_ok = new CSkinBtn(QStringLiteral("确定"), this);
    m_cancel = new CSkinBtn(QStringLiteral("取消"), this);
    m_close = new CSkinBtn(QString(), this);
    // Normal, hover, pressed and disabled pictures of the dialog buttons.
    const auto pictures = [](CSkinBtn* b, const QString& stem) {
        const QString base = QStringLiteral("\\Skin2\\dialog\\") + stem;
        b->SetBitmaps(base + QStringLiteral("normal.bmp"), base + QStringLiteral("on.bmp"),
                      base + QStringLiteral("press.bmp"), base + QStringLiteral("disable.bmp"));
    };
    pictures(m_close, QStringLiteral("btn_close_"));
    pictures(m_ok, QStringLiteral("btn_h_"));
    pictures(m_cancel, QStringLiteral("btn_l_"));
    // Enter is the dialog's rule (keyPressEvent), never a default button.
    for (CSkinBtn* b : {m_ok, m_cancel, m_close}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setFocusPolicy(Qt::StrongFocus);
    }
    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_close);
    connect(m_ok, &QPushButton::clicked, this, &CMsgBoxDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CMsgBoxDlg::reject);
    connect(m_close, &QPushButton::clicked, this, &CMsgBoxDlg::reject);
    // Single shot, because OnCloseTimer starts it again itself for any time still left.
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_closeTimer, &QTimer::timeout, this, &CMsgBoxDlg::OnCloseTimer);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->hide();
    connect(m_scroll, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    LayoutButtons();
}

CMsgBoxDlg::~CMsgBoxDlg() = default;

QString CMsgBoxDlg::IconPath(int iconStyle)
{
    switch (iconStyle) {
    case 0:
    case 96:
        return QStringLiteral("\\Skin2\\info.bmp");
    case 32:
        return QStringLiteral("\\Skin2\\question.bmp");
    case 48:
    case 64:
        // Warnings, failures and database errors alike.
        return QStringLiteral("\\Skin2\\warning.bmp");
    case 16:
        return QStringLiteral("\\Skin2\\pass.bmp");
    default:
        // Without a path Setup keeps a null icon, and the text area then starts at x = 17 instead
        // of 92.
        return {};
    }
}

void CMsgBoxDlg::Setup(const QString& caption, const QString& text, int iconStyle, int buttonMode, int closeDelayMs)
{
    Q_UNUSED(caption);
    m_text = text;
    // The flag is split from the mode first, so that the comparisons with 0, 1 and 4 see the plain
    // mode.
    m_cancelDefault = (buttonMode & MsgBox::DefaultSecond) != 0;
    m_buttonMode = buttonMode & ~MsgBox::DefaultSecond;
    m_closeDelay = closeDelayMs;
    const QString path = IconPath(iconStyle);
    m_icon = path.isEmpty() ? QImage() : SkinDraw::LoadBitmapFile(path);
    SetButtonTexts();
    FitToText();
    // A new button mode moves the buttons even if the size stays the same and no resize event
    // comes.
    LayoutButtons();
    update();
}

QSize CMsgBoxDlg::MaxSize()
{
    QSize bound(kMaxWidth, kMaxHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        bound = bound.boundedTo(screen->availableGeometry().size() - QSize(40, 40));
    // The standard size wins over a small screen: 360 x 200 available gives 320 x 160, which is
    // raised to 374 x 204.
    return bound.expandedTo(QSize(kWidth, kHeight));
}

void CMsgBoxDlg::FitToText()
{
    const bool icon = !m_icon.isNull();
    const QFont font = BoxFont();
    const QSize bound = MaxSize();
    const QRect standard = InnerBox(QSize(kWidth, kHeight), icon);
    // As wide as the widest line asks, up to the bound; then as high as
    // the text wrapped at that width.
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : LayoutText(m_text).split(QChar::LineSeparator))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // With an icon and a widest line of 300 pixels this is 92 + 300 + 2 + 17 = 411. MarginWidth
    // then gives 411 - 17 - 92 = 302, so the line fits with 2 pixels to spare.
    const int W = qBound(kWidth, standard.left() + widest + 2 + kTextMargin, bound.width());
    const int textHeight = WrappedHeight(m_text, font, MarginWidth(InnerBox(QSize(W, kHeight), icon), W));
    // The standard text area is 114 pixels high, so the box needs the text height plus 90; with a
    // bound of 440, text over 350 pixels high scrolls.
    const int needed = textHeight + kHeight - standard.height();
    // Set before the resize, since resizeEvent lays out the scroll bar from this flag.
    m_scrolls = needed > bound.height();
    setFixedSize(W, m_scrolls ? bound.height() : qMax(kHeight, needed));
    LayoutScrollBar();
}

int CMsgBoxDlg::WrapWidth(const QRect& box) const
{
    return m_scrolls ? box.width() - kScrollBarWidth - 2 : MarginWidth(box, width());
}

int CMsgBoxDlg::MarginWidth(const QRect& box, int clientWidth)
{
    return qMin(box.width(), clientWidth - kTextMargin - box.left());
}

void CMsgBoxDlg::LayoutScrollBar()
{
    if (!m_scroll)
        return;
    m_scroll->setVisible(m_scrolls);
    if (!m_scrolls)
        return;
    const QRect box = TextRect();
    m_scroll->setGeometry(box.right() + 1 - kScrollBarWidth, box.top(), kScrollBarWidth, box.height());
    // Measured again, because the scroll bar narrows the lines and can add some to the count
    // FitToText saw.
    const int textHeight = WrappedHeight(m_text, BoxFont(), WrapWidth(box));
    // The range is the hidden part: 500 pixels of text in a 350-pixel box scroll by up to 150.
    m_scroll->setRange(0, qMax(0, textHeight - box.height()));
    m_scroll->setPageStep(box.height());
    m_scroll->setSingleStep(QFontMetrics(BoxFont()).lineSpacing());
}

void CMsgBoxDlg::SetButtonTexts()
{
    m_cancel->setVisible(m_buttonMode != 0);
    switch (m_buttonMode) {
    case 0:
        m_ok->setText(QStringLiteral("确 定"));
        break;
    case 1:
        m_ok->setText(QStringLiteral("确 定"));
        m_cancel->setText(QStringLiteral("取 消"));
        break;
    case 4:
        m_ok->setText(QStringLiteral("是"));
        m_cancel->setText(QStringLiteral("否"));
        break;
    default:
        m_ok->setText(QStringLiteral("确定"));
        m_cancel->setText(QStringLiteral("取消"));
        break;
    }
}

void CMsgBoxDlg::LayoutButtons()
{
    // m_close is created last of the three buttons, so once it is set the other two exist as well.
    if (!m_close)
        return;
    const int W = width();
    const int H = height();
    // A QRect made from two points includes both, hence the -1. In a 374 x 204 box this runs from
    // (289, 172) to (363, 193), 75 x 22 pixels.
    const QRect right(QPoint(W - 85, H - 32), QPoint(W - 10 - 1, H - 10 - 1));
    const QRect left(QPoint(W - 170, H - 32), QPoint(W - 95 - 1, H - 10 - 1));
    if (m_buttonMode == 0) {
        m_ok->setGeometry(right);
    } else {
        m_ok->setGeometry(left);
        m_cancel->setGeometry(right);
    }
    m_close->setGeometry(QRect(QPoint(W - 39, 0), QPoint(W - 1, 24 - 1)));
}

void CMsgBoxDlg::showEvent(QShowEvent* event)
{
    CCaptionlessDlg::showEvent(event);
    if (m_started)
        return;
    // Showing the box again neither restarts the timer nor moves the focus.
    m_started = true;
    if (m_closeDelay > 0) {
        // A timed notice can still be ended early by the close button or Esc, which give 2; the
        // focus below then goes to the close button.
        m_ok->setEnabled(false);
        m_cancel->setEnabled(false);
        m_shownFor.start();
        m_closeTimer.start(m_closeDelay);
    }
    // The first visible button that can take the focus, or Cancel when the
    // caller asked for it.
    if (m_cancelDefault && !m_cancel->isHidden() && m_cancel->isEnabled())
        m_cancel->setFocus(Qt::OtherFocusReason);
    else
        (m_ok->isEnabled() ? m_ok : m_close)->setFocus(Qt::OtherFocusReason);
}

void CMsgBoxDlg::OnCloseTimer()
{
    // Even a precise timer may fire a little early: a timed box never
    // closes before its time.
    const qint64 left = qint64(m_closeDelay) - m_shownFor.elapsed();
    if (left > 0) {
        m_closeTimer.start(int(left));
        return;
    }
    // Called directly, as the OK button is disabled in a timed box.
    accept();
}

void CMsgBoxDlg::resizeEvent(QResizeEvent* event)
{
    CCaptionlessDlg::resizeEvent(event);
    LayoutButtons();
    LayoutScrollBar();
}

void CMsgBoxDlg::wheelEvent(QWheelEvent* event)
{
    if (m_scrolls) {
        // The wheel scrolls the text wherever the pointer is over the box, not just over the bar.
        QCoreApplication::sendEvent(m_scroll, event);
        return;
    }
    CCaptionlessDlg::wheelEvent(event);
}

void CMsgBoxDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter acts as a click on the focused button, and does nothing
        // anywhere else.
        QWidget* focus = focusWidget();
        if (focus == m_ok)
            accept();
        else if (focus == m_cancel || focus == m_close)
            reject();
        event->accept();
        return;
    }
    // Esc is handled by QDialog, which calls reject() and so gives 2.
    CCaptionlessDlg::keyPressEvent(event);
}

void CMsgBoxDlg::SetTitle(const QString& title)
{
    if (title.isEmpty())
        return;
    m_title = title;
    setWindowTitle(m_title);
    update();
}

void CMsgBoxDlg::Close(int result)
{
    // A timer still running must not accept a box that has already been closed.
    m_closeTimer.stop();
    m_result = result;
    done(result);
}

void CMsgBoxDlg::accept()
{
    Close(kResultOk);
}

void CMsgBoxDlg::reject()
{
    Close(kResultCancel);
}

QRect CMsgBoxDlg::InnerBox(const QSize& client, bool hasIcon)
{
    const int W = client.width();
    const int H = client.height();
    QRect box(QPoint(hasIcon ? 90 : 15, 39), QPoint(W - 5 - 1, H - 47 - 1));
    // In a 374 x 204 client without an icon this leaves x 17 to 366 and y 41 to 154, 350 x 114
    // pixels.
    return box.adjusted(2, 2, -2, -2);
}

QRect CMsgBoxDlg::TextBox(const QSize& client, bool hasIcon, int textHeight)
{
    const int H = client.height();
    QRect box = InnerBox(client, hasIcon);
    // Centred on the height: an odd remainder goes to the bottom, a text
    // taller than the box grows it both ways.
    const int d = (box.height() - textHeight) / 2;
    // Text 16 pixels high in 114 gives d = 49 and rows 90 to 105. At 17 pixels d is 48, and the
    // box is 18 high.
    box.adjust(0, d, 0, -d);
    if (box.top() < 30)
        box.translate(0, 35);
    // Keeps the text clear of the buttons. Boxes sized by FitToText have room enough, so this and
    // the shift above matter for other sizes or heights.
    if (box.bottom() + 1 > H - 48)
        box.setBottom(H - 48 - 1);
    return box;
}

int CMsgBoxDlg::WrappedHeight(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(LayoutText(text), font);
    // Rounded up, so that a fraction of a pixel does not cost the last line its bottom row.
    return qCeil(LayOut(layout, width));
}

QRect CMsgBoxDlg::TextRect() const
{
    const bool icon = !m_icon.isNull();
    const QRect inner = InnerBox(size(), icon);
    if (m_scrolls)
        return TextBox(size(), icon, inner.height());
    return TextBox(size(), icon, WrappedHeight(m_text, BoxFont(), WrapWidth(inner)));
}

QRectF CMsgBoxDlg::TextBounds() const
{
    const QRect box = TextRect();
    QTextLayout layout(LayoutText(m_text), BoxFont());
    // TextBox changes just the vertical edges, so wrapping at this box gives the same lines as
    // were measured for it.
    LayOut(layout, WrapWidth(box));
    QRectF bounds;
    for (int i = 0; i < layout.lineCount(); ++i)
        bounds = bounds.united(layout.lineAt(i).naturalTextRect());
    return bounds.translated(box.topLeft());
}

void CMsgBoxDlg::PaintContent(QPainter& p) const
{
    const QRect box = TextRect();
    QTextLayout layout(LayoutText(m_text), BoxFont());
    LayOut(layout, WrapWidth(box));
    p.save();
    // Without the clip, scrolled text would run over the caption and the buttons.
    p.setClipRect(box);
    p.setPen(SkinColor::ToQColor(kTextColor));
    layout.draw(&p, box.topLeft() - QPoint(0, m_scrolls ? m_scroll->value() : 0));
    p.restore();
    if (!m_icon.isNull()) {
        // Ten pixels above the middle: a 48-pixel icon in a 204-pixel box starts at 102 - 24 - 10
        // = 68.
        const int top = height() / 2 - m_icon.height() / 2 - 10;
        SkinDraw::DrawTransBitmap(p, m_icon, QRect(QPoint(20, top), m_icon.size()), SkinColor::kMagenta, 255);
    }
}
