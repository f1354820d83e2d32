/*
 * Turns the bytes of a template into an NdfDocument, or into nothing and a reason. FromFile()
 * limits what is read and hands it to FromBytes(), which checks size and first character, has the
 * XML parsed into a tree of nodes and lets a Mapper walk that tree. The mapper reads known
 * attributes through an NdfAttributeReader with a range or list for each, and puts unknown
 * attributes and children into the extras of the element they came from. The first failure ends
 * the walk, and the half-filled document is dropped.
 */
#include "NdfLoader.h"

#include "NdfAttributeReader.h"
#include "NdfXmlTree.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>

namespace NdfLoader {

namespace {

const QStringList kAligns = {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")};
// The empty string is a legal value here because the saver writes format="" for a column or field
// without a format.
const QStringList kFormats = {QString(), QStringLiteral("money")};
// 10 m either way: far beyond any paper, small enough for every sum.
constexpr int kMaxLength = 100000;

// Maps nodes onto the document's structs, one method for each kind of element. Each gets a struct
// that already holds its defaults and overwrites what the file gives; on false, error holds the
// reason and the struct may be partly filled.
class Mapper {
public:
    QString error;

    // Returns false so that a caller can report and leave in one statement; an earlier reason is
    // not overwritten.
    bool fail(const QString& why)
    {
        if (error.isEmpty())
            error = why;
        return false;
    }
    bool check(const NdfAttributeReader& r) { return r.ok() || fail(r.error()); }

    // Leaves the PNG bytes in out still encoded as PNG. The text is trimmed first because the
    // strict Base64 decoding stops at white space. The image reader is asked only for the format
    // and the size, and each side is held to the limit on its own.
    bool png(const QString& text, QByteArray& out)
    {
        if (text.trimmed().isEmpty()) {
            out.clear();  // a picture frame not filled yet
            return true;
        }
        auto decoded = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return fail(QStringLiteral("a picture is not Base64"));
        QBuffer buffer(&*decoded);
        QImageReader reader(&buffer, "png");
        const QSize size = reader.size();
        if (!reader.canRead() || !size.isValid())
            return fail(QStringLiteral("a picture is not a PNG image"));
        if (size.width() > Ndf::kMaxPicturePixels || size.height() > Ndf::kMaxPicturePixels)
            return fail(QStringLiteral("a picture is larger than %1 pixels").arg(Ndf::kMaxPicturePixels));
        out = *decoded;
        return true;
    }

    // Starts from zeros, so a missing attribute gives 0 and not the value g had before. A value
    // out of range is only noted in the reader; the caller has to run check() afterwards.
    void geometry(NdfAttributeReader& r, QRect& g)
    {
        int x = 0, y = 0, w = 0, h = 0;
        r.integer(QStringLiteral("x"), x, -kMaxLength, kMaxLength);
        r.integer(QStringLiteral("y"), y, -kMaxLength, kMaxLength);
        r.integer(QStringLiteral("width"), w, 0, kMaxLength);
        r.integer(QStringLiteral("height"), h, 0, kMaxLength);
        g = QRect(x, y, w, h);
    }

    bool page(const NdfNode& n, NdfPage& p)
    {
        NdfAttributeReader r(n);
        r.integer(QStringLiteral("width"), p.width, 1, kMaxLength);
        r.integer(QStringLiteral("height"), p.height, 1, kMaxLength);
        // Read through an int that starts at the default: a missing or refused value keeps it, so
        // the cast sees only 1, 2 or that default.
        int o = int(p.orientation);
        r.integer(QStringLiteral("orientation"), o, 1, 2);
        p.orientation = Ndf::Orientation(o);
        r.integer(QStringLiteral("left"), p.left, 0, kMaxLength);
        r.integer(QStringLiteral("top"), p.top, 0, kMaxLength);
        r.integer(QStringLiteral("right"), p.right, 0, kMaxLength);
        r.integer(QStringLiteral("bottom"), p.bottom, 0, kMaxLength);
        // Has to come after all known reads: a known attribute still left would go into the
        // extras, and the saver would then write it twice in one element.
        r.finish(p.extras);
        p.extras.elements = n.children;
        return check(r);
    }

    bool headerFooter(const NdfNode& n, NdfHeaderFooter& hf)
    {
        NdfAttributeReader r(n);
        r.text(QStringLiteral("header"), hf.header);
        r.choice(QStringLiteral("headerAlign"), hf.headerAlign, kAligns);
        r.text(QStringLiteral("footer"), hf.footer);
        r.choice(QStringLiteral("footerAlign"), hf.footerAlign, kAligns);
        r.text(QStringLiteral("font"), hf.font);
        r.integer(QStringLiteral("fontSize"), hf.fontSize, 10, 2000);
        r.color(QStringLiteral("textColor"), hf.textColor);
        r.finish(hf.extras);
        hf.extras.elements = n.children;
        return check(r);
    }

    bool overprint(const NdfNode& n, NdfOverprint& o)
    {
        NdfAttributeReader r(n);
        geometry(r, o.geometry);
        r.finish(o.extras);
        o.extras.elements = n.children;
        // The picture is decoded only if the attributes were good; an empty one is accepted.
        return check(r) && png(n.text, o.png);
    }

    bool column(const NdfNode& n, NdfColumn& c)
    {
        NdfAttributeReader r(n);
        r.text(QStringLiteral("field"), c.field);
        r.text(QStringLiteral("caption"), c.caption);
        r.integer(QStringLiteral("width"), c.width, 0, kMaxLength);
        r.choice(QStringLiteral("align"), c.align, kAligns);
        r.choice(QStringLiteral("format"), c.format, kFormats);
        r.finish(c.extras);
        c.extras.elements = n.children;
        return check(r);
    }

    // Reads the type first, because it decides which further attributes and which children count
    // as known.
    bool object(const NdfNode& n, NdfObject& o)
    {
        NdfAttributeReader r(n);
        int type = 0;
        r.integer(QStringLiteral("type"), type, 1, 8);
        static const QList<int> known = {1, 2, 3, 4, 5, 8};
        // A missing or unreadable type is still 0 here and is refused, as are 6 and 7, which pass
        // the range check. Only listed numbers reach the cast.
        if (!known.contains(type))
            return fail(QStringLiteral("an object of unknown type %1").arg(type));
        o.type = Ndf::ObjectType(type);
        r.integer(QStringLiteral("layer"), o.layer, 1, 1000000);
        geometry(r, o.geometry);
        r.boolean(QStringLiteral("printVisible"), o.printVisible);
        // choice() has refused other words, so the last branch below stands for "all" or a missing
        // attribute.
        QString pages = QStringLiteral("all");
        r.choice(QStringLiteral("pages"), pages, {QStringLiteral("all"), QStringLiteral("first"), QStringLiteral("last")});
        o.pages = pages == QLatin1String("first") ? Ndf::PageSet::First
                  : pages == QLatin1String("last") ? Ndf::PageSet::Last
                                                   : Ndf::PageSet::All;
        r.color(QStringLiteral("lineColor"), o.lineColor);
        r.color(QStringLiteral("textColor"), o.textColor);
        r.color(QStringLiteral("fillColor"), o.fillColor, true);
        r.integer(QStringLiteral("lineWidth"), o.lineWidth, 0, 1000);
        r.text(QStringLiteral("font"), o.font);
        r.integer(QStringLiteral("fontSize"), o.fontSize, 10, 2000);
        r.boolean(QStringLiteral("bold"), o.bold);
        r.choice(QStringLiteral("align"), o.align, kAligns);
        r.text(QStringLiteral("placeholder"), o.placeholder);
        // Attributes of one kind only; on another kind they are kept as unknown.
        if (o.type == Ndf::ObjectType::FixedText)
            r.text(QStringLiteral("text"), o.text);
        if (o.type == Ndf::ObjectType::FieldText) {
            r.text(QStringLiteral("field"), o.field);
            r.choice(QStringLiteral("format"), o.format, kFormats);
        }
        if (o.type == Ndf::ObjectType::Table) {
            r.integer(QStringLiteral("headerHeight"), o.headerHeight, 0, kMaxLength);
            r.integer(QStringLiteral("rowHeight"), o.rowHeight, 0, kMaxLength);
        }
        r.finish(o.extras);
        // The attributes are settled before any child is mapped, so a bad one is reported ahead of
        // a bad column or picture.
        if (!check(r))
            return false;
        for (const NdfNode& child : n.children) {
            if (o.type == Ndf::ObjectType::Table && child.name == QLatin1String("column")) {
                // Checked before appending, so a table may have exactly kMaxColumns columns.
                if (o.columns.size() >= Ndf::kMaxColumns)
                    return fail(QStringLiteral("a table has more than %1 columns").arg(Ndf::kMaxColumns));
                NdfColumn c;
                if (!column(child, c))
                    return false;
                o.columns.append(std::move(c));
            } else if (o.type == Ndf::ObjectType::Picture && child.name == QLatin1String("png") && o.picture.isEmpty()) {
                if (!png(child.text, o.picture))
                    return false;
            } else {
                // Takes a <column> outside a table, a <png> outside a picture, and a further <png>
                // once the picture has bytes. After an empty <png>, a later one can still fill the
                // picture.
                o.extras.elements.append(child);
            }
        }
        return true;
    }

    // Accepts any minor number but limits the major one: "0.9" is refused as bad, and a major
    // above kMajorVersion as too new. At most four digits match, so toInt() cannot overflow. The
    // text is kept as read and is saved again unchanged.
    bool version(const NdfNode& root, QString& out)
    {
        static const QRegularExpression form(QStringLiteral("^(\\d{1,4})\\.(\\d{1,4})$"));
        for (const auto& a : root.attributes)
            if (a.first == QLatin1String("version")) {
                const auto m = form.match(a.second);
                if (!m.hasMatch())
                    return fail(QStringLiteral("bad version \"%1\"").arg(a.second.left(20)));
                const int major = m.captured(1).toInt();
                if (major > Ndf::kMajorVersion)
                    return fail(QStringLiteral("version %1 is newer than this program reads").arg(a.second));
                if (major < 1)
                    return fail(QStringLiteral("bad version \"%1\"").arg(a.second));
                out = a.second;
                return true;
            }
        return fail(QStringLiteral("no version"));
    }

    bool document(const NdfNode& root, NdfDocument& doc)
    {
        if (root.name != QLatin1String("ndf"))
            return fail(QStringLiteral("not a template (root <%1>)").arg(root.name.left(40)));
        if (!version(root, doc.version))
            return false;
        // The version has its own member; kept here as well, it would be written twice on the
        // root.
        for (const auto& a : root.attributes)
            if (a.first != QLatin1String("version"))
                doc.extras.attributes.append(a);
        // Only the first <page>, <headerFooter> and <overprint> are mapped. Repeats are kept as
        // unknown elements, which the saver writes after the known ones, so the same one comes
        // first on the next load.
        bool seenPage = false, seenHf = false;
        for (const NdfNode& child : root.children) {
            if (child.name == QLatin1String("page") && !seenPage) {
                seenPage = true;
                if (!page(child, doc.page))
                    return false;
            } else if (child.name == QLatin1String("headerFooter") && !seenHf) {
                seenHf = true;
                if (!headerFooter(child, doc.headerFooter))
                    return false;
            } else if (child.name == QLatin1String("overprint") && !doc.overprint) {
                NdfOverprint o;
                if (!overprint(child, o))
                    return false;
                doc.overprint = std::move(o);
            } else if (child.name == QLatin1String("object")) {
                if (doc.objects.size() >= Ndf::kMaxObjects)
                    return fail(QStringLiteral("more than %1 objects").arg(Ndf::kMaxObjects));
                NdfObject o;
                if (!object(child, o))
                    return false;
                doc.objects.append(std::move(o));
            } else {
                doc.extras.elements.append(child);
            }
        }
        // The page is the one required child; without a <headerFooter> its defaults stand, and
        // without an <overprint> there is none.
        if (!seenPage)
            return fail(QStringLiteral("no <page>"));
        return true;
    }
};

// Skips a UTF-8 byte order mark and white space, then wants "<". Empty or blank input gives false,
// and so does a file that begins with a UTF-16 mark.
bool LooksLikeXml(const QByteArray& bytes)
{
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return i < bytes.size() && bytes[i] == '<';
}

}  // namespace

std::optional<NdfDocument> FromBytes(const QByteArray& bytes, QString* error)
{
    QString ignored;
    // Gives the code below a string to write to even when the caller passed null.
    QString& why = error ? *error : ignored;
    if (bytes.size() > Ndf::kMaxFileBytes) {
        why = QStringLiteral("larger than %1 bytes").arg(Ndf::kMaxFileBytes);
        return std::nullopt;
    }
    if (!LooksLikeXml(bytes)) {
        why = QStringLiteral("not an XML template (an old Windows template?)");
        return std::nullopt;
    }
    const auto root = NdfXmlTree::Parse(bytes, &why);
    if (!root)
        return std::nullopt;
    Mapper mapper;
    NdfDocument doc;
    if (!mapper.document(*root, doc)) {
        why = mapper.error;
        return std::nullopt;
    }
    return doc;
}

std::optional<NdfDocument> FromFile(const QString& path, QString* error)
{
    QString ignored;
    QString& why = error ? *error : ignored;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return std::nullopt;
    }
    // The size is checked before reading, so a huge file never fills memory.
    if (file.size() > Ndf::kMaxFileBytes) {
        why = QStringLiteral("larger than %1 bytes").arg(Ndf::kMaxFileBytes);
        return std::nullopt;
    }
    // Asks for one byte more than allowed: if the file has grown since the size check, the result
    // is over the limit and FromBytes() refuses it. A failed read gives no bytes, which are
    // refused as not XML.
    return FromBytes(file.read(Ndf::kMaxFileBytes + 1), &why);
}

}  // namespace NdfLoader
