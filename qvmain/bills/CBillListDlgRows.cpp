// The bill list's rows: the fill, the current row, opening and deleting a
// bill, the export of the item lines, print and preview, the rights.
#include "CBillListDlg.h"

#include "BillListExportColumns.h"

#include <CBalloonTip.h>
#include <CBusyGuard.h>
#include <CClothingBLL.h>
#include <CPurBLL.h>
#include <CQVMainServices.h>
#include <CSaleBLL.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <CSuperLog.h>
#include <CppSQLite3Exception.h>
#include <ExcelExport.h>
#include <GridHelpers.h>
#include <NumberText.h>
#include <PrintTemplateRequest.h>
#include <ScopedTransaction.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>
#include <WaitCursor.h>

#include <algorithm>

namespace {

// Fills the list from the database and carries out what the operator does with one row or with the
// whole list. Fill, export and print each start with ReadConditions, so they work from the
// conditions on screen at that moment. Row actions find their bill through RowBillId, which reads
// the ID the fill wrote into the grid, and then check the operator's right. Opening a bill is only
// a signal to the container, while a successful delete runs the fill again. The fill ends with
// ApplyRights, which shows or hides the outputs and the button columns.
const QString kAppCaption = QStringLiteral("钧衡簿");
// Lies below 1, so the single test for a result of at least 1 tells success from every kind of
// failure.
constexpr int kFailedByException = -999;

}  // namespace

