/*
 * Covers the print setup of each document kind, the shop profile in SystemInfo, the chosen product
 * categories in UserSelProdType and the address of a category's library file. These depend on each
 * other: saving a profile moves the chosen categories to the new industry, and their import state
 * decides which products DeleteImportData removes. Much of the outcome is read back with plain SQL
 * through Scalar and Count, independently of the methods under test.
 */
#include "IniFile.h"
#include "SysDataFixture.h"

namespace {

using PrintSetupTest = SysDataTest;

TEST_F(PrintSetupTest, PrintSetupTextsRoundTripUnchanged)
{
    const QString kind = QStringLiteral("销售单");
    // The method returns true when a setup is present, whatever its name suggests. NULL, an empty
    // text and an unknown kind all give false; true comes only after the update below.
    EXPECT_FALSE(bll.ISPrintSetupNull(db, kind)) << "SQL NULL";
    db.execDML(QStringLiteral("update NoteType set FPrintSetup='' where FNoteTypeName=?"), {kind});
    EXPECT_FALSE(bll.ISPrintSetupNull(db, kind)) << "empty";
    EXPECT_FALSE(bll.ISPrintSetupNull(db, QStringLiteral("没有的单据")));

    // Quotes, commas, a percent sign and a piece of SQL must come back unchanged. Setup texts
    // therefore cannot go through the replacing of characters that shop names and search keywords
    // get.
    const QString setup = QStringLiteral("<printer name='HP \"LaserJet\"'>, 100%; -- '); drop table NoteType;");
    const QString other = QStringLiteral("margin='5',copies=\"2\"|~^");
    // The numbers 12, -3 and 7 all differ, so swapped parameters would show up in the fields read
    // below. A negative left offset is valid.
    EXPECT_EQ(bll.UpdatePrintSetup(db, setup, 12, kind, -3, 7, other), 1);
    EXPECT_TRUE(bll.ISPrintSetupNull(db, kind));
    CppSQLite3Query q = bll.GetPrintSetup(db, kind);
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldValue(QStringLiteral("FPrintSetup")), setup);
    EXPECT_EQ(q.getIntField(QStringLiteral("FEntrysPerNote")), 12);
    EXPECT_EQ(q.getIntField(QStringLiteral("FLeft")), -3);
    EXPECT_EQ(q.getIntField(QStringLiteral("FTop")), 7);
    EXPECT_EQ(q.fieldValue(QStringLiteral("OtherPrintSet")), other);
    q.finalize();

    EXPECT_EQ(bll.UpdatePrintSetup(db, setup, 1, QStringLiteral("没有的单据"), 0, 0, other), 0);
    // One row with a setup in the whole table means that the first update stayed within its kind
    // and the one for an unknown kind wrote nothing.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from NoteType where FPrintSetup is not null")), 1);
}

