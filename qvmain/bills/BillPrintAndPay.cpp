#include "BillPrintAndPay.h"

#include "CQVMainServices.h"
#include "NumberText.h"
#include "PrintTemplateRequest.h"
#include "SkinMsgBox.h"

namespace BillPrintAndPay {

void RunTemplate(CQVMainServices& main, const QString& mode, int printMode, long lines)
{
    if (lines <= 0)
        return;
    const QString kindName = mode + QStringLiteral("单");
    PrintTemplateRequest request;
    request.caption = kindName + QStringLiteral("打印");
    request.type = kindName;
    request.templateFile =
        mode == QStringLiteral("销售") ? QStringLiteral("SaleBill.ndf") : QStringLiteral("PurBill.ndf");
    request.entries = lines;
    request.mode = printMode;
    main.RunPrintTemplate(request);
}

void RunCashier(CQVMainServices& main, const QString& paidText)
{
    if (main.OpenAlipayCashier(StringToDouble(paidText)) == 1)
        SkinMsgBox(QStringLiteral("钧衡簿"), QStringLiteral("通过支付宝收款完成，请点保存按钮即可!"),
                   MsgBox::IconNotice);
}

}  // namespace BillPrintAndPay
