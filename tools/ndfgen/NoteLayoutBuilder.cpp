/*
 * Turns a description of a note into a page of placed objects, in units of 0.1 mm. Builder works
 * from the top down: shop name, title, head fields, table and foot fields, with y carrying the
 * next free position from one step to the next. It checks names against the fields of the kind and
 * gives up at the first problem with a message. WaybillBuilder needs no such checks, because it
 * lays out fixed lists of fields in two blocks side by side. Both use the same text estimates and
 * object helpers.
 */
#include "NoteLayoutBuilder.h"

#include <QHash>
#include <QRegularExpression>
#include <QtMath>
#include <algorithm>

namespace {

// Text keeps 0.5 mm off its box on either side, as the renderer draws it.
constexpr int kPad = 5;
constexpr int kGap = 20;  // between the blocks of a page
// In tenths of a point: the table's font goes no lower than 7.5 points.
constexpr int kSmallestTableFont = 75;

// The height of a character of a font size, in 0.1 mm (the renderer's unit).
int Em(int tenthsOfPoint) { return std::max(1, qRound(tenthsOfPoint * 25.4 / 72.0)); }

// A box that holds one line of a font size.
int LineBox(int tenthsOfPoint) { return int(std::ceil(Em(tenthsOfPoint) * 1.7 / 10.0)) * 10; }

// A safe estimate of a text's width: a Chinese character takes an em, a
// Latin letter or digit about 0.6 of one; bold runs a little wider.
int TextWidth(const QString& text, int tenthsOfPoint, bool bold)
{
    // Characters below U+2000 count as narrow. The full-width colon after a label lies above that
    // and counts as a whole em.
    double ems = 0;
    for (const QChar c : text)
        ems += c.unicode() < 0x2000 ? 0.6 : 1.0;
    // The 0.35 em is slack for the estimate, and kPad is added for both sides. For "电话：" at 9
    // points an em is 32, so (3 + 0.35) * 32 = 107.2 goes up to 108, and with the padding the box
    // is 118 wide.
    return int(std::ceil((ems * (bold ? 1.06 : 1.0) + 0.35) * Em(tenthsOfPoint))) + 2 * kPad;
}

QString Caption(const QString& field) { return field.startsWith(QLatin1Char('@')) ? field.mid(1) : field; }

NdfObject Box(Ndf::ObjectType type, int x, int y, int w, int h, int fontSize)
{
    NdfObject o;
    o.type = type;
    o.geometry = QRect(x, y, w, h);
    o.fontSize = fontSize;
    return o;
}

NdfObject FixedText(const QString& text, QRect r, int fontSize, bool bold, const QString& align)
{
    NdfObject o = Box(Ndf::ObjectType::FixedText, r.x(), r.y(), r.width(), r.height(), fontSize);
    o.text = text;
    o.bold = bold;
    o.align = align;
    return o;
}

// Values print as the host gives them: the designer formats amounts with
// the shop's decimals (four in the clothing trade), which the control's
// money pattern would cut back to two.
NdfObject FieldText(const QString& field, QRect r, int fontSize)
{
    NdfObject o = Box(Ndf::ObjectType::FieldText, r.x(), r.y(), r.width(), r.height(), fontSize);
    o.field = field;
    return o;
}

// One field of a head or foot line and how many cell widths it takes.
struct Cell {
    QString field;
    int span = 1;
};

// "@a @b*2 | @c" -> lines of cells.
QList<QList<Cell>> ParseLines(const QString& layout)
{
    // Starts with one empty line, so lines.last() is valid from the first token on.
    QList<QList<Cell>> lines{{}};
    static const QRegularExpression space(QStringLiteral("\\s+"));
    for (const QString& token : layout.split(space, Qt::SkipEmptyParts)) {
        if (token == QLatin1String("|")) {
            lines.append(QList<Cell>());
            continue;
        }
        Cell cell{token, 1};
        // A star at the very start does not count, so the name is never empty. "@a*2" gives the
        // field "@a" and span 2.
        if (const qsizetype star = token.indexOf(QLatin1Char('*')); star > 0) {
            cell.field = token.left(star);
            // toInt gives 0 for a missing or unreadable number, and the floor of 1 keeps the cell
            // from losing its width.
            cell.span = std::max(1, token.mid(star + 1).toInt());
        }
        lines.last().append(cell);
    }
    // Drops the lines left empty by a leading, trailing or doubled "|", which would otherwise take
    // up height on the page.
    lines.removeIf([](const QList<Cell>& l) { return l.isEmpty(); });
    return lines;
}

// How a column's content behaves: its least width (in ems beyond the
// caption), its share of the spare width and its alignment.
struct ColumnKind {
    // The column gets the larger of this width and its caption's, not their sum.
    double minEms;
    // A weight of 0 keeps the column at its least width, unless it is the last one and takes the
    // remainder.
    double weight;
    const char* align;
};

// The first match wins, so the order of the tests matters. "客户编号" is caught as a code before the
// test for "客户" can make it a wide text column, and the caption "单位" alone stays narrow while
// longer captions that contain it get the wide kind.
ColumnKind KindOf(const QString& caption, bool money)
{
    auto has = [&](const char* word) { return caption.contains(QString::fromUtf8(word)); };
    if (caption == QStringLiteral("行号"))
        return {2.5, 0, "center"};
    if (caption == QStringLiteral("单位"))
        return {2.5, 0, "center"};
    if (has("日期"))
        return {6.5, 0.3, "center"};
    if (money || has("数量") || has("价") || has("率") || has("利润") || has("收入") || has("支出") ||
        has("结余"))
        return {5.5, 0.6, "right"};
    if (has("代码") || has("编号"))
        return {9, 0.6, "left"};
    if (has("电话") || has("传真") || has("手机") || has("联系人"))
        return {8, 0.6, "left"};
    // The largest weight of all, so this column takes most of the spare width beside a few narrow
    // ones.
    if (caption == QStringLiteral("品名规格"))
        return {6, 4, "left"};
    if (has("客户") || has("供应商") || has("单位") || has("摘要") || has("备注") || has("地址") || has("项目") ||
        has("类别") || has("邮箱"))
        return {5, 2, "left"};
    return {4, 1, "left"};
}

// Builds one document and is then done, since m_doc collects the objects as they are placed. It
// keeps references to the layout and its paper, so both must outlive it, and layout.paper must not
// be null.
class Builder {
public:
    Builder(const NoteLayout& layout, const CitationTable& citations)
        : m_layout(layout), m_paper(*layout.paper)
    {
        for (const Citation& c : citations.fieldsOf(layout.kind))
            m_fields.insert(c.name, c);
        // Kept beside the hash because a hash has no order: the check for fields without a column
        // goes through this list, so it names the first one missing in seed order.
        m_kindFields = citations.fieldsOf(layout.kind);
    }

