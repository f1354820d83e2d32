/*
 * Writes reader pages to the database and deletes single orders, each call in one transaction. The
 * transaction must be committed explicitly.
 */
#include "CTBOrderStore.h"

#include <CNetDataBLL.h>
#include <CppSQLite3Exception.h>
#include <ScopedTransaction.h>

int CTBOrderStore::StorePage(CppSQLite3DB& db, const std::vector<CTBOrderReader::Order>& orders, bool first,
                             QStringList& errors)
{
    CNetDataBLL bll;
    ScopedTransaction unit(db);
    // The empty number stands for every waiting order here, the case DeleteOrder refuses.
    if (first)
        bll.DeleteTBBills(db, QString());
    int stored = 0;
    for (const CTBOrderReader::Order& order : orders) {
        QString err;
        // A failed order is noted and the loop goes on, so it does not cost the page its other
        // orders.
        if (bll.SaveOrderBill(db, order.head, order.lines, int(order.lines.size()), err) < 0)
            errors.append(err);
        else
            ++stored;
    }
    unit.commit();
    return stored;
}

bool CTBOrderStore::DeleteOrder(CppSQLite3DB& db, const QString& tid, QString& errText)
{
    // An empty number would remove every waiting order.
    if (tid.trimmed().isEmpty()) {
        errText = QStringLiteral("订单号为空");
        return false;
    }
    try {
        // Declared inside the try, so the transaction has ended before the handler runs.
        ScopedTransaction unit(db);
        CNetDataBLL().DeleteTBBills(db, tid);
        unit.commit();
        return true;
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
        return false;
    }
}
