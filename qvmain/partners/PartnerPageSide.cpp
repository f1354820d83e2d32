/*
 * Fills in the two descriptions that turn one page class into the customers page or the suppliers
 * page. Each function builds its object on the first call and returns the same constant object
 * from then on, so pages and forms can hold a reference to it. Both assign the same fields in the
 * same order; the suppliers side then overrides three behaviour flags that the customers side
 * leaves at their defaults.
 */
#include "PartnerPageSide.h"

const PartnerPageSide& PartnerPageSide::Customers()
{
    // A local static is initialised once, even when threads race for the first call, and the
    // lambda allows the fields to be set by name before the object becomes const.
    static const PartnerPageSide side = [] {
        PartnerPageSide s;
        // companyType, importKind and receipt have no default in the struct, so each side must
        // assign them or they would hold indeterminate values.
        s.companyType = 1;
        s.title = QStringLiteral("客户与欠款");
        s.searchLabel = QStringLiteral("客户：");
        s.prompt = QStringLiteral("客户名称或联系人或联系电话");
        s.allWord = QStringLiteral("全部客户");
        s.newButton = QStringLiteral("新增客户(&N)");
        s.codeHeader = QStringLiteral("客户代码");
        s.nameHeader = QStringLiteral("客户名称");
        s.amountHeader = QStringLiteral("应收款");
        s.payButton = QStringLiteral("收款");
        s.totalLabel = QStringLiteral("总应收款：");
        s.boxTitle = QStringLiteral("客户");
        s.reportName = QStringLiteral("应收欠款报告");
        s.reportIcon = QStringLiteral("\\Skin2\\FunIcon\\recreport_mini.bmp");
        s.rightNew = QStringLiteral("1101");
        s.rightEdit = QStringLiteral("1102");
        s.rightDelete = QStringLiteral("1103");
        s.rightImport = QStringLiteral("1104");
        s.rightExport = QStringLiteral("1105");
        s.rightPrint = QStringLiteral("1106");
        // Rights are texts: as a number "0600" would lose its leading zero.
        s.rightReport = QStringLiteral("0600");
        s.rightPay = QStringLiteral("0602");
        // Points to the definition of the setting, not to its present value.
        s.hideZero = &SysSettings::kHideCustZeroMoney;
        s.exportTitle = QStringLiteral("客户与欠款");
        // One text with ten headings parted by commas, so a heading cannot contain a comma itself;
        // the amount is the ninth.
        s.exportHeaders = QStringLiteral("客户名称,联系人,联系电话,传真号码,电子邮箱,QQ号码,联系地址,邮政编码,应收款,备注");
        s.print = &PrintKinds::kCustomerDebts;
        s.importKind = 1;
        s.nameLabel = QStringLiteral("客户名称(必填)：");
        s.curLabel = QStringLiteral("当前应收款：");
        s.initLabel = QStringLiteral("初始应收款：");
        s.addressLabel = QStringLiteral("送货地址：");
        s.emptyNameTip = QStringLiteral("客户名称不能为空！");
        s.takenNameTip = QStringLiteral("请输入与客户或供应商不重复的名称！");
        s.deletedTip = QStringLiteral("该客户可能已被删除，不能保存请取消！");
        s.disableRefusedTip = QStringLiteral("该客户当前欠款金额不为零，不允许停用");
        s.receipt = true;
        // In the order of FormColumns. Save starts at 677 and cancel ends at 677 + 130 = 807,
        // flush with end3, so these two numbers should change together.
        s.form = {10, 109, 287, 302, 365, 544, 554, 629, 807, 677};
        return s;
    }();
    return side;
}

const PartnerPageSide& PartnerPageSide::Suppliers()
{
    static const PartnerPageSide side = [] {
        PartnerPageSide s;
        s.companyType = 2;
        s.title = QStringLiteral("供应商与欠款");
        s.searchLabel = QStringLiteral("供应商：");
        s.prompt = QStringLiteral("供应商名称或联系人或联系电话");
        s.allWord = QStringLiteral("全部供应商");
        s.newButton = QStringLiteral("新增供应商(&N)");
        s.codeHeader = QStringLiteral("供应商编号");
        s.nameHeader = QStringLiteral("供应商名称");
        s.amountHeader = QStringLiteral("应付款");
        s.payButton = QStringLiteral("付款");
        s.totalLabel = QStringLiteral("总应付款：");
        s.boxTitle = QStringLiteral("供应商");
        s.reportName = QStringLiteral("应付欠款报告");
        s.reportIcon = QStringLiteral("\\Skin2\\FunIcon\\payreport_mini.bmp");
        s.rightNew = QStringLiteral("1301");
        s.rightEdit = QStringLiteral("1302");
        s.rightDelete = QStringLiteral("1303");
        s.rightImport = QStringLiteral("1304");
        s.rightExport = QStringLiteral("1305");
        s.rightPrint = QStringLiteral("1306");
        s.rightReport = QStringLiteral("0700");
        s.rightPay = QStringLiteral("0702");
        s.hideZero = &SysSettings::kHideSuppZeroMoney;
        s.exportTitle = QStringLiteral("供应商与欠款");
        s.exportHeaders =
            QStringLiteral("供应商名称,联系人,联系电话,传真号码,电子邮箱,QQ号码,联系地址,邮政编码,应付款,备注");
        s.print = &PrintKinds::kSupplierDebts;
        s.importKind = 2;
        s.nameLabel = QStringLiteral("供应商名称(必填)：");
        s.curLabel = QStringLiteral("当前应付款：");
        s.initLabel = QStringLiteral("初始应付款：");
        s.addressLabel = QStringLiteral("经营地址：");
        s.emptyNameTip = QStringLiteral("供应商名称不能为空！");
        s.takenNameTip = QStringLiteral("名称在客户或供应商资料中已经存在，请确认！");
        s.deletedTip = QStringLiteral("该供应商可能已被删除，不能保存请取消！");
        s.disableRefusedTip = QStringLiteral("该供应商当前欠款金额不为零，不允许停用");
        s.receipt = false;
        // The first label column is 110 wide against 99 for customers, which moves the fields
        // after it; save still fits end3, as 676 + 130 = 806.
        s.form = {10, 120, 298, 313, 376, 543, 553, 628, 806, 676};
        // From here on the values differ from the struct's defaults, which the customers side
        // keeps.
        s.fixedToolbar = true;
        s.clickToRowNumber = true;
        s.amountPressMoves = false;
        return s;
    }();
    return side;
}
