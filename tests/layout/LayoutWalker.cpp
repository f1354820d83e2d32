/*
 * Walks the shown widgets below a window and collects layout faults: texts larger than their room,
 * widgets reaching outside their parent, siblings lying over each other, and grid columns wider
 * than the grid. Walk starts a recursion that hands one fault list down the tree. The first
 * measure that recognises a widget decides its text room, grids get checks of their own, and
 * opaque classes are not entered. Unexplained then drops the faults that an allowance matches, and
 * Describe turns a list into lines for a message.
 */
#include "LayoutWalker.h"

#include <CGrapChexBox.h>
#include <CSkinBtn.h>
#include <CSkinComboBox.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSkinLink.h>
#include <GridFigure.h>
#include <GridModel.h>
#include <GridView.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// The text as drawn: "&&" stays one '&', a lone '&' marks the mnemonic.
QString Shown(const QString& text)
{
    QString t = text;
    // The pair is parked as a control character first, or the removal below would take it too:
    // "R&&D &Go" becomes "R&D Go".
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return t;
}

// Makes one step of a fault's path, such as "ctl_2482:CSkinEdit" or "QLabel#2". Allowances match
// these paths, so changing the form breaks their patterns.
QString NameOf(const QWidget& w)
{
    const QString cls = QString::fromLatin1(w.metaObject()->className());
    if (!w.objectName().isEmpty())
        return w.objectName() + QLatin1Char(':') + cls;
    // Unnamed: the class and its place among the parent's children.
    int index = 0;
    // The number counts earlier siblings, hidden ones included, so "QLabel#2" is the third label.
    // A new label put before it shifts the number.
    if (const QObject* parent = w.parent())
        for (const QObject* o : parent->children()) {
            if (o == &w)
                break;
            // Only the exact class counts; a sibling of a derived class has a numbering of its
            // own.
            if (o->metaObject() == w.metaObject())
                ++index;
        }
    return cls + QLatin1Char('#') + QString::number(index);
}

// The edit area of a line edit, as QLineEdit lays its text out.
int LineEditRoom(const QLineEdit& e)
{
    // The option is filled by hand because QLineEdit's own initStyleOption is protected.
    QStyleOptionFrame opt;
    opt.initFrom(&e);
    opt.rect = e.contentsRect();
    opt.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (e.isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    // The style takes off the frame, and the text margins come off after that. With 100 px left,
    // the text has 96.
    QRect r = e.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &e);
    r = r.marginsRemoved(e.textMargins());
    // QLineEdit keeps two pixels free on either side of its text.
    return r.width() - 4;
}

// An empty text has nothing to cut, so no room is reported.
std::optional<TextRoom> MeasureLineEdit(const QLineEdit& e, const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return TextRoom{text, e.font(), QSize(LineEditRoom(e), e.height())};
}

// Skinned buttons state their own caption rectangle and font, so no style is asked. The check box
// kind has 20 px taken off its width instead.
std::optional<TextRoom> MeasureSkinButton(const QWidget& w)
{
    const auto* b = qobject_cast<const CSkinBtn*>(&w);
    if (!b)
        return std::nullopt;
    const QString text = Shown(b->text());
    if (qobject_cast<const CGrapChexBox*>(b))
        return TextRoom{text, b->font(), QSize(b->width() - 20, b->height())};
    return TextRoom{text, b->CaptionFont(), b->CaptionRect().size()};
}

// Asks the style for the contents rectangle that fits the kind of button. Tool buttons return
// early with their own width less 6 px.
std::optional<TextRoom> MeasureButton(const QWidget& w)
{
    const auto* b = qobject_cast<const QAbstractButton*>(&w);
    if (!b)
        return std::nullopt;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QToolButton*>(b))
        return TextRoom{Shown(b->text()), b->font(), b->size() - QSize(6, 0)};
    QRect r = b->style()->subElementRect(contents, &opt, b);
    int room = r.width();
    // The icon shares the contents with the text: 80 px with a 16 px icon leaves 60 for the words.
    if (!b->icon().isNull())
        room -= b->iconSize().width() + 4;
    return TextRoom{Shown(b->text()), b->font(), QSize(room, r.height())};
}

