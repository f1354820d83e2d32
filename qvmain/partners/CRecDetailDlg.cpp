// The ledger of one partner: statement, browsing, period, print, export,
// layout and keys.
#include "CRecDetailDlg.h"

#include "CPeriodRow.h"
#include "DebtPageParts.h"
#include "PartnerDebtSide.h"

#include <CCustomerBLL.h>
#include <CQVMainServices.h>
#include <CRecPayBLL.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <ExportUi.h>
#include <GridExport.h>
#include <GridHelpers.h>
#include <NumberText.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>
#include <VirtualKey.h>

#include <QDateEdit>
#include <QResizeEvent>

namespace P = DebtPageParts;

namespace {
// Row 0 holds the headers and row 1 the totals, so the opening balance stands on row 2 and the
// bills follow from row 3.
constexpr int kOpeningRow = 2;
constexpr int kFirstMovementRow = 3;
}  // namespace

// The side is kept as a reference, so the object passed in must outlive the page.
CRecDetailDlg::CRecDetailDlg(CQVMainServices& main, const PartnerDebtSide& side, QWidget* parent)
    : QWidget(parent), m_pMainDlg(&main), m_side(side), m_exportUi(&StandardExportUi()),
      m_nVisibleRows(side.ledgerRowsAtStart)
{
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // page.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_tmBegin = m_tmEnd = main.Now().date();
    CreateControls();
    SetupGrid();
    m_period->Set(m_tmBegin, m_tmEnd, QStringLiteral("本月"));
    // A setFocus on the page, as the container does when it switches, lands on the grid.
    setFocusProxy(m_grid);
    resize(900, 560);
    // Laid out now: a hidden page gets its first resize only when shown.
    Layout();
}

CRecDetailDlg::~CRecDetailDlg() = default;

void CRecDetailDlg::CreateControls()
{
    // This has to run first: the connections below need the buttons it makes.
    CreateLedgerControls(this, *m_pMainDlg, m_side.ledgerTitleStart, m_side.prevText, m_side.nextText);

    connect(m_prev, &QPushButton::clicked, this, &CRecDetailDlg::OnPrevPartner);
    connect(m_next, &QPushButton::clicked, this, &CRecDetailDlg::OnNextPartner);
    connect(m_stat, &QPushButton::clicked, this, &CRecDetailDlg::Refresh);
    connect(m_back, &QPushButton::clicked, this, &CRecDetailDlg::ReturnToReport);
    connect(m_export, &QPushButton::clicked, this, &CRecDetailDlg::OnExport);
    connect(m_print, &QPushButton::clicked, this, [this] { PrintStatement(PrintTemplateRequest::kModePrint); });
    connect(m_preview, &QPushButton::clicked, this, [this] { PrintStatement(PrintTemplateRequest::kModePreview); });
    WatchKeys(this, true);
}

void CRecDetailDlg::SetupGrid()
{
    InitGrid(m_grid, false, true, &m_pMainDlg->PageFont());
    SSSetMaxCols(m_grid, kColCount);
    SSSetMaxRows(m_grid, m_nVisibleRows);
    for (int c = 0; c <= kColCount; ++c)
        SSSetText(m_grid, c, 0, m_side.ledgerHeaders.value(c));
    SSSetText(m_grid, 0, 1, QStringLiteral("合计"));
    // Date, code and note are joined on the totals row, which has figures only from column 4
    // (kColOwe) to column 6 (kColBalance).
    SSAddCellSpan(m_grid, kColDate, 1, 3, 1);
    SSSetRowHeightInPixels(m_grid, 0, kHeaderHeight);
    SSSetRowHeightInPixels(m_grid, -1, kRowHeight);
    // Set after the call for all rows (-1), which would otherwise put the totals row back to
    // kRowHeight.
    SSSetRowHeightInPixels(m_grid, 1, kHeaderHeight);
    SpreadCellType t;
    SSSetTypeStaticText(m_grid, &t, 73);
    for (int c = kColDate; c <= kColNote; ++c)
        SSSetCellType(m_grid, c, SpreadArg::kAll, &t);
    P::SetMoneyCells(m_grid, kColOwe, kColBalance, m_pMainDlg->m_nMoneyDecimals);
    P::NumberRows(m_grid, m_nVisibleRows);
    connect(m_grid, &CSpreadGrid::DblClick, this, [this](int, int row) { SSSetActiveCell(m_grid, kColDate, row); });
    connect(m_grid, &CSpreadGrid::KeyPreview, this, [this](int vk, Qt::KeyboardModifiers, bool* consumed) {
        if (vk == VirtualKey::kDown || vk == VirtualKey::kUp) {
            // The row is moved here and the key marked consumed, so that the grid does not move on
            // it as well.
            SSSetActiveCell(m_grid, P::ActiveCol(m_grid), P::StepRow(m_grid, vk == VirtualKey::kDown ? 1 : -1));
            *consumed = true;
        }
    });
}

