// The commands of the entry page that act on the whole bill: save and new
// with its one-time hint, the bill list, print and preview, the import of
// rows from Excel and the barcode cashier.
#include "CBillDlg.h"

#include "BillPrintAndPay.h"
#include "BillTips.h"
#include "CBalloonTip.h"
#include "CGrapRadioBox.h"
#include "CNumEdit.h"
#include "CPurBLL.h"
#include "CQVMainServices.h"
#include "CSaleBLL.h"
#include "CSkinBtn.h"
#include "CSkinLabel.h"
#include "CSpreadGrid.h"
#include "CppSQLite3Exception.h"
#include "IniFile.h"
#include "NumberText.h"
#include "PrintTemplateRequest.h"
#include "SkinMsgBox.h"
#include "SpreadApi.h"

#include <cmath>

namespace {
const QString kConfigSection = QStringLiteral("SYSCONFIG");
const QString kDismiss = QStringLiteral("我知道了");
}  // namespace

QString CBillDlg::HintIniPath() const { return m_main.m_strAppFolder + QStringLiteral("QVMain.ini"); }

QString CBillDlg::HintKey() const
{
    return IsSale() ? QStringLiteral("SALEBILLTIPS") : QStringLiteral("PURBILLTIPS");
}

void CBillDlg::OnButtonSaveNew()
{
    if (SaveBill()) {
        m_billCode.clear();
        m_billId.clear();
        PrepareBill();
        // Products the save created become searchable.
        m_main.UpdateProdListCache();
        SSSetActiveCell(m_grid, FirstEditColumn(), 1);
        MarkActiveRow();
        if (IniFile::readInt(HintIniPath(), kConfigSection, HintKey(), 0) < 1) {
            const QString text =
                QStringLiteral("您的%1保存在这里，点击查看历史单据!\r\n\r\n<b>                                 "
                               "                    <a msg=\"我知道了\">我知道了 </a></b>")
                    .arg(IsSale() ? QStringLiteral("销售单") : QStringLiteral("进货单"));
            m_tip->SetAutoPopDelay(3000);
            // The hint takes the balloon: it also tells a code taken meanwhile.
            m_tip->ShowHelpTooltip(m_history->mapToGlobal(QPoint(m_history->width(), 0)),
                                   m_savedNote.isEmpty() ? text : m_savedNote + QStringLiteral("\r\n\r\n") + text);
            // A first-use hint: once shown, it is not shown after the next save.
            IniFile::writeString(HintIniPath(), kConfigSection, HintKey(), QStringLiteral("1"));
        } else {
            BillTips::ShowSavedNote(m_tip, m_code, m_savedNote);
        }
        // The next bill starts where a bill starts: at its partner.
        FocusPartner();
    }
    m_main.AddOperateInfo(QStringLiteral("08"));
}

int CBillDlg::OnTipLink(const QString& msg)
{
    if (msg == kDismiss)
        IniFile::writeString(HintIniPath(), kConfigSection, HintKey(), QStringLiteral("1"));
    return 1;
}

void CBillDlg::OnButtonHistory()
{
    HidePopups();
    emit ContentRequested(1, -1);
}

void CBillDlg::PreparePrint(int kind)
{
    // A bill is always stored before it is printed or previewed.
    if (!SaveBill())
        return;
    m_main.UpdateProdListCache();
    // The print reads the bill as stored: m_billCode is its code now.
    long rows = 0;
    QString errText;
    if (!IsSale() && !IsPurchase())
        return;
    const QString kindName = m_mode + QStringLiteral("单");
    if (kind == PrintTemplateRequest::kModePrint)
        m_main.AddOperateInfo(IsSale() ? QStringLiteral("117") : QStringLiteral("118"));
    try {
        if (IsSale())
            CSaleBLL().InsertPrintData(m_main.m_db, m_billCode, 1, rows, errText);
        else
            CPurBLL().InsertPrintData(m_main.m_db, m_billCode, 1, rows, errText);
    } catch (const CppSQLite3Exception& e) {
        SkinMsgBox(kindName, e.errorMessage(), MsgBox::IconError);
        return;
    }
    BillPrintAndPay::RunTemplate(m_main, m_mode, kind, rows);
}

void CBillDlg::OnButtonImport()
{
    if (!m_main.RunExcelImport(IsSale() ? 6 : 7))
        return;
    CppSQLite3Query q;
    try {
        q = m_sysBll.GetBillDataTemp(m_main.m_db);
    } catch (const CppSQLite3Exception&) {
        q = CppSQLite3Query();
    }
    if (q.isNull() || q.eof()) {
        SkinMsgBox(QStringLiteral("销售单"), QStringLiteral("没有单据数据"), MsgBox::IconNotice);
        return;
    }
    const bool wasReturn = IsReturn();
    OnClear();
    if (wasReturn) {
        m_return->SetCheck(1);
        m_out->SetCheck(0);
    }
    int imported = 0;
    for (int r = 1; !q.eof(); q.nextRow(), ++r) {
        if (r > Rows())
            SetRows(r);
        SSSetActiveCell(m_grid, kColName, r);
        SetCell(kColCode, r, q.getStringField(QStringLiteral("ProdCode")));
        SetCell(kColName, r, q.getStringField(QStringLiteral("ProdName")));
        if (!CopyFromSameNameRow(r))
            FillRowByName(false);
        double qty = StringToDouble(q.getStringField(QStringLiteral("ProdCount")));
        if (wasReturn && qty > 0)
            qty = -qty;
        qty = RoundQty(qty);
        const double price = RoundPrice(std::fabs(StringToDouble(q.getStringField(QStringLiteral("ProdPrice")))));
        SetCell(kColQty, r, FormatDecimal(qty, m_main.m_nCountDecimals));
        SetCell(kColPrice, r, FormatDecimal(price, m_main.m_nPriceDecimals));
        SetCell(kColAmount, r, FormatDecimal(RoundMoney(qty * price), m_main.m_nMoneyDecimals));
        ++imported;
    }
    if (imported > 0) {
        RecalcTotals();
        SkinMsgBox(QStringLiteral("钧衡簿"), QStringLiteral("本次共成功导入%1条%2单货品").arg(imported).arg(m_mode),
                   MsgBox::IconNotice);
    }
}

void CBillDlg::OnButtonAlipay() { BillPrintAndPay::RunCashier(m_main, m_paid->text()); }
