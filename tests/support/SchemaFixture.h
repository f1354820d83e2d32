#pragma once
#include "CppSQLite3DB.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

// A program folder of the test's own holding a new data.db and syscfg with
// the whole schema and its seed rows, as the start-up makes them. db is the
// main connection, statsDb the statistics one; both stay open for the test.
//
//   class MyTest : public SchemaFixture {};
//   TEST_F(MyTest, Something) { CSysBLL().GetLocalUsers(db, 1); ... }
class SchemaFixture : public ::testing::Test {
public:
    // Makes both files with the schema in a program folder, for programs
    // that are not tests (the screenshot programs).
    static void CreateFiles(const QString& programFolder);

protected:
    void SetUp() override;

    // Creates the schema on two connections already open in some folder.
    static void CreateSchema(CppSQLite3DB& db, CppSQLite3DB& statsDb, const QString& programFolder);

    TempProgramFolder folder;
    CppSQLite3DB db;
    CppSQLite3DB statsDb;
};
