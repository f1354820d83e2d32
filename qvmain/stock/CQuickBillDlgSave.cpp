// Saving the quick entry: the checks in their order, each refused with a
// balloon at the field at fault, then the write as one unit of work.
#include "CQuickBillDlg.h"

#include "CQuickBillGrid.h"

#include <BillLines.h>
#include <CBalloonTip.h>
#include <CBusyGuard.h>
#include <CCustomerBLL.h>
#include <CNumEdit.h>
#include <CProductsBLL.h>
#include <CPurBLL.h>
#include <CQVMainServices.h>
#include <CSaleBLL.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <CppSQLite3Exception.h>
#include <GridHelpers.h>
#include <NumberText.h>
#include <QueryFirstRow.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>
#include <SplitString.h>
#include <SpreadApi.h>

#include <cmath>

namespace {

using G = CQuickBillGrid;

const QString kMismatch =
    QStringLiteral("该货品代码和名称不匹配，请修改货品代码 \r\n 或在品名规格字段直接录入以新增该货品\r\n");
const QString kMismatchNew =
    QStringLiteral("该货品代码和名称不匹配，请修改货品代码\r\n或在品名规格字段直接录入以新增该货品 \r\n");
const QString kCaption = QStringLiteral("销售单");
constexpr int kLongTipMs = 5000;

}  // namespace

void CQuickBillDlg::TipAt(QWidget* w, const QPoint& local, const QString& text, int ms)
{
    m_tip->SetAutoPopDelay(ms);
    m_tip->ShowHelpTooltip(w->mapToGlobal(local), text);
    w->setFocus();
}

void CQuickBillDlg::TipAtCell(int col, int line, const QString& text)
{
    CSpreadGrid* grid = m_lines->Grid();
    QRect cell;
    SSGetCellRect(grid, col, line, &cell);
    TipAt(grid, col == G::kColQty ? cell.topLeft() : cell.topRight(), text);
    grid->view().setFocus();
}

void CQuickBillDlg::TipAtFailedLine(const QString& errText, const QString& text)
{
    QStringList parts;
    SplitString(errText, QLatin1Char('~'), parts);
    const QString code = parts.value(0);
    const QString name = parts.value(1);
    for (int line = 1; line <= m_lines->Lines(); ++line) {
        if ((!code.isEmpty() && m_lines->Cell(G::kColCode, line) == code) ||
            (!name.isEmpty() && m_lines->Cell(G::kColName, line) == name)) {
            TipAtCell(G::kColCode, line, text);
            return;
        }
    }
    m_lines->Grid()->view().setFocus();
}

bool CQuickBillDlg::CheckCodeNameConflicts()
{
    const int lines = m_lines->Lines();
    for (int i = 1; i <= lines; ++i) {
        const QString code = m_lines->Cell(G::kColCode, i);
        if (!m_lines->IsNamed(i) || code.isEmpty())
            continue;
        for (int j = 1; j <= lines; ++j) {
            if (j == i || m_lines->Cell(G::kColCode, j) != code ||
                m_lines->Cell(G::kColName, j) == m_lines->Cell(G::kColName, i))
                continue;
            TipAtCell(G::kColCode, i, kMismatch);
            return false;
        }
    }
    return true;
}