    std::optional<NdfDocument> run(QString* error)
    {
        // Must start empty, because placeTable takes an empty error to mean that the columns were
        // merely too wide and a smaller font is worth a try.
        error->clear();
        if (m_fields.isEmpty())
            return fail(error, QStringLiteral("the kind has no fields"));
        // Comes before any placing, as it sets m_left and m_width, which are 0 until then.
        setUpPage();
        int y = m_paper.margin;
        if (!known(QStringLiteral("@店铺名称"), error))
            return std::nullopt;
        const int shopH = LineBox(m_paper.shopSize);
        NdfObject shop = FieldText(QStringLiteral("@店铺名称"), QRect(m_left, y, m_width, shopH), m_paper.shopSize);
        shop.bold = true;
        shop.align = QStringLiteral("center");
        m_doc.objects.append(shop);
        y += shopH;
        const int titleH = LineBox(m_paper.titleSize);
        m_doc.objects.append(FixedText(m_layout.title, QRect(m_left, y, m_width, titleH), m_paper.titleSize, true,
                                       QStringLiteral("center")));
        y += titleH + kGap;
        // Each call moves y below what it placed, so head, table and foot must run in this order.
        // The chain stops at the first failure, whose message is then already set.
        if (!placeLines(m_layout.head, Ndf::PageSet::All, y, error) || !placeTable(y, error) ||
            !placeLines(m_layout.foot, Ndf::PageSet::Last, y, error))
            return std::nullopt;
        const int floor = m_doc.page.printedHeight() - m_paper.footerBand;
        // y has already passed the gap after the last block, which needs no room, so it is taken
        // off again. With a floor of 1300 and y at 1330 the content ends at 1310, and the message
        // says 10 too short.
        if (y - kGap > floor)
            return fail(error, QStringLiteral("the page is %1 too short").arg(y - kGap - floor));
        return m_doc;
    }

private:
    // Puts the template's path before the reason. The empty result lets run return the call
    // directly; the helpers that return bool ignore it and give false themselves.
    std::optional<NdfDocument> fail(QString* error, const QString& why)
    {
        *error = QStringLiteral("%1: %2").arg(m_layout.path, why);
        return std::nullopt;
    }

