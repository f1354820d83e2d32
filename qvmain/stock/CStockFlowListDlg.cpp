// The stock-flow bill list: the grid, its fill, the row actions, print,
// preview and export.
#include "CStockFlowListDlg.h"

#include "GridSetTypeNumber.h"
#include "StockFlowExportFeed.h"
#include "StockFlowNames.h"
#include "StockFlowRows.h"

#include <CBalloonTip.h>
#include <CBusyGuard.h>
#include <CPurBLL.h>
#include <CQVMainServices.h>
#include <CSaleBLL.h>
#include <CSkinBtn.h>
#include <CSpreadGrid.h>
#include <CStocksBLL.h>
#include <CSuperLog.h>
#include <ExportUi.h>
#include <GridExport.h>
#include <GridHandOver.h>
#include <GridHelpers.h>
#include <PrintKinds.h>
#include <PrintTemplateRequest.h>
#include <SkinColor.h>
#include <SkinDraw.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace SF = StockFlowNames;

namespace {

constexpr COLORREF kRowText = ListRowLook::kText;
constexpr COLORREF kRowBack = ListRowLook::kBack;
constexpr COLORREF kActiveBack = ListRowLook::kActiveBack;
constexpr int kStaticStyle = ListRowLook::kStaticStyle;
constexpr int kButtonStyle = ListRowLook::kButtonStyle;
constexpr int kBarWidth = 15;
constexpr int kArrowHeight = 18;
// Room under the grid the list keeps free of rows.
constexpr int kRowsReserve = 49;

// One text per column from 0, the row header, to kColLast, in the order of Col: 19 texts for
// columns 0 to 18. SetupGrid walks the array by column number, so a column added to Col needs its
// text at the same place here and its share in SetColumnWidths.
const char* const kHeaders[] = {"行号", "BillID", "业务",     "日期",    "货品代码", "品名规格", "单位",
                                "数量", "单价",   "金额",     "BillCode", "金额合计", "往来单位", "操作",
                                "操作", "",       "",         "",        ""};

}  // namespace

CStockFlowListDlg::CStockFlowListDlg(CQVMainServices& main, QWidget* parent)
    : QWidget(parent), m_pMainDlg(&main), m_exportUi(&StandardExportUi())
{
    m_strKindText = SF::kAllKinds;
    m_bgLine = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\bgline.bmp"));
    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QStringLiteral("stockFlowGrid"));
    // The export's layout, never shown nor filled: its header, columns and
    // widths are what the export writes the rows under.
    m_exportGrid = new CSpreadGrid(this);
    m_exportGrid->hide();
    m_grid->hide();
    // Both grids get the same columns and cell types, but only the export's gets its widths here.
    // The list's own widths depend on a size known in ArrangeLayout, so its grid stays hidden
    // until that call shows it.
    SetupGrid(m_grid, false);
    SetupGrid(m_exportGrid, true);
    m_grid->view().setRowActions(kColEdit, kColDelete);

    // Each button state gets the same bitmap, so hovering or pressing changes nothing. The
    // pictures refuse the focus, so a click on one leaves it with the grid, where the Alt keys are
    // caught.
    auto bar = [this](const char* file) {
        auto* b = new CSkinBtn(QString(), this);
        const QString path = QStringLiteral("\\Skin2\\verbar\\") + QLatin1String(file);
        b->SetBitmaps(path, path, path, path);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_barUp = bar("verbar_up.bmp");
    m_bar = bar("verbar.bmp");
    m_barDown = bar("verbar_down.bmp");

    m_tip = new CBalloonTip(this);
    m_tip->SetBorder(CBalloonTip::kBorder, 1);
    m_tip->SetColorBk(CBalloonTip::kBackTop, CBalloonTip::kBackMiddle, CBalloonTip::kBackBottom);
    m_tip->SetAutoPopDelay(3000);

    connect(m_grid, &CSpreadGrid::Click, this, &CStockFlowListDlg::OnClick);
    connect(m_grid, &CSpreadGrid::DblClick, this, &CStockFlowListDlg::OnDblClick);
    connect(m_grid, &CSpreadGrid::ButtonUp, this, &CStockFlowListDlg::OnButton);

    // The list's own Alt keys win over the page's buttons while the grid
    // has the focus.
    m_grid->installEventFilter(this);
    // Key events go to whichever inner widget of the grid has the focus, so the filter is put on
    // each child too. Children the grid makes after this point are not covered.
    for (QWidget* w : m_grid->findChildren<QWidget*>())
        w->installEventFilter(this);
}

