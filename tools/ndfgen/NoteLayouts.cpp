/*
 * Describes the shipped bill, report and journal templates as data: each NoteLayout pairs a print
 * kind with a paper and with strings of @-fields for head, columns and foot. Make starts from the
 * Standard list and derives further layouts from it: product-code copies, clothing bills and a
 * receipt. All hands the finished list to the generator, which builds and writes one file per
 * entry. The layouts keep pointers to the paper constants here, which live as long as the program.
 */
#include "NoteLayouts.h"

#include "PrintKinds.h"

namespace {

// A4 landscape: the kinds the host opens with orientation 2 and 18 rows.
const NotePaper kLandscape{2100, 2970, Ndf::Orientation::Landscape, 100, 250, 18, 90, 60, 70, 60, 4, 120, 160, true};
// A4 portrait: the two bill lists, 30 rows.
const NotePaper kPortrait{2100, 2970, Ndf::Orientation::Portrait, 100, 250, 30, 90, 60, 70, 65, 3, 120, 160, true};
// An 80 mm receipt roll, stored turned as its kind (销售单) is printed
// landscape; one field a line.
const NotePaper kReceipt{1460, 800, Ndf::Orientation::Landscape, 40, 40, 18, 80, 45, 50, 45, 1, 100, 110, false};

// The purchase bill prints the same columns, so a change here reaches both bills and the
// product-code copies made from them.
const QString kSaleColumns = QStringLiteral("@行号 @货品代码 @品名规格 @单位 @数量 @单价 @金额 @货品备注");
// The same columns with style, colour and size put in after the product name, for the clothing
// bills.
const QString kSaleCloColumns =
    QStringLiteral("@行号 @货品代码 @品名规格 @款型 @颜色 @尺码 @单位 @数量 @单价 @金额 @货品备注");
// Bars part the fields into groups. With *2 counted as two, a group adds up to at most 4 on
// landscape paper, 3 on portrait and 1 on the receipt; here both groups come to 1 + 1 + 2 = 4.
const QString kSaleHead = QStringLiteral("@单据编号 @单据日期 @客户*2 | @联系人 @联系电话 @送货地址*2");
const QString kSaleFoot = QStringLiteral(
    "@数量合计 @金额合计 @折扣率 @折后金额 | @本次收款 @本单欠款 @初始应收款 @客户总欠款 | "
    "@单据金额大写*2 @单据说明*2 | @店铺地址*2 @店铺联系方式*2");
const QString kPurHead = QStringLiteral("@单据编号 @单据日期 @供应商*2 | @联系人 @联系电话 @经营地址*2");
const QString kPurFoot = QStringLiteral(
    "@数量合计 @金额合计 @折扣率 @折后金额 | @本次付款 @本单欠款 @初始应付款 @供应商总欠款 | "
    "@单据金额大写*2 @单据说明*2 | @店铺地址*2 @店铺联系方式*2");
const QString kShopFoot = QStringLiteral("@店铺地址*2 @店铺联系方式*2");
// The contact field goes without its *2 here, so that the group comes to 3 for portrait paper
// instead of 4.
const QString kShopFootPortrait = QStringLiteral("@店铺地址*2 @店铺联系方式");
const QString kPeriod = QStringLiteral("@起始日期 @结束日期");
// The plain bills pass these as omits, which names the list fields left out on purpose: 8 columns
// and these 3 make up the 11 of the clothing bill.
const QStringList kClothingColumns = {QStringLiteral("@款型"), QStringLiteral("@颜色"), QStringLiteral("@尺码")};

const QString kAccColumns = QStringLiteral("@行号 @业务日期 @业务编号 @摘要 @往来单位 @收支项目 @收入 @支出 @结余");
// Must stay below kShopFoot: constants of one file are initialised from top to bottom, and this
// one copies the text of the other.
const QString kAccFoot = QStringLiteral("@收入合计 @支出合计 @结余合计 | ") + kShopFoot;

namespace PK = PrintKinds;

// Make tests for this prefix and ProductCodeFirst replaces the same text, so the three have to
// agree. The slash at the end matters, as the file name is appended directly.
const QString kBackup = QStringLiteral("BackupNoteFiles/");

// A page's print laid out in its shipped file, binding its kind's fields and
// titled with the kind's name unless another title is given.
NoteLayout Layout(const QString& folder, const PrintKind& print, const NotePaper* paper, const QString& head,
                  const QString& columns, const QString& foot, const QStringList& omits = {},
                  const QString& title = {})
{
    // The values are matched by position, so their order must follow the members of NoteLayout.
    return {folder + print.File(), print.Kind(), title.isEmpty() ? print.Kind() : title, paper, head, columns, foot,
            omits};
}

// The standard layouts under BackupNoteFiles; the product-code layouts of
// the kinds that have them are made from these.
QList<NoteLayout> Standard()
{
    const QString& b = kBackup;
    return {
        Layout(b, PK::kSaleBill, &kLandscape, kSaleHead, kSaleColumns, kSaleFoot, kClothingColumns),
        Layout(b, PK::kPurBill, &kLandscape, kPurHead, kSaleColumns, kPurFoot, kClothingColumns),
        Layout(b, PK::kSaleList, &kPortrait, "",
         "@行号 @单据日期 @业务编号 @客户名称 @出货金额 @折后金额 @收款金额 @备注",
         "@出货金额合计 @折后金额合计 @收款金额合计 | " + kShopFootPortrait),
        Layout(b, PK::kPurList, &kPortrait, "",
         "@行号 @单据日期 @业务编号 @供应商名称 @进货金额 @折后金额 @付款金额 @备注",
         "@进货金额合计 @折后金额合计 @付款金额合计 | " + kShopFootPortrait),
        // The journal's summary view writes the same fields as its item view.
        Layout(b, PK::kJournalSummary, &kLandscape, kPeriod, kAccColumns, kAccFoot, {}, QStringLiteral("收支单")),
        Layout(b, PK::kJournal, &kLandscape, kPeriod, kAccColumns, kAccFoot),
        Layout(b, PK::kFundReport, &kLandscape, "@起始日期 @结束日期 @收支类型 @项目",
               "@行号 @收支项目 @收入 @支出 @结余", kAccFoot),
        Layout(b, PK::kFundDetail, &kLandscape, "@起始日期 @结束日期 @收支类型 @项目",
               "@行号 @业务日期 @业务编号 @摘要 @往来单位 @收支项目 @金额", "@金额合计 | " + kShopFoot),
        Layout(b, PK::kStockFlow, &kLandscape, "@起始日期 @结束日期 @往来单位*2",
               "@行号 @业务日期 @业务类型 @品名规格 @货品代码 @单位 @数量 @单价 @金额 @金额合计 @明细往来单位", kShopFoot),
        Layout(b, PK::kProductStock, &kLandscape, "",
               "@行号 @品名规格 @货品代码 @款型 @货品类别 @单位 @库存数量 @进货价 @零售价 @批发价", kShopFoot),
        Layout(b, PK::kStockReport, &kLandscape, kPeriod,
         "@行号 @品名规格 @货品代码 @单位 @期初结存数量 @期初结存金额 @日常进货数量 @日常进货金额 "
         "@日常出货数量 @日常出货金额 @期末结存数量 @期末结存金额",
         "@期初结存数量合计 @日常进货数量合计 @日常出货数量合计 @期末结存数量合计 | "
         "@期初结存金额合计 @日常进货金额合计 @日常出货金额合计 @期末结存金额合计 | " + kShopFoot),
        Layout(b, PK::kStockLedger, &kLandscape, "@品名规格*2 @起始日期 @结束日期",
         "@行号 @业务日期 @业务类型 @业务编号 @交易单位 @日常进货数量 @日常进货单价 @日常进货金额 "
         "@日常出货数量 @日常出货单价 @日常出货金额 @期末结存数量 @期末结存单价 @期末结存金额",
         "@日常进货数量合计 @日常出货数量合计 @期末结存数量合计 | "
         "@日常进货金额合计 @日常出货金额合计 @期末结存金额合计 | " + kShopFoot),
        Layout(b, PK::kCustomerDebts, &kLandscape, "",
               "@行号 @客户代码 @客户名称 @联系人 @联系电话 @传真 @QQ号码 @电子邮箱 @联系地址 @邮编 @应收款", kShopFoot),
        Layout(b, PK::kSupplierDebts, &kLandscape, "",
               "@行号 @供应商代码 @供应商名称 @联系人 @联系电话 @传真 @QQ号码 @电子邮箱 @联系地址 @邮编 @应付款",
               kShopFoot),
        Layout(b, PK::kRecReport, &kLandscape, kPeriod,
         "@行号 @客户名称 @期初应收款 @增加应收款 @收回应收款 @期末应收款",
         "@期初应收款合计 @增加应收款合计 @收回应收款合计 @期末应收款合计 | " + kShopFoot),
        Layout(b, PK::kRecLedger, &kLandscape, "@客户名称*2 @起始日期 @结束日期",
         "@行号 @业务日期 @业务编号 @摘要 @增加应收款 @收回应收款 @期末应收款",
         "@增加应收款合计 @收回应收款合计 @期末应收款合计 | " + kShopFoot),
        Layout(b, PK::kPayReport, &kLandscape, kPeriod,
         "@行号 @供应商名称 @期初应付款 @增加应付款 @支付应付款 @期末应付款",
         "@期初应付款合计 @增加应付款合计 @支付应付款合计 @期末应付款合计 | " + kShopFoot),
        Layout(b, PK::kPayLedger, &kLandscape, "@供应商名称*2 @起始日期 @结束日期",
         "@行号 @业务日期 @业务编号 @摘要 @增加应付款 @支付应付款 @期末应付款",
         "@增加应付款合计 @支付应付款合计 @期末应付款合计 | " + kShopFoot),
        Layout(b, PK::kCustProfit, &kLandscape, kPeriod, "@行号 @客户名称 @销售金额 @成本金额 @利润 @利润率",
               "@销售金额合计 @成本金额合计 @利润合计 | " + kShopFoot),
        Layout(b, PK::kProdProfit, &kLandscape, kPeriod,
         "@行号 @品名规格 @货品代码 @单位 @数量 @销售金额 @成本金额 @利润 @利润率",
         "@数量合计 @销售金额合计 @成本金额合计 @利润合计 | " + kShopFoot),
        Layout(b, PK::kCustProfitDetail, &kLandscape, kPeriod,
         "@行号 @日期 @客户名称 @品名规格 @货品代码 @单位 @数量 @折后单价 @销售金额 @成本金额 @利润 @利润率",
         "@数量合计 @销售金额合计 @成本金额合计 @利润合计 | " + kShopFoot),
        Layout(b, PK::kProdProfitDetail, &kLandscape, kPeriod,
         "@行号 @日期 @品名规格 @货品代码 @客户名称 @单位 @数量 @折后单价 @销售金额 @成本金额 @利润 @利润率",
         "@数量合计 @销售金额合计 @成本金额合计 @利润合计 | " + kShopFoot),
    };
}

// The same layout with the product code as the first column.
NoteLayout ProductCodeFirst(NoteLayout layout)
{
    // Only the columns and the path change; head, foot, paper and omits stay those of the layout
    // passed in.
    const QString code = QStringLiteral("@货品代码");
    QStringList columns = layout.columns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Removing before prepending leaves the code in the list once: "@行号 @货品代码 @品名规格" becomes
    // "@货品代码 @行号 @品名规格". Whole entries are compared, so a code written with a *2 would not be
    // found.
    columns.removeAll(code);
    columns.prepend(code);
    layout.columns = columns.join(QLatin1Char(' '));
    // The file name stays the same, so the other folder is what keeps this layout from overwriting
    // the standard one.
    layout.path.replace(QStringLiteral("BackupNoteFiles/"), QStringLiteral("ProdcodeNoteFiles/"));
    return layout;
}

QList<NoteLayout> Make()
{
    // The loop below walks a second list from Standard(), because appending to the list being
    // walked could move its storage and would also visit the new entries.
    QList<NoteLayout> all = Standard();
    for (const NoteLayout& l : Standard())
        if (PK::HasProductCodeLayout(l.kind) && l.path.startsWith(kBackup))
            all.append(ProductCodeFirst(l));
    // The clothing trade's bills carry style, colour and size.
    for (NoteLayout clothing : {Layout(kBackup, PK::kSaleBill, &kLandscape, kSaleHead, kSaleCloColumns, kSaleFoot),
                                Layout(kBackup, PK::kPurBill, &kLandscape, kPurHead, kSaleCloColumns, kPurFoot)}) {
        // Only the path differs from the plain bill; the kind stays, so both bind the same fields.
        // No omits are passed, as all 11 columns are present.
        clothing.path = PK::ClothingFile(clothing.path);
        all.append(clothing);
    }
    // The counter's receipt: only what a customer takes away.
    QStringList notOnReceipt;
    // With the 4 columns printed below, these 7 account for the bill's 11 list fields. A column
    // added to the receipt has to leave this list.
    for (const char* f : {"@行号", "@货品代码", "@款型", "@颜色", "@尺码", "@单位", "@货品备注"})
        notOnReceipt << QString::fromUtf8(f);
    // Added last, so neither the product-code loop nor the clothing loop makes a variant of it.
    all.append(Layout(QStringLiteral("SamllNoteFiles/"), PK::kSaleBill, &kReceipt, "@单据编号 | @单据日期 | @客户",
                      "@品名规格 @数量 @单价 @金额", "@数量合计 | @金额合计 | @本次收款", notOnReceipt));
    return all;
}

}  // namespace

namespace NoteLayouts {

const QList<NoteLayout>& All()
{
    // Built at the first call and kept, so the reference stays valid. Waiting until then also lets
    // the constants above be initialised first, provided no other file's static initialiser calls
    // this.
    static const QList<NoteLayout> all = Make();
    return all;
}

}  // namespace NoteLayouts
