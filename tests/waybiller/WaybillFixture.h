/*
 * Gives a window test bills to work on and direct SQL to check what became of them. SetUp puts the
 * files in place before it opens the store, and fixture and tests then share the one CDBAdapter
 * instance. Bill only builds a record in memory; AddBill stores it and returns the ID that later
 * queries take. TearDown closes the store while the folder still exists.
 */
#pragma once
// A waybill program folder for the window tests: printdata.db opened and
// prepared, the test areas and the shipped courier templates
// (WaybillTestFolder.h), and the message boxes recorded.
#include "WaybillTestFolder.h"

#include <CDBAdapter.h>
#include <MsgBoxRecorder.h>
#include <TempProgramFolder.h>

#include <gtest/gtest.h>

class WaybillFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The templates and areas go in first, so that they are there when InitAreaInfo runs on
        // the prepared tables.
        CopyCourierTemplates(folder.path());
        WriteAreas({});
        store().OpenDB();
        store().CreatTable();
        store().InitAreaInfo();
    }
    void TearDown() override
    {
        store().CloseDB();
        CDBAdapter::ReleaseInstance();
    }
    static CDBAdapter& store() { return CDBAdapter::GetInstance(); }
    static int scalar(const QString& sql, const SqlParams& params = {})
    {
        return store().Db().execScalar(sql, params);
    }
    static QString text(const QString& sql, const SqlParams& params = {})
    {
        return store().Db().execScalarStr(sql, params);
    }

    void WriteAreas(const std::vector<std::array<const char*, 3>>& extra) { WriteTestAreas(folder.path(), extra); }

    // A complete waybill from 深圳 to 北京 by the courier.
    static WaybillRecord Bill(const QString& courier, int n)
    {
        WaybillRecord r;
        r.SellerName = QStringLiteral("寄件人%1").arg(n);
        r.SellerPhone = QStringLiteral("0755-%1").arg(n);
        // Padding n to four digits keeps the number at eleven: 1 gives 13800000001. This holds up
        // to 9999.
        r.SellerMobile = QStringLiteral("1380000%1").arg(n, 4, 10, QLatin1Char('0'));
        r.FromState = QStringLiteral("广东省");
        r.FromCity = QStringLiteral("深圳市");
        r.FromDistrict = QStringLiteral("南山区");
        r.SellerAddr = QStringLiteral("科技路%1号").arg(n);
        r.SellerPostCode = QStringLiteral("518000");
        r.SellerCompany = QStringLiteral("寄件公司%1").arg(n);
        r.BuyerName = QStringLiteral("收件人%1").arg(n);
        r.BuyerPhone = QStringLiteral("010-%1").arg(n);
        r.BuyerMobile = QStringLiteral("1390000%1").arg(n, 4, 10, QLatin1Char('0'));
        r.ToState = QStringLiteral("北京");
        r.ToCity = QStringLiteral("北京市");
        r.ToDistrict = QStringLiteral("朝阳区");
        r.BuyerAddr = QStringLiteral("长安街%1号").arg(n);
        r.BuyerPostCode = QStringLiteral("100000");
        r.BuyerCompany = QStringLiteral("收件公司%1").arg(n);
        r.GdsCompany = courier;
        return r;
    }
    // Stores the bill and gives its identifier.
    static QString AddBill(const WaybillRecord& r, int isPrint = 0)
    {
        EXPECT_EQ(store().InsertExpressBill(r), 0);
        const QString id = text(QStringLiteral("SELECT MAX(ID) FROM ExpressBill;"));
        // A new row has IsPrint 0 by the column's default, so only another state needs the UPDATE.
        if (isPrint > 0)
            store().Db().execDML(QStringLiteral("UPDATE ExpressBill SET IsPrint = ? WHERE ID = ?;"), {isPrint, id});
        return id;
    }

    TempProgramFolder folder;
    MsgBoxRecorder boxes;
};
