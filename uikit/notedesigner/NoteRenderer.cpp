/*
 * Lays out one page of a note and paints it. The constructor prepares the fonts, the decoded
 * pictures and the layer order once; drawPage() then sets the painter to 0.1 mm units, place()
 * decides which objects show and where, and each is drawn with values asked from the data source.
 * Overrides are looked up while drawing, not copied. The document, job, overrides, money format
 * and data source are held by reference and must outlive the renderer, and the object list must
 * not change meanwhile, since fonts, pictures and order are kept by object index.
 */
#include "NoteRenderer.h"

#include "NoteDataSource.h"
#include "NoteTextFit.h"
#include "SkinFont.h"

#include <QDate>
#include <QFontMetricsF>
#include <algorithm>

namespace {

// Tenths of a point to 0.1 mm (1 pt = 0.3528 mm).
int FontHeight(int tenthsOfPoint) { return std::max(1, qRound(tenthsOfPoint * 25.4 / 72.0)); }

QFont MakeFont(const QString& face, int tenthsOfPoint, bool bold)
{
    // One font unit is one 0.1 mm unit of the scaled painter: a size of 90, which is 9 pt, comes
    // to 31.75 and is rounded to 32.
    QFont font = SkinFont::Make(face, -FontHeight(tenthsOfPoint), bold ? 700 : 400);
    // Bill texts need no shaping; shaped digits inside Chinese text reach a
    // PDF without their characters, so a saved bill could not be searched.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

Qt::Alignment Horizontal(const QString& align)
{
    if (align == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (align == QLatin1String("right"))
        return Qt::AlignRight;
    // Any other value, an empty one included, aligns left.
    return Qt::AlignLeft;
}

// Text keeps off the cell lines by 0.5 mm.
constexpr qreal kPad = 5;

}  // namespace

NoteRenderer::NoteRenderer(const NdfDocument& doc, const NoteJob& job, const NoteOverrides& overrides,
                           const MoneyFormat& money, NoteDataSource& data, Mode mode)
    : m_doc(doc), m_job(job), m_overrides(overrides), m_money(money), m_data(data), m_mode(mode)
{
    m_fonts.reserve(doc.objects.size());
    for (qsizetype i = 0; i < doc.objects.size(); ++i) {
        const NdfObject& o = doc.objects[i];
        // Every object gets a font, even one without text, so that the object index addresses this
        // list directly.
        m_fonts.push_back(MakeFont(o.font, o.fontSize, o.bold));
        m_order.push_back(int(i));
        if (o.type == Ndf::ObjectType::Picture && !o.picture.isEmpty())
            m_pictures.insert(int(i), QImage::fromData(o.picture, "png"));
    }
    // The stable sort keeps objects of one layer in document order, so among them the later one
    // paints over the earlier.
    std::stable_sort(m_order.begin(), m_order.end(),
                     [&](int a, int b) { return doc.objects[a].layer < doc.objects[b].layer; });
}

bool NoteRenderer::showsOn(const NdfObject& o, int index, int page, int pages) const
{
    if (m_mode == Mode::Design)
        return true;  // the editor shows every object
    if (!m_overrides.printVisible(index, o.printVisible))
        return false;
    // On a note of one page that page is both the first and the last, so either page set shows
    // there.
    if (o.pages == Ndf::PageSet::First)
        return page == 1;
    if (o.pages == Ndf::PageSet::Last)
        return page == pages;
    return true;
}

int NoteRenderer::bodyRows(const NdfObject& table, int note, int page) const
{
    const int rows = m_job.rowsPerPage();
    // Without a real note there are no entries to count, so the table keeps its full number of
    // rows.
    if (!m_job.skipBlankRows || note <= 0)
        return rows;
    int filled = 0;
    // Counting stops at the first row without an entry: with entries in rows 1 to 3 of 8 the table
    // gets 3 rows.
    while (filled < rows && m_job.entryAt(note, page, filled + 1) > 0)
        ++filled;
    return filled;
}

// Works in two passes, because an object can lie below a table that comes later in layer order:
// the first notes how far each table's height differs from its design, the second shifts the
// objects and resizes the tables. With `fullest` set, visibility is ignored, every table gets all
// its rows, and note and page are not used.
std::vector<NoteRenderer::Placed> NoteRenderer::place(int note, int page, bool fullest) const
{
    const int pages = fullest ? 1 : m_job.pagesOf(note);
    // A table is as tall as its header and rows; what lies below its drawn
    // bottom follows the real bottom.
    struct Growth {
        qreal designBottom;
        qreal delta;
    };
    std::vector<Growth> growths;
    for (int i : m_order) {
        const NdfObject& o = m_doc.objects[i];
        if (o.type != Ndf::ObjectType::Table || (!fullest && !showsOn(o, i, page, pages)))
            continue;
        const int rows = fullest ? m_job.rowsPerPage() : bodyRows(o, note, page);
        const qreal height = o.headerHeight + qreal(rows) * o.rowHeight;
        // An integer rectangle's bottom() lies one short of its lower edge, hence the + 1. A table
        // designed 500 high, with a header of 60 and 8 rows of 50, is really 460 high, so what
        // lies below it moves up by 40.
        growths.push_back({qreal(o.geometry.bottom() + 1), height - o.geometry.height()});
    }
    std::vector<Placed> placed;
    for (int i : m_order) {
        const NdfObject& o = m_doc.objects[i];
        if (!fullest && !showsOn(o, i, page, pages))
            continue;
        QRectF r(o.geometry);
        qreal shift = 0;
        // Tops are compared at their design positions, so below two stacked tables both
        // differences add up, while an object beside a table stays where it is.
        for (const Growth& g : growths)
            if (r.top() >= g.designBottom)
                shift += g.delta;
        r.translate(0, shift);
        if (o.type == Ndf::ObjectType::Table) {
            const int rows = fullest ? m_job.rowsPerPage() : bodyRows(o, note, page);
            r.setHeight(o.headerHeight + qreal(rows) * o.rowHeight);
        }
        placed.push_back({i, r});
    }
    return placed;
}

QRectF NoteRenderer::usedArea() const
{
    QRectF area;
    // united() ignores a null rectangle, so the empty start does not pull the paper's origin into
    // the area.
    for (const Placed& p : place(0, 1, true))
        area = area.united(p.rect);
    return area.translated(m_job.printLeftMm * 10.0, m_job.printTopMm * 10.0);
}

QString NoteRenderer::ask(const QString& field, const QString& format, const QString& placeholder, int note,
                          int entry, bool* answered) const
{
    // In design mode the value starts out null, so that a field nobody answers can be told apart
    // and drawn as its name. In print mode the placeholder stands until the data source replaces
    // it.
    QString value = m_mode == Mode::Design ? QString() : placeholder;
    m_data.getData(field, note, entry, value);
    *answered = !value.isNull();
    // Formatted only after `answered` is settled, so the money format has no say in it.
    if (format == QLatin1String("money"))
        value = m_money.apply(value);
    return value;
}

void NoteRenderer::drawPage(QPainter& painter, int note, int page) const
{
    painter.save();
    const QPaintDevice* dev = painter.device();
    // With 254 units to the inch, one painter unit is 0.1 mm on any device; at 600 dpi the factor
    // is about 2.36 pixels. The print origin follows the scaling and is therefore given in the
    // same units.
    painter.scale(dev->logicalDpiX() / 254.0, dev->logicalDpiY() / 254.0);
    painter.translate(m_job.printLeftMm * 10.0, m_job.printTopMm * 10.0);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (m_mode == Mode::Design)
        drawDesignBackground(painter);
    for (const Placed& placed : place(note, page, false))
        drawObject(painter, placed, note, page);
    drawHeaderFooter(painter, note, page, m_job.pagesOf(note));
    painter.restore();
}

void NoteRenderer::drawDesignBackground(QPainter& p) const
{
    const NdfPage& pg = m_doc.page;
    p.fillRect(QRectF(0, 0, pg.printedWidth(), pg.printedHeight()), Qt::white);
    if (m_doc.overprint && !m_doc.overprint->png.isEmpty())
        p.drawImage(QRectF(m_doc.overprint->geometry), QImage::fromData(m_doc.overprint->png, "png"));
    // A pen of width 0 is cosmetic: it stays one pixel wide at any scale. The dashed frame marks
    // the page margins.
    p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(pg.left, pg.top, pg.printedWidth() - pg.left - pg.right,
                      pg.printedHeight() - pg.top - pg.bottom));
}

void NoteRenderer::drawText(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                            const QColor& color, const QString& align) const
{
    // Fitted inside its box, a text is never clipped: what the paper shows
    // is what the PDF's text layer holds.
    const NoteTextFit::Fitted fitted = NoteTextFit::Fit(text, font, r.adjusted(kPad, 0, -kPad, 0));
    // This happens for an empty text and for a box too narrow even for a shortened one.
    if (fitted.lines.empty())
        return;
    p.setFont(fitted.font);
    p.setPen(color);
    // The lines arrive already broken, and TextSingleLine treats a line break still left in one as
    // a blank.
    const int flags = int(Horizontal(align) | Qt::AlignVCenter | Qt::TextSingleLine);
    for (const NoteTextFit::Line& line : fitted.lines) {
        // The fitted line is recorded, not the text passed in, so a shortened text is noted as it
        // appears on the paper, with its ellipsis.
        if (m_drawn)
            m_drawn->add(line.text);
        if (m_lines)
            m_lines->push_back(
                {r, QFontMetricsF(fitted.font).boundingRect(line.rect, flags, line.text), line.text, fitted.font});
        p.drawText(line.rect, flags, line.text);
    }
}

void NoteRenderer::drawObject(QPainter& p, const Placed& placed, int note, int page) const
{
    const NdfObject& o = m_doc.objects[placed.index];
    const QRectF& r = placed.rect;
    const int i = placed.index;
    const QColor line = m_overrides.lineColor(i, o.lineColor);
    const QColor textColor = m_overrides.textColor(i, o.textColor);
    switch (o.type) {
    case Ndf::ObjectType::Line:
        p.setPen(QPen(line, o.lineWidth));
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    case Ndf::ObjectType::Rectangle:
        // A pen of width 0 would still draw a thin line, so a rectangle without a border needs
        // NoPen.
        p.setPen(o.lineWidth > 0 ? QPen(line, o.lineWidth) : QPen(Qt::NoPen));
        p.setBrush(o.fillColor.isValid() ? QBrush(o.fillColor) : QBrush(Qt::NoBrush));
        p.drawRect(r);
        break;
    case Ndf::ObjectType::FixedText:
        if (o.fillColor.isValid())
            p.fillRect(r, o.fillColor);
        drawText(p, r, o.text, m_fonts[size_t(i)], textColor, o.align);
        break;
    case Ndf::ObjectType::FieldText: {
        if (o.fillColor.isValid())
            p.fillRect(r, o.fillColor);
        bool answered = false;
        // The -1 stands where table cells pass their entry number: this field belongs to no list
        // row.
        const QString value = ask(o.field, o.format, o.placeholder, note, -1, &answered);
        if (m_mode == Mode::Design && !answered)
            drawText(p, r, o.field, m_fonts[size_t(i)], Qt::gray, o.align);
        else
            drawText(p, r, value, m_fonts[size_t(i)], textColor, o.align);
        break;
    }
    case Ndf::ObjectType::Picture:
        // A picture without data leaves a grey box in the editor and nothing on paper.
        if (m_pictures.contains(i))
            p.drawImage(r, m_pictures.value(i));
        else if (m_mode == Mode::Design)
            p.fillRect(r, QColor(0xEE, 0xEE, 0xEE));
        break;
    case Ndf::ObjectType::Table:
        drawTable(p, o, i, r, note, page);
        break;
    }
}

void NoteRenderer::drawTable(QPainter& p, const NdfObject& o, int index, const QRectF& r, int note,
                             int page) const
{
    // The same count as in place(); with another one the ruled lines would end elsewhere than the
    // height the objects below were shifted for.
    const int rows = bodyRows(o, note, page);
    const QFont& font = m_fonts[size_t(index)];
    const QColor textColor = m_overrides.textColor(index, o.textColor);
    QFont headerFont = font;
    headerFont.setBold(true);
    qreal x = r.left();
    for (const NdfColumn& c : o.columns) {
        const QRectF head(x, r.top(), c.width, o.headerHeight);
        drawText(p, head, c.caption, headerFont, textColor, QStringLiteral("center"));
        for (int row = 1; row <= rows; ++row) {
            const int entry = m_job.entryAt(note, page, row);
            if (entry <= 0)
                continue;  // a blank row asks nothing
            // Row 3 of a table at 200, with a header of 60 and rows of 50, starts at 200 + 60 +
            // 100 = 360.
            const QRectF cell(x, r.top() + o.headerHeight + qreal(row - 1) * o.rowHeight, c.width, o.rowHeight);
            bool answered = false;
            const QString value = ask(c.field, c.format, o.placeholder, note, entry, &answered);
            if (m_mode == Mode::Design && !answered)
                drawText(p, cell, c.field, font, Qt::gray, c.align);
            else
                drawText(p, cell, value, font, textColor, c.align);
        }
        x += c.width;
    }
    // The lines last, over the cell texts.
    const QColor line = m_overrides.lineColor(index, o.lineColor);
    if (o.lineWidth <= 0)
        return;
    p.setPen(QPen(line, o.lineWidth));
    p.setBrush(Qt::NoBrush);
    // The right edge is the sum of the column widths; the width of the table's own box plays no
    // part.
    const qreal right = x;
    const qreal bottom = r.top() + o.headerHeight + qreal(rows) * o.rowHeight;
    for (int row = 0; row <= rows; ++row) {
        const qreal y = r.top() + o.headerHeight + qreal(row) * o.rowHeight;
        p.drawLine(QPointF(r.left(), y), QPointF(right, y));
    }
    p.drawLine(QPointF(r.left(), r.top()), QPointF(right, r.top()));
    qreal cx = r.left();
    p.drawLine(QPointF(cx, r.top()), QPointF(cx, bottom));
    for (const NdfColumn& c : o.columns) {
        cx += c.width;
        p.drawLine(QPointF(cx, r.top()), QPointF(cx, bottom));
    }
}

void NoteRenderer::drawHeaderFooter(QPainter& p, int note, int page, int pages) const
{
    const NdfHeaderFooter& hf = m_doc.headerFooter;
    if (hf.header.isEmpty() && hf.footer.isEmpty())
        return;
    auto expand = [&](QString t) {
        // The closing brace belongs to the mark, so replacing "{page}" leaves "{pages}" whole for
        // the next step.
        t.replace(QLatin1String("{page}"), QString::number(page));
        t.replace(QLatin1String("{pages}"), QString::number(pages));
        t.replace(QLatin1String("{note}"), QString::number(note));
        t.replace(QLatin1String("{date}"), QDate::currentDate().toString(Qt::ISODate));
        return t;
    };
    const NdfPage& pg = m_doc.page;
    const QFont font = MakeFont(hf.font, hf.fontSize, false);
    const qreal width = pg.printedWidth() - pg.left - pg.right;
    // The top and bottom margins themselves serve as the bands for header and footer, and
    // drawText() centres each text in the height of its band.
    drawText(p, QRectF(pg.left, 0, width, pg.top), expand(hf.header), font, hf.textColor, hf.headerAlign);
    drawText(p, QRectF(pg.left, pg.printedHeight() - pg.bottom, width, pg.bottom), expand(hf.footer), font,
             hf.textColor, hf.footerAlign);
}
