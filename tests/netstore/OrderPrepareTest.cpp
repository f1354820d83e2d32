// The order dialog's one-time preparations on a real shop folder.
#include "CTBOrderPrepare.h"
#include "NetStoreFixture.h"

#include <CppSQLite3DB.h>
#include <IniFile.h>

#include <gtest/gtest.h>

namespace {

using OrderPrepare = NetStoreFixture;

// Gives an empty string while the key is unset or cleared; "1" marks the column step as done.
QString TbUpdate(const QString& ini)
{
    return IniFile::readString(ini, QStringLiteral("SYSCONFIG"), QStringLiteral("TBUpdate"), QString());
}

TEST_F(OrderPrepare, AddsTheMemoColumnOnceAndRunsWithoutAreaFile)
{
    // Takes the column away so that Run has something to add; the new database already has it.
    main->m_db.execDML(QStringLiteral("ALTER TABLE net_tbbillmain DROP COLUMN seller_memo;"));
    CTBOrderPrepare::Run(*main);
    EXPECT_EQ(TbUpdate(ini()), QStringLiteral("1"));
    EXPECT_EQ(main->m_db.execScalar(
                  QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('net_tbbillmain') WHERE name='seller_memo';")),
              1);
    // No area.db was put into the folder, so the table stays empty and Run must still get through.
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbcity;")), 0);
    // Run again with the column there: nothing fails.
    IniFile::writeString(ini(), QStringLiteral("SYSCONFIG"), QStringLiteral("TBUpdate"), QString());
    // With the flag cleared, Run goes through the column step once more, this time on a table that
    // already has the column.
    CTBOrderPrepare::Run(*main);
    EXPECT_EQ(TbUpdate(ini()), QStringLiteral("1"));
}

TEST_F(OrderPrepare, FillsTheAreaTableOnceFromTheAreaFile)
{
    {
        // The inner block closes this connection before Run reads the same file.
        CppSQLite3DB area;
        area.open(folder.file(QStringLiteral("area.db")));
        area.execDML(QStringLiteral("CREATE TABLE net_tbcity (id INTEGER, name TEXT, parent_id INTEGER, type INTEGER);"));
        area.execDML(QStringLiteral("INSERT INTO net_tbcity VALUES (440000,'广东省',1,2),(440300,'深圳市',440000,3),"
                                    "(440305,'南山区',440300,4);"));
    }
    CTBOrderPrepare::Run(*main);
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbcity;")), 3);
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("SELECT parent_id FROM net_tbcity WHERE name='南山区';")), 440300);
    // The area file is still there, so a second fill would give 6 rows; a count of 3 shows that a
    // filled table is left alone.
    CTBOrderPrepare::Run(*main);
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbcity;")), 3);
}

}  // namespace
