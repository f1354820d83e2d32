// Saving the bill of the entry page: the checks, each refused with a balloon
// at the field at fault, then the store as one unit of work.
#include "CBillDlg.h"

#include "BillHead.h"
#include "BillKinds.h"
#include "BillSaveChecks.h"
#include "BillTips.h"
#include "CBalloonTip.h"
#include "CBusyGuard.h"
#include "CNumEdit.h"
#include "CProductsBLL.h"
#include "CPurBLL.h"
#include "CQVMainServices.h"
#include "CSaleBLL.h"
#include "CSkinEdit.h"
#include "CSkinLabel.h"
#include "CSpreadGrid.h"
#include "CppSQLite3Exception.h"
#include "GridHelpers.h"
#include "NumberText.h"
#include "ScopedTransaction.h"
#include "SkinMsgBox.h"
#include "SpreadApi.h"
#include "SplitString.h"

#include <QDateEdit>
#include <cmath>

namespace {

const QString kMismatchSaved =
    QStringLiteral("该货品代码和名称不匹配，请修改货品代码 \r\n 或在品名规格字段直接录入以新增该货品\r\n");
const QString kMismatchNew =
    QStringLiteral("该货品代码和名称不匹配，请修改货品代码\r\n或在品名规格字段直接录入以新增该货品 \r\n");
const QString kNoLines = QStringLiteral("请输入单据货品明细");

}  // namespace

using namespace BillHead;

void CBillDlg::TipAt(QWidget* w, const QPoint& local, const QString& text, int ms)
{
    BillTips::TipAt(m_tip, w, local, text, ms);
}

void CBillDlg::TipAtFailedLine(const QString& errText, const QString& text)
{
    QStringList parts;
    SplitString(errText, QLatin1Char('~'), parts);
    const QString code = parts.value(0);
    const QString name = parts.value(1);
    const int rows = Rows();
    int at = rows;
    for (int r = 1; r < rows; ++r) {
        if ((!code.isEmpty() && Cell(kColCode, r) == code) || (!name.isEmpty() && Cell(kColName, r) == name)) {
            at = r;
            break;
        }
    }
    ShowTip(kColCode, at, text);
}

bool CBillDlg::SaveBill()
{
    HidePopups();
    RecalcTotals();

    QString partner = PartnerText();
    if (partner == m_prompt)
        partner.clear();
    if (CountItemRows() == 0) {
        TipAt(m_grid, QPoint(120, 40), kNoLines);
        return false;
    }
    if (!CheckDuplicateCodes())
        return false;

    const QString totalText = GetGridCellText(m_totals, kColAmount, 1);
    QStringList head = BillHead::Make(
        CSysBLL::CTime2CString(m_date->date().startOfDay()), m_code->text(), m_remark->text(),
        totalText.isEmpty() ? QString() : FormatDecimal(StringToDouble(totalText), m_main.m_nMoneyDecimals),
        m_due->text(), m_rate->text(), m_paid->text(), IsReturn());
    m_billCode = head[kCode];

    // Background work on the connection finishes first, or at least waits
    // for this store; released on every exit.
    CBusyGuard busy(m_main);

    const auto refusal = BillSaveChecks::CheckHead(m_main.m_db, m_mode, m_prompt, partner, head[kAmount],
                                                   head[kDue], head[kPaid]);
    if (BillTips::ShowHeadRefusal(m_tip, refusal, {m_partner, m_grid, m_due, m_paid, QPoint(0, m_partner->height())}))
        return false;
    const double total = StringToDouble(head[kAmount]);
    if (partner.isEmpty())
        partner = IsSale() ? QStringLiteral("零售客户") : QStringLiteral("零散供应商");
    if (std::fabs(total) < 1e-7) {
        head[kDue] = QStringLiteral("0");
        head[kPaid] = QStringLiteral("0");
    }

    BillLines lines;
    CProductsBLL products;
    for (int r = 1; r <= Rows(); ++r) {
        QString name = Cell(kColName, r);
        CSysBLL::GetSafeString(name);
        if (name.isEmpty())
            continue;
        QString code = Cell(kColCode, r);
        CSysBLL::GetSafeString(code);
        if (!products.CheckProdCodeAndName(m_main.m_db, code, name)) {
            ShowTip(kColCode, r, kMismatchSaved);
            return false;
        }
        const double qty = RoundQty(CellNumber(kColQty, r));
        if (std::fabs(qty) < 1e-6) {
            m_grid->setFocus();
            SSSetActiveCell(m_grid, kColQty, r);
            ShowTip(kColQty, r, QStringLiteral("请输入非零数值"));
            SSSetEditSel(m_grid, 0, -1);
            MarkActiveRow();
            return false;
        }
        QStringList line(BillLine::kColumns);
        line[0] = code;
        line[1] = name;
        line[2] = Cell(kColUnit, r);
        line[3] = FormatDecimal(CellNumber(kColPrice, r), m_main.m_nPriceDecimals);
        line[4] = FormatDecimal(qty, m_main.m_nCountDecimals);
        line[5] = FormatDecimal(CellNumber(kColAmount, r), m_main.m_nMoneyDecimals);
        line[6] = Cell(kColRemark, r);
        line[7] = Cell(kColId, r);
        lines.push_back(line);
    }
    if (lines.empty()) {
        TipAt(m_grid, QPoint(120, 40), kNoLines);
        return false;
    }
    return StoreBill(partner, head, lines);
}

