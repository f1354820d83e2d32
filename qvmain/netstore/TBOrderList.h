#pragma once
#include <QString>
#include <vector>

class CppSQLite3DB;

// The stored orders waiting for shipment as the order list shows them:
// one entry per order with its lines, in the order of the list query.
struct TBOrderLine {
    QString numIid;
    QString title;
    QString sku;
    QString price;
    QString count;
    QString payment;
    QString remark;  // the remarks column
};

struct TBListedOrder {
    QString tid;
    QString buyerNick;
    QString mobile;
    QString state;
    QString city;
    QString district;
    QString address;
    QString postFee;
    std::vector<TBOrderLine> lines;
};

namespace TBOrderList {
// Which remarks a line shows: all three labelled ones after a listing,
// the buyer's message alone while a reading shows its pages.
enum class Remarks { Labelled, MessageOnly };

// The shop's waiting orders: of those whose buyer or a line title holds the
// keyword; else of the listed orders ("'1','2',"); else all. A failing
// query gives none (the library logs it).
[[nodiscard]] std::vector<TBListedOrder> Read(CppSQLite3DB& db, const QString& nick, const QString& keyword,
                                              const QString& tidList, Remarks remarks);
}  // namespace TBOrderList