// Clears both grids, writes one row per bill while adding up the sums, then fits the row count,
// the button cells and the totals to what was found. Redrawing and model changes are held back
// meanwhile and must be released at the end, or the grid would stay frozen.
void CBillListDlg::FillBillList()
{
    // Another page's fill on the connection is waited for, bounded.
    CBusyGuard busy(m_main);
    WaitCursor wait;
    ++m_fills;
    ReadConditions();
    m_tip->HideTooltip();
    SSSetRedraw(m_grid, false);
    m_grid->model().setChangesSuspended(true);
    SSClearDataRange(m_grid, 1, 1, -1, -1);
    SSClearDataRange(m_totals, 1, 1, -1, -1);
    SpreadCellType plain;
    SSSetTypeStaticText(m_grid, &plain, ListRowLook::kStaticStyle);
    // The button cells of the previous fill go back to plain text first, so a shorter or empty
    // result leaves no buttons on blank rows.
    SSSetCellType(m_grid, kColDelete, SpreadArg::kAll, &plain);
    SSSetCellType(m_grid, kColEdit, SpreadArg::kAll, &plain);
    SpreadCellType del;
    SpreadCellType edit;
    const SpreadButtonColors colors = FlatButtonColors(SkinColor::Rgb(0, 0, 128));
    SSSetTypeButton(m_grid, &del, 0x4000, QStringLiteral("删除"), colors);
    SSSetTypeButton(m_grid, &edit, 0x4000, QStringLiteral("修改"), colors);

    const int money = m_main.m_nMoneyDecimals;
    double sums[3] = {};
    int r = 0;
    if (m_kind.Known()) {
        QString err;
        try {
            CppSQLite3Query q = QueryBills(err);
            // The columns are found once, not by name on every row.
            const bool rows = !q.isNull() && !q.eof();
            // Without a row no column is looked up; the 0 returned instead is never used, because
            // the loop below does not run.
            auto column = [&q, rows](const QString& name) { return rows ? q.fieldIndex(name) : 0; };
            const int fAmounts[3] = {column(QStringLiteral("BillAmount")), column(QStringLiteral("DiscountAmount")),
                                     column(QStringLiteral("GetAmount"))};
            const int fDate = column(QStringLiteral("BillDate"));
            const int fCode = column(QStringLiteral("BillCode"));
            const int fPartner = column(QStringLiteral("CompanyName"));
            const int fRemark = column(QStringLiteral("Remark"));
            const int fUser = column(QStringLiteral("UserID"));
            const int fId = column(m_kind.idField);
            for (; rows && !q.eof(); q.nextRow()) {
                SSEnsureRow(m_grid, ++r);
                SSSetText(m_grid, kColDate, r, q.getStringField(fDate));
                SSSetText(m_grid, kColCode, r, q.getStringField(fCode));
                SSSetText(m_grid, kColPartner, r, q.getStringField(fPartner));
                for (int i = 0; i < 3; ++i) {
                    // An amount that is NULL in the database counts as 0.0, both in its cell and
                    // in the sum.
                    const double amount = q.getFloatField(fAmounts[i], 0.0);
                    // The order of fAmounts must match columns 4, 5 and 6, since the target column
                    // is computed as kColAmount + i.
                    SSSetText(m_grid, kColAmount + i, r, FormatDecimal(amount, money));
                    // The sum takes the stored amount, not the rounded text: with two decimals,
                    // three amounts of 0.004 each show as 0.00 but add up to 0.012.
                    sums[i] += amount;
                }
                SSSetText(m_grid, kColRemark, r, q.getStringField(fRemark));
                SSSetText(m_grid, kColUser, r, q.getStringField(fUser));
                SSSetText(m_grid, kColId, r, q.getStringField(fId));
            }
        } catch (const CppSQLite3Exception&) {
            // A failed query lists nothing, as the library's own failures do.
            SSClearDataRange(m_grid, 1, 1, -1, -1);
            SSSetCellType(m_grid, kColDelete, SpreadArg::kAll, &plain);
            SSSetCellType(m_grid, kColEdit, SpreadArg::kAll, &plain);
            // Rows read before the failure were counted and summed already; resetting both keeps
            // the totals and the output buttons in step with the emptied grid.
            r = 0;
            sums[0] = sums[1] = sums[2] = 0;
        }
    }
    m_listed = r;
    EnableOutputs(r > 0);
    // With 18 visible rows, 5 bills give a grid of 18 rows, and rows 6 to 18 become plain again
    // below. 40 bills give 40 rows and no surplus.
    SSSetMaxRows(m_grid, std::max(r, m_visibleRows));
    // The buttons on the listed rows only: the column at once, then the
    // few surplus rows back to plain cells.
    if (r > 0) {
        SSSetCellType(m_grid, kColDelete, SpreadArg::kAll, &del);
        SSSetCellType(m_grid, kColEdit, SpreadArg::kAll, &edit);
        for (int surplus = r + 1; surplus <= m_visibleRows; ++surplus) {
            SSSetCellType(m_grid, kColDelete, surplus, &plain);
            SSSetCellType(m_grid, kColEdit, surplus, &plain);
        }
    }
    for (int i = 0; i < 3; ++i)
        SSSetFloat(m_totals, kColAmount + i, 1, sums[i]);
    m_grid->model().setChangesSuspended(false);
    SSSetRedraw(m_grid, true);
    // Has to follow the new row count, which decides whether the scroll pictures show.
    UpdateScrollPictures();
    ApplyRights();
}

// Works on whether the buttons can be used, while ApplyRights works on whether they are seen;
// neither undoes the other.
void CBillListDlg::EnableOutputs(bool listed)
{
    for (CSkinBtn* b : {m_print, m_preview, m_export})
        b->setEnabled(listed);
}

void CBillListDlg::ApplyRights()
{
    m_export->setVisible(m_main.HasRight(m_kind.rightExport));
    const bool print = m_main.HasRight(m_kind.rightPrint);
    m_print->setVisible(print);
    m_preview->setVisible(print);
    SetColumnWidths();
}

// The fill leaves the active row alone, so the query moves it to the first row and marks it before
// giving the focus back to the search box.
void CBillListDlg::OnButtonQuery()
{
    FillBillList();
    SSSetActiveCell(m_grid, 0, 1);
    MarkActiveRow();
    m_searchEdit->setFocus();
}

void CBillListDlg::OnButtonReturn()
{
    HidePopups();
    emit ContentRequested(kShowEntry, -1);
}

