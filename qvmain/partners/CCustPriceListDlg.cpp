/*
 * Shows the special prices in a grid, one row each, with delete and edit buttons by rights.
 * FillList runs the query, remembers the filters and the number of prices, and calls LayOut, which
 * fits the row count to the height; the owner then sets the active cell and calls
 * HighlightActiveRow. Clicks, buttons and keys all work on the grid's active row, so a handler
 * sets the active cell before it calls the next step. Editing is handed to the owner through
 * ViewRequested, while deleting is done here and refills the list.
 */
#include "CCustPriceListDlg.h"

#include "CustPriceNames.h"
#include "DebtPageParts.h"

#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSpreadGrid.h>
#include <CppSQLite3Exception.h>
#include <CSuperLog.h>
#include <GridHelpers.h>
#include <NumberText.h>
#include <SkinColor.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>
#include <VirtualKey.h>

#include <QPainter>

namespace CP = CustPriceNames;
namespace P = DebtPageParts;

namespace {

constexpr COLORREF kLineColor = SkinColor::Rgb(178, 178, 178);
constexpr int kUnitStyle = SpreadArg::kTextCenter;
constexpr double kPriceLimit = 1e15;

// Indexed by column number, with entry 0 for the row header. SetupGrid reads entries 0 to
// kColCount, so a new column needs its text here and its share in SetColumnWidths.
const char* const kHeaders[] = {"行号", "客户名称", "品名规格", "单位", "大客户批发价", "更新日期", "ID", "操作", "操作"};

}  // namespace

CCustPriceListDlg::CCustPriceListDlg(CQVMainServices& main, QWidget* parent)
    : QWidget(parent), m_pMainDlg(&main)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QStringLiteral("ctl_1569"));
    P::MakeScrollBar(this, m_barUp, m_bar, m_barDown);
    m_barUp->setObjectName(QStringLiteral("ctl_1587"));
    m_bar->setObjectName(QStringLiteral("ctl_1588"));
    m_barDown->setObjectName(QStringLiteral("ctl_1589"));
    SetupGrid();
}

CCustPriceListDlg::~CCustPriceListDlg() = default;

void CCustPriceListDlg::SetupGrid()
{
    const QFont& font = m_pMainDlg->PageFont();
    InitGrid(m_grid, true, false, &font);
    SSSetMaxCols(m_grid, kColCount);
    SSSetMaxRows(m_grid, kMinRows);
    for (int c = 0; c <= kColCount; ++c)
        SSSetText(m_grid, c, 0, QString::fromUtf8(kHeaders[c]));
    // "操作" stands once over both row actions.
    SSAddCellSpan(m_grid, kColDelete, 0, 2, 1);
    SSSetRowHeightInPixels(m_grid, 0, kHeaderHeight);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kAll, kRowHeight);
    SSSetUserResize(m_grid, kUserResizeCol);
    // Runs after the columns exist, as it sets types on whole columns.
    SetCellTypes();
    SSSetColorRange(m_grid, 1, 1, kColCount, kMinRows, ListRowLook::kBack, ListRowLook::kText);
    SSSetActiveCell(m_grid, 1, 1);
    m_grid->view().setRowActions(kColEdit, kColDelete);

    // The positions the signals carry are ignored; both handlers ask the grid for its active cell.
    connect(m_grid, &CSpreadGrid::Click, this, [this](int, int) { OnGridClick(); });
    connect(m_grid, &CSpreadGrid::DblClick, this, [this](int, int) { OnGridDblClick(); });
    connect(m_grid, &CSpreadGrid::ButtonUp, this, &CCustPriceListDlg::OnGridButton);
    connect(m_grid, &CSpreadGrid::KeyPreview, this, &CCustPriceListDlg::OnGridKey);
}