TEST_F(PrintSetupTest, ShopProfileMovesTheChosenCategories)
{
    EXPECT_EQ(bll.GetShopName(db), QStringLiteral("老板"));
    EXPECT_FALSE(bll.IsSelectIndustry(db));

    // Profile texts are trimmed and stored with some characters replaced: the quote becomes a
    // star, the comma and the bar their full-width forms. So " 小王's 店 " is read back as 小王*s 店,
    // with the inner space kept.
    EXPECT_EQ(bll.SaveIndustryInfo(db, QStringLiteral("服装鞋帽"), QString(), QStringLiteral("零售"),
                                   QStringLiteral(" 小王's 店 "), QStringLiteral("1"), QStringLiteral("路,1号"),
                                   QStringLiteral("138|0000")),
              1);
    EXPECT_EQ(bll.GetShopName(db), QStringLiteral("小王*s 店"));
    EXPECT_TRUE(bll.IsSelectIndustry(db));
    // Joins four columns into one text: 零售, then 1, then the address, then the contact.
    EXPECT_EQ(Scalar(QStringLiteral("select OperMode || Field1 || StoreAddress || Contact from SystemInfo")),
              QStringLiteral("零售1路，1号138｜0000"));

    EXPECT_EQ(bll.SaveSysProdInfo(db, QStringLiteral("服装鞋帽"), QStringLiteral("女装")), 1);
    // Saving the same pair again adds no row and returns 0, so a caller may repeat the choice.
    EXPECT_EQ(bll.SaveSysProdInfo(db, QStringLiteral("服装鞋帽"), QStringLiteral("女装")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from UserSelProdType")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select LastUpdateDate from UserSelProdType")), QStringLiteral("2000-01-01"));

    // A new industry takes the chosen categories along: 女装 was saved under 服装鞋帽 and now belongs to
    // 旧行业.
    EXPECT_EQ(bll.SaveIndustryInfo(db, QStringLiteral("旧行业"), QString(), QString(), QStringLiteral("店"),
                                   QString(), QString(), QString()),
              1);
    EXPECT_EQ(Scalar(QStringLiteral("select Industry || '/' || TypeName || '/' || IsImport from UserSelProdType")),
              QStringLiteral("旧行业/女装/0"));
    EXPECT_FALSE(bll.IsSelectIndustry(db)) << "an industry the catalogue lacks counts as not chosen";

    CppSQLite3Query profile = bll.GetSysIndustry(db);
    ASSERT_FALSE(profile.eof());
    EXPECT_EQ(profile.fieldValue(QStringLiteral("Industry")), QStringLiteral("旧行业"));
}

TEST_F(PrintSetupTest, ShopProfileIsOneUnitOfWork)
{
    db.execDML(QStringLiteral("insert into UserSelProdType(TypeName,Industry) values('女装','')"));
    // The trigger aborts the profile update, so the whole save must be undone. Otherwise the
    // category 女装 would already carry an industry that the profile does not name.
    db.execDML(QStringLiteral("CREATE TRIGGER no_profile BEFORE UPDATE ON SystemInfo BEGIN SELECT RAISE(ABORT,'x'); END"));
    EXPECT_THROW(bll.SaveIndustryInfo(db, QStringLiteral("服装鞋帽"), QString(), QString(), QString(), QString(),
                                      QString(), QString()),
                 CppSQLite3Exception);
    EXPECT_EQ(Scalar(QStringLiteral("select Industry from UserSelProdType")), QString());

    db.execDML(QStringLiteral("drop trigger no_profile"));
    db.execDML(QStringLiteral("delete from SystemInfo"));
    // The fallback name is returned when the profile row is missing, and further down also when
    // the table itself is gone.
    EXPECT_EQ(bll.GetShopName(db), QStringLiteral("老板"));
    EXPECT_EQ(bll.SaveIndustryInfo(db, QStringLiteral("服装鞋帽"), QStringLiteral("ignored"), QStringLiteral("批发"),
                                   QStringLiteral("店"), QStringLiteral("0"), QString(), QString()),
              1);
    EXPECT_EQ(Scalar(QStringLiteral("select Version || '/' || Industry || '/' || (CreateDate = LastUpdateDate) "
                                    "from SystemInfo")),
              QStringLiteral("1.0.0.1/服装鞋帽/1"));

    db.execDML(QStringLiteral("drop table SystemInfo"));
    EXPECT_EQ(bll.GetShopName(db), QStringLiteral("老板"));
    // Unlike GetShopName this method has no fallback, so its callers must expect the exception.
    EXPECT_THROW((void)bll.IsSelectIndustry(db), CppSQLite3Exception);
}

