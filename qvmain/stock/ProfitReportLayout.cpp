#include "ProfitReportLayout.h"

namespace L = ProfitReportLayout;
using K = L::Kind;

L::Column L::At(int view, int groupBy, bool codes, int c)
{
    const double code = codes ? 0.08 : 0.0;
    if (view == kSummary && groupBy == kByCustomer) {
        const Column cols[] = {{QStringLiteral("行号"), K::None, 0.06, 0},
                               {QStringLiteral("客户名称"), K::Text, -1, -1},
                               {QStringLiteral("折后金额"), K::Money, 0.16, 0.16},
                               {QStringLiteral("成本金额"), K::Cost, 0.16, 0.16},
                               {QStringLiteral("利润金额"), K::Cost, 0.16, 0.16},
                               {QStringLiteral("利润率"), K::Rate, 0.12, 0.12},
                               {QStringLiteral("ID"), K::None, 0, 0}};
        return c < 7 ? cols[c] : Column{};
    }
    if (view == kSummary) {
        const Column cols[] = {{QStringLiteral("行号"), K::None, 0.06, 0},
                               {QStringLiteral("货品代码"), K::Text, code, codes ? 0.12 : 0.0},
                               {QStringLiteral("品名规格"), K::Text, -1, -1},
                               {QStringLiteral("单位"), K::Unit, 0.06, 0.06},
                               {QStringLiteral("数量"), K::Quantity, 0.12, 0.10},
                               {QStringLiteral("折后金额"), K::Money, 0.13, 0.13},
                               {QStringLiteral("成本金额"), K::Cost, 0.13, 0.13},
                               {QStringLiteral("利润金额"), K::Cost, 0.13, 0.13},
                               {QStringLiteral("利润率"), K::Rate, 0.06, 0.10},
                               {QStringLiteral("ID"), K::None, 0, 0}};
        return c < 10 ? cols[c] : Column{};
    }
    if (groupBy == kByCustomer) {
        const double wide = codes ? 0.12 : 0.15;
        const Column cols[] = {{QStringLiteral("行号"), K::None, 0.06, 0},
                               {QStringLiteral("日期"), K::Text, 0.08, 0.10},
                               {QStringLiteral("货品代码"), K::Text, code, codes ? 0.125 : 0.0},
                               {QStringLiteral("品名规格"), K::Text, -1, -1},
                               {QStringLiteral("单位"), K::Unit, 0.05, 0.05},
                               {QStringLiteral("数量"), K::Quantity, 0.10, 0.10},
                               {QStringLiteral("折后单价"), K::Price, 0.08, 0.10},
                               {QStringLiteral("折后金额"), K::Money, wide, wide},
                               {QStringLiteral("成本金额"), K::Cost, wide, wide},
                               {QStringLiteral("利润金额"), K::Cost, codes ? 0.10 : 0.15, codes ? 0.10 : 0.15},
                               {QStringLiteral("利润率"), K::Rate, 0.06, 0.08},
                               {QString(), K::None, 0, 0}};
        return cols[c];
    }
    const Column cols[] = {{QStringLiteral("行号"), K::None, 0.06, 0},
                           {QStringLiteral("日期"), K::Text, 0.08, 0.10},
                           {QStringLiteral("客户名称"), K::Text, -1, -1},
                           {QStringLiteral("单位"), K::Unit, 0.05, 0.05},
                           {QStringLiteral("数量"), K::Quantity, 0.10, 0.10},
                           {QStringLiteral("折后单价"), K::Price, 0.10, 0.10},
                           {QStringLiteral("折后金额"), K::Money, 0.13, 0.13},
                           {QStringLiteral("成本金额"), K::Cost, 0.13, 0.13},
                           {QStringLiteral("利润金额"), K::Cost, 0.13, 0.13},
                           {QStringLiteral("利润率"), K::Rate, 0.06, 0.10},
                           {QStringLiteral("货品代码"), K::None, 0, 0},
                           {QString(), K::None, 0, 0}};
    return cols[c];
}

L::Figures L::FiguresOf(int view, int groupBy)
{
    if (view == kSummary)
        return groupBy == kByCustomer ? Figures{-1, 2, 3, 4, 5, 1, 1} : Figures{4, 5, 6, 7, 8, 1, 3};
    return groupBy == kByCustomer ? Figures{5, 7, 8, 9, 10, 2, 4} : Figures{4, 6, 7, 8, 9, 2, 3};
}
