// Saving the bill of the entry page: the checks, each refused with a balloon
// at the field at fault, then the store as one unit of work.
#include "CBillDlg.h"

#include "BillHead.h"
#include "BillKinds.h"
#include "BillPageSave.h"
#include "BillSaveRules.h"
#include "CBusyGuard.h"
#include "CProductsBLL.h"
#include "CPurBLL.h"
#include "CQVMainServices.h"
#include "CSaleBLL.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "GridHelpers.h"
#include "NumberText.h"
#include "SpreadApi.h"

#include <QDateEdit>
#include <cmath>

using namespace BillHead;

void CBillDlg::TipAt(QWidget* w, const QPoint& local, const QString& text, int ms)
{
    BillTips::TipAt(m_tip, w, local, text, ms);
}

void CBillDlg::TipAtFailedLine(const QString& errText, const QString& text)
{
    const BillSaveRules::FailedLine failed = BillSaveRules::ReadFailedLine(errText);
    const int rows = Rows();
    // Stays at the last row if no line matches, so the tip is shown in any case. The first match
    // wins.
    int at = rows;
    for (int r = 1; r < rows; ++r) {
        if (failed.Names(Cell(kColCode, r), Cell(kColName, r))) {
            at = r;
            break;
        }
    }
    ShowTip(kColCode, at, text);
}

bool CBillDlg::SaveBill()
{
    HidePopups();
    // The total read further down comes from the totals grid, so it has to be up to date before
    // the head is put together.
    RecalcTotals();

    QString partner = PartnerText();
    // The prompt shown in the partner field is not a name; it counts as no partner.
    if (partner == m_prompt)
        partner.clear();
    if (CountItemRows() == 0) {
        TipAt(m_grid, QPoint(120, 40), BillSaveRules::NoLinesText());
        return false;
    }
    if (!CheckDuplicateCodes())
        return false;

    const QString totalText = GetGridCellText(m_totals, kColAmount, 1);
    // An empty total stays empty instead of being formatted as a number. The result is a list of
    // texts indexed by the BillHead constants, in which form it goes on to the store.
    QStringList head = BillPageSave::ReadHead(
        {m_date, m_code, m_remark, m_due, m_rate, m_paid},
        totalText.isEmpty() ? QString() : FormatDecimal(StringToDouble(totalText), m_main.m_nMoneyDecimals),
        IsReturn());
    m_billCode = head[kCode];

    // Background work on the connection finishes first, or at least waits
    // for this store; released on every exit.
    CBusyGuard busy(m_main);

    // PassHead is the one place that can set this; it serves later for the note about a new
    // partner.
    bool newPartner = false;
    if (!BillPageSave::PassHead(m_main, m_mode, m_prompt, m_tip,
                                {m_partner, m_grid, m_due, m_paid, QPoint(0, m_partner->height())}, 1e-7,
                                BillKinds::IsStored(m_billId), partner, head, newPartner))
        return false;

    BillLines lines;
    CProductsBLL products;
    for (int r = 1; r <= Rows(); ++r) {
        QString name = Cell(kColName, r);
        CSysBLL::GetSafeString(name);
        // A row without a name is no line, whatever its other cells hold.
        if (name.isEmpty())
            continue;
        QString code = Cell(kColCode, r);
        CSysBLL::GetSafeString(code);
        if (!products.CheckProdCodeAndName(m_main.m_db, code, name)) {
            ShowTip(kColCode, r, BillSaveRules::MismatchText());
            return false;
        }
        const double qty = RoundQty(CellNumber(kColQty, r));
        // Tested after rounding and by magnitude, so the negative quantities of a return pass. A
        // refused row gets the focus and its quantity is selected, ready to be typed over.
        if (std::fabs(qty) < 1e-6) {
            m_grid->setFocus();
            SSSetActiveCell(m_grid, kColQty, r);
            ShowTip(kColQty, r, QStringLiteral("请输入非零数值"));
            SSSetEditSel(m_grid, 0, -1);
            MarkActiveRow();
            return false;
        }
        // The code and name go in as GetSafeString left them and the quantity as rounded, while
        // the price and amount are taken as the cells give them.
        lines.push_back(BillPageSave::MakeLine(m_main,
                                               {code, name, Cell(kColUnit, r), CellNumber(kColPrice, r), qty,
                                                CellNumber(kColAmount, r), Cell(kColRemark, r), Cell(kColId, r)},
                                               BillLine::kColumns));
    }
    // CountItemRows found rows earlier, but the loop drops those whose name is empty after
    // GetSafeString, so the list can still come out empty.
    if (lines.empty()) {
        TipAt(m_grid, QPoint(120, 40), BillSaveRules::NoLinesText());
        return false;
    }
    // Comes after the line checks, so the question about the partner is not put for a bill that
    // its lines would stop anyway.
    if (!BillPageSave::ConfirmPartner(m_mode, BillKinds::IsStored(m_billId), m_storedPartner, partner, m_partner))
        return false;
    return StoreBill(partner, head, lines, newPartner);
}