// All rows get the normal colours first and the active row is painted over them, so the old mark
// needs no separate removal. With no body row active, the colours and m_markedRow stay as they
// were.
void CBillListDlg::MarkActiveRow()
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (row <= 0)
        return;
    SSSetColorRange(m_grid, 1, SpreadArg::kAll, kColCount, SpreadArg::kAll, ListRowLook::kBack, ListRowLook::kText);
    SSSetColorRange(m_grid, 1, row, kColCount, row, ListRowLook::kActiveBack, ListRowLook::kText);
    m_markedRow = row;
}

// Blank rows that only pad the grid give an empty text, as do the header and negative rows.
// Callers take an empty text as "no bill here".
QString CBillListDlg::RowBillId(int row) const
{
    return row >= 1 ? GetGridCellText(m_grid, kColId, row).trimmed() : QString();
}

void CBillListDlg::OnGridActiveCell(int col, int row)
{
    m_tip->HideTooltip();
    // Marks the row before the active cell may move. That move stays in the same row, going to
    // column 0, so the mark remains right.
    MarkActiveRow();
    // Only the two button columns keep an active cell.
    if (row >= 1 && (col < kColDelete || RowBillId(row).isEmpty()))
        SSSetActiveCell(m_grid, 0, row);
}

void CBillListDlg::OnGridDblClk(int /*col*/, int row)
{
    if (row < 1)
        return;
    SSSetActiveCell(m_grid, 0, row);
    // The false keeps a double click silent where a button would explain itself, as on a bill the
    // operator may not edit.
    OpenRow(row, false);
}

void CBillListDlg::OnGridButton(int col, int row)
{
    if (row < 1)
        return;
    // The row is made active and marked before the action, so the operator sees which bill a
    // question or tip is about.
    SSSetActiveCell(m_grid, col, row);
    MarkActiveRow();
    if (col == kColDelete)
        DeleteRow(row);
    else if (col == kColEdit)
        OpenRow(row, true);
}

// The tip points at a single pixel in the cell's top right corner. When the grid gives no
// rectangle for the cell, the tip goes to the grid as a whole.
void CBillListDlg::ShowCellTip(int col, int row, const QString& text)
{
    QRect cell;
    if (SSGetCellRect(m_grid, col, row, &cell))
        m_tip->ShowAtRect(&m_grid->view(), QRect(cell.topRight(), QSize(1, 1)), text);
    else
        m_tip->ShowAtWidget(m_grid, text);
}

// Opens nothing itself: the container receives the bill's ID through ContentRequested. A blank row
// or a missing right ends here without a signal.
void CBillListDlg::OpenRow(int row, bool byButton)
{
    const QString id = RowBillId(row);
    if (id.isEmpty()) {
        if (byButton)
            SSSetActiveCell(m_grid, 0, row);
        return;
    }
    if (!m_main.HasRight(m_kind.rightEdit)) {
        if (byButton)
            ShowCellTip(kColEdit, row, QStringLiteral("您没有修改单据的权限!\r\n"));
        return;
    }
    emit ContentRequested(kShowEntry, id.toInt());
}

// Picks the clothing, sale or purchase library by the list's kind and runs the deletion as one
// unit. A result of 1 or more is committed and anything less rolled back, so a bill is never left
// half deleted. On failure errText carries the message for the operator.
int CBillListDlg::DeleteBill(int billId, QString& errText)
{
    if (!m_kind.Known())
        return kFailedByException;
    try {
        ScopedTransaction unit(m_main.m_db);
        const int result =
            m_kind.clothing
                ? CClothingBLL().DeleteClthBillByID(m_main.m_db, billId,
                                                    m_kind.sale ? CClothingBLL::kSale : CClothingBLL::kPurchase, errText)
            : m_kind.sale ? CSaleBLL().DeleteBillByID(m_main.m_db, billId, errText)
                          : CPurBLL().DeleteBillByID(m_main.m_db, billId, errText);
        if (result >= 1)
            unit.commit();
        else
            unit.rollback();
        return result;
    } catch (const CppSQLite3Exception& e) {
        // The transaction is gone with its scope: nothing of the bill moved.
        errText = e.errorMessage();
        // Both texts go in through one two-argument arg call, so a "%2" inside the first text
        // would not be taken for a placeholder.
        CSuperLog::WriteLog(QStringLiteral("1:%1\r\n2:%2\r\n")
                                .arg(m_kind.clothing ? QStringLiteral("删除服装鞋帽行业单据失败!")
                                                     : QStringLiteral("删除%1单失败,单据ID:%2").arg(m_kind.kind).arg(billId),
                                     errText),
                            LOG_LEVEL_INFO, true);
        return kFailedByException;
    }
}

