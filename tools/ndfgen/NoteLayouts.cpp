#include "NoteLayouts.h"

namespace {

// A4 landscape: the kinds the host opens with orientation 2 and 18 rows.
const NotePaper kLandscape{2100, 2970, Ndf::Orientation::Landscape, 100, 250, 18, 90, 60, 70, 60, 4, 120, 160, true};
// A4 portrait: the two bill lists, 30 rows.
const NotePaper kPortrait{2100, 2970, Ndf::Orientation::Portrait, 100, 250, 30, 90, 60, 70, 65, 3, 120, 160, true};
// An 80 mm receipt roll, stored turned as its kind (销售单) is printed
// landscape; one field a line.
const NotePaper kReceipt{1460, 800, Ndf::Orientation::Landscape, 40, 40, 18, 80, 45, 50, 45, 1, 100, 110, false};

const QString kSaleColumns = QStringLiteral("@行号 @货品代码 @品名规格 @单位 @数量 @单价 @金额 @货品备注");
const QString kSaleCloColumns =
    QStringLiteral("@行号 @货品代码 @品名规格 @款型 @颜色 @尺码 @单位 @数量 @单价 @金额 @货品备注");
const QString kSaleHead = QStringLiteral("@单据编号 @单据日期 @客户*2 | @联系人 @联系电话 @送货地址*2");
const QString kSaleFoot = QStringLiteral(
    "@数量合计 @金额合计 @折扣率 @折后金额 | @本次收款 @本单欠款 @初始应收款 @客户总欠款 | "
    "@单据金额大写*2 @单据说明*2 | @店铺地址*2 @店铺联系方式*2");
const QString kPurHead = QStringLiteral("@单据编号 @单据日期 @供应商*2 | @联系人 @联系电话 @经营地址*2");
const QString kPurFoot = QStringLiteral(
    "@数量合计 @金额合计 @折扣率 @折后金额 | @本次付款 @本单欠款 @初始应付款 @供应商总欠款 | "
    "@单据金额大写*2 @单据说明*2 | @店铺地址*2 @店铺联系方式*2");
const QString kShopFoot = QStringLiteral("@店铺地址*2 @店铺联系方式*2");
const QString kShopFootPortrait = QStringLiteral("@店铺地址*2 @店铺联系方式");
const QString kPeriod = QStringLiteral("@起始日期 @结束日期");
const QStringList kClothingColumns = {QStringLiteral("@款型"), QStringLiteral("@颜色"), QStringLiteral("@尺码")};

const QString kAccColumns = QStringLiteral("@行号 @业务日期 @业务编号 @摘要 @往来单位 @收支项目 @收入 @支出 @结余");
const QString kAccFoot = QStringLiteral("@收入合计 @支出合计 @结余合计 | ") + kShopFoot;

// The standard layouts under BackupNoteFiles; the product-code layouts of
// the kinds that have them are made from these.
QList<NoteLayout> Standard()
{
    const QString b = QStringLiteral("BackupNoteFiles/");
    return {
        {b + "SaleBill.ndf", "销售单", "销售单", &kLandscape, kSaleHead, kSaleColumns, kSaleFoot, kClothingColumns},
        {b + "PurBill.ndf", "进货单", "进货单", &kLandscape, kPurHead, kSaleColumns, kPurFoot, kClothingColumns},
        {b + "SaleBillList.ndf", "销售单列表", "销售单列表", &kPortrait, "",
         "@行号 @单据日期 @业务编号 @客户名称 @出货金额 @折后金额 @收款金额 @备注",
         "@出货金额合计 @折后金额合计 @收款金额合计 | " + kShopFootPortrait},
        {b + "PurBillList.ndf", "进货单列表", "进货单列表", &kPortrait, "",
         "@行号 @单据日期 @业务编号 @供应商名称 @进货金额 @折后金额 @付款金额 @备注",
         "@进货金额合计 @折后金额合计 @付款金额合计 | " + kShopFootPortrait},
        // The journal's summary view writes the same fields as its item view.
        {b + "AccBill.ndf", "资金流水", "收支单", &kLandscape, kPeriod, kAccColumns, kAccFoot},
        {b + "AccItemBill.ndf", "资金流水", "资金流水", &kLandscape, kPeriod, kAccColumns, kAccFoot},
        {b + "AccReportBill.ndf", "资金统计报告", "资金统计报告", &kLandscape,
         "@起始日期 @结束日期 @收支类型 @项目", "@行号 @收支项目 @收入 @支出 @结余", kAccFoot},
        {b + "AccReportItemBill.ndf", "资金统计明细", "资金统计明细", &kLandscape,
         "@起始日期 @结束日期 @收支类型 @项目", "@行号 @业务日期 @业务编号 @摘要 @往来单位 @收支项目 @金额",
         "@金额合计 | " + kShopFoot},
        {b + "StockFlow.ndf", "库存流水", "库存流水", &kLandscape, "@起始日期 @结束日期 @往来单位*2",
         "@行号 @业务日期 @业务类型 @品名规格 @货品代码 @单位 @数量 @单价 @金额 @金额合计 @明细往来单位", kShopFoot},
        {b + "ProdStockBill.ndf", "货品库存", "货品库存", &kLandscape, "",
         "@行号 @品名规格 @货品代码 @款型 @货品类别 @单位 @库存数量 @进货价 @零售价 @批发价", kShopFoot},
        {b + "CostList.ndf", "库存统计报告", "库存统计报告", &kLandscape, kPeriod,
         "@行号 @品名规格 @货品代码 @单位 @期初结存数量 @期初结存金额 @日常进货数量 @日常进货金额 "
         "@日常出货数量 @日常出货金额 @期末结存数量 @期末结存金额",
         "@期初结存数量合计 @日常进货数量合计 @日常出货数量合计 @期末结存数量合计 | "
         "@期初结存金额合计 @日常进货金额合计 @日常出货金额合计 @期末结存金额合计 | " + kShopFoot},
        {b + "CostListItem.ndf", "库存统计明细", "库存统计明细", &kLandscape, "@品名规格*2 @起始日期 @结束日期",
         "@行号 @业务日期 @业务类型 @业务编号 @交易单位 @日常进货数量 @日常进货单价 @日常进货金额 "
         "@日常出货数量 @日常出货单价 @日常出货金额 @期末结存数量 @期末结存单价 @期末结存金额",
         "@日常进货数量合计 @日常出货数量合计 @期末结存数量合计 | "
         "@日常进货金额合计 @日常出货金额合计 @期末结存金额合计 | " + kShopFoot},
        {b + "CustListBill.ndf", "应收欠款", "应收欠款", &kLandscape, "",
         "@行号 @客户代码 @客户名称 @联系人 @联系电话 @传真 @QQ号码 @电子邮箱 @联系地址 @邮编 @应收款", kShopFoot},
        {b + "SupListBill.ndf", "应付欠款", "应付欠款", &kLandscape, "",
         "@行号 @供应商代码 @供应商名称 @联系人 @联系电话 @传真 @QQ号码 @电子邮箱 @联系地址 @邮编 @应付款",
         kShopFoot},
        {b + "RecBill.ndf", "应收欠款报告", "应收欠款报告", &kLandscape, kPeriod,
         "@行号 @客户名称 @期初应收款 @增加应收款 @收回应收款 @期末应收款",
         "@期初应收款合计 @增加应收款合计 @收回应收款合计 @期末应收款合计 | " + kShopFoot},
        {b + "RecItemBill.ndf", "应收欠款明细", "应收欠款明细", &kLandscape, "@客户名称*2 @起始日期 @结束日期",
         "@行号 @业务日期 @业务编号 @摘要 @增加应收款 @收回应收款 @期末应收款",
         "@增加应收款合计 @收回应收款合计 @期末应收款合计 | " + kShopFoot},
        {b + "PayBill.ndf", "应付欠款报告", "应付欠款报告", &kLandscape, kPeriod,
         "@行号 @供应商名称 @期初应付款 @增加应付款 @支付应付款 @期末应付款",
         "@期初应付款合计 @增加应付款合计 @支付应付款合计 @期末应付款合计 | " + kShopFoot},
        {b + "PayItemBill.ndf", "应付欠款明细", "应付欠款明细", &kLandscape, "@供应商名称*2 @起始日期 @结束日期",
         "@行号 @业务日期 @业务编号 @摘要 @增加应付款 @支付应付款 @期末应付款",
         "@增加应付款合计 @支付应付款合计 @期末应付款合计 | " + kShopFoot},
        {b + "CustProfitBill.ndf", "客户利润报告", "客户利润报告", &kLandscape, kPeriod,
         "@行号 @客户名称 @销售金额 @成本金额 @利润 @利润率", "@销售金额合计 @成本金额合计 @利润合计 | " + kShopFoot},
        {b + "ProdProfitBill.ndf", "货品利润报告", "货品利润报告", &kLandscape, kPeriod,
         "@行号 @品名规格 @货品代码 @单位 @数量 @销售金额 @成本金额 @利润 @利润率",
         "@数量合计 @销售金额合计 @成本金额合计 @利润合计 | " + kShopFoot},
        {b + "CustProfitItemBill.ndf", "客户利润明细", "客户利润明细", &kLandscape, kPeriod,
         "@行号 @日期 @客户名称 @品名规格 @货品代码 @单位 @数量 @折后单价 @销售金额 @成本金额 @利润 @利润率",
         "@数量合计 @销售金额合计 @成本金额合计 @利润合计 | " + kShopFoot},
        {b + "ProdProfitItemBill.ndf", "货品利润明细", "货品利润明细", &kLandscape, kPeriod,
         "@行号 @日期 @品名规格 @货品代码 @客户名称 @单位 @数量 @折后单价 @销售金额 @成本金额 @利润 @利润率",
         "@数量合计 @销售金额合计 @成本金额合计 @利润合计 | " + kShopFoot},
    };
}

// The same layout with the product code as the first column.
NoteLayout ProductCodeFirst(NoteLayout layout)
{
    const QString code = QStringLiteral("@货品代码");
    QStringList columns = layout.columns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    columns.removeAll(code);
    columns.prepend(code);
    layout.columns = columns.join(QLatin1Char(' '));
    layout.path.replace(QStringLiteral("BackupNoteFiles/"), QStringLiteral("ProdcodeNoteFiles/"));
    return layout;
}

QList<NoteLayout> Make()
{
    QList<NoteLayout> all = Standard();
    const QStringList productCodeKinds = {QStringLiteral("销售单"),       QStringLiteral("进货单"),
                                          QStringLiteral("货品库存"),     QStringLiteral("库存流水"),
                                          QStringLiteral("库存统计报告"), QStringLiteral("货品利润报告"),
                                          QStringLiteral("货品利润明细"), QStringLiteral("客户利润明细")};
    for (const NoteLayout& l : Standard())
        if (productCodeKinds.contains(l.kind) && l.path.startsWith(QLatin1String("BackupNoteFiles/")))
            all.append(ProductCodeFirst(l));
    // The clothing trade's bills carry style, colour and size.
    all.append({QStringLiteral("BackupNoteFiles/SaleBillClo.ndf"), "销售单", "销售单", &kLandscape, kSaleHead,
                kSaleCloColumns, kSaleFoot});
    all.append({QStringLiteral("BackupNoteFiles/PurBillClo.ndf"), "进货单", "进货单", &kLandscape, kPurHead,
                kSaleCloColumns, kPurFoot});
    // The counter's receipt: only what a customer takes away.
    QStringList notOnReceipt;
    for (const char* f : {"@行号", "@货品代码", "@款型", "@颜色", "@尺码", "@单位", "@货品备注"})
        notOnReceipt << QString::fromUtf8(f);
    all.append({QStringLiteral("SamllNoteFiles/SaleBill.ndf"), "销售单", "销售单", &kReceipt,
                "@单据编号 | @单据日期 | @客户", "@品名规格 @数量 @单价 @金额", "@数量合计 | @金额合计 | @本次收款",
                notOnReceipt});
    return all;
}

}  // namespace

