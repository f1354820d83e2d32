// Saving the quick entry: the entry read from the page and checked by the
// rules (QuickBillRules), a refusal shown as a balloon at the field at
// fault, then the write as one unit of work.
#include "CQuickBillDlg.h"

#include "CQuickBillGrid.h"

#include <BillLines.h>
#include <BillSaveRules.h>
#include <CBalloonTip.h>
#include <CBusyGuard.h>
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
#include <PartnerStanding.h>
#include <QuickBillRules.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>
#include <SplitString.h>
#include <SpreadApi.h>

namespace {

using G = CQuickBillGrid;

const QString kCaption = QStringLiteral("销售单");
constexpr int kLongTipMs = 5000;

// The text is taken by value because GetSafeString changes its argument; the caller's copy keeps
// what was typed.
QString Safe(QString text)
{
    CSysBLL::GetSafeString(text);
    return text;
}

// The grid's lines as the rules read them, the codes and names as shown.
std::vector<QuickBillRules::Line> ReadLines(const CQuickBillGrid& grid)
{
    // Blank lines are kept, marked as not named, so entry i always stands for grid line i + 1.
    std::vector<QuickBillRules::Line> lines;
    for (int line = 1; line <= grid.Lines(); ++line)
        lines.push_back({grid.IsNamed(line), grid.Cell(G::kColCode, line), grid.Cell(G::kColName, line), true,
                         grid.RoundQty(grid.Number(G::kColQty, line))});
    return lines;
}

// Whether the books know each named line's code for its name. A failed
// look-up passes: the write finds the fault and reports it.
void LookUpLines(CppSQLite3DB& db, std::vector<QuickBillRules::Line>& lines)
{
    CProductsBLL products;
    for (QuickBillRules::Line& line : lines) {
        if (!line.named)
            continue;
        try {
            line.matches = products.CheckProdCodeAndName(db, Safe(line.code), Safe(line.name));
        } catch (const CppSQLite3Exception&) {
            line.matches = true;
        }
    }
}

// The named lines as the stores take them (see BillLine).
std::vector<QStringList> MakeRecords(const CQuickBillGrid& grid, const CQVMainServices& main)
{
    std::vector<QStringList> records;
    for (int line = 1; line <= grid.Lines(); ++line) {
        if (!grid.IsNamed(line))
            continue;
        // The quantity is rounded just as in ReadLines, so what was checked is what gets written.
        // An empty result is replaced, so the record always has a number here.
        QString qtyText = FormatDecimal(grid.RoundQty(grid.Number(G::kColQty, line)), main.m_nCountDecimals);
        if (qtyText.isEmpty())
            qtyText = QStringLiteral("0.00");
        records.push_back({Safe(grid.Cell(G::kColCode, line)), Safe(grid.Cell(G::kColName, line)),
                           grid.Cell(G::kColUnit, line),
                           FormatDecimal(grid.Number(G::kColPrice, line), main.m_nPriceDecimals), qtyText,
                           FormatDecimal(grid.Number(G::kColAmount, line), main.m_nMoneyDecimals),
                           grid.Cell(G::kColRemark, line), grid.Cell(G::kColId, line)});
    }
    return records;
}

}  // namespace

void CQuickBillDlg::TipAt(QWidget* w, const QPoint& local, const QString& text, int ms)
{
    // The delay is set on each call because the one balloon is shared and the last message may
    // have used another.
    m_tip->SetAutoPopDelay(ms);
    m_tip->ShowHelpTooltip(w->mapToGlobal(local), text);
    w->setFocus();
}

void CQuickBillDlg::TipAtCell(int col, int line, const QString& text)
{
    CSpreadGrid* grid = m_lines->Grid();
    QRect cell;
    SSGetCellRect(grid, col, line, &cell);
    // The balloon points at the left corner of a quantity cell and at the right corner of the
    // others. TipAt gives the focus to the grid widget, so it is then passed on to the view, where
    // the cells take keys.
    TipAt(grid, col == G::kColQty ? cell.topLeft() : cell.topRight(), text);
    grid->view().setFocus();
}

void CQuickBillDlg::TipAtFailedLine(const QString& errText, const QString& text)
{
    // The store's error names a product and not a line number, so the line is found by comparing
    // code and name. The first match is marked.
    const BillSaveRules::FailedLine failed = BillSaveRules::ReadFailedLine(errText);
    for (int line = 1; line <= m_lines->Lines(); ++line) {
        if (failed.Names(m_lines->Cell(G::kColCode, line), m_lines->Cell(G::kColName, line))) {
            TipAtCell(G::kColCode, line, text);
            return;
        }
    }
    m_lines->Grid()->view().setFocus();
}

