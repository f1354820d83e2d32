// Saving, loading and printing a clothing bill: the checks, each refused
// with a balloon at the field at fault, the store as one unit of work, the
// saved bill read back with its sizes, and the print lines per size or per
// colour.
#include "CClthBillDlg.h"
#include <DiscountRate.h>

#include "BillHead.h"
#include "BillKinds.h"
#include "BillPageSave.h"
#include "BillPrintAndPay.h"
#include "BillSaveRules.h"
#include "BillTips.h"
#include "CBalloonTip.h"
#include "CBusyGuard.h"
#include "CClothingBLL.h"
#include "CCompanyPickerDlg.h"
#include "CGrapRadioBox.h"
#include "CNumEdit.h"
#include "CProductMultiSelDlg.h"
#include "CProductsBLL.h"
#include "CPurBLL.h"
#include "CQVMainServices.h"
#include "CSaleBLL.h"
#include "CSkinEdit.h"
#include "CSkinLabel.h"
#include "CSuperLog.h"
#include "C_Grid.h"
#include "CppSQLite3Exception.h"
#include "NumberText.h"
#include "PrintTemplateRequest.h"
#include "SkinMsgBox.h"
#include "SplitString.h"

#include <QDateEdit>

#include <cmath>

namespace {

// Smaller quantities count as none: a line without a style is then refused, and a loaded size is
// shown blank.
constexpr double kZero = 1e-8;

// Takes the text by value because GetSafeString changes its argument in place; the caller's string
// stays as it was.
QString Safe(QString text)
{
    CSysBLL::GetSafeString(text);
    return text;
}

}  // namespace

using namespace BillHead;

void CClthBillDlg::TipAt(QWidget* w, const QPoint& local, const QString& text, int ms)
{
    BillTips::TipAt(m_tip, w, local, text, ms);
}

// Builds style, colour, then pairs of size and quantity, parted by bars. Style A in Red with the
// list "S|M|", 2 in the first cell and nothing in the second, gives "A|Red|S|2|M|0". A row without
// a size list gives an empty text.
QString CClthBillDlg::VariantText(int row) const
{
    const QString list = Cell(row, kColSizeList);
    if (list.isEmpty())
        return {};
    QString text = Safe(Cell(row, kColStyle)) + QLatin1Char('|') + Safe(Cell(row, kColColour));
    QStringList sizes;
    SplitString(list, QLatin1Char('|'), sizes);
    auto* grid = const_cast<C_Grid*>(m_grid);
    for (int k = 0; k < sizes.size() && kColFirstSize + k <= kColLastSize; ++k) {
        const int col = kColFirstSize + k;
        // The bar at the end of a list can leave an empty last piece, which ends the loop just as
        // a hidden column does.
        if (sizes.at(k).isEmpty() || grid->Column(col).Width() <= 0)
            break;
        // A blank cell is written as 0, so that each size name keeps a quantity after it.
        const QString qty = Cell(row, col);
        text += QLatin1Char('|') + sizes.at(k) + QLatin1Char('|') + (qty.isEmpty() ? QStringLiteral("0") : qty);
    }
    return text;
}

// Looks for the row whose code and name match the line named in the store's error text and puts
// the balloon there. False means no row matched and no balloon was shown.
bool CClthBillDlg::TipAtFailedLine(const QString& errText)
{
    const BillSaveRules::FailedLine failed = BillSaveRules::ReadFailedLine(errText);
    for (int row = 0; row < Rows(); ++row) {
        if (failed.Names(Cell(row, kColCode), Cell(row, kColName))) {
            ShowCellTip(row, kColCode, BillSaveRules::MismatchText());
            m_grid->setFocus();
            return true;
        }
    }
    return false;
}