// The skinned label and the link are tried before the plain label, because both are QLabels too
// but are measured over their whole size.
std::optional<TextRoom> MeasureLabel(const QWidget& w)
{
    const auto* l = qobject_cast<const QLabel*>(&w);
    if (!l || l->text().isEmpty())
        return std::nullopt;
    if (const auto* skin = qobject_cast<const CSkinLabel*>(l)) {
        // In progress mode the label's text is not measured.
        if (skin->GetMode() == CSkinLabel::ModeProgress)
            return std::nullopt;
        return TextRoom{skin->text(), skin->font(), skin->size(), skin->WordWrap()};
    }
    if (const auto* link = qobject_cast<const CSkinLink*>(l))
        return TextRoom{link->text(), link->PaintFont(), link->size()};
    // Under AutoText the label decides by the text itself whether it is rich, so the same test is
    // made here.
    const bool rich = l->textFormat() == Qt::RichText ||
                      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    const QRect r = l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
    int indent = l->indent();
    // A negative indent means automatic: half the width of an "x" when there is a frame, else
    // nothing.
    if (indent < 0)
        indent = l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    // QLabel treats '&' as a mnemonic mark only in plain text with a buddy. Otherwise it is drawn
    // and has to be measured.
    const QString text = rich || !l->buddy() ? l->text() : Shown(l->text());
    return TextRoom{text, l->font(), QSize(r.width() - (indent > 0 ? indent : 0), r.height()), l->wordWrap(), rich};
}

std::optional<TextRoom> MeasureEdit(const QWidget& w)
{
    const auto* e = qobject_cast<const QLineEdit*>(&w);
    if (!e)
        return std::nullopt;
    // While the prompt is shown it is measured in place of the edit's text.
    if (const auto* skin = qobject_cast<const CSkinEdit*>(e); skin && skin->IsPromptShown())
        return TextRoom{skin->GetPromptText(), skin->font(), QSize(skin->width() - 8, skin->height())};
    // displayText gives what is really drawn, such as the dots of a password field, whose width
    // differs from that of the typed text.
    return MeasureLineEdit(*e, e->text().isEmpty() ? e->placeholderText() : e->displayText());
}

std::optional<TextRoom> MeasureCombo(const QWidget& w)
{
    const auto* c = qobject_cast<const QComboBox*>(&w);
    if (!c)
        return std::nullopt;
    // An editable combo shows its text in an inner line edit, so that edit's room counts, not the
    // combo's.
    if (c->isEditable() && c->lineEdit())
        return MeasureEdit(*c->lineEdit());
    if (c->currentText().isEmpty())
        return std::nullopt;
    // The arrow, a gap of 2 px and 4 px more come off the width: 120 px with an 18 px arrow leaves
    // 96.
    if (const auto* skin = qobject_cast<const CSkinComboBox*>(c))
        return TextRoom{c->currentText(), c->font(), QSize(c->width() - (skin->ArrowWidth() + 2) - 4, c->height())};
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.currentText = c->currentText();
    opt.editable = false;
    opt.frame = c->hasFrame();
    const QRect r = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    return TextRoom{c->currentText(), c->font(), QSize(r.width() - 4, r.height())};
}

// Takes the room from the inner line edit but the text from the spin box, whose text includes any
// prefix and suffix.
std::optional<TextRoom> MeasureSpinBox(const QWidget& w)
{
    const auto* s = qobject_cast<const QAbstractSpinBox*>(&w);
    if (!s)
        return std::nullopt;
    const auto* edit = s->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (!edit)
        return std::nullopt;
    return MeasureLineEdit(*edit, s->text());
}

}  // namespace

QString LayoutFault::ToString() const
{
    switch (kind) {
    case LayoutFaultKind::TextCut:
        return QStringLiteral("text cut:  %1  %2").arg(path, detail);
    case LayoutFaultKind::OutsideParent:
        return QStringLiteral("outside its parent:  %1  %2").arg(path, detail);
    case LayoutFaultKind::Overlap:
        return QStringLiteral("overlap:  %1  and  %2  %3").arg(path, other, detail);
    case LayoutFaultKind::ColumnsHidden:
        return QStringLiteral("columns behind the scroll bar:  %1  %2").arg(path, detail);
    }
    // Reached only by a kind outside the enumeration, as each case above returns.
    return {};
}

LayoutWalker::LayoutWalker()
{
    // The more special kinds first: a skinned button is a push button too.
    m_measures = {MeasureSkinButton, MeasureButton, MeasureLabel, MeasureEdit, MeasureCombo, MeasureSpinBox};
    // Classes that build their own inner widgets, which are not checked one by one; the widget
    // itself still is. They are given by name, so QWebEngineView needs no header here.
    for (const char* cls : {"QAbstractSpinBox", "QComboBox", "QAbstractScrollArea", "QAbstractButton", "QLineEdit",
                            "QTabBar", "QCalendarWidget", "GridView", "QWebEngineView", "QMenuBar", "QToolBar"})
        m_opaque.emplace_back(cls);
}