void CCustPriceListDlg::SetCellTypes()
{
    // The plain type goes to all cells first, and the unit and price columns then override it. In
    // the reverse order the plain type would wipe out theirs.
    SpreadCellType plain;
    SSSetTypeStaticText(m_grid, &plain, ListRowLook::kStaticStyle);
    SSSetCellType(m_grid, SpreadArg::kAll, SpreadArg::kAll, &plain);
    SpreadCellType unit;
    SSSetTypeStaticText(m_grid, &unit, kUnitStyle);
    SSSetCellType(m_grid, kColUnit, SpreadArg::kAll, &unit);
    SpreadCellType price;
    SSSetTypeCurrencyEx(m_grid, &price, 0, m_pMainDlg->m_nPriceDecimals, -kPriceLimit, kPriceLimit, u'.', u',',
                        true);
    SSSetCellType(m_grid, kColPrice, SpreadArg::kAll, &price);
}

void CCustPriceListDlg::SetRowCount(int rows)
{
    // Only added rows need the height and the colours: growing from 20 to 23 rows colours rows 21
    // to 23 and leaves a highlighted row above them alone.
    const int before = SSGetMaxRows(m_grid);
    SSSetMaxRows(m_grid, rows);
    if (rows <= before)
        return;
    SSSetRowHeightInPixels(m_grid, SpreadArg::kAll, kRowHeight);
    SSSetColorRange(m_grid, 1, before + 1, kColCount, rows, ListRowLook::kBack, ListRowLook::kText);
}

void CCustPriceListDlg::FillList(const QString& customer, const QString& product)
{
    // Kept so that a deletion can fill the list again with the same filters, whatever the page's
    // edits say by then.
    m_strCustomerFilter = customer;
    m_strProductFilter = product;
    CQVMainServices& main = *m_pMainDlg;
    SSSetEditMode(m_grid, false);
    SSClearDataRange(m_grid, 1, 1, kColCount, SpreadArg::kAll);
    // The row actions of the last fill go with their rows.
    SpreadCellType plain;
    SSSetTypeStaticText(m_grid, &plain, ListRowLook::kStaticStyle);
    for (int c : {kColDelete, kColEdit})
        SSSetCellType(m_grid, c, SpreadArg::kAll, &plain);
    SSSetMaxRows(m_grid, m_nVisibleRows);

    SpreadCellType del;
    SpreadCellType edit;
    SSSetTypeButton(m_grid, &del, ListRowLook::kButtonStyle, QStringLiteral("删除"), FlatButtonColors());
    SSSetTypeButton(m_grid, &edit, ListRowLook::kButtonStyle, QStringLiteral("修改"), FlatButtonColors());
    // Asked once per fill. A row gets its button only with the right, and this is what guards the
    // button path, since OnGridButton does not ask again.
    const bool mayDelete = main.HasRight(CP::kRightDelete);
    const bool mayEdit = main.HasRight(CP::kRightEdit);
    int row = 0;
    try {
        CppSQLite3Query q = CProductsBLL().GetCustPriceList(main.m_db, customer, product);
        for (; !q.eof(); q.nextRow()) {
            ++row;
            // Keeps one row more than has been read: with 20 visible rows the grid stays at 20 up
            // to price 19 and grows to 21 at price 20. LayOut sets the final number afterwards.
            SetRowCount(std::max(row + 1, m_nVisibleRows));
            SSSetText(m_grid, kColCustomer, row, q.getStringField(QStringLiteral("CompanyName")));
            SSSetText(m_grid, kColProduct, row, q.getStringField(QStringLiteral("ProductName")));
            SSSetText(m_grid, kColUnit, row, q.getStringField(QStringLiteral("UnitName")));
            SSSetText(m_grid, kColPrice, row,
                      FormatDecimal(q.getFloatField(QStringLiteral("Price")), main.m_nPriceDecimals));
            SSSetText(m_grid, kColDate, row, q.getStringField(QStringLiteral("LastUpdateDate")));
            SSSetText(m_grid, kColId, row, q.getStringField(QStringLiteral("CompPriceID")));
            if (mayDelete)
                SSSetCellType(m_grid, kColDelete, row, &del);
            if (mayEdit)
                SSSetCellType(m_grid, kColEdit, row, &edit);
        }
    } catch (const CppSQLite3Exception& e) {
        // What was read stays listed; the library logs its own failures.
        CSuperLog::WriteLog(QStringLiteral("CCustPriceListDlg::FillList:") + e.errorMessage(), LOG_LEVEL_INFO, true);
    }
    // Has to be set before LayOut, which derives the grid's rows and the scroll bar from it. After
    // a failed query it counts the rows read so far, the one being read included.
    m_nPriceCount = row;
    m_nHighlightRow = 1;
    LayOut();
}

