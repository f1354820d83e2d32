#include "NoteTextFit.h"

#include "FontFit.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

namespace NoteTextFit {
namespace {

// Hinting at a printer's resolution may widen a line by up to 2%.
constexpr qreal kSlack = 1.02;

bool OnOneLine(const QFont& font, const QString& text, qreal width) { return WidthOnPaper(font, text) <= width; }

// The text broken into lines of the width (between words, or between any
// two characters of Chinese text); empty when the box's height cannot hold
// them.
std::vector<QString> Wrapped(const QFont& font, const QString& text, const QRectF& box)
{
    const qreal lineHeight = QFontMetricsF(font).height();
    const int most = int(box.height() / lineHeight);
    if (most < 2)
        return {};
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<QString> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width() / kSlack);
        lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
        if (int(lines.size()) > most)
            break;
    }
    layout.endLayout();
    if (int(lines.size()) > most)
        return {};
    for (const QString& l : lines)
        if (!OnOneLine(font, l, box.width()))
            return {};  // a word longer than the line
    return lines;
}

Fitted Placed(const QFont& font, const std::vector<QString>& lines, const QRectF& box)
{
    const qreal lineHeight = QFontMetricsF(font).height();
    const qreal height = lineHeight * qreal(lines.size());
    // One line keeps the whole box, as a text always sat centred in it.
    qreal top = lines.size() == 1 ? box.top() : box.top() + (box.height() - height) / 2;
    const qreal single = lines.size() == 1 ? box.height() : lineHeight;
    Fitted fitted{font, {}};
    for (const QString& l : lines) {
        fitted.lines.push_back({l, QRectF(box.left(), top, box.width(), single)});
        top += single;
    }
    return fitted;
}

}  // namespace

qreal WidthOnPaper(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text) * kSlack;
}

Fitted Fit(const QString& text, const QFont& font, const QRectF& box)
{
    if (text.isEmpty())
        return {font, {}};
    const qreal width = box.width();
    if (OnOneLine(font, text, width))
        return Placed(font, {text}, box);
    if (const auto smaller = FontFit::Smaller(font, [&](const QFont& f) { return OnOneLine(f, text, width); }))
        return Placed(*smaller, {text}, box);
    std::vector<QString> lines;
    auto wraps = [&](const QFont& f) {
        lines = Wrapped(f, text, box);
        return !lines.empty();
    };
    if (wraps(font))
        return Placed(font, lines, box);
    if (const auto smaller = FontFit::Smaller(font, wraps))
        return Placed(*smaller, lines, box);
    const QString cut = QFontMetricsF(font).elidedText(text, Qt::ElideRight, width / kSlack);
    if (cut.isEmpty() || !OnOneLine(font, cut, width))
        return {font, {}};
    return Placed(font, {cut}, box);
}

}  // namespace NoteTextFit
