#pragma once
#include <QHash>
#include <QList>
#include <QString>

// The print kinds and the fields each offers, read from the schema's seed
// tables, so a template binds exactly the fields its kind gives.
struct Citation {
    QString name;  // "@金额"
    bool inEntry = false;
    bool money = false;
};

class CitationTable {
public:
    // Reads NoteType.tsv and NoteCitation.tsv; false with the reason.
    bool load(const QString& noteTypeTsv, const QString& citationTsv, QString* error);

    [[nodiscard]] QString codeOfKind(const QString& kindName) const { return m_codes.value(kindName); }
    [[nodiscard]] QString fileOfKind(const QString& kindName) const { return m_files.value(kindName); }
    // The fields of a kind in seed order (the order of their FID).
    [[nodiscard]] QList<Citation> fieldsOf(const QString& kindName) const;

private:
    QHash<QString, QString> m_codes;  // kind name -> FCode
    QHash<QString, QString> m_files;  // kind name -> FNoteFileName
    QHash<QString, QList<Citation>> m_fields;  // FCode -> fields
};
