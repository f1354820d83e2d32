#include "ImportTemplates.h"

namespace {

QStringList Split(const char* titles) { return QString::fromUtf8(titles).split(u','); }

}  // namespace

const QList<ImportTemplate>& ImportTemplates()
{
    // The titles are those of the exports of rejected rows where the
    // importers have one, so a fixed export can be imported again.
    static const QList<ImportTemplate> templates{
        {QStringLiteral("客户资料导入模板"), PartnerTemplate::Header(false)},
        {QStringLiteral("供应商资料导入模板"), PartnerTemplate::Header(true)},
        {QStringLiteral("大客户批发价资料导入模板"), Split("客户名称(必填),品名规格(必填),计量单位,批发价")},
        {QStringLiteral("货品资料导入模板"),
         Split("货品代码,品名规格(必填),货品类别,计量单位,库存数量,进货价,批发价,零售价,备注")},
        {QStringLiteral("货品资料服装行业导入模板"),
         Split("货品代码,品名规格(必填),货品类别,计量单位,款型,颜色,尺码,库存数量,进货价,批发价,零售价,备注")},
        {QStringLiteral("通讯录导入模板"), Split("分组名称,联系人,手机号码")},
        {QStringLiteral("销售单导入模板"), Split("货品代码,品名规格(必填),数量,单价")},
        {QStringLiteral("进货单导入模板"), Split("货品代码,品名规格(必填),数量,单价")},
    };
    return templates;
}

QStringList PartnerTemplate::Header(bool supplier)
{
    QStringList titles;
    for (const Column& c : kColumns)
        titles.append(QString::fromUtf8(supplier ? c.supplierTitle : c.customerTitle));
    return titles;
}

QString ImportTemplateFile(const QString& name) { return name + QStringLiteral(".xlsx"); }
