/*
 * Finds a page by its name, the trade mode and the way it is reached. The constructor fills the
 * table with rows that have no maker yet, Register adds makers by function number, and CanOpen
 * asks for both a matching row and a maker.
 */
#include "CPageFactory.h"

namespace {

CPageFactory::Entry Row(const char* name, const char* funcId, CPageFactory::Trade trade = CPageFactory::Trade::Any,
                        CPageFactory::Reach reach = CPageFactory::Reach::BuiltIn)
{
    return {QString::fromUtf8(name), QString::fromLatin1(funcId), trade, reach, {}};
}

}  // namespace

CPageFactory::CPageFactory()
{
    using T = Trade;
    using R = Reach;
    // In the order the names are compared; a name with a clothing and an
    // ordinary page has two rows.
    m_entries = {
        Row("库存流水", "102"),
        Row("资金流水", "101"),
        Row("销售单", "112", T::Clothing),
        Row("销售单", "103", T::Ordinary),
        Row("进货单", "113", T::Clothing),
        Row("进货单", "104", T::Ordinary),
        Row("大客户批发价", "105"),
        Row("货品库存", "116", T::Clothing),
        Row("货品库存", "106", T::Ordinary),
        Row("客户与欠款", "107"),
        Row("供应商与欠款", "108"),
        Row("库存统计报告", "201"),
        Row("应收欠款报告", "202"),
        Row("应付欠款报告", "203"),
        Row("资金统计报告", "204"),
        Row("利润统计报告", "205"),
        Row("收支项目", "110"),
        Row("款码资料", "114"),
        Row("颜色资料", "115"),
        Row("应用中心", "308"),
        Row("打印模板设置", "405", T::Any, R::CentreEntry),
        Row("淘宝数据同步", "409", T::Any, R::CentreEntry),
        Row("报价", "109", T::Any, R::Header),
    };
}

// Gives the maker to all rows with this number, replacing an earlier one; false means that no row
// has it.
bool CPageFactory::Register(const QString& funcId, PageMaker maker)
{
    bool found = false;
    for (Entry& e : m_entries) {
        if (e.funcId == funcId) {
            e.make = maker;
            found = true;
        }
    }
    return found;
}

// The first row that fits wins: "销售单" gives 112 in clothing mode and 103 otherwise. The reach must
// match exactly, so "报价" is found with Reach::Header alone. Null means no row fits.
const CPageFactory::Entry* CPageFactory::Find(const QString& name, bool clothingMode, Reach reach) const
{
    for (const Entry& e : m_entries) {
        if (e.reach != reach || e.name != name)
            continue;
        if (e.trade == Trade::Clothing && !clothingMode)
            continue;
        if (e.trade == Trade::Ordinary && clothingMode)
            continue;
        return &e;
    }
    return nullptr;
}

bool CPageFactory::CanOpen(const QString& name, bool clothingMode, Reach reach) const
{
    const Entry* e = Find(name, clothingMode, reach);
    // A row without a maker is known but cannot be opened.
    return e && e->make;
}