void CQuickBillDlg::ShowRefusal(const SaveRefusal& refusal)
{
    CSpreadGrid* grid = m_lines->Grid();
    switch (refusal.field) {
    case SaveField::Partner:
        TipAt(m_partner, QPoint(m_partner->width(), 0), refusal.text);
        return;
    case SaveField::DebtPartner:
        TipAt(m_partner, QPoint(20, 0), refusal.text, kLongTipMs);
        return;
    case SaveField::Owing:
        // Refusals that carry a sign stay up for the long time near the left of the field; the
        // others use the normal time at its right end.
        if (refusal.sign)
            TipAt(m_debt, QPoint(20, 0), refusal.text, kLongTipMs);
        else
            TipAt(m_debt, QPoint(m_debt->width(), 0), refusal.text);
        return;
    case SaveField::Line:
        if (refusal.column != LineColumn::Qty) {
            TipAtCell(G::kColCode, refusal.line, refusal.text);
            return;
        }
        // The quantity cell opens for the edit, its text selected.
        grid->view().setFocus();
        // The cell is made active before the balloon, and its text is selected only afterwards,
        // since TipAtCell moves the focus. The range 0 to -1 takes the whole text, so typing
        // replaces the quantity.
        SSSetActiveCell(grid, G::kColQty, refusal.line);
        TipAtCell(G::kColQty, refusal.line, refusal.text);
        SSSetEditSel(grid, 0, -1);
        m_lines->HighlightLine();
        return;
    case SaveField::Lines:
    case SaveField::Amount:
    case SaveField::Due:
    case SaveField::Paid:
        // These concern the bill as a whole, so the balloon goes to a fixed point on the grid.
        TipAt(grid, QPoint(120, 40), refusal.text);
        return;
    }
}

// The totals are recalculated before they are read, as the amount comes from the totals grid and
// not from the lines. Everything the rules need is then gathered into one entry, and nothing is
// written unless Check lets it pass.
bool CQuickBillDlg::SaveBill()
{
    HidePopups();
    m_lines->RecalcTotals();
    QuickBillRules::Entry entry;
    entry.sale = IsSale();
    entry.partner = PartnerText();
    entry.lines = ReadLines(*m_lines);
    const QString debtText = m_debt->text().isEmpty() ? QStringLiteral("0") : m_debt->text();
    // With the box clear nothing is owed, whatever text the hidden debt edit still holds.
    entry.owing = DebtChecked() ? StringToDouble(debtText) : 0.0;
    // The checked value and the texts to be written come from the same call, so they cannot drift
    // apart in rounding.
    const QuickBillRules::Amounts amounts = QuickBillRules::MakeAmounts(
        StringToDouble(GetGridCellText(m_lines->Totals(), G::kColAmount, 1)), entry.owing, m_main.m_nMoneyDecimals);
    entry.amount = amounts.value;

    // Background work on the connection waits for this save.
    CBusyGuard busy(m_main);
    // Both look-ups come before Check, which is given only the entry and no database. Each adds to
    // the entry what the books know.
    entry.standing = ReadPartnerStanding(m_main.m_db, entry.partner);
    LookUpLines(m_main.m_db, entry.lines);
    if (const SaveCheck refusal = QuickBillRules::Check(entry)) {
        ShowRefusal(*refusal);
        return false;
    }
    return WriteBill(entry.partner, amounts.amount, amounts.discount, amounts.paid, MakeRecords(*m_lines, m_main));
}

bool CQuickBillDlg::WriteBill(const QString& partner, const QString& amount, const QString& discount,
                              const QString& paid, const std::vector<QStringList>& records)
{
    const BillLines& lines = records;
    const int count = int(lines.size());
    // This is settled before the write, because m_billId changes on success.
    const bool edited = !IsNewBill();
    const QString rate = QStringLiteral("100");
    const QString kind = QStringLiteral("1");
    QString errText;
    // Zero or more means success and is the bill's id; a negative value is a refusal by the store,
    // with errText saying why.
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
            // Only a new bill moves the code series on. It happens inside the transaction, so a
            // failure undoes it together with the bill.
            if (!edited)
                (void)CSysBLL().UpDateBillCode(m_main.m_db, IsSale() ? QStringLiteral("XSD") : QStringLiteral("JHD"),
                                               m_billDate);
            // The library moves past a code taken since the entry drew it.
            const QString stored = IsSale() ? CSaleBLL().QueryBillCodeByID(m_main.m_db, result)
                                            : CPurBLL().QueryBillCodeByID(m_main.m_db, result);
            // The members change only after the commit. If the commit throws, the entry still
            // holds its old id and code, and a new bill is still a new one at the next try.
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
    // A text such as "A01~Pen" splits into two parts and so names a product. An edited bill is
    // judged by that form, a new one by the result -2; both end in a balloon at the line. Anything
    // else is shown in a message box, with a general text if the store gave none.
    const bool codeName = SplitString(errText, QLatin1Char('~'), pair) == 2;
    if ((edited && codeName) || (!edited && result == -2))
        TipAtFailedLine(errText, BillSaveRules::StoreMismatchText(edited));
    else if (!errText.isEmpty())
        SkinMsgBox(kCaption, errText, MsgBox::IconWarning, MsgBox::ButtonsOk);
    else
        SkinMsgBox(kCaption, QStringLiteral("失败！"), MsgBox::IconWarning, MsgBox::ButtonsOk);
    return false;
}