bool CQuickBillDlg::SaveBill()
{
    HidePopups();
    m_lines->RecalcTotals();
    CSpreadGrid* grid = m_lines->Grid();
    const int md = m_main.m_nMoneyDecimals;
    if (m_lines->CountNamedLines() == 0) {
        TipAt(grid, QPoint(120, 40), IsSale() ? QStringLiteral("请输入销售货品明细") : QStringLiteral("请输入进货货品明细"));
        return false;
    }
    if (!CheckCodeNameConflicts())
        return false;

    // Background work on the connection waits for this save.
    CBusyGuard busy(m_main);
    const QString partner = PartnerText();
    if (!partner.isEmpty()) {
        QString err;
        CppSQLite3Query q;
        if (QueryFirstRow(q, [&] { return CCustomerBLL().QueryCompanyByName(m_main.m_db, partner, err); })) {
            const int type = q.getIntField(QStringLiteral("CompanyType"));
            QString refusal;
            if (IsSale() && type != 1)
                refusal = QStringLiteral("[%1]不是您的客户，无法进行销售操作").arg(partner);
            else if (IsPurchase() && type != 2)
                refusal = QStringLiteral("[%1]不是您的供应商，无法进行进货操作").arg(partner);
            if (!refusal.isEmpty()) {
                TipAt(m_partner, QPoint(m_partner->width(), 0), refusal);
                return false;
            }
        }
    }
    const double total = StringToDouble(GetGridCellText(m_lines->Totals(), G::kColAmount, 1));
    QString amount = FormatDecimal(total, md);
    const double billAmount = amount.toDouble();
    const QString debtText = m_debt->text().isEmpty() ? QStringLiteral("0") : m_debt->text();
    const double debt = DebtChecked() ? StringToDouble(debtText) : 0.0;
    if (std::fabs(debt) > std::fabs(billAmount)) {
        TipAt(m_debt, QPoint(m_debt->width(), 0), QStringLiteral("欠款金额不能大于单据金额"));
        return false;
    }
    QString paid = FormatDecimal(billAmount - debt, md);
    if ((billAmount < 0 && debt > 0) || (billAmount > 0 && debt < 0)) {
        TipAt(m_debt, QPoint(20, 0), billAmount < 0 ? QStringLiteral("请输入小于零的数值") : QStringLiteral("请输入大于零的数值"),
              kLongTipMs);
        return false;
    }
    if (debt != 0) {
        QString refusal;
        if (IsSale() && partner.isEmpty())
            refusal = QStringLiteral("请输入客户名称");
        else if (IsSale() && (partner == QStringLiteral("零售客户") || partner == QStringLiteral("批发客户")))
            refusal = QStringLiteral("单据有欠款，不能选择“零售客户”或“批发客户”，请选择其他客户名称");
        else if (IsPurchase() && partner.isEmpty())
            refusal = QStringLiteral("请输入供应商名称");
        else if (IsPurchase() && partner == QStringLiteral("零散供应商"))
            refusal = QStringLiteral("单据有欠款，不能选择“零散供应商”，请选择其他供应商名称");
        if (!refusal.isEmpty()) {
            TipAt(m_partner, QPoint(20, 0), refusal, kLongTipMs);
            return false;
        }
    }
    QString discount = amount;
    if (std::fabs(billAmount) < 1e-8) {
        discount = QStringLiteral("0");
        paid = QStringLiteral("0");
    }

    std::vector<QStringList> records;
    CProductsBLL products;
    for (int line = 1; line <= m_lines->Lines(); ++line) {
        if (!m_lines->IsNamed(line))
            continue;
        QString code = m_lines->Cell(G::kColCode, line);
        QString name = m_lines->Cell(G::kColName, line);
        CSysBLL::GetSafeString(code);
        CSysBLL::GetSafeString(name);
        bool matches = true;
        try {
            matches = products.CheckProdCodeAndName(m_main.m_db, code, name);
        } catch (const CppSQLite3Exception&) {
            matches = true;  // the write finds the fault and reports it
        }
        if (!matches) {
            TipAtCell(G::kColCode, line, kMismatch);
            return false;
        }
        const double qty = m_lines->RoundQty(m_lines->Number(G::kColQty, line));
        if (std::fabs(qty) < 1e-6) {
            grid->view().setFocus();
            SSSetActiveCell(grid, G::kColQty, line);
            TipAtCell(G::kColQty, line, QStringLiteral("请输入非零数值"));
            SSSetEditSel(grid, 0, -1);
            m_lines->HighlightLine();
            return false;
        }
        QString qtyText = FormatDecimal(qty, m_main.m_nCountDecimals);
        if (qtyText.isEmpty())
            qtyText = QStringLiteral("0.00");
        records.push_back({code, name, m_lines->Cell(G::kColUnit, line),
                           FormatDecimal(m_lines->Number(G::kColPrice, line), m_main.m_nPriceDecimals), qtyText,
                           FormatDecimal(m_lines->Number(G::kColAmount, line), md),
                           m_lines->Cell(G::kColRemark, line), m_lines->Cell(G::kColId, line)});
    }
    if (records.empty()) {
        TipAt(grid, QPoint(120, 40), QStringLiteral("请输入销售单货品明细"));
        return false;
    }
    return WriteBill(partner, amount, discount, paid, records);
}

