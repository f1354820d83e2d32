/*
 * Writes a document as indented XML, in memory first and then, for ToFile(), to disk in one piece.
 * Writer::document() goes down the tree in a fixed order, and each element method writes its known
 * attributes, its unknown attributes, its known content and last its unknown children. That order
 * is needed because the stream writer can add attributes only straight after the start of an
 * element. Names and value forms have to match those the loader reads.
 */
#include "NdfSaver.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

namespace NdfSaver {

namespace {

// Gives "#FF0000" for red and drops any alpha. The loader takes "none" for fillColor alone, so
// line and text colours must be valid for the file to load again.
QString Color(const QColor& c) { return c.isValid() ? c.name(QColor::HexRgb).toUpper() : QStringLiteral("none"); }
QString Bool(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
QString Pages(Ndf::PageSet p)
{
    return p == Ndf::PageSet::First ? QStringLiteral("first")
           : p == Ndf::PageSet::Last ? QStringLiteral("last")
                                     : QStringLiteral("all");
}

// Serves for a single document; the byte array belongs to the caller and must outlive the writer.
class Writer {
public:
    explicit Writer(QByteArray* out) : m_xml(out) { m_xml.setAutoFormatting(true); }

    void document(const NdfDocument& doc)
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("ndf"));
        m_xml.writeAttribute(QStringLiteral("version"), doc.version);
        // The loader leaves the version out of these extras, so it is not repeated here.
        extraAttributes(doc.extras);
        page(doc.page);
        headerFooter(doc.headerFooter);
        if (doc.overprint)
            overprint(*doc.overprint);
        for (const NdfObject& o : doc.objects)
            object(o);
        extras(doc.extras);
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    void attr(const char* name, const QString& value) { m_xml.writeAttribute(QLatin1String(name), value); }
    void attr(const char* name, int value) { attr(name, QString::number(value)); }

    void geometry(const QRect& g)
    {
        attr("x", g.x());
        attr("y", g.y());
        attr("width", g.width());
        attr("height", g.height());
    }

    // Writes an unknown element and, by recursion, everything under it. Its text goes before its
    // children, wherever it stood between them.
    void node(const NdfNode& n)
    {
        m_xml.writeStartElement(n.name);
        for (const auto& a : n.attributes)
            m_xml.writeAttribute(a.first, a.second);
        if (!n.text.isEmpty())
            m_xml.writeCharacters(n.text);
        for (const NdfNode& c : n.children)
            node(c);
        m_xml.writeEndElement();
    }

    // Unknown attributes go right after the known ones, so they are written
    // before any child; the unknown children close the element.
    void extraAttributes(const NdfExtras& e)
    {
        for (const auto& a : e.attributes)
            m_xml.writeAttribute(a.first, a.second);
    }
    void extras(const NdfExtras& e)
    {
        for (const NdfNode& n : e.elements)
            node(n);
    }

    void page(const NdfPage& p)
    {
        m_xml.writeStartElement(QStringLiteral("page"));
        attr("width", p.width);
        attr("height", p.height);
        // Written as the enum's number, which the loader reads back as 1 or 2.
        attr("orientation", int(p.orientation));
        attr("left", p.left);
        attr("top", p.top);
        attr("right", p.right);
        attr("bottom", p.bottom);
        extraAttributes(p.extras);
        extras(p.extras);
        m_xml.writeEndElement();
    }

    void headerFooter(const NdfHeaderFooter& hf)
    {
        m_xml.writeStartElement(QStringLiteral("headerFooter"));
        attr("header", hf.header);
        attr("headerAlign", hf.headerAlign);
        attr("footer", hf.footer);
        attr("footerAlign", hf.footerAlign);
        attr("font", hf.font);
        attr("fontSize", hf.fontSize);
        attr("textColor", Color(hf.textColor));
        extraAttributes(hf.extras);
        extras(hf.extras);
        m_xml.writeEndElement();
    }

    void overprint(const NdfOverprint& o)
    {
        m_xml.writeStartElement(QStringLiteral("overprint"));
        geometry(o.geometry);
        extraAttributes(o.extras);
        // The picture is the element's own text, here without a <png> child. Empty bytes give
        // empty text, which the loader takes as a picture not filled yet.
        m_xml.writeCharacters(QString::fromLatin1(o.png.toBase64()));
        extras(o.extras);
        m_xml.writeEndElement();
    }

    void column(const NdfColumn& c)
    {
        m_xml.writeStartElement(QStringLiteral("column"));
        attr("field", c.field);
        attr("caption", c.caption);
        attr("width", c.width);
        attr("align", c.align);
        attr("format", c.format);
        extraAttributes(c.extras);
        extras(c.extras);
        m_xml.writeEndElement();
    }

    void object(const NdfObject& o)
    {
        m_xml.writeStartElement(QStringLiteral("object"));
        attr("type", int(o.type));
        attr("layer", o.layer);
        geometry(o.geometry);
        attr("printVisible", Bool(o.printVisible));
        attr("pages", Pages(o.pages));
        attr("lineColor", Color(o.lineColor));
        attr("textColor", Color(o.textColor));
        attr("fillColor", Color(o.fillColor));
        attr("lineWidth", o.lineWidth);
        attr("font", o.font);
        attr("fontSize", o.fontSize);
        attr("bold", Bool(o.bold));
        attr("align", o.align);
        attr("placeholder", o.placeholder);
        // Only the attributes of the object's own kind are written. A table loaded with a "text"
        // attribute has it in its extras; writing o.text here too would put the name twice in one
        // element, which is not well-formed XML.
        switch (o.type) {
        case Ndf::ObjectType::FixedText:
            attr("text", o.text);
            break;
        case Ndf::ObjectType::FieldText:
            attr("field", o.field);
            attr("format", o.format);
            break;
        case Ndf::ObjectType::Table:
            attr("headerHeight", o.headerHeight);
            attr("rowHeight", o.rowHeight);
            break;
        default:
            break;
        }
        extraAttributes(o.extras);
        // Written even when empty, and ahead of the unknown children, so that the loader meets
        // this <png> before any other one kept in the extras.
        if (o.type == Ndf::ObjectType::Picture) {
            m_xml.writeStartElement(QStringLiteral("png"));
            m_xml.writeCharacters(QString::fromLatin1(o.picture.toBase64()));
            m_xml.writeEndElement();
        }
        // Needs no test of the type for loaded documents, as the loader fills columns for tables
        // only.
        for (const NdfColumn& c : o.columns)
            column(c);
        extras(o.extras);
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
};

}  // namespace

QByteArray ToBytes(const NdfDocument& doc)
{
    QByteArray out;
    // The temporary writer is gone at the end of this statement, before the bytes are returned.
    Writer(&out).document(doc);
    return out;
}

bool ToFile(const NdfDocument& doc, const QString& path, QString* error)
{
    QSaveFile file(path);
    // The steps run in this order and stop at the first failure. Without commit() the target is
    // not replaced, and the file object discards what was written when it is destroyed.
    if (!file.open(QIODevice::WriteOnly) || file.write(ToBytes(doc)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace NdfSaver