// The right is asked for again at the click, since the column's width only reflects the last
// layout or fill.
void CBillListDlg::DeleteRow(int row)
{
    const QString id = RowBillId(row);
    if (id.isEmpty()) {
        SSSetActiveCell(m_grid, 0, row);
        return;
    }
    if (!m_main.HasRight(m_kind.rightDelete)) {
        ShowCellTip(kColDelete, row, QStringLiteral("您没有删除单据的权限!\r\n"));
        return;
    }
    (void)ConfirmAndDelete(id);
    // After a refill the next bill has moved into the same row: deleting row 3 of 5 leaves row 3
    // active. Deleting row 5 leaves it blank, so the mark steps up to row 4. Row 1 is the lowest
    // target.
    int target = row;
    if (RowBillId(target).isEmpty() && target > 1)
        --target;
    SSSetActiveCell(m_grid, 0, target);
    MarkActiveRow();
}

// Anything but OK ends here with nothing changed. The refill goes through the virtual
// FillBillList, so a derived page refreshes its own grid.
bool CBillListDlg::ConfirmAndDelete(const QString& id)
{
    if (SkinMsgBox(QStringLiteral("删除单据"), QStringLiteral("您确认要删除该单据吗?"), MsgBox::IconQuestion,
                   MsgBox::ButtonsOkCancel) != MsgBox::ResultOk)
        return false;
    QString errText;
    int result = 0;
    {
        // The inner block ends the wait cursor before the refill or the failure message, so the
        // operator does not answer a message under a busy cursor.
        WaitCursor wait;
        result = DeleteBill(id.toInt(), errText);
    }
    // A database error is reported as well: a silent refresh would look as
    // if the bill had gone.
    if (result >= 1) {
        FillBillList();
        return true;
    }
    SkinMsgBox(kAppCaption, QStringLiteral("单据删除失败,原因:\r\n%1").arg(errText), MsgBox::IconWarning,
               MsgBox::ButtonsOk);
    return false;
}

// For 销售, a search of "A/B" and May 2024 the name is 销售单明细_A_B_从2024-05-01至2024-05-31. An empty
// search leaves two underscores in a row.
QString CBillListDlg::ExportFileName(const QString& kind, const QString& search, const QString& from,
                                     const QString& to)
{
    // All four parts are filled in by one call, so a search text such as "%3" stays as typed
    // instead of being replaced by a date.
    QString name = QStringLiteral("%1单明细_%2_从%3至%4").arg(kind, search, from, to);
    for (QChar c : {u'\\', u'/', u':', u'*', u'<', u'>', u'"', u'|', u'?'})
        name.replace(c, u'_');
    return name;
}

// Takes the formats from the same ListsOf that OnButtonExport uses, so the two agree on the
// columns for equal options.
QString CBillListDlg::ExportFormats(bool withCode, int countDecimals, int priceDecimals, int moneyDecimals,
                                   bool clothing)
{
    BillListExportColumns::Options o;
    o.withCode = withCode;
    o.clothing = clothing;
    o.countDecimals = countDecimals;
    o.priceDecimals = priceDecimals;
    o.moneyDecimals = moneyDecimals;
    return BillListExportColumns::ListsOf(o).formats;
}

