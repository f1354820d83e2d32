/*
 * Turns the number of an import kind into its texts. HeaderTitles finds a template by comparing
 * its name with that of TemplateName, so the names spelled here must match those in
 * ImportTemplates() exactly; otherwise the titles come back empty.
 */
#include "ImportKinds.h"

#include <ImportTemplates.h>

QString ImportKind::CaptionWord(int kind)
{
    switch (kind) {
    case kCustomers:
        return QStringLiteral("客户资料");
    case kSuppliers:
        return QStringLiteral("供应商资料");
    case kWholesalePrices:
        return QStringLiteral("大客户批发价");
    case kProducts:
        return QStringLiteral("货品资料");
    case kContacts:
        return QStringLiteral("通讯录");
    case kSaleBillRows:
        return QStringLiteral("销售单");
    case kPurchaseBillRows:
        return QStringLiteral("进货单");
    default:
        return {};
    }
}

QString ImportKind::TemplateName(int kind, bool clothingMode)
{
    switch (kind) {
    case kWholesalePrices:
        return QStringLiteral("大客户批发价资料导入模板");
    case kProducts:
        return clothingMode ? QStringLiteral("货品资料服装行业导入模板") : QStringLiteral("货品资料导入模板");
    // kContacts gives "通讯录" + "导入模板". The empty word of an unlisted kind gives an empty name, not
    // the bare suffix, and callers test for that.
    default: {
        const QString word = CaptionWord(kind);
        return word.isEmpty() ? QString() : word + QStringLiteral("导入模板");
    }
    }
}

QStringList ImportKind::HeaderTitles(int kind, bool clothingMode)
{
    const QString name = TemplateName(kind, clothingMode);
    for (const ImportTemplate& t : ImportTemplates())
        if (t.name == name)
            return t.header;
    return {};
}
