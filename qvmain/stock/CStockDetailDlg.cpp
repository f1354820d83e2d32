// The stock ledger of one product: statement, browsing, period, print,
// export, layout and keys.
#include "CStockDetailDlg.h"

#include "GridSetColMerge.h"
#include "StockPageParts.h"
#include "StockReportNames.h"

#include <CBalloonTip.h>
#include <CPeriodRow.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <CStocksBLL.h>
#include <CSysBLL.h>
#include <DebtPageParts.h>
#include <ExportUi.h>
#include <GridExport.h>
#include <GridHelpers.h>
#include <NumberText.h>
#include <PrintKinds.h>
#include <SpreadApi.h>
#include <VirtualKey.h>

#include <QDateEdit>
#include <QResizeEvent>

namespace N = StockReportNames;
namespace P = DebtPageParts;
namespace S = StockPageParts;

namespace {
// Row 1 holds the totals and kOpeningRow, row 2, the opening balance, so movements begin at row 3.
constexpr int kFirstMovementRow = 3;

// The figures of one side (in or out) of the statement, as shown.
struct Side {
    // Sums of figures already rounded for display, so that the totals agree with the rows a reader
    // can add up.
    double count = 0;
    double amount = 0;
};
}  // namespace

CStockDetailDlg::CStockDetailDlg(CQVMainServices& main, QWidget* parent)
    : QWidget(parent), m_pMainDlg(&main), m_exportUi(&StandardExportUi())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Both dates start as today; Refresh and Browse later take them from the pickers.
    m_tmBegin = m_tmEnd = main.Now().date();
    // The order matters: SetupGrid and the period row need the controls to exist. The grid's
    // handlers use m_tip, which may be made later because they run only on user events.
    CreateControls();
    SetupGrid();
    m_period->Set(m_tmBegin, m_tmEnd, QStringLiteral("本月"));
    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(3000);
    setFocusProxy(m_grid);
    resize(900, 560);
    // Laid out now: a hidden page gets its first resize only when shown.
    Layout();
}

CStockDetailDlg::~CStockDetailDlg() = default;

// Connects the page's buttons. Print and preview share PrintStatement and differ only in the mode
// they pass.
void CStockDetailDlg::CreateControls()
{
    CreateLedgerControls(this, *m_pMainDlg, N::kTitle, QStringLiteral("上一货品(&B)"), QStringLiteral("下一货品(&N)"));

    connect(m_prev, &QPushButton::clicked, this, &CStockDetailDlg::OnPrevProduct);
    connect(m_next, &QPushButton::clicked, this, &CStockDetailDlg::OnNextProduct);
    connect(m_stat, &QPushButton::clicked, this, &CStockDetailDlg::Refresh);
    connect(m_back, &QPushButton::clicked, this, &CStockDetailDlg::ReturnToReport);
    connect(m_export, &QPushButton::clicked, this, &CStockDetailDlg::OnExport);
    connect(m_print, &QPushButton::clicked, this, [this] { PrintStatement(PrintTemplateRequest::kModePrint); });
    connect(m_preview, &QPushButton::clicked, this, [this] { PrintStatement(PrintTemplateRequest::kModePreview); });
    WatchKeys(this, false);
}

