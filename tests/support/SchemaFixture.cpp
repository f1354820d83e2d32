#include "SchemaFixture.h"

#include "SchemaCreator.h"

void SchemaFixture::CreateSchema(CppSQLite3DB& db, CppSQLite3DB& statsDb, const QString& programFolder)
{
    SchemaCreator creator(db, statsDb, programFolder);
    ASSERT_TRUE(creator.CreateTable());
    ASSERT_TRUE(creator.CreatProjectTable());
    ASSERT_TRUE(creator.CreatPrintTestTable());
    ASSERT_TRUE(creator.CreatPrintTable());
    ASSERT_TRUE(creator.CreatProdTypeTable());
}

void SchemaFixture::SetUp()
{
    SchemaCreator creator(db, statsDb, folder.path());
    const SchemaStartResult result = creator.RunStartup();
    ASSERT_TRUE(result.ok) << result.errorMessage.toStdString();
}