bool CClthBillDlg::SaveBill()
{
    if (m_partnerPicker)
        m_partnerPicker->hide();
    if (m_productPicker)
        m_productPicker->hide();
    // Ending the edit runs the cell's checks, which clear the mark when the
    // cell left holds a value out of range.
    m_saveContinue = 1;
    if (m_grid->ActiveRow() >= 0) {
        // The checks in OnGridLeaveCell report a bad value through m_saveContinue, so the mark is
        // read straight after this call.
        m_grid->CommitEdit();
        if (m_saveContinue == 0)
            return false;
        // Column 0 takes the focus, so that no entry cell stays active during the checks and the
        // store.
        m_grid->Cell(m_grid->ActiveRow(), 0).SetFocus();
    }
    // The field is set back to m_billDate before the head is read from it. The flag is up only
    // while the program itself sets the date.
    m_settingDate = true;
    m_date->setDate(m_billDate.date());
    m_settingDate = false;

    // The prompt shown in an empty partner field is not a partner name.
    QString partner = PartnerText();
    if (partner == m_prompt)
        partner.clear();
    if (CountItemRows() == 0) {
        ShowCellTip(kHeaderRows, kColStyle, BillSaveRules::NoLinesText());
        return false;
    }
    // The rows are checked before the head is read, so a bad row is reported first.
    if (!ValidateRows())
        return false;

    const QString totalText = Cell(TotalsRow(), kColAmount);
    // An empty total stays an empty text and is not turned into a formatted zero.
    QStringList head = BillPageSave::ReadHead(
        {m_date, m_code, m_remark, m_due, m_rate, m_paid},
        totalText.isEmpty() ? QString() : FormatDecimal(Number(TotalsRow(), kColAmount), m_main.m_nMoneyDecimals),
        IsReturn());
    m_billCode = head[kCode];

    // Background work on the connection waits for this store.
    CBusyGuard busy(m_main);

    // Handed on to StoreBill, which adds a note about the new partner once the bill is stored.
    bool newPartner = false;
    if (!BillPageSave::PassHead(m_main, m_mode, m_prompt, m_tip, {m_partner, m_grid, m_due, m_paid, QPoint(20, 0)},
                                kZero, BillKinds::IsStored(m_billId), partner, head, newPartner))
        return false;

    BillLines lines;
    CProductsBLL products;
    // Only rows with a name become lines, so gaps between the rows are allowed and are not stored.
    for (int row = kHeaderRows; row < Rows(); ++row) {
        const QString name = Safe(Cell(row, kColName));
        if (name.isEmpty())
            continue;
        const QString code = Safe(Cell(row, kColCode));
        // The code and name are checked as a pair. The first mismatch ends the save, before any
        // line has been stored.
        if (!products.CheckProdCodeAndName(m_main.m_db, code, name)) {
            ShowCellTip(row, kColName, BillSaveRules::MismatchText());
            return false;
        }
        const double qty = Number(row, kColQty);
        QStringList line = BillPageSave::MakeLine(m_main,
                                                  {code, name, Cell(row, kColUnit), Number(row, kColPrice), qty,
                                                   Number(row, kColAmount), Cell(row, kColRemark), Cell(row, kColId)},
                                                  CClothingBLL::kColumns);
        // The sizes travel inside the line as one text, next to the total quantity of the row.
        line[CClothingBLL::kSizeText] = VariantText(row);
        // A zero quantity is refused only for rows without a style. A row with a style may add up
        // to zero, for instance with sizes of 2 and -2.
        if (std::fabs(qty) < kZero && Cell(row, kColStyle).isEmpty()) {
            ShowCellTip(row, kColQty, QStringLiteral("请输入货品的数量！"));
            return false;
        }
        lines.push_back(line);
    }
    // CountItemRows has already passed, yet the names are tested here after conversion, so the
    // list is checked once more.
    if (lines.empty()) {
        ShowCellTip(kHeaderRows, kColName, BillSaveRules::NoLinesText());
        return false;
    }
    // Compares with the partner the bill was last stored or loaded with; a refusal leaves the
    // stored bill untouched.
    if (!BillPageSave::ConfirmPartner(m_mode, BillKinds::IsStored(m_billId), m_storedPartner, partner, m_partner))
        return false;
    return StoreBill(partner, head, lines, newPartner);
}

