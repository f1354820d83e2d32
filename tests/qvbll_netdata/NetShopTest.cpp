// The shop, logistics companies, areas and waybill printing.
#include "CNetDataBLL.h"
#include "SchemaFixture.h"

#include <gtest/gtest.h>

namespace {

// Covers the data around the orders: the shop and its sender address, logistics companies, areas
// and the print count of waybills. Each test saves through CNetDataBLL and reads the tables back,
// often saving twice to see whether the second save replaces, keeps or adds. For the failure
// tests, SQLite triggers raise an error in the middle of a save, and the earlier data must still
// be there afterwards.
class NetShopTest : public SchemaFixture {
protected:
    CNetDataBLL net;
    QString err;
};

TEST_F(NetShopTest, TheFirstShopGivesTheSenderAddress)
{
    QStringList shop(15);
    // All 15 fields are empty, so the save is refused and err says that there is no data.
    EXPECT_EQ(net.UpdateTBShopInfoData(db, shop, err), -1);
    EXPECT_EQ(err, QStringLiteral("数据内容为空！"));
    shop[0] = QStringLiteral("S1");
    shop[4] = QStringLiteral("描述");
    shop[7] = QStringLiteral("浙江");
    shop[10] = QStringLiteral("文一路1号");
    ASSERT_EQ(net.UpdateTBShopInfoData(db, shop, err), 0) << err.toStdString();
    shop[10] = QStringLiteral("文二路2号");
    // The same shop saved again replaces its row, which the count of 1 confirms.
    ASSERT_EQ(net.UpdateTBShopInfoData(db, shop, err), 0);
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbshop")), 1);
    // The sender address is taken from the shop only while there is none, so the first street
    // stays after the second save.
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT sender_address FROM net_tbaddress")), QStringLiteral("文一路1号"));
}

TEST_F(NetShopTest, CompaniesAreesAndPrints)
{
    CNetDataBLL::Rows rows = {{QStringLiteral("SF"), QStringLiteral("1"), QStringLiteral("顺丰")}};
    ASSERT_EQ(net.InsertCompany(db, rows, 1, err), 0);
    rows[0][2] = QStringLiteral("改名");
    // Inserting a company that exists returns 0 but leaves its name alone; only UpdateCompany
    // changes it.
    ASSERT_EQ(net.InsertCompany(db, rows, 1, err), 0);
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT name FROM net_tblogst")), QStringLiteral("顺丰"));
    ASSERT_EQ(net.UpdateCompany(db, rows, 1, err), 0);
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT name FROM net_tblogst")), QStringLiteral("改名"));

    // Three levels linked by parent_id: the district 4 lies in the city 3, and that in the
    // province 2.
    db.execDML(QStringLiteral("INSERT INTO net_tbcity(id,name,parent_id) VALUES('2','浙江','1'),('3','杭州','2'),"
                              "('4','西湖区','3')"));
    // An unknown area name does not give an empty result; the province comes back instead.
    CppSQLite3Query q = net.GetCityInfo(db, QStringLiteral("火星"), err);
    EXPECT_EQ(q.getStringField(QStringLiteral("name")), QStringLiteral("浙江"));
    // Without a district the city's ID is the answer; with one, as in the next query, it is the
    // district's.
    q = net.GetCityInfoByName(db, QStringLiteral("浙江"), QStringLiteral("杭州"), QString(), err);
    EXPECT_EQ(q.getStringField(0), QStringLiteral("3"));
    q = net.GetCityInfoByName(db, QStringLiteral("浙江"), QStringLiteral("杭州"), QStringLiteral("西湖区"), err);
    EXPECT_EQ(q.getStringField(0), QStringLiteral("4"));
    q.finalize();

    db.execDML(QStringLiteral("INSERT INTO net_tbbillmain(tid,created) VALUES('T1','2024-01-01 10:00:00')"));
    long count = -1;
    q = net.QueryExpressOrder(db, QString(), QString(), QString(), count);
    EXPECT_EQ(count, 1);
    q.finalize();
    net.UpdateOrderIsPrint(db, {QStringLiteral("T1")});
    net.UpdateOrderIsPrint(db, {QStringLiteral("T1")});
    // The column is a counter, not a flag: two prints of the same order give 2.
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT expprint FROM net_tbbillmain")), 2);
}

TEST_F(NetShopTest, AFailureAfterTheDeleteKeepsTheOldShop)
{
    QStringList shop(15);
    shop[0] = QStringLiteral("S1");
    shop[3] = QStringLiteral("老店");
    ASSERT_EQ(net.UpdateTBShopInfoData(db, shop, err), 0);
    // A save inserts a sender address only when none is there, so the table has to be empty for
    // the trigger below to fire.
    db.execDML(QStringLiteral("DELETE FROM net_tbaddress"));
    // The sender address insert comes after the shop's delete and insert.
    db.execDML(QStringLiteral("CREATE TRIGGER fail_address BEFORE INSERT ON net_tbaddress "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    shop[0] = QStringLiteral("S2");
    shop[3] = QStringLiteral("新店");
    // RAISE(ABORT) undoes only the failing statement. The shop's delete and insert before it come
    // back only if the whole save is rolled back.
    EXPECT_EQ(net.UpdateTBShopInfoData(db, shop, err), -1);
    EXPECT_TRUE(err.contains(QStringLiteral("disk full"))) << err.toStdString();
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbshop")), 1);
    // The title tells the old row from the new one; the count of 1 would fit either.
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT title FROM net_tbshop")), QStringLiteral("老店"));
}

}  // namespace

namespace {

TEST_F(NetShopTest, TheSenderSaveReportsAFailure)
{
    const auto save = [this](const QString& name) {
        return net.UpdateSenderAddr(db, name, QStringLiteral("138"), QStringLiteral("518000"), QStringLiteral("广东省"),
                                    QStringLiteral("东莞市"), QString(), QString());
    };
    db.execDML(QStringLiteral("CREATE TRIGGER fail_sender BEFORE INSERT ON net_tbaddress "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_FALSE(save(QStringLiteral("张三")));
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbaddress")), 0);
    // With the trigger gone the same save succeeds, so the failure above came from the insert
    // alone.
    db.execDML(QStringLiteral("DROP TRIGGER fail_sender"));
    EXPECT_TRUE(save(QStringLiteral("张三")));
    // Once a sender row exists, a save changes it instead of inserting, so the second failure
    // needs a trigger on UPDATE.
    db.execDML(QStringLiteral("CREATE TRIGGER fail_change BEFORE UPDATE ON net_tbaddress "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_FALSE(save(QStringLiteral("李四")));
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT sender_name FROM net_tbaddress")), QStringLiteral("张三"));
}

}  // namespace
