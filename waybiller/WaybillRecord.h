#pragma once
#include <QString>

// One waybill as the windows, the print-job import and the store pass it
// around: the text columns of ExpressBill, all empty to begin with. Each
// member has its row in WaybillFields.h.
class WaybillRecord {
public:
    virtual ~WaybillRecord() = default;

    QString SellerName, SellerPhone, SellerMobile;
    QString FromState, FromCity, FromDistrict;
    QString SellerAddr, SellerPostCode, SellerCompany, SellerSign;
    QString BuyerName, BuyerPhone, BuyerMobile;
    QString ToState, ToCity, ToDistrict;
    QString BuyerAddr, BuyerPostCode, BuyerCompany;
    QString GdsCompany, Note, DeliverDate, ExpressID;
};