    // Callers ask this before they use m_fields[...], which would quietly insert an empty entry
    // for a name it lacks.
    bool known(const QString& field, QString* error)
    {
        if (m_fields.contains(field))
            return true;
        fail(error, QStringLiteral("%1 is no field of %2").arg(field, m_layout.kind));
        return false;
    }

    void setUpPage()
    {
        NdfPage& page = m_doc.page;
        page.width = m_paper.width;
        page.height = m_paper.height;
        page.orientation = m_paper.orientation;
        page.left = page.top = page.right = m_paper.margin;
        page.bottom = m_paper.footerBand;
        if (m_paper.pageNumbers)
            m_doc.headerFooter.footer = QStringLiteral("第{page}页/共{pages}页");
        m_left = m_paper.margin;
        // Asked only after the page's size and orientation are stored. The margin goes off on both
        // sides, since objects stay inside it.
        m_width = page.printedWidth() - 2 * m_paper.margin;
    }

    bool placeLines(const QString& layout, Ndf::PageSet pages, int& y, QString* error)
    {
        const QList<QList<Cell>> lines = ParseLines(layout);
        // Rounds down, so a full line may end a few units short of the right edge.
        const int cellWidth = m_width / m_paper.cellsPerLine;
        for (const QList<Cell>& line : lines) {
            int x = m_left;
            for (const Cell& cell : line) {
                if (!known(cell.field, error))
                    return false;
                const Citation& c = m_fields[cell.field];
                if (c.inEntry) {
                    fail(error, cell.field + QStringLiteral(" is a list field"));
                    return false;
                }
                const int w = cellWidth * cell.span;
                const QString label = Caption(cell.field) + QStringLiteral("：");
                const int labelW = TextWidth(label, m_paper.fontSize, false);
                // A cell must end within the printed width, and its label may take at most half of
                // it so that the value keeps the rest. With a width of 1900 and 3 cells a line a
                // cell is 633 wide; a double cell and two single ones need 2532 and are refused.
                if (x + w > m_left + m_width + 1 || labelW > w / 2) {
                    fail(error, cell.field + QStringLiteral(" does not fit its line"));
                    return false;
                }
                NdfObject l = FixedText(label, QRect(x, y, labelW, m_paper.lineHeight), m_paper.fontSize, false,
                                        QStringLiteral("left"));
                NdfObject v = FieldText(cell.field, QRect(x + labelW, y, w - labelW, m_paper.lineHeight),
                                        m_paper.fontSize);
                // The label and its value share their pages, so neither prints without the other.
                l.pages = v.pages = pages;
                m_doc.objects.append(l);
                m_doc.objects.append(v);
                x += w;
            }
            y += m_paper.lineHeight;
        }
        // An empty layout leaves y as it was and adds no second gap.
        if (!lines.isEmpty())
            y += kGap;
        return true;
    }

