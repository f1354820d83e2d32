// The pages' prints and the seeded print kinds name the same kinds and
// files: a print the seed does not know would find no fields to bind, and
// a seeded kind without its print would ship no template.
#include "PrintKinds.h"
#include "SeedTable.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

TEST(PrintKindTable, AgreesWithTheSeededNoteTypes)
{
    const SeedTable seed = SeedTable::load(QStringLiteral("NoteType"));
    const qsizetype name = seed.columns().indexOf(QStringLiteral("FNoteTypeName"));
    const qsizetype file = seed.columns().indexOf(QStringLiteral("FNoteFileName"));
    ASSERT_GE(name, 0);
    ASSERT_GE(file, 0);
    QHash<QString, QString> seededFile;
    for (const QStringList& row : seed.rows())
        seededFile.insert(row[name], row[file]);

    QSet<QString> files;
    QHash<QString, QString> printedFile;
    for (const PrintKind* print : PrintKinds::kAll) {
        SCOPED_TRACE(print->File().toStdString());
        EXPECT_TRUE(seededFile.contains(print->Kind())) << "no seeded kind " << print->Kind().toStdString();
        EXPECT_FALSE(files.contains(print->File())) << "two prints share the file";
        files.insert(print->File());
        if (print->File() == seededFile.value(print->Kind()))
            printedFile.insert(print->Kind(), print->File());
    }
    // Every seeded kind is printed with its own file; a kind may have a
    // further print (the journal's summary).
    for (auto it = seededFile.cbegin(); it != seededFile.cend(); ++it)
        EXPECT_EQ(printedFile.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
}
