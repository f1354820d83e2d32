/*
 * Draws either a line or paragraph of plain text or a block progress bar, chosen by the mode at
 * each painting. The base class stores the text and font, but its own painting is never called, so
 * what lies behind shows through in text mode. The font and progress setters ask for a repaint;
 * those for colour, alignment, wrapping and mode only store their value, which shows at the next
 * one.
 */
#include "CSkinLabel.h"

#include "SkinFont.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// The system button face less 0x202020: the bar's rim.
constexpr COLORREF kBarRim = 0xD0D0D0;
constexpr COLORREF kBlockGreen = 0x0AFF00;
}  // namespace

CSkinLabel::CSkinLabel(QWidget* parent) : QLabel(parent) { Init(); }

CSkinLabel::CSkinLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { Init(); }

CSkinLabel::~CSkinLabel() = default;

void CSkinLabel::Init()
{
    QLabel::setFont(SkinFont::Default());
    // paintEvent draws the characters as they stand; this keeps the base class from measuring them
    // as markup.
    setTextFormat(Qt::PlainText);
}

void CSkinLabel::SetTextColor(COLORREF color) { m_textColor = color; }

void CSkinLabel::SetFont(const QFont& font)
{
    QLabel::setFont(font);
    update();
}

// Works on a copy of the current font, so the family stays. The sign of the height is dropped: -12
// and 12 both give 12 pixels.
int CSkinLabel::SetFontStyle(int height, int, bool bold, bool underline)
{
    QFont f = font();
    if (height != 0)
        f.setPixelSize(qAbs(height));
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setUnderline(underline);
    QLabel::setFont(f);
    update();
    return 1;
}

void CSkinLabel::SetAlignRight(bool on) { m_alignRight = on; }
void CSkinLabel::SetWordWrap(bool on) { m_wordWrap = on; }

void CSkinLabel::SetMode(int mode, const QString& caption)
{
    m_mode = mode;
    // The caption is replaced even by the empty default; SetProgressMode switches the mode and
    // keeps it.
    if (mode == ModeProgress)
        m_caption = caption;
}

void CSkinLabel::SetProgressMode(COLORREF color)
{
    m_mode = ModeProgress;
    // 0 is also black, so black text has to be set through SetTextColor.
    if (color != 0)
        m_textColor = color;
}

void CSkinLabel::SetProgress(int value)
{
    if (value < 0 || value > 100)
        return;
    m_progress = value;
    update();
}

// Governs the whole text over the bar, caption included.
void CSkinLabel::SetShowPercent(bool on) { m_showText = on; }

void CSkinLabel::RedrawInParent()
{
    if (QWidget* parent = parentWidget())
        parent->update(geometry());
    else
        update();
}

QString CSkinLabel::ProgressText()
{
    // This changes the stored caption, so a bar set back to 5 afterwards reads "完成 5%" until
    // SetMode gives a new one.
    if (m_progress == 100 && !m_caption.isEmpty())
        m_caption = QStringLiteral("完成");
    return QStringLiteral("%1 %2%").arg(m_caption).arg(m_progress);
}

QList<QPair<int, int>> CSkinLabel::ProgressBlocks(int width, int height, int progress, int blockWidth, int blockGap)
{
    QList<QPair<int, int>> blocks;
    // The last test also guards the division by the block step below.
    if (progress <= 0 || progress > 100 || blockWidth + blockGap <= 0)
        return blocks;
    const int left = 3;
    const int innerW = width - 6;
    const int innerRight = left + innerW;
    if (innerW <= 0 || height - 4 <= 0)
        return blocks;
    const int k = innerW / (blockWidth + blockGap);
    // The single-precision step keeps the bar's own rounding: 16 blocks at
    // 50% give 7 + 1, not 8 + 1.
    const float f = float(k) / 100.0f;
    const int n = int(double(progress) * double(f));
    // The end is inclusive, so even 1% shows one block.
    for (int i = 0; i <= n; ++i) {
        const int x = left + i * (blockWidth + blockGap);
        // A block that would reach innerW ends at the right edge instead. With width 98 and the
        // default sizes, innerW is 92 and the block at x = 87 ends at 95, 8 wide instead of 10.
        const int e = x + blockWidth < innerW ? x + blockWidth : innerRight;
        blocks.append({x, e});
    }
    return blocks;
}

void CSkinLabel::PaintProgress(QPainter& p)
{
    if (m_progress < 0 || m_progress > 100)
        return;
    // Saved and restored so that smoothing, pen and brush do not carry over to the blocks and the
    // text.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(SkinColor::ToQColor(kBarRim), 1));
    p.setBrush(Qt::white);
    // The half-pixel inset centres the one-pixel rim on whole pixels, so it stays sharp.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.restore();
    // The insets match ProgressBlocks, which starts at x = 3 and takes 6 off the width and 4 off
    // the height.
    const QRect inner = rect().adjusted(3, 2, -3, -2);
    for (const auto& [x, e] : ProgressBlocks(width(), height(), m_progress, m_blockWidth, m_blockGap))
        if (e > x)
            p.fillRect(QRect(x, inner.top(), e - x, inner.height()), SkinColor::ToQColor(kBlockGreen));
    if (m_showText) {
        p.setFont(font());
        p.setPen(SkinColor::ToQColor(m_textColor));
        p.drawText(inner, Qt::AlignHCenter | Qt::AlignTop, ProgressText());
    }
}

void CSkinLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_mode == ModeProgress) {
        PaintProgress(p);
        return;
    }
    p.setFont(font());
    p.setPen(SkinColor::ToQColor(m_textColor));
    const QString t = text();
    // Right alignment wins over wrapping when both are set. The single-line forms shorten a long
    // text with an ellipsis; the wrapped one does not.
    if (m_alignRight) {
        p.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                   fontMetrics().elidedText(t, Qt::ElideRight, width()));
    } else if (m_wordWrap) {
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, t);
    } else {
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fontMetrics().elidedText(t, Qt::ElideRight, width()));
    }
}

void CSkinLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A release outside the label does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void CSkinLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    m_over = true;
    update();
}

void CSkinLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    m_over = false;
    update();
}