    // The columns at a font size spanning the page, none when they do not
    // fit; a field that is wrong sets the error.
    std::optional<QList<NdfColumn>> fitColumns(const QStringList& fields, int fontSize, QString* error)
    {
        // Keeps each column with its weight, which is needed again once all the least widths are
        // known.
        struct Column {
            NdfColumn column;
            ColumnKind kind;
        };
        QList<Column> columns;
        int used = 0;
        double weights = 0;
        for (const QString& f : fields) {
            if (!known(f, error))
                return std::nullopt;
            const Citation& c = m_fields[f];
            if (!c.inEntry) {
                fail(error, f + QStringLiteral(" is no list field"));
                return std::nullopt;
            }
            const QString caption = Caption(f);
            const ColumnKind kind = KindOf(caption, c.money);
            NdfColumn col;
            col.field = f;
            col.caption = caption;
            col.align = QString::fromLatin1(kind.align);
            // Wide enough for the bold caption and for the least content of its kind. At 9 points
            // "数量" needs 90 for the caption but 5.5 * 32 + 10 = 186 for its numbers, so it gets
            // 186.
            col.width = std::max(TextWidth(caption, fontSize, true), int(std::ceil(kind.minEms * Em(fontSize))) + 2 * kPad);
            used += col.width;
            weights += kind.weight;
            columns.append({col, kind});
        }
        // Too wide is no error: the result is empty and error stays untouched, which tells
        // placeTable to try a smaller font.
        if (used > m_width)
            return std::nullopt;
        QList<NdfColumn> out;
        if (columns.isEmpty())
            return out;
        // The spare width goes to the columns by their share; the last one
        // takes what rounding leaves, so the table spans the page.
        const int spare = m_width - used;
        int given = 0;
        for (Column& c : columns) {
            // Rounds down, so the shares never exceed the spare width. With 100 to spare and
            // weights 4, 0.6 and 0.6 the columns get 76, 11 and 11, and the last takes the 2 left
            // over. If all weights are 0, the last column takes everything.
            const int extra = weights > 0 ? int(spare * c.kind.weight / weights) : 0;
            c.column.width += extra;
            given += extra;
            out.append(c.column);
        }
        out.last().width += spare - given;
        return out;
    }

    bool placeTable(int& y, QString* error)
    {
        static const QRegularExpression space(QStringLiteral("\\s+"));
        const QStringList fields = m_layout.columns.split(space, Qt::SkipEmptyParts);
        // The reverse of the check in fitColumns: a list field the kind offers must either have a
        // column or be named in omits, so a field added to the seed tables cannot go unnoticed.
        for (const Citation& c : m_kindFields)
            if (c.inEntry && !fields.contains(c.name) && !m_layout.omits.contains(c.name)) {
                fail(error, QStringLiteral("list field %1 has no column").arg(c.name));
                return false;
            }
        // A table with many columns steps its font down until it fits.
        int fontSize = m_paper.fontSize;
        std::optional<QList<NdfColumn>> columns = fitColumns(fields, fontSize, error);
        // Steps of half a point, and a wrong field ends the loop at once. Starting from 90 it
        // tries 85, 80 and 75 and then gives up.
        while (!columns && error->isEmpty() && fontSize - 5 >= kSmallestTableFont)
            columns = fitColumns(fields, fontSize -= 5, error);
        if (!error->isEmpty())
            return false;
        if (!columns) {
            fail(error, QStringLiteral("the table is too wide"));
            return false;
        }
        // A layout without columns is valid; it gets no table and y stays where it is.
        if (columns->isEmpty())
            return true;
        // The box has room for a full page of rows. Caption and row heights come from the paper
        // and stay the same when the font has been stepped down.
        NdfObject table = Box(Ndf::ObjectType::Table, m_left, y, m_width,
                              m_paper.headerHeight + m_paper.rows * m_paper.rowHeight, fontSize);
        table.headerHeight = m_paper.headerHeight;
        table.rowHeight = m_paper.rowHeight;
        table.columns = *columns;
        m_doc.objects.append(table);
        y += table.geometry.height() + kGap;
        return true;
    }

