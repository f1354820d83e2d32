/*
 * Checks how version texts and script file names are compared, completed and ordered.
 * CompareVersion answers 1, -1 or 0, and -99 when a text is too short to be a version.
 * GetScriptFileName brings names to five numbers, and SortScriptFiles orders such names by those
 * numbers. The first two tests each walk a table of cases and print the inputs when one fails.
 */
#include "CompareVersion.h"
#include "SchemaCreator.h"

#include <gtest/gtest.h>

TEST(CompareVersion, ComparesFourNumbersAndRefusesShortTexts)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // The length of the text decides on -99, not the number of its parts: "3.0.0000" has only
    // three parts and still compares as 3.0.0.0.
    const Case cases[] = {
        {"3.0.0.2", "3.0.0.1", 1},
        {"3.0.0.1", "3.0.0.2", -1},
        {"3.0.0.2", "3.0.0.2", 0},
        {"3.0.0.10", "3.0.0.9", 1},    // by number, not by text
        {"3.0.10.0", "3.0.9.0", 1},
        {"10.0.0.0", "9.9.9.9", 1},
        {"3.0.0.2.1", "3.0.0.2", 0},   // a fifth part is ignored
        {"3.0.0.2.1.0", "3.0.0.2.0", 0},
        {"3.1.9.0.0", "3.0.0.1.0", 1}, // the start-up appends ".0" to both
        {"3.0.0", "3.0.0.0", -99},     // six characters: no version
        {"3.0.0.0", "", -99},
        {"1.0.0.1", "3.0.0.1", -1},
        {"3.0.0.x", "3.0.0.0", 0},     // a part without digits reads as 0
        {"3.0.0.2abc", "3.0.0.1", 1},  // leading digits only
        {"3.0", "3.0.0.0.0", -99},
        {"3.0.0000", "3.0.0.0", 0},    // missing parts count as 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareVersion(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected)
            << c.a << " vs " << c.b;
}

TEST(ScriptNames, FourPartNamesGetAFifthPart)
{
    struct Case {
        const char* name;
        const char* expected;
    };
    // Five pieces between dots trigger the change, whatever they hold: "a.b.c.d.e" loses its last
    // piece and gains "0.sql". Six pieces, two pieces or an empty name come back as they are.
    const Case cases[] = {
        {"3.0.0.2.sql", "3.0.0.2.0.sql"},
        {"3.0.0.2.1.sql", "3.0.0.2.1.sql"},
        {"readme.sql", "readme.sql"},
        {"", ""},
        {"a.b.c.d.e", "a.b.c.d.0.sql"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SchemaCreator::GetScriptFileName(QString::fromLatin1(c.name)), QString::fromLatin1(c.expected))
            << c.name;
}

TEST(ScriptNames, SortByFiveNumbersKeepingTheOrderOfEqualOnes)
{
    // 3.0.0.2.sql and 3.0.0.02.sql are the same five numbers, 3.0.0.2.0, so only a stable sort
    // keeps them in the order found.
    const QStringList found = {QStringLiteral("3.0.0.3.sql"), QStringLiteral("3.0.0.2.1.sql"),
                               QStringLiteral("3.0.0.10.sql"), QStringLiteral("3.0.0.2.sql"),
                               QStringLiteral("3.0.0.02.sql"), QStringLiteral("3.0.0.9.sql")};
    QStringList sorted;
    SchemaCreator::SortScriptFiles(found, sorted);
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("3.0.0.2.sql"), QStringLiteral("3.0.0.02.sql"),
                                   QStringLiteral("3.0.0.2.1.sql"), QStringLiteral("3.0.0.3.sql"),
                                   QStringLiteral("3.0.0.9.sql"), QStringLiteral("3.0.0.10.sql")}));
}
