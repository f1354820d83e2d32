/*
 * Unpacks three XML parts of an .xlsx with minizip and streams through them to build the lines.
 * Entry fetches a part and Text gathers the characters of one string element. The shared strings
 * and number formats are read before the cells, because a cell refers to both by index. The
 * sheet's own elements then come out in document order.
 */
#include "XlsxCells.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <memory>
#include <unzip.h>

namespace {

// Returns the unpacked bytes of one part, or an empty array when the archive or the part cannot be
// opened, so a workbook without shared strings simply gives an empty list.
QByteArray Entry(const QString& path, const char* name)
{
    const QByteArray file = QFile::encodeName(path);
    std::unique_ptr<void, int (*)(unzFile)> zip(unzOpen64(file.constData()), unzClose);
    if (!zip || unzLocateFile(zip.get(), name, 0) != UNZ_OK || unzOpenCurrentFile(zip.get()) != UNZ_OK)
        return {};
    QByteArray data;
    char piece[65536];
    for (int n; (n = unzReadCurrentFile(zip.get(), piece, sizeof piece)) > 0;)
        data.append(piece, n);
    unzCloseCurrentFile(zip.get());
    return data;
}

// Joins the t elements up to the closing tag named end, so a string split into the runs "ab" and
// "cd" reads "abcd".
QString Text(QXmlStreamReader& r, QStringView end)
{
    QString text;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"t")
            text += r.readElementText();
        else if (r.isEndElement() && r.name() == end)
            break;
    }
    return text;
}

}  // namespace

QStringList XlsxCells(const QString& path)
{
    const QByteArray sheet = Entry(path, "xl/worksheets/sheet1.xml");
    if (sheet.isEmpty())
        return {};
    QStringList shared;
    QXmlStreamReader s(Entry(path, "xl/sharedStrings.xml"));
    while (!s.atEnd())
        if (s.readNext() == QXmlStreamReader::StartElement && s.name() == u"si")
            shared << Text(s, u"si");
    QHash<QString, QString> codes;
    QStringList styles;  // number format of each cell style
    QXmlStreamReader st(Entry(path, "xl/styles.xml"));
    // xf elements also stand under cellStyleXfs, but a cell's s attribute counts those under
    // cellXfs alone.
    bool inXfs = false;
    while (!st.atEnd()) {
        st.readNext();
        if (st.isStartElement() && st.name() == u"numFmt")
            codes.insert(st.attributes().value("numFmtId").toString(), st.attributes().value("formatCode").toString());
        else if (st.isStartElement() && st.name() == u"cellXfs")
            inXfs = true;
        else if (st.isEndElement() && st.name() == u"cellXfs")
            inXfs = false;
        else if (inXfs && st.isStartElement() && st.name() == u"xf") {
            const QString id = st.attributes().value("numFmtId").toString();
            // A built-in format has no numFmt element, so its id stands in for the code: id 2
            // gives "2".
            styles << codes.value(id, id);
        }
    }
    QStringList lines;
    QXmlStreamReader r(sheet);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const QXmlStreamAttributes a = r.attributes();
        if (r.name() == u"col") {
            lines << QStringLiteral("col %1-%2 width %3")
                         .arg(a.value("min"), a.value("max"), a.value("width"));
        } else if (r.name() == u"mergeCell") {
            lines << QStringLiteral("merge ") + a.value("ref").toString();
        } else if (r.name() == u"c") {
            const QString ref = a.value("r").toString();
            const QString type = a.value("t").toString();
            const QString style = styles.value(a.value("s").toInt());
            QString value;
            if (type == u"inlineStr") {
                value = Text(r, u"c");
            } else {
                // Runs to the closing tag of the cell, so a cell without a v element keeps an
                // empty value.
                while (!r.atEnd() && !(r.isEndElement() && r.name() == u"c")) {
                    r.readNext();
                    if (r.isStartElement() && r.name() == u"v")
                        value = r.readElementText();
                }
                // Here v holds an index into the shared strings: "3" picks the fourth one.
                if (type == u"s")
                    value = shared.value(value.toInt());
            }
            const bool text = type == u"s" || type == u"inlineStr" || type == u"str";
            // The four-string arg fills the places in one pass, so a cell text holding "%4" stays
            // as it is. A text cell has no format, so its line ends in a space.
            lines << QStringLiteral("%1 %2 %3 %4").arg(ref, text ? QStringLiteral("text") : QStringLiteral("number"),
                                                        value, text ? QString() : style);
        }
    }
    return lines;
}