void CStockDetailDlg::SetupGrid()
{
    InitGrid(m_grid, false, true, &m_pMainDlg->PageFont());
    SSSetColHeaderRows(m_grid, 2);
    SSSetMaxCols(m_grid, kColCount);
    SSSetMaxRows(m_grid, m_nVisibleRows);
    SSSetUserResize(m_grid, kUserResizeCol);
    const QString single[] = {QStringLiteral("行号"), QStringLiteral("业务类型"), QStringLiteral("业务日期"),
                              QStringLiteral("交易单位")};
    // Columns 0 to 3 carry the same label in both header rows, so that the column merge set below
    // can join the two into one tall cell.
    for (int c = 0; c < 4; ++c) {
        SSSetText(m_grid, c, SpreadArg::kHeader, single[c]);
        SSSetText(m_grid, c, SpreadArg::kHeader + 1, single[c]);
    }
    const QString groups[] = {QStringLiteral("日常进货"), QStringLiteral("日常出货(成本)"),
                              QStringLiteral("期末结存(成本)")};
    const QString parts[] = {QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额")};
    for (int g = 0; g < 3; ++g)
        for (int k = 0; k < 3; ++k) {
            // The nine figure columns are three groups of three, in the order of enum Col: g = 1
            // and k = 2 give kColInCount + 5, which is kColOutAmount. A column inserted among them
            // breaks this arithmetic.
            SSSetText(m_grid, kColInCount + 3 * g + k, SpreadArg::kHeader, groups[g]);
            SSSetText(m_grid, kColInCount + 3 * g + k, SpreadArg::kHeader + 1, parts[k]);
        }
    SSSetText(m_grid, kColId, SpreadArg::kHeader, QStringLiteral("ProductID"));
    SSSetText(m_grid, kColId, SpreadArg::kHeader + 1, QStringLiteral("ProductID"));
    // Equal neighbours in the top header row are joined, which makes each group title span its
    // three columns.
    SSSetRowMerge(m_grid, SpreadArg::kHeader, SpreadArg::kMergeRestricted);
    for (int c = 0; c <= kColCompany; ++c)
        GridSetColMerge(m_grid, c, SpreadArg::kMergeRestricted);
    // Row -1 sets the height of all rows, so it has to come before the lines that give the headers
    // and the totals row their own height.
    SSSetRowHeightInPixels(m_grid, -1, kRowHeight);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kHeader, kHeaderHeight);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kHeader + 1, kRowHeight);
    SSSetRowHeightInPixels(m_grid, 1, kHeaderHeight);
    SSSetText(m_grid, 0, 1, QStringLiteral("合计"));
    // Type, date and company mean nothing for a total, so the three cells of row 1 become one.
    SSAddCellSpan(m_grid, kColType, 1, 3, 1);

    SpreadCellType text;
    SSSetTypeStaticText(m_grid, &text, ListRowLook::kStaticStyle | SpreadArg::kTextLeft);
    // The default for the whole grid; the column settings that follow override it, so it must stay
    // first.
    SSSetCellType(m_grid, SpreadArg::kAll, SpreadArg::kAll, &text);
    SpreadCellType centred;
    SSSetTypeStaticText(m_grid, &centred, ListRowLook::kStaticStyle | SpreadArg::kTextCenter);
    SSSetCellType(m_grid, kColCompany, SpreadArg::kAll, &centred);
    SpreadCellType right;
    SSSetTypeStaticText(m_grid, &right, ListRowLook::kStaticStyle | SpreadArg::kTextRight);
    for (int c : {kColInCount, kColOutCount, kColLastCount})
        SSSetCellType(m_grid, c, SpreadArg::kAll, &right);
    // Without this right ShowLedger writes N::kHidden into the price cells, which is text. The
    // price and amount columns then become plain right-aligned text instead of money cells.
    const bool costs = m_pMainDlg->HasRight(N::kRightAmounts);
    for (int c : {kColInPrice, kColOutPrice, kColLastPrice}) {
        if (costs)
            P::SetMoneyCells(m_grid, c, c, m_pMainDlg->m_nPriceDecimals);
        else
            SSSetCellType(m_grid, c, SpreadArg::kAll, &right);
    }
    for (int c : {kColInAmount, kColOutAmount, kColLastAmount}) {
        if (costs)
            P::SetMoneyCells(m_grid, c, c, m_pMainDlg->m_nMoneyDecimals);
        else
            SSSetCellType(m_grid, c, SpreadArg::kAll, &right);
    }
    P::NumberRows(m_grid, m_nVisibleRows);
    // Clicks, double clicks and the arrow keys all activate column 0 of a row, so the page is
    // walked by rows and not by cells.
    connect(m_grid, &CSpreadGrid::DblClick, this, [this](int, int row) { SSSetActiveCell(m_grid, 0, row); });
    connect(m_grid, &CSpreadGrid::Click, this, [this](int, int row) { SSSetActiveCell(m_grid, 0, row); });
    connect(m_grid, &CSpreadGrid::Scrolled, this, [this] { m_tip->HideTooltip(); });
    connect(m_grid, &CSpreadGrid::KeyPreview, this, [this](int vk, Qt::KeyboardModifiers, bool* consumed) {
        // Up and Down are marked as consumed because the step to the next row is made here; the
        // grid acting on them too would move twice.
        if (vk == VirtualKey::kDown || vk == VirtualKey::kUp) {
            m_tip->HideTooltip();
            SSSetActiveCell(m_grid, 0, P::StepRow(m_grid, vk == VirtualKey::kDown ? 1 : -1));
            *consumed = true;
        }
    });
}

CSkinBtn* CStockDetailDlg::Button(int id) const
{
    return LedgerButton(id, {kIdTitle, kIdPrev, kIdNext, kIdRangeButton, kIdStat, kIdBack, kIdExport, kIdPrint,
                             kIdPreview});
}

QDateEdit* CStockDetailDlg::BeginPicker() const { return m_period->BeginPicker(); }

QDateEdit* CStockDetailDlg::EndPicker() const { return m_period->EndPicker(); }

