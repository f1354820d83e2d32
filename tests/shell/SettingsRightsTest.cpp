/*
 * Checks how rows of SysSetting, SystemInfo and UserResource become members of the services, and
 * how those members answer questions about formats, clothing mode and rights. The tests change
 * rows through db, then let main read them with LoadSysSetting, LogIn or LoadUserRights, so a row
 * has to be written before the load that should see it. The failure tests drop a table and expect
 * the values held before the load to stay.
 */
#include "ShellFixture.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

class SettingsTest : public ShellFixture {};

TEST_F(SettingsTest, SeededShopReadsItsDefaults)
{
    // Loads without LogIn on purpose: LogIn first stores "0" as this shop's default for product
    // codes, which would hide the default of 1 checked below.
    main->LoadSysSetting();
    EXPECT_EQ(main->m_nPriceDecimals, 2);
    EXPECT_EQ(main->m_nMoneyDecimals, 2);
    EXPECT_EQ(main->m_nCountDecimals, 2);
    EXPECT_EQ(main->m_strPriceFmt, QStringLiteral("%.02f"));
    EXPECT_EQ(main->m_nAccountMode, 1);
    // A shop that never chose shows product codes, as the start-up and the
    // settings dialog store it: one default, read from the settings table.
    EXPECT_EQ(main->m_bIsProdCode, 1);
    EXPECT_EQ(main->m_bAutoRun, 0);
    EXPECT_EQ(main->m_bIndustryFeature, 0);
    EXPECT_FALSE(main->IsClothingMode());
}

TEST_F(SettingsTest, EachSettingFollowsItsRule)
{
    struct Case {
        const char* key;
        const char* value;  // nullptr: no row
        // Answers text so that one table can check numbers and formats alike. Two members may be
        // joined: "2%.02f" is 2 decimals followed by the format "%.02f".
        std::function<QString(const CQVMainServices&)> member;
        const char* expected;
    };
    auto num = [](int v) { return QString::number(v); };
    // The rows run in order on one database, so a key keeps what its last row left; each row reads
    // only members fed by its own key. A missing row and an empty value are different cases:
    // AccountMode gives 1 without a row and 0 when empty. Flags differ as well: 5 becomes 1 for
    // IsProdCode, 2 becomes 0 for IsUseIndustry, and IsSetAutoRun keeps its 2.
    const Case cases[] = {
        {"PriceDecimalDot", "", [&](auto& m) { return num(m.m_nPriceDecimals) + m.m_strPriceFmt; }, "2%.02f"},
        {"PriceDecimalDot", "0", [&](auto& m) { return num(m.m_nPriceDecimals) + m.m_strPriceFmt; }, "0%.00f"},
        {"PriceDecimalDot", nullptr, [&](auto& m) { return num(m.m_nPriceDecimals); }, "2"},
        {"CountDecimalDot", "4", [&](auto& m) { return num(m.m_nCountDecimals) + m.m_strCountFmt; }, "4%.04f"},
        {"MoneyDecimalDot", "3元", [&](auto& m) { return num(m.m_nMoneyDecimals) + m.m_strMoneyFmt; }, "3%.03f"},
        {"MoneyDecimalDot", "-1", [&](auto& m) { return m.m_strMoneyFmt; }, "%.00f"},
        {"AccountMode", nullptr, [&](auto& m) { return num(m.m_nAccountMode); }, "1"},  // the seeded value
        {"AccountMode", "", [&](auto& m) { return num(m.m_nAccountMode); }, "0"},
        {"AccountMode", "0", [&](auto& m) { return num(m.m_nAccountMode); }, "0"},
        {"AccountMode", "2", [&](auto& m) { return num(m.m_nAccountMode); }, "1"},
        {"IsProdCode", "5", [&](auto& m) { return num(m.m_bIsProdCode); }, "1"},
        {"IsProdCode", "0", [&](auto& m) { return num(m.m_bIsProdCode); }, "0"},
        {"IsProdCode", nullptr, [&](auto& m) { return num(m.m_bIsProdCode); }, "1"},
        {"IsSetAutoRun", "2", [&](auto& m) { return num(m.m_bAutoRun); }, "2"},
        {"IsUseIndustry", "2", [&](auto& m) { return num(m.m_bIndustryFeature); }, "0"},
        {"IsUseIndustry", "1", [&](auto& m) { return num(m.m_bIndustryFeature); }, "1"},
        {"IsSaleBillUseIndustryNote", "3", [&](auto& m) { return num(m.m_bSaleBillIndustryNote); }, "3"},
        {"IsPurBillUseIndustryNote", "1", [&](auto& m) { return num(m.m_bPurBillIndustryNote); }, "1"},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        if (c.value)
            SetSetting(key, QString::fromUtf8(c.value));
        else
            db.execDML(QStringLiteral("DELETE FROM SysSetting WHERE SettingType=?"), {key});
        // Loading again picks the change up without a restart.
        main->LoadSysSetting();
        EXPECT_EQ(c.member(*main), QString::fromUtf8(c.expected)) << c.key << "=" << (c.value ? c.value : "<none>");
    }
}

