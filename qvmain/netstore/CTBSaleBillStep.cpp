/*
 * Has CTBOrderBillBLL make the sale bill of one order and turns the outcome it returns into a
 * single message box. Run hands over the open database, the order number and settings taken from
 * the main window, and keeps no state of its own. Only Saved yields true, so a caller can tell a
 * stored bill from the other outcomes.
 */
#include "CTBSaleBillStep.h"

#include <CQVMainServices.h>
#include <CSysBLL.h>
#include <CTBOrderBillBLL.h>
#include <SkinMsgBox.h>

bool CTBSaleBillStep::Run(CQVMainServices& main, const QString& tid)
{
    using Outcome = CTBOrderBillBLL::Outcome;
    const CTBOrderBillBLL::Settings settings{main.m_strUserName, CSysBLL::CTime2CString(main.Now()),
                                             main.m_nMoneyDecimals, main.IsClothingMode()};
    const CTBOrderBillBLL::Result r = CTBOrderBillBLL().MakeSaleBill(main.m_db, tid, settings);
    switch (r.outcome) {
    case Outcome::Saved:
        SkinMsgBox(QString(), QStringLiteral("订单生成销售单成功！销售单号为%1").arg(r.billCode), MsgBox::IconNotice,
                   MsgBox::ButtonsOk);
        return true;
    case Outcome::NoLines:
        SkinMsgBox(QString(), QStringLiteral("订单无明细!"), MsgBox::IconNotice, MsgBox::ButtonsOk);
        break;
    case Outcome::NoOrder:
        SkinMsgBox(QStringLiteral("钧衡簿淘宝数据同步"),
                   QStringLiteral("已经成功发货，但生成钧衡簿销售单过程出错！ 淘宝订单号=%1").arg(tid), MsgBox::IconError,
                   MsgBox::ButtonsOk);
        break;
    // Both failures give the user the same text; which of the two it was is not shown.
    case Outcome::BillFailed:
    case Outcome::FreightFailed:
        SkinMsgBox(QString(), QStringLiteral("订单生成销售单失败！"), MsgBox::IconError, MsgBox::ButtonsOk);
        break;
    case Outcome::Failed:
        SkinMsgBox(QString(), QStringLiteral("订单生成销售单异常！"), MsgBox::IconError, MsgBox::ButtonsOk);
        break;
    }
    return false;
}