// Added measures go to the front, so they win over the built-in ones, and the latest added is
// asked first.
void LayoutWalker::AddMeasure(Measure measure) { m_measures.insert(m_measures.begin(), std::move(measure)); }

void LayoutWalker::AddOpaqueClass(const char* className) { m_opaque.emplace_back(className); }

// inherits also accepts derived classes, so naming a base class closes everything built on it.
bool LayoutWalker::IsOpaque(const QWidget& w) const
{
    for (const QByteArray& cls : m_opaque)
        if (w.inherits(cls.constData()))
            return true;
    return false;
}

// Gives the width the text needs without wrapping. Plain text is split at its line breaks and the
// widest line counts; an empty text needs 0.
int LayoutWalker::TextWidth(const QString& text, const QFont& font, bool rich)
{
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(font);
        // The document's default margin would otherwise be added to the width. Fractions are
        // rounded up below, so a part of a pixel is not lost.
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        return int(std::ceil(doc.idealWidth()));
    }
    const QFontMetrics fm(font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

int LayoutWalker::WrappedHeight(const QString& text, const QFont& font, int width, bool rich)
{
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(font);
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        doc.setTextWidth(width);
        return int(std::ceil(doc.size().height()));
    }
    // The rectangle is over a million pixels high, so only the width limits the wrapping and the
    // full height comes back.
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height();
}

// Asks the measures in order and stops at the first that answers. No answer means "not my kind" or
// "nothing to measure", and the next one is tried.
void LayoutWalker::CheckText(const QWidget& w, const QString& path, std::vector<LayoutFault>& faults) const
{
    for (const Measure& measure : m_measures) {
        const std::optional<TextRoom> m = measure(w);
        if (!m)
            continue;
        // A blank text ends the check, so no later measure gets to judge the same widget.
        if (m->text.trimmed().isEmpty())
            return;
        const int needed = TextWidth(m->text, m->font, m->rich);
        // Wrapped text is judged by height at the given width: 48 px of lines in a 32 px high
        // label is a fault. Unwrapped text is judged by width alone.
        if (m->wrap) {
            const int height = WrappedHeight(m->text, m->font, m->room.width(), m->rich);
            if (height > m->room.height())
                faults.push_back({LayoutFaultKind::TextCut, path, {},
                                  QStringLiteral("\"%1\" needs %2 px height in %3 px width, has %4")
                                      .arg(m->text.left(40))
                                      .arg(height)
                                      .arg(m->room.width())
                                      .arg(m->room.height())});
        } else if (needed > m->room.width()) {
            faults.push_back({LayoutFaultKind::TextCut, path, {},
                              QStringLiteral("\"%1\" needs %2 px, has %3").arg(m->text.left(40)).arg(needed).arg(
                                  m->room.width())});
        }
        return;
    }
}