TEST_F(SettingsTest, FormatsAndClothingModeFollowTheSettings)
{
    SetSetting(QStringLiteral("PriceDecimalDot"), QStringLiteral("0"));
    SetSetting(QStringLiteral("MoneyDecimalDot"), QStringLiteral("3"));
    SetSetting(QStringLiteral("IsUseIndustry"), QStringLiteral("1"));
    db.execDML(QStringLiteral("UPDATE SystemInfo SET Industry=?"), {QStringLiteral("服装鞋帽")});
    main->LoadSysSetting();
    // 12.5 lies exactly between two whole numbers. A plain printf with no decimals would round it
    // to the even 12, so 13 pins rounding the half up.
    EXPECT_EQ(main->FormatPrice(12.5), QStringLiteral("13"));
    EXPECT_EQ(main->FormatMoney(2.5), QStringLiteral("2.500"));
    EXPECT_EQ(main->m_strIndustry, QStringLiteral("服装鞋帽"));
    EXPECT_TRUE(main->IsClothingMode());

    // The industry in SystemInfo stays as it was, so the mode can only end through the switch:
    // clothing mode needs both.
    SetSetting(QStringLiteral("IsUseIndustry"), QStringLiteral("0"));
    main->LoadSysSetting();
    EXPECT_FALSE(main->IsClothingMode());
}

TEST_F(SettingsTest, FailedReadKeepsTheSnapshotAndIsLogged)
{
    // Values the seeded shop does not have, so a load that fell back to defaults would be noticed
    // (2 decimals instead of 5).
    main->m_nPriceDecimals = 5;
    main->m_strIndustry = QStringLiteral("之前");
    // SystemInfo is still there, yet the industry must stay too: a load that fails on the settings
    // changes neither member.
    db.execDML(QStringLiteral("DROP TABLE SysSetting"));
    main->LoadSysSetting();
    EXPECT_EQ(main->m_nPriceDecimals, 5);
    EXPECT_EQ(main->m_strIndustry, QStringLiteral("之前"));
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("SysSetting")));
}

class RightsTest : public ShellFixture {
protected:
    void Grant(const QString& user, const QString& code)
    {
        // The UserName column holds the operator's id, not the name shown: codes granted to "7"
        // are found after a login with the id "7".
        db.execDML(QStringLiteral("INSERT INTO UserResource (UserName, ResCode) VALUES (?, ?)"), {user, code});
    }
};

TEST_F(RightsTest, ChecksFollowTheOperatorsCodes)
{
    Grant(QStringLiteral("7"), QStringLiteral("1102"));
    Grant(QStringLiteral("7"), QStringLiteral("0301"));
    struct Case {
        const char* user;
        bool admin;
        const char* codes;
        bool right, any, all;
    };
    // HasRight takes the whole text as one code, so "1102|0301" fails although operator 7 holds
    // both; the other two checks split it at "|". Of "1101|1102" operator 7 holds one part, so any
    // passes and all fails.
    const Case cases[] = {
        {"1", true, "9999", true, true, true},         // administrator: everything
        {"1", true, "1101|1102", true, true, true},
        {"8", false, "1101", false, false, false},     // no rows: every code refused
        {"8", false, "", true, true, true},            // an empty code is free
        {"7", false, "1102", true, true, true},
        {"7", false, "1101|1102", false, true, false},
        {"7", false, "1102|0301", false, true, true},
        {"7", false, " 1102", false, false, false},    // exact text
        {"7", false, "|1102", false, true, true},      // the empty part passes
    };
    for (const Case& c : cases) {
        // Starts each case with an empty list, so the codes of the operator before cannot answer
        // for this one.
        main->m_arrRights.clear();
        main->LogIn(QStringLiteral("某人"), QString::fromUtf8(c.user), c.admin);
        const QString codes = QString::fromUtf8(c.codes);
        EXPECT_EQ(main->HasRight(codes), c.right) << c.user << " " << c.codes;
        EXPECT_EQ(main->HasAnyRight(codes), c.any) << c.user << " " << c.codes;
        EXPECT_EQ(main->HasAllRights(codes), c.all) << c.user << " " << c.codes;
    }
}

TEST_F(RightsTest, AdministratorLoadsNoListAndAFailedReadKeepsIt)
{
    // Gives the administrator a row to find; without it an empty list would not show that the load
    // was skipped.
    Grant(QStringLiteral("1"), QStringLiteral("1102"));
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    EXPECT_TRUE(main->m_arrRights.isEmpty());

    // As an administrator the load would not touch the table, so the flag goes off to make it read
    // and fail.
    main->m_bIsAdmin = false;
    main->m_arrRights = {QStringLiteral("0300")};
    db.execDML(QStringLiteral("DROP TABLE UserResource"));
    main->LoadUserRights();
    EXPECT_EQ(main->m_arrRights, QStringList{QStringLiteral("0300")});
}

}  // namespace
