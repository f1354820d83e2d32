/*
 * Reads the published version document in one forward pass and derives installer file names from
 * it. Parsing fills a local description that is returned only if the reader met no error;
 * otherwise the caller gets an empty one. The name methods work on the parsed fields and return a
 * name only after the plain-name test.
 */
#include "VersionDescription.h"

#include <QXmlStreamReader>

namespace {

// Expects the reader on the start of the files element and leaves it on its end, so the caller's
// loop goes on with the next sibling. A repeated name keeps the last checksum.
void readFiles(QXmlStreamReader& xml, QMap<QString, QString>& out)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("file")) {
            const QString name = xml.attributes().value(QLatin1String("name")).toString();
            const QString sha = xml.attributes().value(QLatin1String("sha256")).toString().trimmed().toLower();
            if (!name.isEmpty() && !sha.isEmpty())
                out.insert(name, sha);
        }
        // Needed for file elements too: reading attributes doesn't move the reader past the
        // element.
        xml.skipCurrentElement();
    }
}

}  // namespace

VersionDescription VersionDescription::Parse(const QString& xml)
{
    VersionDescription d;
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("ver"))
        return {};
    // Each branch must consume its element to the end, or the loop would step into its children.
    // The loop also ends on a parse error, hence the check after it. readElementText raises such
    // an error on a child element.
    while (reader.readNextStartElement()) {
        const auto name = reader.name();
        if (name == QLatin1String("new"))
            d.newVersion = reader.readElementText().trimmed();
        else if (name == QLatin1String("filename"))
            d.fileName = reader.readElementText().trimmed();
        else if (name == QLatin1String("link"))
            d.link = reader.readElementText().trimmed();
        else if (name == QLatin1String("sha256"))
            d.installerSha256 = reader.readElementText().trimmed().toLower();
        else if (name == QLatin1String("old"))
            d.oldVersion = reader.readElementText().trimmed();
        else if (name == QLatin1String("description"))
            d.description = reader.readElementText();
        else if (name == QLatin1String("files"))
            readFiles(reader, d.fileSha256);
        else
            reader.skipCurrentElement();
    }
    // A document cut short or malformed is not to be trusted in any part.
    if (reader.hasError())
        return {};
    return d;
}

QString VersionDescription::InstallerName() const
{
    // Without a "/" lastIndexOf gives -1, so mid(0) takes the whole link.
    const QString name = fileName.isEmpty() ? link.mid(link.lastIndexOf(QLatin1Char('/')) + 1) : fileName;
    return IsPlainFileName(name) ? name : QString();
}

QString VersionDescription::PendingInstallerName() const
{
    QString name = InstallerName();
    if (name.isEmpty())
        return {};
    // "Setup.exe" has 9 characters, so the version goes in at 5; a name shorter than four gets it
    // at the end.
    const qsizetype at = name.size() >= 4 ? name.size() - 4 : name.size();
    name.insert(at, newVersion);
    // Tested again because the inserted version comes from the document and may itself hold a
    // separator.
    return IsPlainFileName(name) ? name : QString();
}

bool IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // Both kinds of slash are refused on every platform, as are colons and control characters.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c == QLatin1Char(':'))
            return false;
    }
    return true;
}