QString CStockDetailDlg::DateRange() const { return m_period->Word(); }

QString CStockDetailDlg::Title() const { return m_title->text(); }

void CStockDetailDlg::SetDateRange(const QString& word) { m_period->SetWord(word); }

// QDateTime takes midnight when it is given a valid date and an invalid time, so the text stands
// for the start of that day.
QString CStockDetailDlg::StartText() const { return CSysBLL::CTime2CString(QDateTime(m_tmBegin, QTime())); }

QString CStockDetailDlg::EndText() const { return CSysBLL::CTime2CString(QDateTime(m_tmEnd, QTime())); }

// Loads the statement in one pass over the query: opening row, movements, then the totals in row
// 1. Refresh and Browse end here as well, so the page's state is set in this one place. Layout and
// UpdateBrowseButtons come last because they depend on m_nDataRows and m_nProductID.
void CStockDetailDlg::ShowLedger(int productId, const QString& start, const QString& end, const QString& category,
                                 const QString& keyword)
{
    CQVMainServices& main = *m_pMainDlg;
    // Refresh and Browse pass these very members by reference, so this can be a self-assignment,
    // which QString allows. Do not clear the members before this point.
    m_strCategory = category;
    m_strKeyword = keyword;
    m_tmBegin = CSysBLL::CString2CTime(start).date();
    m_tmEnd = CSysBLL::CString2CTime(end).date();
    // The pickers follow the period asked for, while the period word stays as it was.
    m_period->Set(m_tmBegin, m_tmEnd, m_period->Word());
    // Without this a short ledger would leave rows of the previous product below its own.
    SSClearDataRange(m_grid, 1, 1, -1, -1);
    m_nProductID = productId;

    long total = 0;
    CppSQLite3Query q = CStocksBLL().GetStocksByProduct(main.m_db, productId, StartText(), EndText(), total);
    const bool valid = !q.isNull();
    // A null query has nothing to print, so both buttons go grey until a load succeeds.
    m_print->setEnabled(valid);
    m_preview->setEnabled(valid);
    // Room for an opening row of zeros when the ledger starts in the period.
    SSSetMaxRows(m_grid, qMax(m_nVisibleRows, int(total) + 2));
    double openCount = 0, openAmount = 0;
    Side in, out;
    int row = kFirstMovementRow;
    if (valid) {
        try {
            // The opening row is the balance before the start; a product
            // whose ledger begins inside the period opens at zero, and all
            // of its rows are movements.
            bool opening = !q.eof() && q.getStringField(QStringLiteral("BillType")) == N::kOpeningType;
            if (!q.eof()) {
                m_strProductName = q.getStringField(QStringLiteral("ProductName"));
                m_title->setText(N::kLedgerTitle.arg(m_strProductName));
            }
            double openPrice = 0;
            if (opening) {
                // The count is turned into its shown text and back, so that later sums use the
                // shown value. With two decimals, two counts of 1.004 add up to 2.00 as displayed
                // and not to 2.01.
                openCount = StringToDouble(main.FormatCount(q.getFloatField(QStringLiteral("LastCount"))));
                openPrice = q.getFloatField(QStringLiteral("LastPrice"));
                openAmount = S::Rounded(main, q.getFloatField(QStringLiteral("LastAmount")));
                // Steps past the opening row, so the loop below starts at the first movement.
                // Without an opening row the query stays where it is and no movement is lost.
                q.nextRow();
            }
            SSSetText(m_grid, kColType, kOpeningRow, N::kOpeningText);
            SSSetText(m_grid, kColLastCount, kOpeningRow, main.FormatCount(openCount));
            SSSetText(m_grid, kColLastPrice, kOpeningRow,
                      main.HasRight(N::kRightAmounts) ? main.FormatPrice(openPrice) : N::kHidden);
            SSSetText(m_grid, kColLastAmount, kOpeningRow, S::Amount(main, openAmount));
            for (; !q.eof(); q.nextRow(), ++row) {
                const QString type = q.getStringField(QStringLiteral("BillType"));
                SSSetText(m_grid, kColType, row, type);
                SSSetText(m_grid, kColDate, row, q.getStringField(QStringLiteral("BillDate")));
                SSSetText(m_grid, kColCompany, row, q.getStringField(QStringLiteral("CompanyName")));
                // The type text decides the side: one that contains N::kInWord is incoming, and
                // anything else counts as outgoing.
                const bool incoming = type.contains(N::kInWord);
                // The stem selects the fields, for example "In" with "Count" reads InCount. The
                // column is chosen the same way, with price and amount one and two columns to the
                // right of the count.
                const QString stem = incoming ? QStringLiteral("In") : QStringLiteral("Out");
                const int col = incoming ? kColInCount : kColOutCount;
                Side& side = incoming ? in : out;
                const double count = StringToDouble(main.FormatCount(q.getFloatField(stem + QStringLiteral("Count"))));
                const double price = q.getFloatField(stem + QStringLiteral("Price"));
                const double amount = S::Rounded(main, q.getFloatField(stem + QStringLiteral("Amount")));
                SSSetText(m_grid, col + 1, row,
                          main.HasRight(N::kRightAmounts) ? main.FormatPrice(price) : N::kHidden);
                // A movement with a zero count shows its price but leaves count and amount blank.
                // Its amount is not added either, so the running amount does not change on that
                // row.
                if (count != 0) {
                    SSSetText(m_grid, col, row, main.FormatCount(count));
                    SSSetText(m_grid, col + 2, row, S::Amount(main, amount));
                    side.count += count;
                    side.amount += amount;
                }
                // The quantity after the movement is read from the ledger, unlike the amount
                // below, which is worked out here.
                SSSetText(m_grid, kColLastCount, row, main.FormatCount(q.getFloatField(QStringLiteral("LastCount"))));
                SSSetText(m_grid, kColLastPrice, row,
                          main.HasRight(N::kRightAmounts) ? main.FormatPrice(q.getFloatField(QStringLiteral("LastPrice")))
                                                          : N::kHidden);
                // Runs on from the rounded figures: an opening amount of 100, 30 in and 20 out
                // show 110. The last movement row thus ends on the same amount as the totals row.
                SSSetText(m_grid, kColLastAmount, row, S::Amount(main, openAmount + in.amount - out.amount));
            }
        } catch (const CppSQLite3Exception&) {
            // The library logged it; the rows read so far stay.
        }
    }
    // After the loop row is one past the last movement. Four movements leave it at 7, so 6 rows
    // are in use: totals, opening and four movements. A null query leaves the totals row alone.
    m_nDataRows = valid ? row - 1 : 1;
    SSSetText(m_grid, 0, 1, QStringLiteral("合计"));
    SSSetText(m_grid, kColInCount, 1, main.FormatCount(in.count));
    SSSetText(m_grid, kColInAmount, 1, S::Amount(main, in.amount));
    SSSetText(m_grid, kColOutCount, 1, main.FormatCount(out.count));
    SSSetText(m_grid, kColOutAmount, 1, S::Amount(main, out.amount));
    // The closing quantity is opening plus in minus out, from the same rounded counts as the
    // columns beside it.
    SSSetText(m_grid, kColLastCount, 1, main.FormatCount(openCount + in.count - out.count));
    SSSetText(m_grid, kColLastAmount, 1, S::Amount(main, openAmount + in.amount - out.amount));
    // Has to follow the setting of m_nDataRows, from which it takes the number of rows and the
    // need for a scroll bar.
    Layout();
    UpdateBrowseButtons();
    m_grid->setFocus();
}