    const NoteLayout& m_layout;
    const NotePaper& m_paper;
    QHash<QString, Citation> m_fields;
    QList<Citation> m_kindFields;
    NdfDocument m_doc;
    int m_left = 0;
    int m_width = 0;
};

// A label and the field it names, on one line of a waybill block.
struct WaybillCell {
    // Both are UTF-8 and go through QString::fromUtf8 before use.
    const char* label;
    const char* field;
};
using WaybillLine = QList<WaybillCell>;

// Each inner list is one printed line and must not be empty, as line divides by its size and block
// reads its first cell.
const QList<WaybillLine> kSender = {
    {{"姓名", "@寄件人姓名"}},
    {{"电话", "@寄件人电话"}},
    {{"手机", "@寄件人手机"}},
    {{"单位", "@寄件人单位名称"}},
    {{"始发地", "@始发地"}},
    {{"省份", "@寄件人所在省份"}, {"城市", "@寄件人所在城市"}, {"地区", "@寄件人所在地区"}},
    {{"地址", "@寄件地址"}},
    {{"邮编", "@寄件邮编"}},
    {{"签名", "@寄件人签名"}},
};
const QList<WaybillLine> kReceiver = {
    {{"姓名", "@收件人姓名"}},
    {{"电话", "@收件人电话"}},
    {{"手机", "@收件人手机"}},
    {{"单位", "@收件人单位名称"}},
    {{"目的地", "@目的地"}},
    {{"省份", "@收件人所在省份"}, {"城市", "@收件人所在城市"}, {"地区", "@收件人所在地区"}},
    {{"地址", "@收件地址"}},
    {{"邮编", "@收件邮编"}},
};

// Lays out a common waybill, 230 x 127 mm, stored turned as the courier
// host prints its kinds landscape.
class WaybillBuilder {
public:
    // Sizes here are in 0.1 mm, except kFont, which is in tenths of a point: a margin of 10 mm and
    // text of 10 points.
    static constexpr int kMargin = 100;
    static constexpr int kFont = 100;
    static constexpr int kLine = 80;
    static constexpr int kBlockGap = 60;

    NdfDocument run(const QString& courier)
    {
        m_doc.page.width = 1270;
        m_doc.page.height = 2300;
        m_doc.page.orientation = Ndf::Orientation::Landscape;
        m_doc.page.left = m_doc.page.top = m_doc.page.right = m_doc.page.bottom = kMargin;
        // With a printed width of 2300 this gives 2100, and each block gets (2100 - 60) / 2 =
        // 1020.
        const int width = m_doc.page.printedWidth() - 2 * kMargin;
        const int blockWidth = (width - kBlockGap) / 2;
        int y = kMargin;
        const int titleH = LineBox(120);
        m_doc.objects.append(FixedText(courier, QRect(kMargin, y, width, titleH), 120, true, QStringLiteral("left")));
        y += titleH + kGap;
        // Both blocks start at the same height, and the taller one decides where the closing lines
        // go. The sender's heading and nine lines take 800, the receiver's eight lines and heading
        // 720.
        y = std::max(block("寄件人", kSender, kMargin, y, blockWidth),
                     block("收件人", kReceiver, kMargin + blockWidth + kBlockGap, y, blockWidth)) +
            kGap;
        // Date and note under both blocks: the date takes a third.
        const int dateW = width / 3;
        line({{"寄件日期", "@寄件日期"}}, kMargin, dateW, labelWidth("寄件日期"), y);
        line({{"备注", "@备注"}}, kMargin + dateW, width - dateW, labelWidth("备注"), y);
        return m_doc;
    }

private:
    static int labelWidth(const char* label)
    {
        return TextWidth(QString::fromUtf8(label) + QStringLiteral("："), kFont, false);
    }