bool CQuickBillDlg::WriteBill(const QString& partner, const QString& amount, const QString& discount,
                              const QString& paid, const std::vector<QStringList>& records)
{
    const BillLines& lines = records;
    const int count = int(lines.size());
    const bool edited = !IsNewBill();
    const QString rate = QStringLiteral("100");
    const QString kind = QStringLiteral("1");
    QString errText;
    int result = -1;
    try {
        ScopedTransaction tx(m_main.m_db);
        if (edited) {
            const int id = m_billId.toInt();
            result = IsSale() ? CSaleBLL().UpdateBillByID(m_main.m_db, id, m_billCode, m_billDate, partner, amount,
                                                          discount, rate, paid, QString(), lines, count,
                                                          m_main.m_strUserName, errText, kind)
                              : CPurBLL().UpdateBillByID(m_main.m_db, id, m_billCode, m_billDate, partner, amount,
                                                         discount, rate, paid, QString(), lines, count,
                                                         m_main.m_strUserName, errText, kind);
        } else {
            result = IsSale() ? CSaleBLL().InsertBill(m_main.m_db, m_billCode, m_billDate, partner, amount, discount,
                                                      rate, paid, QString(), lines, count, m_main.m_strUserName,
                                                      errText, kind)
                              : CPurBLL().InsertBill(m_main.m_db, m_billCode, m_billDate, partner, amount, discount,
                                                     rate, paid, QString(), lines, count, m_main.m_strUserName,
                                                     errText, kind);
        }
        if (result >= 0) {
            if (!edited)
                (void)CSysBLL().UpDateBillCode(m_main.m_db, IsSale() ? QStringLiteral("XSD") : QStringLiteral("JHD"),
                                               m_billDate);
            // The library moves past a code taken since the entry drew it.
            const QString stored = IsSale() ? CSaleBLL().QueryBillCodeByID(m_main.m_db, result)
                                            : CPurBLL().QueryBillCodeByID(m_main.m_db, result);
            tx.commit();
            m_billId = QString::number(result);
            m_billCode = stored;
            return true;
        }
        tx.rollback();
    } catch (const CppSQLite3Exception& e) {
        // The transaction has rolled back on its way out.
        SkinMsgBox(kCaption, edited ? QStringLiteral("操作失败!\r\n%1\r\n%2").arg(errText, e.errorMessage())
                                    : e.errorMessage(),
                   MsgBox::IconWarning, MsgBox::ButtonsOk);
        return false;
    } catch (...) {
        SkinMsgBox(kCaption, QStringLiteral("失败！"), MsgBox::IconWarning, MsgBox::ButtonsOk);
        return false;
    }
    // Rolled back before anything is shown: the box never waits on an open
    // transaction, and the entry keeps its lines.
    QStringList pair;
    const bool codeName = SplitString(errText, QLatin1Char('~'), pair) == 2;
    if ((edited && codeName) || (!edited && result == -2))
        TipAtFailedLine(errText, edited ? kMismatch : kMismatchNew);
    else if (!errText.isEmpty())
        SkinMsgBox(kCaption, errText, MsgBox::IconWarning, MsgBox::ButtonsOk);
    else
        SkinMsgBox(kCaption, QStringLiteral("失败！"), MsgBox::IconWarning, MsgBox::ButtonsOk);
    return false;
}