// The child widgets are freed by Qt through their parent. The main window and the export UI are
// borrowed pointers and are not deleted here, so both must outlive the list.
CStockFlowListDlg::~CStockFlowListDlg() = default;

void CStockFlowListDlg::SetupGrid(CSpreadGrid* grid, bool forExport)
{
    const QFont& font = m_pMainDlg->PageFont();
    InitGrid(grid, true, false, &font);
    SSSetMaxCols(grid, kColLast);
    SSSetMaxRows(grid, 12);
    SSSetColor(grid, SpreadArg::kAll, SpreadArg::kAll, kRowBack, kRowText);
    for (int c = 0; c <= kColLast; ++c)
        SSSetText(grid, c, 0, QString::fromUtf8(kHeaders[c]));
    // The two "操作" headers show as one. Data cells never merge: a line
    // whose quantity equals its price would show one number for both.
    SSAddCellSpan(grid, kColDelete, 0, 2, 1);
    SSSetRowHeightInPixels(grid, 0, kHeaderHeight);
    SSSetRowHeightInPixels(grid, -1, kRowHeight);

    const CQVMainServices& main = *m_pMainDlg;
    SpreadCellType t;
    // The static type goes on every cell first and the number types then replace it in their
    // columns; the other order would turn quantities, prices and amounts back into plain text.
    // Quantity and both amounts have negative lower limits, while the unit price starts at 0.
    SSSetTypeStaticText(grid, &t, kStaticStyle);
    SSSetCellType(grid, SpreadArg::kAll, SpreadArg::kAll, &t);
    GridSetTypeNumber(grid, &t, 0, main.m_nCountDecimals, -999999.999999, 999999.999999, true);
    SSSetCellType(grid, kColCount, SpreadArg::kAll, &t);
    SSSetTypeCurrencyEx(grid, &t, 0, main.m_nPriceDecimals, 0, 999999.999999, u'.', u',', true);
    SSSetCellType(grid, kColPrice, SpreadArg::kAll, &t);
    SSSetTypeCurrencyEx(grid, &t, 0, main.m_nMoneyDecimals, -999999999999.0, 999999999999.0, u'.', u',', true,
                        QStringLiteral("¥"));
    SSSetCellType(grid, kColAmount, SpreadArg::kAll, &t);
    SSSetCellType(grid, kColBillAmount, SpreadArg::kAll, &t);
    SSSetCursor(grid, 0, QCursor(Qt::ArrowCursor));
    if (forExport)
        SetColumnWidths(grid, 900, true);
}

void CStockFlowListDlg::SetColumnWidths(CSpreadGrid* grid, int width, bool forExport)
{
    const CQVMainServices& main = *m_pMainDlg;
    const bool codes = main.m_bIsProdCode != 0;
    // A bill of either kind may be deleted or edited by an operator with
    // that right for its kind, so either right shows the column.
    const bool canDelete = main.HasRight(SF::kRightDeleteSale) || main.HasRight(SF::kRightDeletePurchase);
    const bool canEdit = main.HasRight(SF::kRightEditSale) || main.HasRight(SF::kRightEditPurchase);
    // The bill ids stay hidden in the export's copy as in the list: they
    // tell the lines of one bill apart, they are no data of the shop's.
    const double shares[kColLast + 1] = {0.05,
                                         0.0,
                                         0.06,
                                         0.10,
                                         codes ? 0.10 : 0.0,
                                         -1.0,
                                         0.05,
                                         codes ? 0.06 : 0.05,
                                         0.06,
                                         0.06,
                                         0.0,
                                         0.10,
                                         0.15,
                                         !forExport && canDelete ? 0.05 : 0.0,
                                         !forExport && canEdit ? 0.05 : 0.0,
                                         0.0,
                                         0.0,
                                         0.0,
                                         0.0};
    SetGridColWidths(grid, width, kColLast + 1, shares);
}

