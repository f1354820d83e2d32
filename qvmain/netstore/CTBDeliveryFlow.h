#pragma once
#include <QString>

class CQVMainServices;
class CTBDataSyncDlg;
class QWidget;

// The 发货 command of an order of the order list. An order waiting for
// shipment opens the delivery dialog: true when it ended with OK (shipped
// and billed). An order the marketplace took as shipped whose sale bill is
// still missing only gets its bill, nothing is sent again: true when the
// bill was saved. Any other order: false.
//
// The hub gives the login check, the account and the way dialogs are run;
// without one a hub of its own does that for this command.
bool RunTBDelivery(CQVMainServices& main, QWidget* parent, const QString& tid);
bool RunTBDelivery(CTBDataSyncDlg& hub, QWidget* parent, const QString& tid);
