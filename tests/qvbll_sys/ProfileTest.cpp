// The shop profile, typed settings and the questions about the data.
#include "SysFixture.h"

#include "FileVersion.h"

namespace {

using ProfileTest = SysTest;

TEST_F(ProfileTest, CompletenessCountsFilledItems)
{
    QString unused;
    // The fresh row counts as empty. Three filled items give 51 and a fourth 68, which is 17 an
    // item; all seven give 100, not 7 * 17 = 119.
    EXPECT_EQ(bll.GetSystemInfoPercent(db, unused), 0);
    db.execDML(QStringLiteral("update SystemInfo set Industry='服装',CompanyName='小店',OperMode='零售'"));
    EXPECT_EQ(bll.GetSystemInfoPercent(db, unused), 51);
    db.execDML(QStringLiteral("update SystemInfo set Field3='12345'"));
    EXPECT_EQ(bll.GetSystemInfoPercent(db, unused), 68);
    db.execDML(QStringLiteral("update SystemInfo set StoreAddress='街',Contact='王',SafeEmail='a@b.c'"));
    EXPECT_EQ(bll.GetSystemInfoPercent(db, unused), 100);
    db.execDML(QStringLiteral("delete from SystemInfo"));
    // With no row at all the answer is 0, the same as for an empty profile.
    EXPECT_EQ(bll.GetSystemInfoPercent(db, unused), 0);
}

TEST_F(ProfileTest, ColumnsByNameAreCheckedAgainstTheTable)
{
    // An empty column name is answered with 0, which sets it apart from the -1 for a name the
    // table does not have.
    EXPECT_EQ(bll.SaveSystemInfo(db, QString(), QStringLiteral("x")), 0);
    // The name is trimmed and matched without regard to case. The value is cleaned on the way in:
    // the quote becomes * and the comma its full-width form.
    EXPECT_EQ(bll.SaveSystemInfo(db, QStringLiteral(" companyname "), QStringLiteral("王's,店")), 1);
    EXPECT_EQ(bll.GetSystemInfo(db, QStringLiteral("CompanyName")), QStringLiteral("王*s，店"));
    // A column name cannot be bound as a parameter, so it must match a real column. Pasted into
    // the update, this text would set Industry and CompanyName at once.
    const QString injected = QStringLiteral("Industry='x', CompanyName");
    EXPECT_EQ(bll.SaveSystemInfo(db, injected, QStringLiteral("y")), -1);
    EXPECT_EQ(bll.GetSystemInfo(db, QStringLiteral("CompanyName")), QStringLiteral("王*s，店"));
    // An unknown column reads as empty text instead of throwing; only the log shows that the name
    // was wrong.
    EXPECT_TRUE(bll.GetSystemInfo(db, QStringLiteral("NoSuchColumn")).isEmpty());
    const QString log = folder.logText();
    EXPECT_TRUE(log.contains(QStringLiteral("SaveSystemInfo Error:")));
    EXPECT_TRUE(log.contains(QStringLiteral("GetSystemInfo Error:")));
}

TEST_F(ProfileTest, ProfileAccessors)
{
    EXPECT_EQ(bll.GetAppVersion(db), FileVersion::current());
    EXPECT_EQ(bll.SaveNewAppVersion(db, QStringLiteral("3.2.0.0")), 1);
    EXPECT_EQ(bll.GetAppVersion(db), QStringLiteral("3.2.0.0"));

    db.execDML(QStringLiteral("update SystemInfo set CompanyName='小店',Industry='服装',OperMode='零售',"
                              "SafeEmail='a@b.c',Contact='王'"));
    // No sign has been saved yet, so the company name stands in for it.
    EXPECT_EQ(bll.GetSMSSign(db), QStringLiteral("小店"));
    // Saving trims the outer spaces and widens the comma, and from then on the saved sign wins
    // over the company name.
    bll.SaveSMSSign(db, QStringLiteral(" 【小店】,欢迎 "));
    EXPECT_EQ(bll.GetSMSSign(db), QStringLiteral("【小店】，欢迎"));
    bll.SaveKuaipanAccount(db, QStringLiteral("me'@pan"));
    EXPECT_EQ(bll.GetKuaipanAccount(db), QStringLiteral("me*@pan"));
    EXPECT_EQ(bll.SaveQQ(db, QStringLiteral("10001")), 1);
    // SaveQQ writes to Field3, the same column that counts as a filled item in the completeness
    // test.
    EXPECT_EQ(bll.GetSystemInfo(db, QStringLiteral("Field3")), QStringLiteral("10001"));

    // The third text starts out filled to show that GetStoreInfo clears it and does not just leave
    // it alone.
    QString industry, mode, third = QStringLiteral("x");
    EXPECT_EQ(bll.GetStoreInfo(db, industry, mode, third), 1);
    EXPECT_EQ(industry, QStringLiteral("服装"));
    EXPECT_EQ(mode, QStringLiteral("零售"));
    EXPECT_TRUE(third.isEmpty());
    QString mail, contact;
    bll.GetContactMail(db, mail, contact);
    EXPECT_EQ(mail, QStringLiteral("a@b.c"));
    EXPECT_EQ(contact, QStringLiteral("王"));

    db.execDML(QStringLiteral("delete from SystemInfo"));
    // Without a profile row the version is this fixed text and no longer the one saved above.
    EXPECT_EQ(bll.GetAppVersion(db), QStringLiteral("1.0.0.1"));
    EXPECT_EQ(bll.GetStoreInfo(db, industry, mode, third), 0);
    EXPECT_TRUE(bll.GetSMSSign(db).isEmpty());
    // Without the table the accessors fail in three ways: empty text, -1, or an exception that the
    // caller of GetContactMail has to catch.
    db.execDML(QStringLiteral("drop table SystemInfo"));
    EXPECT_TRUE(bll.GetKuaipanAccount(db).isEmpty());
    EXPECT_EQ(bll.SaveQQ(db, QStringLiteral("1")), -1);
    EXPECT_THROW(bll.GetContactMail(db, mail, contact), CppSQLite3Exception);
}

TEST_F(ProfileTest, IndustryTypeAndCategories)
{
    EXPECT_EQ(bll.IsExistNewColthing(db), 1);
    db.execDML(QStringLiteral("update SystemInfo set Industry='服装鞋帽',SysGUID='g-1'"));
    QString guid, code;
    // The GUID comes from the profile row and the code from the product type named by Industry.
    // Once that type is deleted below, the answer turns to 0 although the profile is unchanged.
    EXPECT_EQ(bll.GetUserGuidAndSelType(db, guid, code), 1);
    EXPECT_EQ(guid, QStringLiteral("g-1"));
    EXPECT_EQ(code, QStringLiteral("02"));
    EXPECT_FALSE(bll.GetSystemProdType(db, QStringLiteral("服装鞋帽"), 0).eof());
    // The last argument narrows the search as well: the same type name is found with 0 and not
    // with 1.
    EXPECT_TRUE(bll.GetSystemProdType(db, QStringLiteral("服装鞋帽"), 1).eof());
    db.execDML(QStringLiteral("delete from SystemProdType where TypeName='服装鞋帽'"));
    EXPECT_EQ(bll.IsExistNewColthing(db), 0);
    EXPECT_EQ(bll.GetUserGuidAndSelType(db, guid, code), 0);
    db.execDML(QStringLiteral("drop table SystemProdType"));
    // A missing table answers 1, as if the type were there, while a table without the type answers
    // 0.
    EXPECT_EQ(bll.IsExistNewColthing(db), 1);
}

TEST_F(ProfileTest, ForgettingTheIndustryIsOneUnit)
{
    db.execDML(QStringLiteral("update SystemInfo set Industry='五金'"));
    db.execDML(QStringLiteral("insert into Products(ProductName,IsLocal) values('本店货',1)"));
    db.execDML(QStringLiteral("insert into Products(ProductName,IsLocal) values('库里货',0)"));
    db.execDML(QStringLiteral("insert into UserSelProdType(TypeName,Industry) values('工具','五金')"));
    // A failing last step leaves everything as it was.
    db.execDML(QStringLiteral("alter table UserSelProdType rename to Kept"));
    // The renamed table makes the call fail after its other steps. Industry and both products must
    // still be there, which holds only if those steps are rolled back together.
    EXPECT_EQ(bll.DeleteIndustryType(db), -1);
    EXPECT_EQ(bll.GetSystemInfo(db, QStringLiteral("Industry")), QStringLiteral("五金"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Products where ProductName in ('本店货','库里货')")), 2);
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("DeleteIndustryType Err:")));
    // The renamed table has kept its row, so the count of 0 at the end shows a real deletion and
    // not a table that was empty anyway.
    db.execDML(QStringLiteral("alter table Kept rename to UserSelProdType"));

    EXPECT_EQ(bll.DeleteIndustryType(db), 1);
    EXPECT_TRUE(bll.GetSystemInfo(db, QStringLiteral("Industry")).isEmpty());
    // Goods with IsLocal 0 go with the industry; the shop's own goods, IsLocal 1, stay.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Products where IsLocal=0")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Products where ProductName='本店货'")), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from UserSelProdType")), 0);
}

TEST_F(ProfileTest, QuestionsAboutBills)
{
    EXPECT_EQ(bll.IsUseDiscountRate(db), 0);
    EXPECT_EQ(bll.GetBillHisCount(db, 1), 0);
    db.execDML(QStringLiteral("insert into SaleBills(BillType,DiscountRate) values(1,1)"));
    db.execDML(QStringLiteral("insert into SaleBills(BillType,DiscountRate) values(0,1)"));
    db.execDML(QStringLiteral("insert into PurBills(BillType,DiscountRate) values(4,NULL)"));
    // A rate of 1 and a NULL rate both mean no discount. Only the 0.95 added below turns the
    // answer to 1.
    EXPECT_EQ(bll.IsUseDiscountRate(db), 0);
    // Three bills are stored by now, yet each of the two kinds asked for counts just one.
    EXPECT_EQ(bll.GetBillHisCount(db, 1), 1);
    EXPECT_EQ(bll.GetBillHisCount(db, 2), 1);
    db.execDML(QStringLiteral("insert into PurBills(BillType,DiscountRate) values(1,0.95)"));
    EXPECT_EQ(bll.IsUseDiscountRate(db), 1);
    db.execDML(QStringLiteral("drop table PurBills"));
    // A failing query answers 0 and is logged, so a caller cannot tell it from a shop without
    // discounts.
    EXPECT_EQ(bll.IsUseDiscountRate(db), 0);
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("IsUseDiscountRate Err:")));
}

