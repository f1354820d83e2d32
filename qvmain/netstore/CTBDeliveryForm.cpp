/*
 * Converts and checks the texts of one delivery before they are sent. MakeSafe() rewrites them in
 * place, and Check() then reports the first missing one, so the dialog shows one tip at a time.
 */
#include "CTBDeliveryForm.h"

#include <CSysBLL.h>

void CTBDeliveryForm::MakeSafe()
{
    // The loop works through pointers to the members; a text member added to the struct has to be
    // listed here too, or it is sent and stored unconverted.
    for (QString* text : {&tid, &receiverName, &receiverMobile, &receiverPhone, &receiverZip, &receiverState,
                          &receiverCity, &receiverDistrict, &receiverAddress, &senderName, &senderMobile,
                          &senderPhone, &senderZip, &senderState, &senderCity, &senderDistrict, &senderAddress,
                          &senderAreaId, &orderType, &companyName, &companyCode, &outerId})
        CSysBLL::GetSafeString(*text);
}

CTBDeliveryForm::Fault CTBDeliveryForm::Check()
{
    // With this city as receiverCity, an empty receiver district passes.
    const QString noDistricts = QString::fromUtf8(kCityWithoutDistricts);
    const bool needed = !IsVirtual();
    struct Rule {
        bool fails;
        Field field;
        const char* tip;
    };
    // The sender's district is never required.
    const Rule rules[] = {
        {senderName.isEmpty(), kSenderName, "请填写发货人名称！"},
        {senderMobile.isEmpty(), kSenderMobile, "请填写发货人手机号码！"},
        {senderZip.isEmpty(), kSenderZip, "请填写发货人邮政编码！"},
        {senderState.isEmpty(), kSenderState, "请选择您所在的省！"},
        {senderCity.isEmpty(), kSenderCity, "请选择您所在的市！"},
        {senderAddress.isEmpty() && senderCity != noDistricts, kSenderAddress, "请填写您的详细地址！"},
        {receiverName.isEmpty(), kReceiverName, "请填写收货人名称！"},
        {receiverMobile.isEmpty(), kReceiverMobile, "请填写收货人手机号码！"},
        {receiverZip.isEmpty(), kReceiverZip, "请填写收货人邮政编码！"},
        {receiverState.isEmpty(), kReceiverState, "请选择买家所在的省！"},
        {receiverCity.isEmpty(), kReceiverCity, "请选择买家所在的市！"},
        {receiverDistrict.isEmpty() && receiverCity != noDistricts, kReceiverDistrict, "请选择买家所在的区！"},
        {receiverAddress.isEmpty(), kReceiverAddress, "请填写买家的详细地址！"},
        {needed && companyName.isEmpty(), kCompany, "请选择物流公司名称！"},
        {needed && outerId.isEmpty(), kWaybill, "请填写物流单号！"},
    };
    // The order of the table decides which tip appears: with both the sender's zip and the waybill
    // number empty, the zip is reported.
    for (const Rule& r : rules)
        if (r.fails)
            return {r.field, QString::fromUtf8(r.tip)};
    // Reached only when no rule failed, so a rejected form keeps its code and number.
    if (!needed) {
        companyCode.clear();
        outerId.clear();
    }
    return {};
}
