#pragma once
#include <QString>

#include <array>

// The prints the pages run, one row each: the print kind (the NoteType name
// the page writes its rows under, whose fields the template binds), the
// template file shipped under BackupNoteFiles and the print dialog's caption.
// The pages hand these to the print template dialog and the build writes the
// shipped templates by them (tools/ndfgen). The kinds and files stand in the
// seed NoteType.tsv too, for the shop's own table; tests/schema holds the two
// together. Header-only, so the build tool reads it without the schema.
struct PrintKind {
    const char* kind;
    const char* file;
    const char* caption;
    // A layout with the product code first ships under ProdcodeNoteFiles.
    bool productCodeLayout = false;

    [[nodiscard]] QString Kind() const { return QString::fromUtf8(kind); }
    [[nodiscard]] QString File() const { return QString::fromUtf8(file); }
    [[nodiscard]] QString Caption() const { return QString::fromUtf8(caption); }
};

namespace PrintKinds {

inline constexpr PrintKind kSaleBill{"销售单", "SaleBill.ndf", "销售单打印", true};
inline constexpr PrintKind kPurBill{"进货单", "PurBill.ndf", "进货单打印", true};
inline constexpr PrintKind kSaleList{"销售单列表", "SaleBillList.ndf", "销售单列表打印"};
inline constexpr PrintKind kPurList{"进货单列表", "PurBillList.ndf", "进货单列表打印"};
// The journal's two views write their rows under one kind.
inline constexpr PrintKind kJournal{"资金流水", "AccItemBill.ndf", "资金流水单打印"};
inline constexpr PrintKind kJournalSummary{"资金流水", "AccBill.ndf", "收支单打印"};
inline constexpr PrintKind kFundReport{"资金统计报告", "AccReportBill.ndf", "资金统计报告"};
inline constexpr PrintKind kFundDetail{"资金统计明细", "AccReportItemBill.ndf", "资金统计明细打印"};
inline constexpr PrintKind kStockFlow{"库存流水", "StockFlow.ndf", "库存流水打印", true};
inline constexpr PrintKind kProductStock{"货品库存", "ProdStockBill.ndf", "货品库存打印", true};
inline constexpr PrintKind kStockReport{"库存统计报告", "CostList.ndf", "库存统计报告打印", true};
inline constexpr PrintKind kStockLedger{"库存统计明细", "CostListItem.ndf", "库存统计明细打印"};
inline constexpr PrintKind kCustomerDebts{"应收欠款", "CustListBill.ndf", "客户欠款打印"};
inline constexpr PrintKind kSupplierDebts{"应付欠款", "SupListBill.ndf", "供应商欠款打印"};
inline constexpr PrintKind kRecReport{"应收欠款报告", "RecBill.ndf", "应收欠款报告"};
inline constexpr PrintKind kRecLedger{"应收欠款明细", "RecItemBill.ndf", "应收欠款明细"};
inline constexpr PrintKind kPayReport{"应付欠款报告", "PayBill.ndf", "应付欠款报告打印"};
inline constexpr PrintKind kPayLedger{"应付欠款明细", "PayItemBill.ndf", "应付欠款明细打印"};
inline constexpr PrintKind kCustProfit{"客户利润报告", "CustProfitBill.ndf", "客户利润报告打印"};
inline constexpr PrintKind kProdProfit{"货品利润报告", "ProdProfitBill.ndf", "货品利润报告打印", true};
inline constexpr PrintKind kCustProfitDetail{"客户利润明细", "CustProfitItemBill.ndf", "客户利润明细打印", true};
inline constexpr PrintKind kProdProfitDetail{"货品利润明细", "ProdProfitItemBill.ndf", "货品利润明细打印", true};

inline constexpr std::array<const PrintKind*, 22> kAll = {
    &kSaleBill,       &kPurBill,         &kSaleList,          &kPurList,          &kJournal,
    &kJournalSummary, &kFundReport,      &kFundDetail,        &kStockFlow,        &kProductStock,
    &kStockReport,    &kStockLedger,     &kCustomerDebts,     &kSupplierDebts,    &kRecReport,
    &kRecLedger,      &kPayReport,       &kPayLedger,         &kCustProfit,       &kProdProfit,
    &kCustProfitDetail, &kProdProfitDetail,
};

// Whether a kind ships a layout with the product code first.
[[nodiscard]] inline bool HasProductCodeLayout(const QString& kind)
{
    for (const PrintKind* print : kAll)
        if (print->productCodeLayout && print->Kind() == kind)
            return true;
    return false;
}

// The clothing trade's layout of a bill's template ("SaleBill.ndf" ->
// "SaleBillClo.ndf"), beside the standard one.
[[nodiscard]] inline QString ClothingFile(QString file)
{
    return file.replace(QStringLiteral(".ndf"), QStringLiteral("Clo.ndf"));
}

}  // namespace PrintKinds