// Uses the conditions stored by the last ReadConditions. The result may be a null query, which the
// fill tests before looking up columns.
CppSQLite3Query CBillListDlg::QueryBills(QString& err)
{
    if (m_kind.clothing)
        return m_kind.sale ? CClothingBLL().QuryClthBillList(m_main.m_db, m_fromText, m_toText, m_search, err)
                           : CClothingBLL().QuryClthPurBillList(m_main.m_db, m_fromText, m_toText, m_search, err);
    return m_kind.sale ? CSaleBLL().QuryBillList(m_main.m_db, m_fromText, m_toText, m_search, err)
                       : CPurBLL().QuryBillList(m_main.m_db, m_fromText, m_toText, m_search, err);
}

// Static and fed only by its parameters, because the export calls it on a worker thread with
// another connection; it must not reach for the page's members.
CppSQLite3Query CBillListDlg::BillItemsQuery(CppSQLite3DB& db, const BillListKind& kind, const QString& from,
                                             const QString& to, const QString& search, QString& err)
{
    if (kind.clothing)
        return kind.sale ? CClothingBLL().QuryClthBillItemList(db, from, to, search, err)
                         : CClothingBLL().QuryClthPurBillItemList(db, from, to, search, err);
    return kind.sale ? CSaleBLL().QuryBillItemList(db, from, to, search, err)
                     : CPurBLL().QuryBillItemList(db, from, to, search, err);
}

// Exports by the conditions on screen now, even if they were changed after the list was last
// filled.
void CBillListDlg::OnButtonExport()
{
    ReadConditions();
    const QString name = ExportFileName(m_kind.kind, m_search, m_fromText, m_toText);
    if (!m_kind.Known()) {
        SkinMsgBox(kAppCaption, QStringLiteral("单据列表类型错误"), MsgBox::IconWarning, MsgBox::ButtonsOk);
        return;
    }
    BillListExportColumns::Options o;
    o.withCode = m_main.m_bIsProdCode != 0;
    o.clothing = m_kind.clothing;
    o.partnerCaption = m_kind.clothing ? QStringLiteral("客户名称") : m_kind.exportPartnerCaption;
    o.countDecimals = m_main.m_nCountDecimals;
    o.priceDecimals = m_main.m_nPriceDecimals;
    o.moneyDecimals = m_main.m_nMoneyDecimals;
    const BillListExportColumns::Lists columns = BillListExportColumns::ListsOf(o);
    // The lines are read on the export's worker, from its own connection.
    const BillListKind kind = m_kind;
    // The worker gets copies, captured by value and without the page itself, so later edits to the
    // conditions cannot alter a running export.
    const QString from = m_fromText;
    const QString to = m_toText;
    const QString search = m_search;
    (void)ExportGridToExcel(
        this, name, m_main.m_db.path(),
        [kind, from, to, search](CppSQLite3DB& db, long&) {
            QString err;
            return BillItemsQuery(db, kind, from, to, search, err);
        },
        columns.captions, columns.fields, columns.formats, *m_exportUi);
}

// First writes the list's print data through the sale or purchase library, then hands the template
// and the number of entries to RunPrintTemplate. The mode is passed on unchanged, so print and
// preview share the same preparation.
void CBillListDlg::PreparePrint(int mode)
{
    ReadConditions();
    if (!m_kind.Known())
        return;
    long count = 0;
    QString err;
    try {
        if (m_kind.sale)
            (void)CSaleBLL().InsertSaleListPrintData(m_main.m_db, QString(), m_fromText, m_toText, m_search, QString(),
                                                     count, err);
        else
            (void)CPurBLL().InsertPurListPrintData(m_main.m_db, QString(), m_fromText, m_toText, m_search, QString(),
                                                   count, err);
    } catch (const CppSQLite3Exception&) {
        // An exception is treated like an empty result: the test below returns before any template
        // is run.
        count = 0;
    }
    if (count <= 0)
        return;
    PrintTemplateRequest request;
    request.type = m_kind.printName;
    request.templateFile = m_kind.printTemplate;
    request.caption = m_kind.printCaption;
    request.entries = count;
    request.mode = mode;
    (void)m_main.RunPrintTemplate(request);
}
