/*
 * Parses small tab-separated tables held in memory: one good table must keep its empty cells, and
 * broken text or an unknown table name must throw CppSQLite3Exception.
 */
#include "CppSQLite3Exception.h"
#include "SeedTable.h"

#include <gtest/gtest.h>

TEST(SeedTable, ReadsColumnsAndRowsKeepingEmptyValues)
{
    // The text mixes CRLF and LF, and its blank line gives no row. An x followed by two tabs gives
    // three cells, the last two empty.
    const SeedTable t = SeedTable::parse(QStringLiteral("T"), QStringLiteral("A\tB\tC\r\nx\t\t\n\n1\t2\t3\n"));
    EXPECT_EQ(t.columns(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    ASSERT_EQ(t.rows().size(), 2u);
    EXPECT_EQ(t.rows()[0], (QStringList{QStringLiteral("x"), QString(), QString()}));
    EXPECT_EQ(t.insertStatement(QStringLiteral("T")), QStringLiteral("INSERT INTO T (A,B,C) VALUES (?,?,?)"));
}

TEST(SeedTable, RefusesMalformedData)
{
    EXPECT_THROW((void)SeedTable::parse(QStringLiteral("T"), QStringLiteral("A\tB\nonly one\n")), CppSQLite3Exception);
    EXPECT_THROW((void)SeedTable::parse(QStringLiteral("T"), QString()), CppSQLite3Exception);
    EXPECT_THROW((void)SeedTable::load(QStringLiteral("NoSuchTable")), CppSQLite3Exception);
}