// isHidden reports the widget's own flag, so the answer holds even while the page around it is not
// on screen.
bool CCustPriceListDlg::ScrollBarShown() const { return !m_barUp->isHidden(); }

int CCustPriceListDlg::ActiveRow() const
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    return row;
}

void CCustPriceListDlg::HighlightActiveRow()
{
    // All rows go back to the plain colours first, so no earlier highlight has to be tracked down.
    // If the active cell is in the header, no row is highlighted.
    const int rows = SSGetMaxRows(m_grid);
    SSSetColorRange(m_grid, 1, 1, kColCount, rows, ListRowLook::kBack, ListRowLook::kText);
    const int row = ActiveRow();
    if (row >= 1 && row <= rows) {
        SSSetColorRange(m_grid, 1, row, kColCount, row, ListRowLook::kActiveBack, ListRowLook::kText);
        m_nHighlightRow = row;
    }
}

// ---- layout ------------------------------------------------------------------

void CCustPriceListDlg::SetColumnWidths()
{
    const CQVMainServices& main = *m_pMainDlg;
    // One share per column, row header first. The ID column has a share of 0 but must still be
    // filled, because DeleteActivePrice reads the price's key from it. The two action columns get
    // a share only with their right.
    const double shares[kColCount + 1] = {0.05, -1.0, 0.35, 0.05, 0.15, 0.0, 0.0,
                                          main.HasRight(CP::kRightDelete) ? 0.05 : 0.0,
                                          main.HasRight(CP::kRightEdit) ? 0.05 : 0.0};
    SetGridColWidths(m_grid, width(), kColCount + 1, shares);
}

void CCustPriceListDlg::LayOut()
{
    const int w = width();
    if (w <= 0 || height() <= 0)
        return;
    SetColumnWidths();
    // Whole rows that fit between the header and a margin of 15 pixels at the bottom; the division
    // drops a partial row. The minimum applied next can make the grid taller than the widget.
    int rows = (height() - 15 - (kGridTop + 1) - kHeaderHeight) / kRowHeight;
    if (m_pMainDlg->m_bSmallScreen)
        rows = std::max(rows - 2, kMinSmallScreenRows);
    else
        rows = std::max(rows, kMinRows);
    // When the prices overflow, one more row is shown. If 20 rows fit and kMinRows is lower, 21
    // prices raise the count to 21, and then all of them fit without scrolling.
    if (rows < m_nPriceCount && rows > kMinRows)
        ++rows;
    m_nVisibleRows = rows;
    // Blank rows fill up the grid when there are few prices. Growing goes through SetRowCount so
    // the new rows get their look; shrinking needs no formatting.
    const int gridRows = std::max(m_nPriceCount, m_nVisibleRows);
    if (gridRows > SSGetMaxRows(m_grid))
        SetRowCount(gridRows);
    else
        SSSetMaxRows(m_grid, gridRows);
    const int top = kGridTop + 1;
    const int bottom = top + kHeaderHeight + kRowHeight * m_nVisibleRows;
    m_grid->setGeometry(0, top, w, bottom - top);
    // The drawn bar stands in while every row fits; else the grid scrolls.
    P::PlaceScrollBar(m_barUp, m_bar, m_barDown, w, top, bottom, m_nPriceCount <= m_nVisibleRows);
    m_grid->show();
}

void CCustPriceListDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void CCustPriceListDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(SkinColor::ToQColor(kLineColor));
    p.drawLine(0, kGridTop, width(), kGridTop);
}

// ---- grid events -------------------------------------------------------------

void CCustPriceListDlg::OnGridClick()
{
    const int row = ActiveRow();
    if (row < 1)
        return;
    HighlightActiveRow();
    // Moves the active cell to the row header column and keeps the row, so a click on a price does
    // not leave that cell active.
    SSSetActiveCell(m_grid, 0, row);
}