namespace NoteLayouts {

const QList<NoteLayout>& All()
{
    static const QList<NoteLayout> all = Make();
    return all;
}

const QList<std::pair<QString, QString>>& Couriers()
{
    static const QList<std::pair<QString, QString>> couriers = {
        {QStringLiteral("EMS"), QStringLiteral("EMSBill.ndf")},        {QStringLiteral("联邦快递"), QStringLiteral("LBBill.ndf")},
        {QStringLiteral("申通E物流"), QStringLiteral("STBill.ndf")},   {QStringLiteral("汇通快运"), QStringLiteral("HTBill.ndf")},
        {QStringLiteral("圆通速递"), QStringLiteral("YTBill.ndf")},    {QStringLiteral("中通速递"), QStringLiteral("ZTBill.ndf")},
        {QStringLiteral("顺丰速运"), QStringLiteral("SFBill.ndf")},    {QStringLiteral("韵达快运"), QStringLiteral("YDBill.ndf")},
        {QStringLiteral("天天快递"), QStringLiteral("TTBill.ndf")},    {QStringLiteral("宅急送"), QStringLiteral("ZJSBill.ndf")},
        {QStringLiteral("华强物流"), QStringLiteral("HQWLBill.ndf")},
    };
    return couriers;
}

}  // namespace NoteLayouts
