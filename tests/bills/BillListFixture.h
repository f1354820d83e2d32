#pragma once
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"
#include "SchemaFixture.h"

#include <QString>
#include <QStringList>

// A small shop with bills to list: products 可乐 (stock 5), 雪碧 and 芬达,
// customers 老王 and 老李, supplier 供货商甲; two sales of this month
// (老王 two 可乐 at 3, then 老李 one 雪碧 at 4, unpaid), one of 2020 (老王
// one 芬达 at 5) and a purchase of this month (供货商甲 ten 可乐 at 2).
class BillListFixture : public SchemaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // An operator with only these rights.
    void Operator(const QStringList& rights);

    std::unique_ptr<HeadlessMainServices> main;
    MsgBoxRecorder boxes;
    QString today;
    int cola = 0;
    int sprite = 0;
    int fanta = 0;
    int wangSale = 0;
    int liSale = 0;
    int oldSale = 0;
    int purchase = 0;
};