// Greys out the button that would step beyond the filter. The lowest and highest product ID under
// the category and keyword are the two ends.
void CStockDetailDlg::UpdateBrowseButtons()
{
    int maxId = 0, minId = 0;
    CProductsBLL().GetMaxMinProductID(m_pMainDlg->m_db, maxId, minId, m_strCategory, m_strKeyword);
    // One and the same ID at both ends leaves nothing to step to.
    if (maxId == minId) {
        m_prev->setEnabled(false);
        m_next->setEnabled(false);
    } else {
        m_prev->setEnabled(m_nProductID != minId);
        m_next->setEnabled(m_nProductID != maxId);
    }
    m_grid->setFocus();
}

// Takes the pickers' dates into m_tmBegin and m_tmEnd first, because StartText and EndText read
// those members and not the pickers.
void CStockDetailDlg::Refresh()
{
    m_tmBegin = m_period->Begin();
    m_tmEnd = m_period->End();
    ShowLedger(m_nProductID, StartText(), EndText(), m_strCategory, m_strKeyword);
}

void CStockDetailDlg::OnPageShown()
{
    // A product ID of 0 means no ledger has been loaded yet, so there is nothing to reload.
    if (m_nProductID > 0 && !CStocksBLL().IsHaveNewData(m_pMainDlg->m_db))
        Refresh();
}

void CStockDetailDlg::OnPrevProduct() { Browse(false); }

void CStockDetailDlg::OnNextProduct() { Browse(true); }

