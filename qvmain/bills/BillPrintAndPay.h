#pragma once
#include <QString>

class CQVMainServices;

// What both bill entry pages do once a bill's print lines are written:
// the template run, and the cashier that takes the paid amount.
namespace BillPrintAndPay {

// Runs the trade mode's bill template over the lines written (the sale or
// purchase bill's print of PrintKinds); nothing without lines.
void RunTemplate(CQVMainServices& main, const QString& mode, int printMode, long lines);

// The barcode cashier for the paid amount's text (empty is 0); tells the
// user to save once the payment went through.
void RunCashier(CQVMainServices& main, const QString& paidText);

}  // namespace BillPrintAndPay