namespace {

// The width of the columns a cell spans.
int SpanWidth(const GridModel& m, int col, int cols)
{
    int width = 0;
    // A span reaching past the last column is counted only as far as the columns go.
    for (int k = col; k < col + cols && k < m.columnCount(); ++k)
        width += m.columnWidth(k);
    return width;
}

// The header cells of a grid: each shown cell's text within its columns
// (less the 3 and 4 pixels the cells keep free on the left and right).
void CheckGridHeaders(const GridView& view, const QString& path, std::vector<LayoutFault>& faults)
{
    // The model is used without a test, so a grid must have one before it is walked.
    const GridModel& m = *view.model();
    // A grid may hold fewer rows than it freezes, hence the smaller of the two.
    for (int r = 0; r < std::min(m.frozenRows(), m.rowCount()); ++r) {
        if (m.rowHeight(r) <= 0)
            continue;
        for (int c = 0; c < m.columnCount(); ++c) {
            if (m.isColumnHidden(c))
                continue;
            const GridSpan span = m.spanAt(r, c);
            // Only the first cell of a span goes on. The cells it covers are skipped, so its text
            // is measured once, against the whole span.
            if (span.row != r || span.col != c)
                continue;
            const QString text = m.displayText(r, c);
            if (text.trimmed().isEmpty())
                continue;
            const int width = SpanWidth(m, c, span.cols);
            int height = 0;
            for (int k = r; k < r + span.rows && k < m.rowCount(); ++k)
                height += m.rowHeight(k);
            // A cell without a font of its own takes the grid's.
            const QFont font = m.font(r, c).value_or(view.font());
            // Two spanned columns of 60 and 40 px leave 93 px for the text.
            const int room = width - 7;
            const bool wrap = m.cellType(r, c).wordWrap();
            const int needed = wrap ? LayoutWalker::WrappedHeight(text, font, room) : LayoutWalker::TextWidth(text, font);
            // A wrapping header compares heights, with 1 px of the rows held back; any other
            // compares widths.
            if (needed > (wrap ? height - 1 : room))
                faults.push_back({LayoutFaultKind::TextCut, path + QStringLiteral("/header(%1,%2)").arg(r).arg(c), {},
                                  QStringLiteral("\"%1\" needs %2 px, has %3")
                                      .arg(text)
                                      .arg(needed)
                                      .arg(wrap ? height - 1 : room)});
        }
    }
}

// The figures of a grid's cells below its header rows, scrolled out of view
// or not: each one drawn whole (or as "###") within its cell, never cut.
void CheckGridFigures(const GridView& view, const QString& path, std::vector<LayoutFault>& faults)
{
    const GridModel& m = *view.model();
    for (int r = m.frozenRows(); r < m.rowCount(); ++r) {
        if (m.rowHeight(r) <= 0)
            continue;
        for (int c = 0; c < m.columnCount(); ++c) {
            if (m.isColumnHidden(c) || m.columnWidth(c) <= 0)
                continue;
            const GridSpan span = m.spanAt(r, c);
            if (span.row != r || span.col != c)
                continue;
            const QString text = m.displayText(r, c);
            // Cells that hold ordinary text are passed over.
            if (!GridFigure::IsFigure(text, m.cellType(r, c), m.alignment(r, c)))
                continue;
            const int room = SpanWidth(m, c, span.cols) - 7;
            const GridFigure::Shown shown = GridFigure::InCell(m, r, c, view.cellFont(r, c), room);
            const bool hashes = !shown.text.isEmpty() && shown.text.count(u'#') == shown.text.size();
            const bool whole = shown.text == text || hashes;
            const int needed = LayoutWalker::TextWidth(shown.text, shown.font);
            // Fails in two ways: the cell shows something other than the whole figure or hashes,
            // or what it shows is still wider than the room.
            if (!whole || needed > room)
                faults.push_back({LayoutFaultKind::TextCut, path + QStringLiteral("/cell(%1,%2)").arg(r).arg(c), {},
                                  QStringLiteral("figure \"%1\" shown as \"%2\" needs %3 px, has %4")
                                      .arg(text, shown.text)
                                      .arg(needed)
                                      .arg(room)});
        }
    }
}

// The shown columns of a grid within its width, less a shown vertical bar.
void CheckGridColumns(const GridView& view, const QString& path, std::vector<LayoutFault>& faults)
{
    const GridModel& m = *view.model();
    int columns = 0;
    QString last;
    for (int c = 0; c < m.columnCount(); ++c)
        if (!m.isColumnHidden(c) && m.columnWidth(c) > 0) {
            columns += m.columnWidth(c);
            // Ends up as the first row's text of the last shown column, which names the column in
            // the message.
            last = m.displayText(0, c);
        }
    int room = view.width();
    // With a 400 px grid and a 17 px bar, columns of 390 px are a fault, as only 383 px show.
    for (const QScrollBar* bar : view.findChildren<const QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (bar->isVisible() && bar->orientation() == Qt::Vertical)
            room -= bar->width();
    if (columns > room)
        faults.push_back({LayoutFaultKind::ColumnsHidden, path, {},
                          QStringLiteral("columns take %1 px, the grid shows %2 (the last: \"%3\")")
                              .arg(columns)
                              .arg(room)
                              .arg(last)});
}

// What of a widget can be covered: a grid's cells and its shown scroll bars
// (the grey rest beyond the last column or row is no content); any other
// widget whole. In the parent's coordinates.
QRect Covered(const QWidget& w)
{
    const auto* view = qobject_cast<const GridView*>(&w);
    // A widget that holds a grid as a direct child is treated like the grid itself.
    if (!view)
        view = w.findChild<const GridView*>(QString(), Qt::FindDirectChildrenOnly);
    if (!view)
        return w.geometry();
    const GridModel& m = *view->model();
    int width = 0;
    for (int c = 0; c < m.columnCount(); ++c)
        width += std::max(0, m.columnWidth(c));
    int height = 0;
    for (int r = 0; r < m.rowCount(); ++r)
        height += std::max(0, m.rowHeight(r));
    // For a grid inside a holder both positions add up, as the result must be in the coordinates
    // of the holder's parent.
    const QPoint origin = view == &w ? w.pos() : w.pos() + view->pos();
    // Cells scrolled out of view cover nothing, so the size stops at the grid's own.
    QRect covered(origin, QSize(std::min(width, view->width()), std::min(height, view->height())));
    for (const QScrollBar* bar : view->findChildren<const QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (bar->isVisible())
            covered |= bar->geometry().translated(origin);
    return covered & w.geometry();
}

}  // namespace

// Checks the children of one widget, goes down into each, and then compares them pair by pair.
// Only siblings are compared, so their rectangles share one coordinate system.
void LayoutWalker::WalkChildren(const QWidget* parent, const QString& path, std::vector<LayoutFault>& faults) const
{
    // Child windows, hidden and empty widgets are left out. As isVisible needs every ancestor to
    // be shown, the window must be on show or nothing is found.
    std::vector<const QWidget*> shown;
    for (const QObject* o : parent->children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        // A drawing laid over its siblings that takes no input (the focus
        // ring) is no control: it may lie over them by design.
        if (w && !w->isWindow() && w->isVisible() && w->width() > 0 && w->height() > 0 &&
            !w->testAttribute(Qt::WA_TransparentForMouseEvents))
            shown.push_back(w);
    }
    for (const QWidget* w : shown) {
        const QString where = path + QLatin1Char('/') + NameOf(*w);
        // Both rectangles are in the parent's coordinates; a child that only touches the edge is
        // still inside.
        if (!parent->rect().contains(w->geometry()))
            faults.push_back({LayoutFaultKind::OutsideParent, where, {},
                              QStringLiteral("at %1,%2 %3x%4 in %5x%6")
                                  .arg(w->x())
                                  .arg(w->y())
                                  .arg(w->width())
                                  .arg(w->height())
                                  .arg(parent->width())
                                  .arg(parent->height())});
        CheckText(*w, where, faults);
        if (const auto* grid = qobject_cast<const GridView*>(w)) {
            CheckGridHeaders(*grid, where, faults);
            CheckGridFigures(*grid, where, faults);
            CheckGridColumns(*grid, where, faults);
        }
        // Must come before the opaque test, since a scroll area is also a QAbstractScrollArea and
        // would be closed. The children are held against the inner widget, not the visible part.
        if (const auto* area = qobject_cast<const QScrollArea*>(w); area && area->widget())
            // What a scroll area holds may be larger than its window.
            WalkChildren(area->widget(), where + QLatin1Char('/') + NameOf(*area->widget()), faults);
        else if (!IsOpaque(*w))
            WalkChildren(w, where, faults);
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const QRect both = Covered(*shown[i]) & Covered(*shown[j]);
            // Siblings that merely touch have an empty intersection and are no fault.
            if (both.width() > 0 && both.height() > 0)
                faults.push_back({LayoutFaultKind::Overlap, path + QLatin1Char('/') + NameOf(*shown[i]),
                                  path + QLatin1Char('/') + NameOf(*shown[j]),
                                  QStringLiteral("by %1x%2 at %3,%4")
                                      .arg(both.width())
                                      .arg(both.height())
                                      .arg(both.x())
                                      .arg(both.y())});
        }
}

// The window itself is not checked, only what lies in it; its name starts each path. A null window
// gives an empty list.
std::vector<LayoutFault> LayoutWalker::Walk(const QWidget* window) const
{
    std::vector<LayoutFault> faults;
    if (window)
        WalkChildren(window, NameOf(*window), faults);
    return faults;
}

// Keeps, in order, the faults that no allowance covers. An allowance must agree in kind and path,
// while an empty window or other pattern matches anything.
std::vector<LayoutFault> Unexplained(const std::vector<LayoutFault>& faults, const std::vector<LayoutAllowance>& allowed,
                                     const QString& window)
{
    std::vector<LayoutFault> left;
    for (const LayoutFault& f : faults) {
        bool explained = false;
        for (const LayoutAllowance& a : allowed) {
            if (a.kind != f.kind)
                continue;
            if (!a.window.isEmpty() && !QRegularExpression(a.window).match(window).hasMatch())
                continue;
            // The pattern may match anywhere in the path, so "ctl_24" also covers "ctl_2482"
            // unless it is anchored.
            if (!QRegularExpression(a.path).match(f.path).hasMatch())
                continue;
            // For an overlap the path is the earlier sibling and this the later one, so an
            // allowance naming them the other way round does not match.
            if (!a.other.isEmpty() && !QRegularExpression(a.other).match(f.other).hasMatch())
                continue;
            explained = true;
            break;
        }
        if (!explained)
            left.push_back(f);
    }
    return left;
}

// One line for each fault, with no line break at the end; an empty list gives an empty string.
QString Describe(const std::vector<LayoutFault>& faults)
{
    QStringList lines;
    for (const LayoutFault& f : faults)
        lines << f.ToString();
    return lines.join(QLatin1Char('\n'));
}