// Moves to the neighbouring product within the filter the ledger was opened with. The pickers'
// dates are taken at the same time, so a changed period takes effect without a separate Refresh.
void CStockDetailDlg::Browse(bool next)
{
    m_tmBegin = m_period->Begin();
    m_tmEnd = m_period->End();
    const int id = CStocksBLL().GetPreNextProductID(m_pMainDlg->m_db, m_nProductID, m_strCategory, m_strKeyword, next);
    ShowLedger(id, StartText(), EndText(), m_strCategory, m_strKeyword);
}

// Writes the print data for the product and period into the database, then starts printing or
// preview with the resulting count. The period comes straight from the pickers and not from
// m_tmBegin and m_tmEnd.
void CStockDetailDlg::PrintStatement(int mode)
{
    const PrintKind& print = PrintKinds::kStockLedger;
    long count = 0;
    try {
        CStocksBLL().InsertPrintDataByID(m_pMainDlg->m_db, m_nProductID, CSysBLL::CTime2CString(QDateTime(m_period->Begin(), QTime())),
                                         CSysBLL::CTime2CString(QDateTime(m_period->End(), QTime())), print.Kind(),
                                         1, count);
    } catch (const CppSQLite3Exception&) {
        // Drops a count that may have been set before the failure, so that RunPrint is told of no
        // rows.
        count = 0;
    }
    S::RunPrint(*m_pMainDlg, count, count, print.Kind(), print.File(), print.Caption(), mode);
}

void CStockDetailDlg::OnExport() { (void)ExportToExcel(m_grid, N::kLedgerExport.arg(m_strProductName), *m_exportUi); }

void CStockDetailDlg::ReturnToReport() { emit SwitchPage(0); }

// Called on a mouse release on the page and by the container when its page is left, so neither the
// period list nor the tip stays open over something else.
void CStockDetailDlg::HidePopups()
{
    m_period->HideList();
    m_tip->HideTooltip();
}

bool CStockDetailDlg::ScrollBarShown() const { return ScrollBarIsShown(); }

void CStockDetailDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

// Fits rows, grid, scroll bar and buttons to the page size. It runs on each resize and after each
// load, since either can change how many rows are needed.
void CStockDetailDlg::Layout()
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    m_nVisibleRows = S::VisibleRows(h, m_pMainDlg->m_bSmallScreen, SSGetMaxRows(m_grid));
    // The grid is filled to the bottom even when data are few: room for 20 rows and 6 in use give
    // 20, while 40 in use give 40 and need scrolling.
    const int rows = qMax(m_nVisibleRows, m_nDataRows);
    SSSetMaxRows(m_grid, rows);
    P::NumberRows(m_grid, rows);
    // The 75 equals the two header rows and the taller totals row from SetupGrid, 26 + 23 + 26,
    // which is why one row is taken off the count. For 13 rows the bottom is 80 + 276 + 75 = 431.
    const int bottom = kGridTop + (m_nVisibleRows - 1) * kRowHeight + 75;
    m_grid->setGeometry(0, kGridTop, w, bottom - kGridTop);
    P::PlaceScrollBar(m_barUp, m_bar, m_barDown, w, kGridTop, bottom, SSGetMaxRows(m_grid) <= m_nVisibleRows);
    // 业务类型 takes what its title needs on a 1024-pixel screen.
    const double shares[kColCount + 1] = {0.05, 0.06, 0.08, 0.10, 0.06, 0.08, 0.10,
                                          0.06, 0.08, 0.10, 0.06, 0.08, -1.0, 0.0};
    // One share for each column from 0 to kColId. The positive ones add up to 0.91 of the width;
    // kColLastAmount has the -1 and the ID column the 0. A new column needs its share at the same
    // position.
    SetGridColWidths(m_grid, w, kColCount + 1, shares);

    PlaceTopRow(w);
    m_back->setGeometry(10, 44, 65, 25);
    m_export->setGeometry(85, 44, 65, 25);
    m_print->setGeometry(160, 44, 60, 25);
    // Starts at 220, exactly where the print button ends, so the two stand together as a pair.
    m_preview->setGeometry(220, 44, 40, 25);
    // Print data and the export carry real costs: the report's rule.
    ShowPrinting(S::MayPrint(*m_pMainDlg));
}

void CStockDetailDlg::paintEvent(QPaintEvent*) { P::PaintPage(this, m_childTitle); }

void CStockDetailDlg::mouseReleaseEvent(QMouseEvent* event)
{
    HidePopups();
    QWidget::mouseReleaseEvent(event);
}

bool CStockDetailDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The shared page keys get the first look; a true answer stops the event from reaching the
    // watched control.
    if (P::TakePageKey(watched, event, m_preview))
        return true;
    return QWidget::eventFilter(watched, event);
}