// Gives BillPageSave::Store two functions, one that writes the bill and one that points at the
// failed line. The page's own record of the stored bill changes only after success.
bool CClthBillDlg::StoreBill(const QString& partner, const QStringList& head, const BillLines& lines,
                             bool newPartner)
{
    // Sales are stored as type 1 and everything else as 2, the same numbers LoadBill and
    // LoadItemSizes ask for.
    const int type = IsSale() ? 1 : 2;
    const int count = int(lines.size());
    const auto store = [&](bool saved, QString& errText) {
        CClothingBLL clothing;
        // A bill already stored is updated under its id, a new one inserted; both get the same
        // head and lines.
        return saved ? clothing.UpdateBillByID(m_main.m_db, m_billId.toInt(), type, head[kCode], head[kDate], partner,
                                               head[kAmount], head[kDue], head[kRate], head[kPaid], head[kRemark],
                                               lines, count, m_main.m_strUserName, errText, head[kType])
                     : clothing.InsertBill(m_main.m_db, type, head[kCode], head[kDate], partner, head[kAmount],
                                           head[kDue], head[kRate], head[kPaid], head[kRemark], lines, count,
                                           m_main.m_strUserName, errText, head[kType]);
    };
    const auto point = [this](bool saved, int result, const QString& errText) {
        // After a failed update the row is always looked for, after a failed insert only for
        // result -2. In the other cases TipAtFailedLine does not run at all.
        return (saved || result == -2) && TipAtFailedLine(errText);
    };
    // Cleared first, so a failed store does not leave the note of an earlier bill behind.
    m_savedNote.clear();
    if (!BillPageSave::Store(m_main, {m_mode, m_startDate, m_codeMonthDate, head[kDate]}, m_billId, m_billCode,
                             store, point))
        return false;
    // From here on ConfirmPartner measures a changed partner against this one.
    m_storedPartner = partner;
    // The first seven characters of the two dates are compared to tell whether both fall in the
    // same month.
    m_savedNote = BillPageSave::ShowStoredCode(
        {m_code, m_tip, head[kCode], m_billCode, m_codeMonthDate.left(7) == m_startDate.left(7),
         newPartner ? BillSaveRules::NewPartnerText(m_mode, partner) : QString()},
        m_startCode);
    return true;
}

void CClthBillDlg::OnButtonSaveNew()
{
    // A failed save leaves the bill on the page as it is, with its balloon, for correction.
    if (SaveBill()) {
        // Without an id the next save inserts a new bill; with the old one kept it would update
        // the bill just stored.
        m_billCode.clear();
        m_billId.clear();
        PrepareBill();
        // Products the save created become searchable.
        m_main.UpdateProdListCache();
        // Shown after PrepareBill has set up the next page, so the note about the stored bill
        // appears on the new one.
        BillTips::ShowSavedNote(m_tip, m_code, m_savedNote);
        // The next bill starts where a bill starts: at its partner.
        m_partner->setFocus();
    }
    // The operation is recorded whether or not the save succeeded.
    m_main.AddOperateInfo(QStringLiteral("08"));
}

void CClthBillDlg::OnButtonCashier() { BillPrintAndPay::RunCashier(m_main, m_paid->text()); }

// ---- loading -------------------------------------------------------------------------