bool CBillDlg::StoreBill(const QString& partner, const QStringList& head, const BillLines& lines)
{
    const bool saved = !m_billId.isEmpty() && m_billId != QStringLiteral("0");
    const QString caption = BillSaveChecks::StoreCaption(saved);
    const int count = int(lines.size());
    QString errText;
    try {
        ScopedTransaction tx(m_main.m_db);
        int result = -1;
        if (saved) {
            const int id = m_billId.toInt();
            result = IsSale() ? CSaleBLL().UpdateBillByID(m_main.m_db, id, head[kCode], head[kDate], partner,
                                                          head[kAmount], head[kDue], head[kRate], head[kPaid],
                                                          head[kRemark], lines, count, m_main.m_strUserName,
                                                          errText, head[kType])
                              : CPurBLL().UpdateBillByID(m_main.m_db, id, head[kCode], head[kDate], partner,
                                                         head[kAmount], head[kDue], head[kRate], head[kPaid],
                                                         head[kRemark], lines, count, m_main.m_strUserName,
                                                         errText, head[kType]);
        } else {
            result = IsSale() ? CSaleBLL().InsertBill(m_main.m_db, head[kCode], head[kDate], partner, head[kAmount],
                                                      head[kDue], head[kRate], head[kPaid], head[kRemark], lines,
                                                      count, m_main.m_strUserName, errText, head[kType])
                              : CPurBLL().InsertBill(m_main.m_db, head[kCode], head[kDate], partner, head[kAmount],
                                                     head[kDue], head[kRate], head[kPaid], head[kRemark], lines,
                                                     count, m_main.m_strUserName, errText, head[kType]);
        }
        if (result < 0) {
            tx.rollback();
            if (result == -2)
                TipAtFailedLine(errText, saved ? kMismatchSaved : kMismatchNew);
            else
                SkinMsgBox(caption, BillSaveChecks::StoreFailureText(saved, errText), MsgBox::IconError);
            return false;
        }
        // The counter of the month the bill now belongs to: always for a new
        // bill, for a saved one only when it moved to another month.
        if (!saved || m_preparedDate.left(7) != m_curDate.left(7))
            m_sysBll.UpDateBillCode(m_main.m_db, BillKinds::CodePrefix(m_mode), head[kDate]);
        tx.commit();
        m_billId = QString::number(result);
        return true;
    } catch (const CppSQLite3Exception& e) {
        SkinMsgBox(caption, BillSaveChecks::StoreFaultText(saved, errText, e.errorMessage()), MsgBox::IconError);
    } catch (...) {
        SkinMsgBox(caption, QStringLiteral("失败！"), MsgBox::IconError);
    }
    return false;
}
