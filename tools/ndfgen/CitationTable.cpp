/*
 * Joins two seed files into a lookup from a print kind's name to its fields. ReadTsv turns a file
 * into rows keyed by column title, and load files them under the kind's name and code. A lookup
 * then takes two steps, name to code and code to fields.
 */
#include "CitationTable.h"

#include <QFile>
#include <QStringList>

namespace {

// Rows of a tab-separated seed file, keyed by its header line.
QList<QHash<QString, QString>> ReadTsv(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return {};
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty()) {
        *error = path + QStringLiteral(": empty");
        return {};
    }
    const QStringList header = lines.first().trimmed().split(QLatin1Char('\t'));
    QList<QHash<QString, QString>> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        // Only the line's CR goes; trimming would also eat trailing tabs, and with them empty last
        // cells.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList cells = line.split(QLatin1Char('\t'));
        QHash<QString, QString> row;
        // A row shorter than the header gets empty strings for the rest, and cells beyond it are
        // dropped.
        for (qsizetype c = 0; c < header.size(); ++c)
            row.insert(header[c], cells.value(c));
        rows.append(row);
    }
    return rows;
}

}  // namespace

bool CitationTable::load(const QString& noteTypeTsv, const QString& citationTsv, QString* error)
{
    const auto kinds = ReadTsv(noteTypeTsv, error);
    if (kinds.isEmpty())
        return false;
    for (const auto& row : kinds) {
        m_codes.insert(row.value(QStringLiteral("FNoteTypeName")), row.value(QStringLiteral("FCode")));
        m_files.insert(row.value(QStringLiteral("FNoteTypeName")), row.value(QStringLiteral("FNoteFileName")));
    }
    const auto citations = ReadTsv(citationTsv, error);
    if (citations.isEmpty())
        return false;
    // Appending keeps the file's order within a kind.
    for (const auto& row : citations)
        m_fields[row.value(QStringLiteral("FNoteType"))].append(
            {row.value(QStringLiteral("FCitationName")), row.value(QStringLiteral("FInEntry")) == QLatin1String("1"),
             row.value(QStringLiteral("FIsMoney")) == QLatin1String("1")});
    return true;
}

QList<Citation> CitationTable::fieldsOf(const QString& kindName) const
{
    // An unknown kind gives an empty list, just like a kind without fields.
    const auto code = m_codes.find(kindName);
    return code == m_codes.end() ? QList<Citation>() : m_fields.value(*code);
}