// The purchase right decides whether the text counts. With it, the sale text gives 1, the purchase
// text 2 and any other text 3. Without it the result is kKindSales whatever the text, so choosing
// purchases does not show them to an operator who lacks the right.
int CStockFlowListDlg::ResolveBusinessKind(const CQVMainServices& main, const QString& kindText)
{
    int kind = kKindSales;
    if (main.HasRight(SF::kRightSales) && kindText == SF::kSale)
        kind = kKindSales;
    if (main.HasRight(SF::kRightPurchases)) {
        if (kindText == SF::kSale)
            kind = kKindSales;
        else if (kindText == SF::kPurchase)
            kind = kKindPurchases;
        else
            kind = kKindBoth;
    }
    return kind;
}

void CStockFlowListDlg::PutButtons(CSpreadGrid* grid, const StockFlowRows& rows)
{
    SpreadCellType del;
    SpreadCellType edit;
    SSSetTypeButton(grid, &del, kButtonStyle, QStringLiteral("删除"), FlatButtonColors());
    SSSetTypeButton(grid, &edit, kButtonStyle, QStringLiteral("修改"), FlatButtonColors());
    for (const int r : rows.heads) {
        SSSetCellType(grid, kColDelete, r + 1, &del);
        SSSetCellType(grid, kColEdit, r + 1, &edit);
    }
}

int CStockFlowListDlg::FillList()
{
    if (m_bFilling)
        return 0;
    CQVMainServices& main = *m_pMainDlg;
    m_tip->HideTooltip();
    // A worker's hold on the connection is waited for (bounded) and never
    // released by the list.
    CBusyGuard busy(main);
    // The kind is settled once per fill and kept, because print, preview and export use m_nKind
    // later and so follow the rights as they stood at this fill.
    m_nKind = ResolveBusinessKind(main, m_strKindText);
    StockFlowFilter filter;
    filter.kind = m_nKind;
    filter.company = m_strCompany;
    filter.product = m_strProduct;
    filter.start = m_strStart;
    filter.end = m_strEnd;
    filter.withIds = main.HasRight(SF::kRightSales);
    const QString path = main.m_db.path();
    m_bFilling = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The worker reads on a connection of its own; the grid keeps what it
    // shows until the rows are all there.
    StockFlowRows rows;
    // The lambda works on the locals by reference, which holds because RunTask returns after the
    // read has ended. Nothing on this side may touch the rows before that.
    const TaskEnd end = RunTask(
        this, SF::kTitle, [&](TaskProgress& progress) { return StockFlowRows::Read(path, filter, progress, rows); },
        m_fillTask);

    SSSetRedraw(m_grid, false);
    // One change notice for the whole fill, not one per cell.
    m_grid->model().setChangesSuspended(true);
    SpreadCellType plain;
    SSSetTypeStaticText(m_grid, &plain, kStaticStyle);
    // Every button cell goes back to plain text before the outcome is looked at: bills start on
    // other rows in each list, and a failed or cancelled read must leave no button behind.
    SSSetCellType(m_grid, kColDelete, SpreadArg::kAll, &plain);
    SSSetCellType(m_grid, kColEdit, SpreadArg::kAll, &plain);
    int written = 0;
    if (end == TaskEnd::Done) {
        // A short list is padded to the visible area: 5 lines with 14 visible rows give 14 rows,
        // of which 6 to 14 are emptied below. 100 lines give 100 rows and nothing to empty.
        SSSetMaxRows(m_grid, std::max<int>(int(rows.count), m_nVisibleRows));
        // Counted before the hand-over, so that neither the clearing below nor the result depends
        // on what TakeTexts leaves in the cells.
        written = rows.cells.rows();
        // Every column of the list's rows is written, the rows below it
        // are emptied: no clearing of the whole grid first.
        GridHandOver::TakeTexts(m_grid->model(), rows.cells, m_grid->headerRowCount(), 1);
        if (written < SSGetMaxRows(m_grid))
            SSClearDataRange(m_grid, 1, written + 1, -1, -1);
        PutButtons(m_grid, rows);
    } else {
        // Failed or cancelled: the list's empty look.
        SSSetMaxRows(m_grid, m_nVisibleRows);
        SSClearDataRange(m_grid, 1, 1, -1, -1);
    }
    // Copied now, because the release below replaces the rows object and its failure text with it.
    const QString failure = rows.failure.isEmpty() ? SF::kListFailed : rows.failure;
    // What is left of the read is freed on a worker as well: the free
    // sweeps the allocator's small blocks of the thread that read, as many
    // as a long list has texts, and the window would wait for it.
    TaskOptions release;
    release.cancellable = false;
    (void)RunTask(this, SF::kTitle, [&rows](TaskProgress&) { rows = StockFlowRows(); return true; }, release);
    m_grid->model().setChangesSuspended(false);
    SSSetRedraw(m_grid, true);
    UpdateScrollPictures();
    // Cursor and flag are put back before the message box, so the box comes up under the normal
    // cursor and the list can be filled again from here on.
    QGuiApplication::restoreOverrideCursor();
    m_bFilling = false;
    if (end == TaskEnd::Failed) {
        SkinMsgBox(SF::kTitle, failure, MsgBox::IconWarning, MsgBox::ButtonsOk);
        return 0;
    }
    // A cancelled read ends here as well, with the written count still 0.
    FocusFirstRow();
    return written;
}

