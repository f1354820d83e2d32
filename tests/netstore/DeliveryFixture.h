#pragma once
#include "CTBDeliveryDlg.h"
#include "NetStoreFixture.h"
#include "StoreOrderSample.h"

#include <CNetAreaBLL.h>
#include <CNetDataBLL.h>
#include <CSkinComboBox.h>
#include <CSkinEdit.h>

#include <QDate>

#include <memory>

// A shop with the areas of the shipped area file, order 1001 waiting for
// shipment (StoreOrderSample), two logistics companies, the stored sender
// 张三 in 广东省 深圳市 南山区 and a marketplace login held as "acc1".
class DeliveryFixture : public NetStoreFixture {
protected:
    void SetUp() override
    {
        NetStoreFixture::SetUp();
        QString err;
        ASSERT_GT(CNetAreaBLL::ImportAreas(main->m_db, QStringLiteral(QV_BUILT_AREA_DB), err), 0) << err.toStdString();
        ASSERT_EQ(StoreOrderSample().Store(main->m_db), 1);
        CNetDataBLL net;
        ASSERT_EQ(net.InsertCompany(main->m_db,
                                    {{QStringLiteral("SF"), QStringLiteral("1"), QStringLiteral("顺丰速运")},
                                     {QStringLiteral("YTO"), QStringLiteral("2"), QStringLiteral("圆通速递")}},
                                    2, err),
                  0);
        net.UpdateSenderAddr(main->m_db, QStringLiteral("张三"), QStringLiteral("13800000001"),
                             QStringLiteral("518000"), QStringLiteral("广东省"), QStringLiteral("深圳市"),
                             QStringLiteral("南山区"), QStringLiteral("科技路1号 A座"));
        main->m_strStoreAccount = QStringLiteral("acc1");
    }
    void TearDown() override
    {
        dlg.reset();
        NetStoreFixture::TearDown();
    }

public:
    // The dialog of order 1001, opened and shown.
    CTBDeliveryDlg& open(const QString& tid = QStringLiteral("1001"))
    {
        dlg = std::make_unique<CTBDeliveryDlg>(*main, hub.get(), tid, QStringLiteral("小店"));
        opened = dlg->Init();
        dlg->show();
        return *dlg;
    }
    CSkinEdit* edit(int id) const { return dlg->Edit(id); }
    CSkinComboBox* list(int id) const { return dlg->List(id); }
    // Chooses the entry of the list as the user does.
    void choose(int id, const QString& text) const
    {
        const int at = list(id)->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        list(id)->setCurrentIndex(at);
    }
    // The proxy takes the address and confirms the delivery.
    void acceptDelivery()
    {
        reply("/ec/taobao/trade/develiveraddress/update", R"({"trade_address_update_response":{}})");
        reply("/ec/taobao/trade/delivery", R"({"delivery_send_response":{"shipping":{"is_success":true}}})");
    }
    // A physical delivery ready to send.
    void fillPhysical() const
    {
        choose(CTBDeliveryDlg::kCompany, QStringLiteral("顺丰速运"));
        edit(CTBDeliveryDlg::kWaybill)->setText(QStringLiteral("SF1234567890"));
    }
    [[nodiscard]] QString orderField(const QString& column)
    {
        return db.execScalarStr(QStringLiteral("SELECT %1 FROM net_tbbillmain WHERE tid='1001'").arg(column));
    }
    [[nodiscard]] int bills() { return db.execScalar(QStringLiteral("SELECT COUNT(*) FROM SaleBills WHERE BillType=3")); }
    // The first number of this month's sale bills.
    [[nodiscard]] static QString firstSaleCode()
    {
        return QStringLiteral("XSD") + QDate::currentDate().toString(QStringLiteral("yyyyMM")) + QStringLiteral("0001");
    }

    std::unique_ptr<CTBDeliveryDlg> dlg;
    bool opened = false;
};