void CClthBillDlg::LoadBill()
{
    m_grid->SetReadOnly(false);
    const QString kind = IsSale() ? QStringLiteral("1") : QStringLiteral("2");
    // The page is emptied before the query, so a bill that cannot be read leaves an empty grid and
    // not the lines of the former bill.
    ClearGrid();
    CClothingBLL clothing;
    double amount = 0;
    double due = 0;
    double rate = 0;
    double paid = 0;
    int billType = 0;
    QString date;
    QString partner;
    QString remark;
    // Stays false when the query gives no record; the head fields are then left alone.
    bool any = false;
    try {
        QString err;
        CppSQLite3Query q = clothing.QueryBillByID(m_main.m_db, kind, m_billId.toInt(), err);
        if (q.isNull())
            return;
        // Each record is one line of the bill together with the head, so the head values are read
        // anew with every line and those of the last one count.
        for (int row = kHeaderRows; !q.eof(); q.nextRow(), ++row) {
            // An empty row always follows the loaded ones.
            if (row == TotalsRow() - 1)
                m_grid->InsertRows(TotalsRow(), 1);
            // While the flag is up the stored quantities, prices and amounts go in as they are,
            // without being recalculated and without pickers opening.
            m_filling = 1;
            any = true;
            amount = q.getFloatField(QStringLiteral("BillAmount"));
            date = q.getStringField(QStringLiteral("BillDate"));
            m_billCode = q.getStringField(QStringLiteral("BillCode"));
            due = q.getFloatField(QStringLiteral("DiscountAmount"));
            rate = q.getFloatField(QStringLiteral("DiscountRate"));
            remark = q.getStringField(QStringLiteral("BillRemark"));
            paid = q.getFloatField(QStringLiteral("GetAmount"));
            partner = q.getStringField(QStringLiteral("CompanyName"));
            billType = q.getIntField(QStringLiteral("BillType"));
            m_codeMonthDate = date;
            m_startDate = date;
            m_startCode = m_billCode;
            const QString code = q.getStringField(QStringLiteral("ProductCode"));
            const QString name = q.getStringField(QStringLiteral("ProductName"));
            const QString productId = q.getStringField(QStringLiteral("ProductID"));
            SetCell(row, kColCode, code);
            SetCell(row, kColName, name);
            SetCell(row, kColId, productId);
            // The remembered code and name match the visible ones, so merely leaving a loaded cell
            // starts no lookup, which would empty the row.
            SetCell(row, kColFoundCode, code);
            SetCell(row, kColLastName, name);
            SetCell(row, kColUnit, q.getStringField(QStringLiteral("UnitName")));
            SetCell(row, kColQty, q.getStringField(QStringLiteral("ItemCount")));
            SetCell(row, kColRemark, q.getStringField(QStringLiteral("ItemRemark")));
            SetCell(row, kColDefaultPrice, q.getStringField(QStringLiteral("Price")));
            SetCell(row, kColPrice, q.getStringField(QStringLiteral("Price")));
            LoadItemSizes(row, m_billCode, q.getStringField(QStringLiteral("BillItemID")), productId);
            // A LockState of 1 gives 0, and PreparePrint saves a bill with mark 0 before printing
            // it. The last line read decides for the whole bill.
            m_lockMark = q.getIntField(QStringLiteral("LockState")) == 1 ? 0 : 1;
            SetCell(row, kColAmount, q.getStringField(QStringLiteral("ItemAmount")));
            SetCell(row, kColAmountCopy, q.getStringField(QStringLiteral("ItemAmount")));
            if (!Cell(row, kColStyle).isEmpty())
                m_grid->Cell(row, kColColour).SetLocked(false);
        }
    } catch (const CppSQLite3Exception& e) {
        const QString text = QStringLiteral("LoadBillData Err:%1").arg(e.errorMessage());
        CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true);
        // Every way out after the loop has begun must lower the flag, or typing on the page would
        // no longer be worked on.
        m_filling = 0;
        SkinMsgBox(QStringLiteral("钧衡簿"), text, MsgBox::IconError);
        return;
    }
    if (!any) {
        m_filling = 0;
        return;
    }
    // The total is the amount stored with the bill, not a new sum over its lines.
    const QString total = FormatDecimal(amount, m_main.m_nMoneyDecimals);
    SetCell(TotalsRow(), kColAmount, total);
    SetCell(TotalsRow(), kColAmountCopy, total);
    SumColumn(kColQty);
    // Type 4 is a return bill; any other type checks the other radio.
    m_return->SetCheck(billType == 4 ? 1 : 0);
    m_out->SetCheck(billType == 4 ? 0 : 1);
    m_partner->SetText(partner);
    // The starting point for ConfirmPartner when this bill is saved again.
    m_storedPartner = partner;
    // SaveBill sets the date field back from m_billDate, so the loaded date has to be put there as
    // well as in the field.
    m_billDate = CSysBLL::CString2CTime(date);
    m_settingDate = true;
    m_date->setDate(m_billDate.date());
    m_settingDate = false;
    m_codeMonthDate = date;
    m_code->setText(m_billCode);
    m_code->update();
    m_remark->SetText(remark);
    m_due->setText(FormatDecimal(due, m_main.m_nMoneyDecimals));
    m_paid->setText(FormatDecimal(paid, m_main.m_nMoneyDecimals));
    m_rate->setText(DiscountRate::PercentText(rate));
    HidePickers();
    m_filling = 0;
    NumberRows();
    // The captions and the stock line describe one row at a time, so they are set here for the
    // first row, which gets the focus.
    m_grid->Cell(kHeaderRows, 0).SetFocus();
    ShowStockLine(kHeaderRows);
    SetSizeColumns(kHeaderRows, Cell(kHeaderRows, kColSizeList));
}

