#pragma once
#include "CTBDeliveryForm.h"
#include "StoreProxy.h"

#include <CNetDataBLL.h>

#include <QString>

// The delivery dialog's three proxy requests, without widgets and without
// a connection: the logistics companies, the receiver's address of the
// order and the delivery itself. Each answer says whether it went through
// and which box, if any, the dialog shows.
class CTBDeliverySender {
public:
    struct Answer {
        bool ok = false;
        bool box = false;  // show title and text (icon 64, OK only)
        QString title;
        QString text;
    };
    static constexpr const char* kNotConfirmed = "淘宝网未确认本次发货，请稍候重试！";

    CTBDeliverySender(CStoreProxy proxy, QString account);

    // Rows (code, id, name) in stored form; false, without a word, for a
    // reply that holds no company list.
    bool FetchCompanies(CNetDataBLL::Rows& rows) const;
    // Anything but the proxy's error counts as done; an unusable reply is
    // only logged.
    [[nodiscard]] Answer UpdateReceiverAddr(const CTBDeliveryForm& form) const;
    // ok only when the marketplace confirmed the shipment (is_success).
    [[nodiscard]] Answer DeliveryGoods(const CTBDeliveryForm& form) const;

    // is_success as a truth value: true, a number other than 0, or a text
    // that is not empty.
    [[nodiscard]] static bool IsSuccess(const Json::Value& value);

private:
    CStoreProxy m_proxy;
    QString m_account;
};