    // The first label of a line takes the given width, so the values of a
    // block line up; the others take their own.
    void line(const WaybillLine& cells, int x, int width, int firstLabel, int top)
    {
        const int cellW = width / int(cells.size());
        for (const WaybillCell& cell : cells) {
            // Compares addresses, not texts, to tell the first cell. That works because the loop
            // goes over the list by reference; a copy of the cell would never match.
            const int lw = &cell == &cells.first() ? firstLabel : labelWidth(cell.label);
            m_doc.objects.append(FixedText(QString::fromUtf8(cell.label) + QStringLiteral("："),
                                           QRect(x, top, lw, kLine), kFont, false, QStringLiteral("left")));
            m_doc.objects.append(FieldText(QString::fromUtf8(cell.field), QRect(x + lw, top, cellW - lw, kLine), kFont));
            x += cellW;
        }
    }

    // A heading and its lines; gives the bottom.
    int block(const char* heading, const QList<WaybillLine>& lines, int x, int top, int width)
    {
        m_doc.objects.append(FixedText(QString::fromUtf8(heading), QRect(x, top, width, kLine), 110, true,
                                       QStringLiteral("left")));
        top += kLine;
        // The widest of the first labels sets where the values begin. In both blocks that is the
        // one with three characters and the colon, 163 wide at this font.
        int labelW = 0;
        for (const WaybillLine& l : lines)
            labelW = std::max(labelW, labelWidth(l.first().label));
        for (const WaybillLine& l : lines) {
            line(l, x, width, labelW, top);
            top += kLine;
        }
        // The bottom edge of the last line, without a gap; run adds that after taking the larger
        // of the two.
        return top;
    }

    NdfDocument m_doc;
};

}  // namespace

namespace NoteLayoutBuilder {

// Uses a new Builder each time, so nothing carries over between templates. The result is empty on
// failure, with the reason in error, which must not be null.
std::optional<NdfDocument> Build(const NoteLayout& layout, const CitationTable& citations, QString* error)
{
    return Builder(layout, citations).run(error);
}

// The same 23 names that kSender, kReceiver and the two closing lines of the waybill bind. No code
// here compares them, so a field added to the one must be added to the other by hand.
const QStringList& WaybillFields()
{
    static const QStringList fields = {
        QStringLiteral("@寄件人姓名"), QStringLiteral("@寄件人电话"), QStringLiteral("@寄件人手机"),
        QStringLiteral("@始发地"), QStringLiteral("@寄件人所在省份"), QStringLiteral("@寄件人所在城市"),
        QStringLiteral("@寄件人所在地区"), QStringLiteral("@寄件地址"), QStringLiteral("@寄件邮编"),
        QStringLiteral("@寄件人单位名称"), QStringLiteral("@寄件人签名"), QStringLiteral("@备注"),
        QStringLiteral("@寄件日期"), QStringLiteral("@收件人姓名"), QStringLiteral("@收件人电话"),
        QStringLiteral("@收件人手机"), QStringLiteral("@目的地"), QStringLiteral("@收件人所在省份"),
        QStringLiteral("@收件人所在城市"), QStringLiteral("@收件人所在地区"), QStringLiteral("@收件地址"),
        QStringLiteral("@收件邮编"), QStringLiteral("@收件人单位名称")};
    return fields;
}

// Has no way to report a failure: the fields are fixed, and only the courier's name at the top
// changes.
NdfDocument BuildWaybill(const QString& courier) { return WaybillBuilder().run(courier); }

}  // namespace NoteLayoutBuilder