TEST_F(PrintSetupTest, LibrarySwitchesAndChosenCategories)
{
    EXPECT_EQ(bll.GetIsIncludeNetProd(db), 1);
    EXPECT_EQ(bll.UpdateIsIncludeNetProd(db, 0), 1);
    EXPECT_EQ(bll.GetIsIncludeNetProd(db), 0);
    EXPECT_EQ(bll.UpdateSysDownLaodFlag(db, QStringLiteral("0")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select Field1 from SystemInfo")), QStringLiteral("0"));

    db.execDML(QStringLiteral("update SystemInfo set Industry='食品饮料'"));
    const QString other = QStringLiteral("其它");  // twelve catalogue rows share it
    const QString snacks = QStringLiteral("零食/糖果/坚果/特产");
    bll.SaveSysProdInfo(db, QStringLiteral("食品饮料"), other);
    bll.SaveSysProdInfo(db, QStringLiteral("食品饮料"), snacks);
    // This category belongs to another industry than the profile's, so it must stay out of the
    // list below.
    bll.SaveSysProdInfo(db, QStringLiteral("数码电器"), QStringLiteral("手机"));

    QStringList entries;
    // Twelve entries for 其它 and one for the snacks make 13; 手机 is not among them. An entry reads
    // industry;category;search code;date.
    EXPECT_EQ(bll.GetUserSelProdTypeInfo(db, entries), 13) << "one entry per matching catalogue row";
    EXPECT_EQ(entries.count(QStringLiteral("食品饮料;其它;QT;2000-01-01")), 12);
    EXPECT_TRUE(entries.contains(QStringLiteral("食品饮料;零食/糖果/坚果/特产;LS/TG/JG/TC;2000-01-01")));

    EXPECT_EQ(bll.UpdateSysProdNetPriceDate(db, QStringLiteral("食品饮料"), snacks, QStringLiteral("2013-05-06")), 1);
    // Industry and category must match together: 手机 was chosen, but under 数码电器, so no row changes.
    EXPECT_EQ(bll.UpdateSysProdNetPriceDate(db, QStringLiteral("食品饮料"), QStringLiteral("手机"),
                                            QStringLiteral("2013-05-06")),
              0);
    // Flagging the snacks takes them off the pending list and protects their products from the
    // delete below.
    EXPECT_EQ(bll.UpDateSysProdTypeFlag(db, snacks, QString()), 1);
    QStringList pending;
    bll.GetIndustryInfo(db, pending);
    EXPECT_EQ(pending, QStringList{other});
    int listed = 0;
    for (CppSQLite3Query q = bll.GetSysProdTypeInfo(db); !q.eof(); q.nextRow())
        ++listed;
    EXPECT_EQ(listed, 2);

    // Only the library's products of categories not yet imported go.
    for (const auto& [type, local] : {std::pair{other, 0}, std::pair{other, 1}, std::pair{snacks, 0}})
        db.execDML(QStringLiteral("insert into Products(ProductName,TypeName,IsLocal) values('p',?,?)"), {type, local});
    // Of the three products only the library's one in the pending category 其它 goes. The local one
    // in 其它 stays, and so does the library's one in the snacks, which are flagged already.
    EXPECT_EQ(bll.DeleteImportData(db, QStringLiteral("食品饮料")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(TypeName || IsLocal) from Products where ProductName='p'")),
              other + QStringLiteral("1,") + snacks + QStringLiteral("0"));
    EXPECT_EQ(bll.DeleteImportData(db, QStringLiteral("数码电器")), 0);
}

TEST_F(PrintSetupTest, LibraryFileAddress)
{
    // A category without a search code gives back its own name, which then becomes the file name
    // in the address below.
    EXPECT_EQ(bll.GetSearchCodeByName(db, QStringLiteral("彩妆/香水/美发")), QStringLiteral("HFYP1"));
    EXPECT_EQ(bll.GetSearchCodeByName(db, QStringLiteral("没有")), QStringLiteral("没有"));

    // The host comes from the ini file in the test's program folder. Its trailing slash must not
    // be doubled when jhb, the search code and the extension are appended.
    ASSERT_TRUE(IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("Server"),
                                     QStringLiteral("DownloadHost"), QStringLiteral("http://127.0.0.1:8080/")));
    EXPECT_EQ(bll.GetIndustryURL(db, QStringLiteral("彩妆/香水/美发")), QStringLiteral("http://127.0.0.1:8080/jhb/HFYP1.rar"));
    EXPECT_EQ(bll.GetIndustryURL(db, QStringLiteral("没有")), QStringLiteral("http://127.0.0.1:8080/jhb/没有.rar"));
}

}  // namespace