bool CBillDlg::StoreBill(const QString& partner, const QStringList& head, const BillLines& lines, bool newPartner)
{
    const int count = int(lines.size());
    // Passed to BillPageSave::Store together with point. Both capture local variables by reference
    // or use this page, so they must not be kept beyond this call. The id is read when the lambda
    // runs; sales go to CSaleBLL and everything else to CPurBLL.
    const auto store = [&](bool saved, QString& errText) {
        if (saved) {
            const int id = m_billId.toInt();
            return IsSale() ? CSaleBLL().UpdateBillByID(m_main.m_db, id, head[kCode], head[kDate], partner,
                                                        head[kAmount], head[kDue], head[kRate], head[kPaid],
                                                        head[kRemark], lines, count, m_main.m_strUserName, errText,
                                                        head[kType])
                            : CPurBLL().UpdateBillByID(m_main.m_db, id, head[kCode], head[kDate], partner,
                                                       head[kAmount], head[kDue], head[kRate], head[kPaid],
                                                       head[kRemark], lines, count, m_main.m_strUserName, errText,
                                                       head[kType]);
        }
        return IsSale() ? CSaleBLL().InsertBill(m_main.m_db, head[kCode], head[kDate], partner, head[kAmount],
                                                head[kDue], head[kRate], head[kPaid], head[kRemark], lines, count,
                                                m_main.m_strUserName, errText, head[kType])
                        : CPurBLL().InsertBill(m_main.m_db, head[kCode], head[kDate], partner, head[kAmount],
                                               head[kDue], head[kRate], head[kPaid], head[kRemark], lines, count,
                                               m_main.m_strUserName, errText, head[kType]);
    };
    const auto point = [this](bool saved, int result, const QString& errText) {
        // Result -2 is the one that names a line at fault: errText is searched for it and the tip
        // goes to that row. False leaves any other result to Store.
        if (result != -2)
            return false;
        TipAtFailedLine(errText, BillSaveRules::StoreMismatchText(saved));
        return true;
    };
    // Cleared before the attempt, so a failed store does not leave the note of an earlier save
    // behind.
    m_savedNote.clear();
    if (!BillPageSave::Store(m_main, {m_mode, m_preparedDate, m_curDate, head[kDate]}, m_billId, m_billCode, store,
                             point))
        return false;
    // Set after a successful store, so the next ConfirmPartner compares with the partner really
    // saved.
    m_storedPartner = partner;
    // The first seven characters of the dates are compared: written as 2024-05-17, that is
    // 2024-05, the year and month.
    m_savedNote = BillPageSave::ShowStoredCode(
        {m_code, m_tip, head[kCode], m_billCode, m_curDate.left(7) == m_preparedDate.left(7),
         newPartner ? BillSaveRules::NewPartnerText(m_mode, partner) : QString()},
        m_preparedCode);
    return true;
}
