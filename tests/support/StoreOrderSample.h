#pragma once
#include "CNetDataBLL.h"
#include "CppSQLite3DB.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// A stored marketplace order as the order reading leaves it, through
// CNetDataBLL::SaveOrderBill. The default is order 1001 of buyer "bob" with
// two lines (10 x 2 paid 18, 5 x 1 paid 5), post fee 8, the buyer's message
// "0" and the seller's memo "加急", waiting for shipment, to a receiver in
// 广东省 深圳市 南山区.
struct StoreOrderSample {
    struct Line {
        QString title;
        QString price;
        QString num;
        QString payment;
        QString numIid;
        QString outerId;
    };
    QString tid = QStringLiteral("1001");
    QString sellerNick = QStringLiteral("小店");
    QString buyerNick = QStringLiteral("bob");
    QString buyerMessage = QStringLiteral("0");
    QString buyerMemo;
    QString sellerMemo = QStringLiteral("加急");
    QString postFee = QStringLiteral("8");
    QString status = QStringLiteral("WAIT_SELLER_SEND_GOODS");
    QString receiverName = QStringLiteral("李四");
    QString receiverMobile = QStringLiteral("13900000002");
    QString receiverPhone;
    QString receiverZip = QStringLiteral("518057");
    QString receiverState = QStringLiteral("广东省");
    QString receiverCity = QStringLiteral("深圳市");
    QString receiverDistrict = QStringLiteral("南山区");
    QString receiverAddress = QStringLiteral("高新南一道 8 号");
    std::vector<Line> lines = {
        {QStringLiteral("纯棉T恤"), QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("18"),
         QStringLiteral("501"), QStringLiteral("TX-1")},
        {QStringLiteral("遮阳帽"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("5"),
         QStringLiteral("502"), QString()},
    };

    // 1 when stored.
    int Store(CppSQLite3DB& db) const
    {
        QStringList head;
        for (int i = 0; i < 25; ++i)
            head << QString();
        head[0] = buyerMemo;
        head[2] = receiverZip;
        head[3] = buyerMessage;
        head[4] = receiverAddress;
        head[6] = receiverPhone;
        // Paid now: the shipment's purge of old orders leaves it.
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        head[9] = now;
        head[11] = tid;
        head[12] = receiverState;
        head[13] = sellerNick;
        head[15] = status;
        head[16] = receiverCity;
        head[17] = now;
        head[18] = postFee;
        head[19] = receiverMobile;
        head[20] = receiverName;
        head[21] = buyerNick;
        head[22] = receiverDistrict;
        head[24] = sellerMemo;
        CNetDataBLL::Rows rows;
        int n = 0;
        for (const Line& l : lines) {
            ++n;
            rows.push_back({l.num, l.title, l.price, l.payment, status, tid + QString::number(n), l.payment,
                            l.numIid, QString(), QString(), QString(), tid, l.outerId});
        }
        QString err;
        return CNetDataBLL().SaveOrderBill(db, head, rows, int(rows.size()), err) > 0 ? 1 : 0;
    }
};
