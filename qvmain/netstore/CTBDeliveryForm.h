#pragma once
#include <QString>

// What the delivery dialog sends and stores for one order: the receiver's
// address, the sender's, and the delivery form with its logistics data. No
// widgets: the dialog reads its controls into it, and the checks name the
// field whose control gets the tip.
struct CTBDeliveryForm {
    static constexpr const char* kDeliveryNeeded = "delivery_needed";
    static constexpr const char* kVirtualGoods = "virtual_goods";
    // A city whose areas have no districts below it.
    static constexpr const char* kCityWithoutDistricts = "东莞市";

    enum Field {
        kSenderName,
        kSenderMobile,
        kSenderZip,
        kSenderState,
        kSenderCity,
        kSenderAddress,
        kReceiverName,
        kReceiverMobile,
        kReceiverZip,
        kReceiverState,
        kReceiverCity,
        kReceiverDistrict,
        kReceiverAddress,
        kCompany,
        kWaybill,
        kNoField,
    };
    struct Fault {
        Field field = kNoField;
        QString tip;
        [[nodiscard]] bool none() const { return field == kNoField; }
    };

    QString tid;
    QString receiverName, receiverMobile, receiverPhone, receiverZip;
    QString receiverState, receiverCity, receiverDistrict, receiverAddress;
    QString senderName, senderMobile, senderPhone, senderZip;
    QString senderState, senderCity, senderDistrict, senderAddress;
    QString senderAreaId;
    QString orderType = QString::fromLatin1(kDeliveryNeeded);
    QString companyName, companyCode, outerId;

    [[nodiscard]] bool IsVirtual() const { return orderType == QLatin1String(kVirtualGoods); }
    // Every text in its stored form (CSysBLL::GetSafeString).
    void MakeSafe();
    // The first check that fails, in the order the dialog shows them; a
    // virtual delivery drops its company code and waybill number instead of
    // requiring them.
    [[nodiscard]] Fault Check();
};