// The focus is taken only while the list is on screen, but the active cell is set either way, so a
// fill of a hidden list does not pull the keyboard away from another page.
void CStockFlowListDlg::FocusFirstRow()
{
    if (isVisible())
        m_grid->setFocus();
    SSSetActiveCell(m_grid, 0, 1);
    HighlightRow();
}

// Works from the grid's active cell, so a caller that wants a certain row lit must set that cell
// first. All data rows are painted back before the one is lit, which removes the old highlight
// without knowing where it was. With the active cell in the header nothing changes.
void CStockFlowListDlg::HighlightRow()
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (row < 1)
        return;
    SSSetColorRange(m_grid, 1, SpreadArg::kAll, kColLast, SpreadArg::kAll, kRowBack, kRowText);
    SSSetColorRange(m_grid, 1, row, kColLast, row, kActiveBack, kRowText);
    m_nHighlight = row;
}

void CStockFlowListDlg::OnClick(int col, int row)
{
    m_tip->HideTooltip();
    HighlightRow();
    // A click left of the button columns parks the active cell in column 0 of the same row. On a
    // button column it stays where the grid put it.
    if (row >= 1 && col < kColDelete)
        SSSetActiveCell(m_grid, 0, row);
}

// A row counts as a bill when it has a kind text and an id that reads as a whole number above 0.
// An emptied row, "0" or "12a" gives false, and the row actions then do nothing. The two outputs
// may have been overwritten even when the result is false.
bool CStockFlowListDlg::RowBill(int row, QString& kind, int& billId) const
{
    if (row < 1)
        return false;
    kind = SSGetText(m_grid, kColKindAgain, row).trimmed();
    const QString id = SSGetText(m_grid, kColBillId, row).trimmed();
    bool ok = false;
    billId = id.toInt(&ok);
    return !kind.isEmpty() && ok && billId > 0;
}

void CStockFlowListDlg::OnDblClick(int /*col*/, int row)
{
    if (row < 1)
        return;
    SSSetActiveCell(m_grid, 0, row);
    OpenRow(row);
}

// Makes the same checks as EditRow, but a missing right ends it without a tip. Any kind text other
// than the purchase one is treated as a sale.
void CStockFlowListDlg::OpenRow(int row)
{
    QString kind;
    int billId = 0;
    if (!RowBill(row, kind, billId))
        return;
    const bool purchase = kind == SF::kPurchase;
    // Editing needs the right of the bill's own kind.
    if (!m_pMainDlg->HasRight(purchase ? SF::kRightEditPurchase : SF::kRightEditSale))
        return;
    emit ContentRequested(purchase ? kShowPurchase : kShowSale, billId);
}

void CStockFlowListDlg::OnButton(int col, int row)
{
    if (col == kColDelete)
        DeleteRow(row);
    else if (col == kColEdit)
        EditRow(row);
}

// The tip points at the cell when the grid can give its rectangle and at the whole grid otherwise,
// so the message appears in both cases.
void CStockFlowListDlg::ShowCellTip(int col, int row, const QString& text)
{
    QRect cell;
    if (SSGetCellRect(m_grid, col, row, &cell))
        m_tip->ShowAtRect(&m_grid->view(), cell, text);
    else
        m_tip->ShowAtWidget(m_grid, text);
}

void CStockFlowListDlg::EditRow(int row)
{
    QString kind;
    int billId = 0;
    if (!RowBill(row, kind, billId))
        return;
    const bool purchase = kind == SF::kPurchase;
    if (!m_pMainDlg->HasRight(purchase ? SF::kRightEditPurchase : SF::kRightEditSale)) {
        ShowCellTip(kColDelete, row, SF::kNoEditRight);
        return;
    }
    emit ContentRequested(purchase ? kShowPurchase : kShowSale, billId);
}

