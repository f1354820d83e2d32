/*
 * Decides from an order's stored status whether the delivery dialog opens, only the sale bill is
 * made, or nothing happens. One overload creates a hub for the length of the call and passes it to
 * the other, which does the work.
 */
#include "CTBDeliveryFlow.h"

#include "CTBDataSyncDlg.h"
#include "CTBDeliveryDlg.h"
#include "CTBSaleBillStep.h"

#include <CNetDataBLL.h>
#include <CQVMainServices.h>

namespace {

const QString kWaiting = QStringLiteral("WAIT_SELLER_SEND_GOODS");
const QString kShipped = QStringLiteral("WAIT_BUYER_CONFIRM_GOODS");

}  // namespace

bool RunTBDelivery(CQVMainServices& main, QWidget* parent, const QString& tid)
{
    CTBDataSyncDlg hub(main);
    return RunTBDelivery(hub, parent, tid);
}

bool RunTBDelivery(CTBDataSyncDlg& hub, QWidget* parent, const QString& tid)
{
    CQVMainServices& main = hub.Main();
    QString status;
    QString billCode;
    QString nick;
    {
        // The block ends the query before the dialog or the bill step uses the same database.
        QString err;
        CppSQLite3Query order = CNetDataBLL().GetOrderBillByID(main.m_db, tid, err);
        if (order.isNull() || order.eof())
            return false;
        status = order.getStringField(QStringLiteral("status"));
        billCode = order.getStringField(QStringLiteral("local_billcode"));
        nick = order.getStringField(QStringLiteral("seller_nick"));
    }
    // A shipped order that already has a local_billcode falls through to the next test and returns
    // false, so it is not billed twice.
    if (status == kShipped && billCode.isEmpty())
        return CTBSaleBillStep::Run(main, tid);
    if (status != kWaiting)
        return false;
    CTBDeliveryDlg dialog(main, &hub, tid, nick, parent);
    if (!dialog.Init())
        return false;
    hub.RunDialog(dialog);
    return dialog.result() == QDialog::Accepted;
}
