/*
 * Starts the print template for a bill whose lines are ready, and takes a payment through the
 * Alipay cashier. Both hand the work to CQVMainServices and keep no state.
 */
#include "BillPrintAndPay.h"

#include "CQVMainServices.h"
#include "NumberText.h"
#include "PrintKinds.h"
#include "PrintTemplateRequest.h"
#include "SkinMsgBox.h"

namespace BillPrintAndPay {

void RunTemplate(CQVMainServices& main, const QString& mode, int printMode, long lines)
{
    if (lines <= 0)
        return;
    // Every mode other than "销售" prints as a purchase bill.
    const PrintKind& print = mode == QStringLiteral("销售") ? PrintKinds::kSaleBill : PrintKinds::kPurBill;
    PrintTemplateRequest request;
    request.caption = print.Caption();
    request.type = print.Kind();
    request.templateFile = print.File();
    request.entries = lines;
    request.mode = printMode;
    main.RunPrintTemplate(request);
}

void RunCashier(CQVMainServices& main, const QString& paidText)
{
    // Only the result 1 brings the message. Nothing is stored here; the user still has to save the
    // bill.
    if (main.OpenAlipayCashier(StringToDouble(paidText)) == 1)
        SkinMsgBox(QStringLiteral("钧衡簿"), QStringLiteral("通过支付宝收款完成，请点保存按钮即可!"),
                   MsgBox::IconNotice);
}

}  // namespace BillPrintAndPay