// Each record holds one size and fills the next size column. S with 2 and M with 0 give the list
// "S|M|", a 2 and a blank cell. Runs under the caller's m_filling.
void CClthBillDlg::LoadItemSizes(int row, const QString& billCode, const QString& itemId, const QString& productId)
{
    const QString kind = IsSale() ? QStringLiteral("1") : QStringLiteral("2");
    CppSQLite3Query q = CClothingBLL().QuryBillItemStyleSize(m_main.m_db, kind, billCode, itemId, productId);
    if (q.isNull())
        return;
    QString list;
    QString style;
    QString colour;
    // Records beyond the last size column are not read, as there is no cell to hold them.
    for (int col = kColFirstSize; !q.eof() && col <= kColLastSize; q.nextRow(), ++col) {
        list += q.getStringField(QStringLiteral("SizeName")) + QLatin1Char('|');
        style = q.getStringField(QStringLiteral("StyleName"));
        colour = q.getStringField(QStringLiteral("ColorName"));
        const QString count = q.getStringField(QStringLiteral("ItemCount"));
        // A zero is shown as a blank cell; VariantText turns it into 0 again when the bill is
        // saved.
        SetCell(row, col, std::fabs(StringToDouble(count)) > kZero ? count : QString());
        SumColumn(col);
    }
    // A line without size records is a plain one: its style cell is left open, so a style can
    // still be chosen.
    if (list.isEmpty()) {
        SetCell(row, kColStyled, QString());
        m_grid->Cell(row, kColStyle).SetLocked(false);
        return;
    }
    SetCell(row, kColSizeList, list);
    SetSizeColumns(row, list);
    SetCell(row, kColStyle, style);
    SetCell(row, kColColour, colour);
    // Equal to the visible style, so ApplyStyleChange sees no change and does not wipe the loaded
    // sizes.
    SetCell(row, kColLastStyle, style);
    SetCell(row, kColStyled, QStringLiteral("1"));
    // The sizes were stored under this style, so the cell is locked against choosing another.
    m_grid->Cell(row, kColStyle).SetLocked(true);
}

// ---- printing ----------------------------------------------------------------------

void CClthBillDlg::PreparePrint(int mode)
{
    // A bill saved before the clothing mode prints as it was saved.
    if (m_lockMark == 0 && !SaveBill())
        return;
    // The print reads the bill as stored: m_billCode is its code now.
    if (!IsSale() && !IsPurchase())
        return;
    // Only printing itself is recorded, with separate numbers for sales and purchases; other modes
    // leave no record.
    if (mode == PrintTemplateRequest::kModePrint)
        m_main.AddOperateInfo(IsSale() ? QStringLiteral("117") : QStringLiteral("118"));
    // Filled while the print lines are written and then passed to RunTemplate.
    long lines = 0;
    QString errText;
    try {
        // Sales and purchases each have their own setting; the value 1 chooses between the two
        // ways of laying out the clothing lines.
        if (IsSale() && m_main.m_bSaleBillIndustryNote == 1)
            CSaleBLL().InsertPrintDataByclo(m_main.m_db, m_billCode, 1, lines, errText);
        else if (IsSale())
            CSaleBLL().InsertPrintDataByCloClor(m_main.m_db, m_billCode, 1, lines, errText);
        else if (m_main.m_bPurBillIndustryNote == 1)
            CPurBLL().InsertPrintDataByClo(m_main.m_db, m_billCode, 1, lines, errText);
        else
            CPurBLL().InsertPrintDataByCloClor(m_main.m_db, m_billCode, 1, lines, errText);
    } catch (const CppSQLite3Exception& e) {
        // After an error the template is not run, so no print starts from incomplete lines.
        SkinMsgBox(m_mode + QStringLiteral("单"), e.errorMessage(), MsgBox::IconError);
        return;
    }
    BillPrintAndPay::RunTemplate(m_main, m_mode, mode, lines);
}