// Kind and id are read before the question is asked, so the deletion does not depend on the grid
// after that. The right checked is the one for the bill's own kind.
void CStockFlowListDlg::DeleteRow(int row)
{
    QString kind;
    int billId = 0;
    if (!RowBill(row, kind, billId))
        return;
    CQVMainServices& main = *m_pMainDlg;
    const bool purchase = kind == SF::kPurchase;
    if (!main.HasRight(purchase ? SF::kRightDeletePurchase : SF::kRightDeleteSale)) {
        ShowCellTip(kColDelete, row, SF::kNoDeleteRight);
        return;
    }
    if (SkinMsgBox(SF::kDeleteCaption, SF::kDeleteQuestion, MsgBox::IconQuestion, MsgBox::ButtonsOkCancel) !=
        MsgBox::ResultOk)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    // Each deletion reverses stock, debt, journal and ledger as one unit.
    const int result = purchase ? CPurBLL().DeleteBillByID(main.m_db, billId, error)
                                : CSaleBLL().DeleteBillByID(main.m_db, billId, error);
    QGuiApplication::restoreOverrideCursor();
    // Success takes both a positive result and an empty error text. Otherwise the list is not
    // refilled, the operator sees a general message, and the bill's id and the error text go to
    // the log.
    if (result > 0 && error.isEmpty()) {
        FillList();
    } else {
        SkinMsgBox(SF::kTitle, SF::kDeleteFailed, MsgBox::IconWarning, MsgBox::ButtonsOk);
        CSuperLog::WriteLog(SF::kDeleteLog.arg(QString::number(billId), error), LOG_LEVEL_INFO, true);
    }
    // FillList has moved to row 1, so the operator's place is restored here. The button stands on
    // a bill's first line, so when the last bill goes, the row above is the last line left: a
    // two-line bill at row 9 of 10 leaves 8 lines, row 9 is empty and row 8 is chosen.
    int target = row;
    if (SSGetText(m_grid, kColBillId, target).trimmed().isEmpty() && target > 1)
        --target;
    SSSetActiveCell(m_grid, 0, target);
    HighlightRow();
}

void CStockFlowListDlg::NewSale()
{
    if (m_pMainDlg->HasRight(SF::kRightEditSale))
        emit ContentRequested(kShowSale, 0);
}

void CStockFlowListDlg::NewPurchase()
{
    if (m_pMainDlg->HasRight(SF::kRightEditPurchase))
        emit ContentRequested(kShowPurchase, 0);
}

void CStockFlowListDlg::PrintList() { Print(PrintTemplateRequest::kModePrint); }

void CStockFlowListDlg::PreviewList() { Print(PrintTemplateRequest::kModePreview); }