void CCustPriceListDlg::OnGridDblClick()
{
    // A double click can hit any row whether or not it has an edit button, so the right is asked
    // here.
    if (!m_pMainDlg->HasRight(CP::kRightEdit))
        return;
    EditActivePrice();
}

void CCustPriceListDlg::EditActivePrice()
{
    const int row = ActiveRow();
    // Rows past m_nPriceCount are the blank filler rows and have nothing to edit.
    if (row < 1 || row > m_nPriceCount)
        return;
    // Gives "customer~product", which the page's ShowView splits again.
    const QString arg = SSGetText(m_grid, kColCustomer, row) + CP::kJoin + SSGetText(m_grid, kColProduct, row);
    // Done before the signal, because the connected ShowView runs during the emit and hides this
    // list.
    SSSetActiveCell(m_grid, 0, row);
    emit ViewRequested(CP::kViewByCustomer, arg);
}

void CCustPriceListDlg::OnGridButton(int col, int row)
{
    if (row < 1 || row > m_nPriceCount)
        return;
    // The two actions take no row but read the active one, so the button's row must become active
    // first.
    SSSetActiveCell(m_grid, col, row);
    if (col == kColDelete)
        DeleteActivePrice();
    else if (col == kColEdit)
        EditActivePrice();
}

void CCustPriceListDlg::DeleteActivePrice()
{
    const int row = ActiveRow();
    // Blank text converts to 0, so a filler row ends in the same "nothing selected" message as no
    // row at all.
    const int id = row >= 1 ? SSGetText(m_grid, kColId, row).toInt() : 0;
    if (id == 0) {
        SkinMsgBox(CP::kBoxTitle, CP::kNoSelection, MsgBox::IconInfo, MsgBox::ButtonsOk);
        return;
    }
    if (SkinMsgBox(CP::kBoxTitle, CP::kDeleteQuestion, MsgBox::IconQuestion, MsgBox::ButtonsOkCancel) !=
        MsgBox::ResultOk)
        return;
    // A negative result means the deletion failed; the list and the selection then stay untouched.
    if (CProductsBLL().DeleteCompPriceByID(m_pMainDlg->m_db, id) < 0)
        return;
    FillList(m_strCustomerFilter, m_strProductFilter);
    // Selects the row above the deleted one: after row 5 that is row 4, after row 1 it is row 1
    // again. It follows the refill, which clears the grid.
    SSSetActiveCell(m_grid, 0, std::max(row - 1, 1));
    HighlightActiveRow();
}

// ---- keys ----------------------------------------------------------------------

void CCustPriceListDlg::MoveRow(int step)
{
    const int rows = SSGetMaxRows(m_grid);
    if (rows <= 0)
        return;
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    // The row count includes blank filler rows. With 20 rows, Down goes from 18 to 19 and from 19
    // to 1, and Up goes from 1 to 20.
    int next = row + step;
    // Up from row 1 goes to the last row; Down reaching the last row
    // starts again at row 1.
    if (step < 0 && next < 1)
        next = rows;
    else if (step > 0 && next >= rows)
        next = 1;
    SSSetActiveCell(m_grid, std::max(col, 0), next);
    HighlightActiveRow();
}

void CCustPriceListDlg::OnGridKey(int vk, Qt::KeyboardModifiers /*mods*/, bool* consumed)
{
    switch (vk) {
    // Marked as consumed without any action, so neither key is left for the grid to handle.
    case VirtualKey::kReturn:
    case VirtualKey::kEscape:
        *consumed = true;
        return;
    case VirtualKey::kUp:
    case VirtualKey::kDown:
        MoveRow(vk == VirtualKey::kDown ? 1 : -1);
        *consumed = true;
        return;
    default:
        break;
    }
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    // The price is changed in the per-customer entry, never typed here.
    if (col == kColPrice && row >= 1) {
        // Closes any open editor and moves the active cell out of the price column, so the next
        // key does not arrive on a price.
        SSSetEditMode(m_grid, false);
        SSSetActiveCell(m_grid, 0, 1);
        *consumed = true;
    }
}
