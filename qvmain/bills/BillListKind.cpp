/*
 * Fills in one record with the wording, rights codes, id field, print names and partner type that
 * a bill list needs for sales or for purchases. The kind's text picks one of two branches, and
 * each branch sets the same members, so code using the record needs no branch of its own for them.
 */
#include "BillListKind.h"

#include <CCompanyPickerDlg.h>
#include <PrintKinds.h>

BillListKind BillListKind::Of(const QString& kind, bool clothing)
{
    BillListKind k;
    k.kind = kind;
    k.clothing = clothing;
    // Exact text comparison, so at most one flag is set; Known() reads these two flags alone. For
    // another text both stay false, and only kind and clothing carry what was passed in.
    k.sale = kind == QStringLiteral("销售");
    k.purchase = kind == QStringLiteral("进货");
    if (k.sale) {
        k.title = QStringLiteral("销售单列表");
        k.prompt = QStringLiteral("请输入单据号或客户名或品名规格或备注或说明");
        k.partnerHeader = QStringLiteral("客户名称");
        k.amountHeader = QStringLiteral("销售金额");
        k.paidHeader = QStringLiteral("收款金额");
        k.exportPartnerCaption = QStringLiteral("客户名称");
        k.idField = QStringLiteral("SaleID");
        k.rightEdit = QStringLiteral("0301");
        k.rightDelete = QStringLiteral("0302");
        k.rightPrint = QStringLiteral("0303");
        k.rightExport = QStringLiteral("0304");
        k.printName = PrintKinds::kSaleList.Kind();
        k.printCaption = PrintKinds::kSaleList.Caption();
        k.printTemplate = PrintKinds::kSaleList.File();
        k.companyType = CCompanyPickerDlg::kCustomers;
    } else if (k.purchase) {
        k.title = QStringLiteral("进货单列表");
        k.prompt = QStringLiteral("请输入单据号或供应商名或品名规格或备注或说明");
        k.partnerHeader = QStringLiteral("供应商名称");
        k.amountHeader = QStringLiteral("进货金额");
        k.paidHeader = QStringLiteral("付款金额");
        // Shorter than the on-screen header here, whereas a sale uses the same words for both; the
        // two members must therefore stay separate.
        k.exportPartnerCaption = QStringLiteral("供应商");
        k.idField = QStringLiteral("PurID");
        k.rightEdit = QStringLiteral("0401");
        k.rightDelete = QStringLiteral("0402");
        k.rightPrint = QStringLiteral("0403");
        k.rightExport = QStringLiteral("0404");
        k.printName = PrintKinds::kPurList.Kind();
        k.printCaption = PrintKinds::kPurList.Caption();
        k.printTemplate = PrintKinds::kPurList.File();
        k.companyType = CCompanyPickerDlg::kSuppliers;
    }
    return k;
}