// The print data is written first and the template is then run for that many entries; with none,
// neither print nor preview opens. The kind dates from the last fill while the filter strings are
// read as they are now, so the page must refill after changing them for the paper to match the
// list.
void CStockFlowListDlg::Print(int mode)
{
    CQVMainServices& main = *m_pMainDlg;
    long count = 0;
    try {
        CStocksBLL().InsertStockFlowPrintData(main.m_db, m_nKind, m_strCompany, m_strProduct, m_strStart, m_strEnd,
                                              count, PrintKinds::kStockFlow.Kind());
    } catch (const CppSQLite3Exception& e) {
        SkinMsgBox(SF::kTitle, e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
        return;
    }
    if (count < 1)
        return;
    PrintTemplateRequest request;
    request.type = PrintKinds::kStockFlow.Kind();
    request.templateFile = PrintKinds::kStockFlow.File();
    request.caption = PrintKinds::kStockFlow.Caption();
    request.entries = count;
    request.mode = mode;
    (void)main.RunPrintTemplate(request);
}

int CStockFlowListDlg::ExportList()
{
    // Nothing to export when the last fill listed nothing.
    if (SSGetText(m_grid, kColBillCode, 1).isEmpty())
        return 0;
    // The factory below captures copies of the filters and the path, so making the feed does not
    // read this object's fields.
    const StockFlowFilter filters{m_nKind, m_strCompany, m_strProduct, m_strStart, m_strEnd, true};
    const QString dbPath = m_pMainDlg->m_db.path();
    // The rows go from the query to the file on the export's worker, under
    // the export grid's header, columns and widths; that grid holds none.
    return ExportToExcel(
        m_exportGrid, SF::kTitle,
        [dbPath, filters] { return std::make_unique<StockFlowExportFeed>(dbPath, filters); }, *m_exportUi);
}

void CStockFlowListDlg::ArrangeLayout()
{
    m_grid->hide();
    const int w = width();
    const int h = height();
    // At a height of 600 the rows get 600 - 30 - 2 - 49 = 519 pixels, which is 22 rows of 23. If
    // the grid holds more rows than that, one more is shown, taken out of the reserve. The floor
    // of 14 rows is kept in a lower window and is not raised by that extra row.
    int visible = std::max(kMinRows, (h - kBottomMargin - kTopMargin - kRowsReserve) / kRowHeight);
    const int rows = SSGetMaxRows(m_grid);
    if (visible < rows && visible > kMinRows)
        ++visible;
    // Kept for FillList, which pads a short list to this many rows. A longer list keeps its own
    // row count here.
    m_nVisibleRows = visible;
    if (rows <= visible)
        SSSetMaxRows(m_grid, visible);
    const QRect grid(0, kTopMargin, w, visible * kRowHeight + kHeaderHeight);
    m_grid->setGeometry(grid);
    m_nGridWidth = w;
    // QRect's right() and bottom() name the last pixel inside, hence the + 1: in a grid 900 wide
    // right() is 899 and the bar, 15 wide, starts at 885. The middle picture fills what the two
    // arrows leave, 532 - 36 = 496 for 22 rows.
    m_barUp->setGeometry(grid.right() - kBarWidth + 1, grid.top(), kBarWidth, kArrowHeight);
    m_barDown->setGeometry(grid.right() - kBarWidth + 1, grid.bottom() - kArrowHeight + 1, kBarWidth, kArrowHeight);
    m_bar->setGeometry(grid.right() - kBarWidth + 1, grid.top() + kArrowHeight, kBarWidth,
                       grid.height() - 2 * kArrowHeight);
    SetColumnWidths(m_grid, w, false);
    m_grid->show();
    UpdateScrollPictures();
}

// isHidden() reports the picture's own state, so the answer also holds while the list is not on
// screen, when isVisible() would be false.
bool CStockFlowListDlg::ScrollPicturesShown() const { return !m_bar->isHidden(); }

void CStockFlowListDlg::UpdateScrollPictures()
{
    // The pictures stand in for a scroll bar while every row fits.
    const bool fits = SSGetMaxRows(m_grid) <= m_nVisibleRows;
    // The pictures are siblings of the grid lying over its right edge, so they are raised to be
    // drawn above it.
    for (CSkinBtn* b : {m_barUp, m_bar, m_barDown}) {
        b->setVisible(fits);
        if (fits)
            b->raise();
    }
}

void CStockFlowListDlg::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(178, 178, 178));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

// True says that the key belongs to the list, not that its action did anything: Alt+X without the
// sales right, or an export with nothing to write, still gives true.
bool CStockFlowListDlg::RunAccelerator(int key)
{
    switch (key) {
    case Qt::Key_Q: emit ContentRequested(kShowList, 1); return true;
    case Qt::Key_J: NewPurchase(); return true;
    case Qt::Key_X: NewSale(); return true;
    case Qt::Key_P: PrintList(); return true;
    case Qt::Key_E: (void)ExportList(); return true;
    default: return false;
    }
}

bool CStockFlowListDlg::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Qt sends ShortcutOverride before it looks for a shortcut, and accepting it makes the key
    // arrive as a KeyPress instead. The action runs on the KeyPress alone, so one stroke does not
    // run it twice.
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Alt must be the one modifier apart from the keypad flag, so Alt+Shift+P passes through.
        // The keys tested below must match the cases of RunAccelerator: one added there alone is
        // not caught here.
        const bool alt = (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
        const int k = key->key();
        const bool ours = alt && (k == Qt::Key_Q || k == Qt::Key_J || k == Qt::Key_X || k == Qt::Key_P ||
                                  k == Qt::Key_E);
        if (ours) {
            event->accept();
            if (type == QEvent::KeyPress)
                (void)RunAccelerator(k);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CStockFlowListDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc never close the list.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