TEST_F(ProfileTest, SettingsDefaultsAndWrites)
{
    EXPECT_EQ(bll.GetSysSetting(db, QStringLiteral("PriceDecimalDot")), QStringLiteral("2"));
    // IsProdCode has no stored value yet. GetSysSetting then gives its own default 2, while the
    // typed getters give the caller's 7 and d. AccountMode is stored, so its 1 wins over the 7.
    EXPECT_EQ(bll.GetSysSetting(db, QStringLiteral("IsProdCode")), QStringLiteral("2"));
    EXPECT_EQ(bll.GetSysSettingForint(db, QStringLiteral("IsProdCode"), 7), 7);
    EXPECT_EQ(bll.GetSysSettingForCString(db, QStringLiteral("IsProdCode"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(bll.GetSysSettingForint(db, QStringLiteral("AccountMode"), 7), 1);

    // The first write has to add the row and the second to change it, so one row is left.
    EXPECT_EQ(bll.UpdateSysSetting(db, QStringLiteral("IsProdCode"), QStringLiteral("1")), 1);
    EXPECT_EQ(bll.UpdateSysSetting(db, QStringLiteral("IsProdCode"), QStringLiteral("0")), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from SysSetting where SettingType='IsProdCode'")), 1);
    // A stored 0 is a value like any other and must not fall back to the default 7.
    EXPECT_EQ(bll.GetSysSettingForint(db, QStringLiteral("IsProdCode"), 7), 0);
    EXPECT_EQ(bll.GetSysSetting(db, QStringLiteral("IsProdCode")), QStringLiteral("0"));
}

TEST_F(ProfileTest, SaleBillKindIsDecidedOnceAndKept)
{
    // With no sale bills the answer is 1, and asking also writes it to the BillType setting.
    EXPECT_EQ(bll.GetSysSetting_SaleBillType(db), 1);
    EXPECT_EQ(bll.GetSysSetting(db, QStringLiteral("BillType")), QStringLiteral("1"));

    // Deleting the setting forces a new decision, now from the one bill of type 2.
    db.execDML(QStringLiteral("delete from SysSetting where SettingType='BillType'"));
    db.execDML(QStringLiteral("insert into SaleBills(BillType) values(2)"));
    EXPECT_EQ(bll.GetSysSetting_SaleBillType(db), 2);
    // Kept: more ordinary bills later do not change the answer.
    db.execDML(QStringLiteral("insert into SaleBills(BillType) values(1)"));
    db.execDML(QStringLiteral("insert into SaleBills(BillType) values(1)"));
    // Type 1 now leads by two bills to one, but the stored 2 is read and the bills are not looked
    // at again.
    EXPECT_EQ(bll.GetSysSetting_SaleBillType(db), 2);
}

}  // namespace