CSkinBtn* CRecDetailDlg::Button(int id) const
{
    return LedgerButton(id, {kIdTitle, kIdPrev, kIdNext, kIdRangeButton, kIdStat, kIdBack, kIdExport, kIdPrint,
                             kIdPreview});
}

void CRecDetailDlg::SetPartners(const QList<int>& ids, int index)
{
    m_partnerIds = ids;
    m_partnerIndex = index;
}

void CRecDetailDlg::SetDateRange(const QString& word) { m_period->SetWord(word); }

QDateEdit* CRecDetailDlg::BeginPicker() const { return m_period->BeginPicker(); }

QDateEdit* CRecDetailDlg::EndPicker() const { return m_period->EndPicker(); }

QString CRecDetailDlg::DateRange() const { return m_period->Word(); }

// A null QTime beside a valid date gives midnight, so the text stands for the start of that day.
QString CRecDetailDlg::PeriodText(const QDate& d) const { return CSysBLL::CTime2CString(QDateTime(d, QTime())); }

// Fills the grid from two queries: the opening balance first, then the movements, each carrying
// the running balance on. The totals row is written last, when the sums are known. Refresh and
// ShowPartner both end here, so the clamped period, the partner fields and m_strBalance are set in
// this one place for every way of loading.
void CRecDetailDlg::ShowLedger(const QDate& begin, const QDate& end, const QString& partnerCode,
                               const QString& partnerName, const QString& balance)
{
    CQVMainServices& main = *m_pMainDlg;
    // Buttons are only switched off here, at the ends of the list; the callers enable them
    // beforehand. With three partners and index 2, 3 == 2 + 1 switches the next button off.
    if (m_partnerIndex == 0)
        DisableStep(m_prev);
    if (m_partnerIds.size() == m_partnerIndex + 1)
        DisableStep(m_next);
    // Clearing from column 1 and row 1 keeps the headers and the "合计" label in column 0.
    SSClearDataRange(m_grid, 1, 1, -1, -1);
    // The figure passed in also stays in use when the opening query succeeds but has no row.
    QString running = balance;
    m_title->setText(m_side.ledgerTitle.arg(partnerName));
    m_strPartnerName = partnerName;
    m_strPartnerCode = partnerCode;
    const QDate epoch(1970, 1, 1);
    // Earlier dates are raised to the epoch, 1969-12-31 becoming 1970-01-01, and Set shows the
    // raised dates in the pickers with the word unchanged.
    m_tmBegin = begin < epoch ? epoch : begin;
    m_tmEnd = end < epoch ? epoch : end;
    m_period->Set(m_tmBegin, m_tmEnd, m_period->Word());

    const QString from = PeriodText(m_tmBegin), to = PeriodText(m_tmEnd);
    CRecPayBLL recPay;
    // The side supplies the member function to call, so the same code loads receivables and
    // payables.
    CppSQLite3Query head = (recPay.*m_side.itemHeader)(main.m_db, from, partnerCode, partnerName, m_strErr);
    if (head.isNull()) {
        m_print->setEnabled(false);
        m_preview->setEnabled(false);
    } else {
        m_print->setEnabled(true);
        m_preview->setEnabled(true);
        if (!head.eof()) {
            SSSetText(m_grid, kColDate, kOpeningRow, from);
            SSSetText(m_grid, kColNote, kOpeningRow, QStringLiteral("期初结存"));
            running = main.FormatMoney(head.getFloatField(QStringLiteral("InitAmount")));
            SSSetText(m_grid, kColBalance, kOpeningRow, running);
            // The opening row is no bill; it gets -1 where the movements carry their own ID.
            SSSetText(m_grid, kColId, kOpeningRow, QStringLiteral("-1"));
        }
    }
    head.finalize();

    long count = 0;
    double owe = 0, in = 0;
    try {
        CppSQLite3Query q = (recPay.*m_side.items)(main.m_db, from, to, partnerCode, partnerName, count, m_strErr);
        if (q.isNull())
            count = 0;
        // Two rows stand above the movements: a count of 5 fills rows 3 to 7, so the last row is
        // 7. The grid is given its rows before they are written, and never fewer than the page
        // shows.
        m_nLastRow = int(count) + 2;
        SSSetMaxRows(m_grid, qMax(m_nVisibleRows, m_nLastRow));
        int row = kFirstMovementRow;
        for (; !q.isNull() && !q.eof(); q.nextRow(), ++row) {
            const double rowOwe = q.getFloatField(QStringLiteral("OweAmount"));
            const double rowIn = q.getFloatField(QStringLiteral("InAmount"));
            // The balance is carried as the text shown, so each step rounds
            // to the money decimals as the operator reads it.
            QString text = running;
            StripCurrencySign(text);
            // From "100.00", a row with 50 owed and 30 paid in gives "120.00". The currency sign
            // is stripped from a copy, so running keeps the text as shown.
            running = main.FormatMoney(StringToDouble(text) + rowOwe - rowIn);
            owe += rowOwe;
            in += rowIn;
            SSSetText(m_grid, kColDate, row, q.getStringField(QStringLiteral("BillDate")));
            SSSetText(m_grid, kColCode, row, q.getStringField(QStringLiteral("BillCode")));
            SSSetText(m_grid, kColNote, row, q.getStringField(QStringLiteral("Note")));
            SSSetText(m_grid, kColId, row, q.getStringField(QStringLiteral("ID")));
            SSSetText(m_grid, kColKind, row, q.getStringField(QStringLiteral("ProjectType")));
            SSSetText(m_grid, kColOwe, row, P::UnlessZero(main.FormatMoney(rowOwe)));
            SSSetText(m_grid, kColIn, row, P::UnlessZero(main.FormatMoney(rowIn)));
            SSSetText(m_grid, kColBalance, row, running);
            SSSetText(m_grid, 0, row, QString::number(row - 1));
        }
    } catch (const CppSQLite3Exception& e) {
        // Rows written before the failure stay on view, and the totals below cover what had been
        // added up by then.
        SkinMsgBox(m_side.ledgerBoxTitle, e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
    }
    P::NumberRows(m_grid, SSGetMaxRows(m_grid));
    // These sums are rounded once, at the end, while the balance is rounded on every row. With two
    // decimals, two rows of 0.004 owed total 0.01 but leave a balance of 0.00 unchanged.
    SSSetText(m_grid, kColOwe, 1, main.FormatMoney(owe));
    SSSetText(m_grid, kColIn, 1, main.FormatMoney(in));
    SSSetText(m_grid, kColBalance, 1, running);
    m_strBalance = running;
    // The new row count can change the grid's rows and its scroll bar, so the page is laid out
    // again.
    Layout();
    m_grid->setFocus();
}

void CRecDetailDlg::UpdateBrowseButtons()
{
    const bool several = m_partnerIds.size() > 1;
    m_prev->setEnabled(several);
    m_next->setEnabled(several);
}

void CRecDetailDlg::Refresh()
{
    m_grid->setFocus();
    // Only here do the pickers' dates become the ledger's period. Stepping to another partner uses
    // m_tmBegin and m_tmEnd, and ShowLedger then writes those back over picker dates not yet
    // applied.
    m_tmBegin = m_period->Begin();
    m_tmEnd = m_period->End();
    ShowLedger(m_tmBegin, m_tmEnd, m_strPartnerCode, m_strPartnerName, m_strBalance);
}

void CRecDetailDlg::OnPrevPartner()
{
    // Both buttons are enabled first, since a step away from one end makes the other direction
    // possible again; the one at the end reached is then switched off.
    m_prev->setEnabled(true);
    m_next->setEnabled(true);
    // From index 1 the step reaches 0 and switches the button off. From 0 the index would be -1
    // and is put back to 0, which loads the first partner again.
    if (--m_partnerIndex < 1) {
        m_partnerIndex = 0;
        DisableStep(m_prev);
    }
    if (m_partnerIds.isEmpty())
        return;
    ShowPartner(m_partnerIndex);
}

void CRecDetailDlg::OnNextPartner()
{
    // On the last partner there is nothing to step to: nothing changes.
    if (m_partnerIds.isEmpty() || m_partnerIndex >= m_partnerIds.size() - 1)
        return;
    m_prev->setEnabled(true);
    m_next->setEnabled(true);
    // With three partners a step from index 1 reaches 2, the last one, and switches the next
    // button off.
    if (++m_partnerIndex >= m_partnerIds.size() - 1) {
        m_partnerIndex = int(m_partnerIds.size()) - 1;
        DisableStep(m_next);
    }
    ShowPartner(m_partnerIndex);
}

void CRecDetailDlg::DisableStep(CSkinBtn* step)
{
    // A focused button switched off hands the focus on to the next control,
    // the period word, whose focus opens the period list: the statement
    // takes it first, as it does after every step.
    if (step->hasFocus())
        m_grid->setFocus();
    step->setEnabled(false);
}

void CRecDetailDlg::ShowPartner(int index)
{
    // The partner is matched by its own code and name, read afresh; one
    // that no longer exists leaves the previous partner on view.
    CppSQLite3Query q = CCustomerBLL().QueryCompanyByID(m_pMainDlg->m_db, m_partnerIds.value(index), m_strErr);
    if (!q.isNull() && !q.eof()) {
        m_strPartnerName = q.getStringField(QStringLiteral("CompanyName"));
        m_strPartnerCode = q.getStringField(QStringLiteral("CompanyCode"));
        // CurAmount is only the starting figure for ShowLedger, used if no opening row comes back;
        // the closing balance then replaces it.
        m_strBalance = q.getStringField(QStringLiteral("CurAmount"));
    }
    q.finalize();
    ShowLedger(m_tmBegin, m_tmEnd, m_strPartnerCode, m_strPartnerName, m_strBalance);
}

// Prints the period last loaded, not dates changed in the pickers since. The rows are prepared
// under the side's print kind, and RunPrint gets the same kind to find them, along with the count
// and any error text.
void CRecDetailDlg::PrintStatement(int mode)
{
    CQVMainServices& main = *m_pMainDlg;
    long count = 0;
    // A message left by an earlier load would otherwise be handed to RunPrint as an error of this
    // print.
    m_strErr.clear();
    try {
        (void)(CRecPayBLL().*m_side.printItems)(main.m_db, m_strPartnerCode, m_strPartnerName, PeriodText(m_tmBegin),
                                                 PeriodText(m_tmEnd), 1, m_side.ledgerPrint->Kind(), count, m_strErr);
    } catch (const CppSQLite3Exception& e) {
        m_strErr = e.errorMessage();
    }
    P::RunPrint(main, m_side.ledgerBoxTitle, m_strErr, count, m_side.ledgerPrint->Kind(), m_side.ledgerPrint->File(),
                m_side.ledgerPrint->Caption(), mode);
}

void CRecDetailDlg::OnExport() { (void)ExportToExcel(m_grid, m_side.ledgerExport.arg(m_strPartnerName), *m_exportUi); }

// 0 is the container's kReport: it hides this page and runs the report again.
void CRecDetailDlg::ReturnToReport() { emit SwitchPage(0); }

void CRecDetailDlg::HidePopups() { m_period->HideList(); }

bool CRecDetailDlg::ScrollBarShown() const { return ScrollBarIsShown(); }

void CRecDetailDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

// Runs on each resize and after each load, because the row count depends on both the page height
// and the statement's length.
void CRecDetailDlg::Layout()
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    m_nVisibleRows = P::VisibleRows(h, m_pMainDlg->m_bSmallScreen, SSGetMaxRows(m_grid));
    // With 20 visible rows, a statement ending on row 7 keeps 20 rows, the rest empty, and one
    // ending on row 50 gets 50. Taking the larger also shrinks the grid again after a long
    // statement.
    const int rows = qMax(m_nVisibleRows, m_nLastRow);
    SSSetMaxRows(m_grid, rows);
    P::NumberRows(m_grid, rows);
    // The header and the totals row are 26 high and the other rows 23. For 20 visible rows the
    // bottom is 80 + 52 + 460 - 23 = 569.
    const int bottom = kGridTop + 2 * kHeaderHeight + m_nVisibleRows * kRowHeight - kRowHeight;
    m_grid->setGeometry(0, kGridTop, w, bottom - kGridTop);
    P::PlaceScrollBar(m_barUp, m_bar, m_barDown, w, kGridTop, bottom, SSGetMaxRows(m_grid) <= m_nVisibleRows);
    // Indexed by column, with the row numbers at 0. The ID and kind columns get no share of the
    // width but still hold their values. A column added to Col needs an entry here, or its share
    // is 0.0.
    const double shares[kColCount + 1] = {0.06, 0.09, 0.20, 0.20, 0.15, 0.15, -1.0, 0.0, 0.0};
    SetGridColWidths(m_grid, w, kColCount + 1, shares);

    // Wide enough for "上一供应商(B)".
    PlaceTopRow(w, 80);
    m_back->setGeometry(10, 44, 60, 25);
    m_export->setGeometry(80, 44, 60, 25);
    m_print->setGeometry(150, 44, 60, 25);
    m_preview->setGeometry(210, 44, 40, 25);

    // The print right is asked for on every layout, so a changed right shows at the next resize or
    // load.
    ShowPrinting(m_pMainDlg->HasRight(m_side.printRight));
}

void CRecDetailDlg::paintEvent(QPaintEvent*) { P::PaintPage(this, m_childTitle); }

bool CRecDetailDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps a key taken by the page from also reaching the control that has the
    // focus.
    if (P::TakePageKey(watched, event, m_preview))
        return true;
    return QWidget::eventFilter(watched, event);
}
