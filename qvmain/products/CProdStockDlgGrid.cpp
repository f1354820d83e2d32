// The products and stock page: the product grid, its fill, the search and
// the export of the list by the grid's columns.
#include "CProdStockDlg.h"

#include "ProdStockNames.h"
#include "ProdStockRows.h"
#include "ProductGridColumns.h"
#include "ProductListOutput.h"
#include "ProductNames.h"

#include <CBusyGuard.h>
#include <CGrapChexBox.h>
#include <CProductMultiSelDlg.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <ExcelExport.h>
#include <GridHandOver.h>
#include <GridHelpers.h>
#include <SkinColor.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>
#include <VirtualKey.h>

#include <QApplication>
#include <QGuiApplication>

#include <algorithm>

namespace PS = ProdStockNames;

namespace {

constexpr COLORREF kRowText = ListRowLook::kText;
constexpr COLORREF kRowBack = ListRowLook::kBack;
constexpr COLORREF kActiveBack = ListRowLook::kActiveBack;
constexpr int kStaticStyle = ListRowLook::kStaticStyle;
constexpr int kUnitStyle = 12;
constexpr int kCheckStyle = 2097152;
constexpr int kButtonStyle = ListRowLook::kButtonStyle;

using ProductGridColumns::Cell;
using ProductGridColumns::When;
using Dlg = CProdStockDlg;

// The grid's columns, in the order of CProdStockDlg::Col.
constexpr ProductGridColumns::Column kColumns[] = {
    {Dlg::kColRowNo, "行号", {}, 0.07},
    {Dlg::kColTick, "选择", {}, 0.05, When::Always, Cell::Tick},
    {Dlg::kColCode, "货品代码", {"ProductCode", "货品代码"}, 0.12, When::ProductCodes},
    {Dlg::kColName, "品名规格", {"ProductName", "品名规格"}, -1.0},
    {Dlg::kColSearchCode, "助记码", {"SearchCode"}, 0.0, When::Never},
    {Dlg::kColType, "货品类别", {"TypeName", "货品类别"}, 0.08},
    {Dlg::kColUnit, "单位", {"UnitName", "计量单位"}, 0.05, When::Always, Cell::Unit},
    {Dlg::kColStock, "库存", {"CurStock", "库存数量"}, 0.1, When::Always, Cell::Count},
    {Dlg::kColInPrice, "进货价", {"InPrice", "进货价"}, 0.08, When::CostsRight, Cell::Price},
    {Dlg::kColWholesale, "批发价", {"WholesalePrice", "批发价"}, 0.08, When::Always, Cell::Price},
    {Dlg::kColPrice, "零售价", {"Price", "零售价"}, 0.08, When::Always, Cell::Price},
    {Dlg::kColBigClient, "大客户批发价", {}, 0.0, When::Never, Cell::Price},
    {Dlg::kColId, "ID", {"ProductID"}, 0.0, When::Never},
    {Dlg::kColDelete, "操作", {}, 0.05, When::DeleteRight, Cell::Button},
    {Dlg::kColEdit, "操作", {}, 0.05, When::EditRight, Cell::Button},
    {Dlg::kColInitStock, "初始库存", {"InitStock"}, 0.0, When::Never},
    {Dlg::kColRemark, "备注", {"Remark", "备注"}, 0.0, When::Never},
};
static_assert(std::size(kColumns) == Dlg::kColCount + 1 && ProductGridColumns::InColumnOrder(kColumns, 0) &&
              ProductGridColumns::ExportsHaveFields(kColumns));

// The cell kinds that only data rows carry.
struct RowTypes {
    SpreadCellType tick;
    SpreadCellType del;
    SpreadCellType edit;
    SpreadCellType plain;
};

RowTypes MakeRowTypes(CSpreadGrid* grid)
{
    RowTypes t;
    SSSetTypeCheckBox(grid, &t.tick, kCheckStyle);
    SSSetTypeButton(grid, &t.del, kButtonStyle, QStringLiteral("删除"), FlatButtonColors());
    SSSetTypeButton(grid, &t.edit, kButtonStyle, QStringLiteral("修改"), FlatButtonColors());
    SSSetTypeStaticText(grid, &t.plain, kStaticStyle);
    return t;
}

}  // namespace

void CProdStockDlg::SetupGrid()
{
    const QFont& font = m_pMainDlg->PageFont();
    InitGrid(m_grid, false, false, &font);
    // The header row in the grid's bold header font.
    QFont bold = font;
    bold.setWeight(QFont::DemiBold);
    SSSetFont(m_grid, SpreadArg::kAll, 0, bold);
    m_nPageRows = kFirstPageRows;
    SSSetMaxCols(m_grid, kColCount);
    SSSetMaxRows(m_grid, m_nPageRows);
    SSSetColor(m_grid, SpreadArg::kAll, SpreadArg::kAll, kRowBack, kRowText);
    for (const ProductGridColumns::Column& column : kColumns)
        SSSetText(m_grid, column.col, 0, QString::fromUtf8(column.header));
    SSAddCellSpan(m_grid, kColDelete, 0, 3, 1);
    SSSetRowHeightInPixels(m_grid, 0, kHeaderHeight);
    SSSetRowHeightInPixels(m_grid, -1, kRowHeight);
    SetCellTypes();
    ResetRowColours(1);
    SSSetUserColAction(m_grid, 1);
    SSSetColUserSortIndicator(m_grid, kColTick, 1);

    connect(m_grid, &CSpreadGrid::Click, this, &CProdStockDlg::OnGridActiveCellChanged);
    connect(m_grid, &CSpreadGrid::KeyPreview, this, &CProdStockDlg::OnGridKey);
    m_grid->view().setRowActions(kColEdit, kColDelete);
    connect(m_grid, &CSpreadGrid::LeaveGrid, this, [this] { m_title->setFocus(); });
}

void CProdStockDlg::SetCellTypes()
{
    SpreadCellType t;
    SSSetTypeStaticText(m_grid, &t, kStaticStyle);
    SSSetCellType(m_grid, SpreadArg::kAll, SpreadArg::kAll, &t);
    SpreadCellType unit;
    SSSetTypeStaticText(m_grid, &unit, kUnitStyle);
    SpreadCellType count;
    SSSetTypeNumberEx(m_grid, &count, 0, m_pMainDlg->m_nCountDecimals, -1e15, 1e15, u'.', u',', true);
    SpreadCellType price;
    SSSetTypeCurrencyEx(m_grid, &price, 0, m_pMainDlg->m_nPriceDecimals, 0, 999999.999999, u'.', u',', true);
    // Tick boxes and buttons go on data rows only, as the fill writes them.
    for (const ProductGridColumns::Column& column : kColumns) {
        switch (column.cell) {
        case Cell::Unit: SSSetCellType(m_grid, column.col, SpreadArg::kAll, &unit); break;
        case Cell::Count: SSSetCellType(m_grid, column.col, SpreadArg::kAll, &count); break;
        case Cell::Price: SSSetCellType(m_grid, column.col, SpreadArg::kAll, &price); break;
        default: break;
        }
    }
}

void CProdStockDlg::SetColumnWidths()
{
    const auto shares = ProductGridColumns::Shares(kColumns, *m_pMainDlg);
    SetGridColWidths(m_grid, m_nGridWidth, kColCount + 1, shares.data());
}

// The export writes the list the grid shows, by the columns' fields, read
// on the export's worker as it writes them.
void CProdStockDlg::OnButtonExport()
{
    CQVMainServices& main = *m_pMainDlg;
    const QString key = SearchKeyword(true);
    const QString category = m_strCurType;
    const int nonZeroStock = m_bShowAllStock ? 0 : 1;
    const QString formats = ProductListOutput::ExportFormats(main, 4);
    const auto columns = ProductGridColumns::ExportOf(kColumns);
    ExportGridToExcel(
        this, PS::kExportTitle.arg(m_strCurType), main.m_db.path(),
        [category, key, nonZeroStock](CppSQLite3DB& db, long& count) {
            return CProductsBLL().GetProductsByTypeID(db, category, key, nonZeroStock, count, 0);
        },
        columns.titles, columns.fields, formats, *m_exportUi);
}

QString CProdStockDlg::SearchKeyword(bool safe)
{
    const QString key = ProductListOutput::Keyword(m_search->text(), safe);
    m_strKeyword = ProductListOutput::Keyword(m_search->text(), false);
    return key;
}

void CProdStockDlg::FillGrid(const QString& category)
{
    if (m_bFilling)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Holds the busy flag for the fill; a worker's hold is waited for
    // (bounded) and never released by the page.
    CBusyGuard busy(*m_pMainDlg);
    m_selectAll->SetCheck(0);
    CQVMainServices& main = *m_pMainDlg;
    ProdStockFilter filter;
    filter.category = category;
    filter.key = SearchKeyword(true);
    filter.showAll = m_bShowAllStock;
    filter.countDecimals = main.m_nCountDecimals;
    filter.priceDecimals = main.m_nPriceDecimals;
    filter.fields.resize(std::size(kColumns));
    for (const ProductGridColumns::Column& column : kColumns)
        if (column.source.field)
            filter.fields[std::size_t(column.col)] = QString::fromLatin1(column.source.field);
    const QString path = main.m_db.path();
    m_bFilling = true;
    // The worker reads on a connection of its own; the grid keeps what it
    // shows until the rows are all there.
    ProdStockRows rows;
    const TaskEnd end = RunTask(
        this, PS::kFillTitle, [&](TaskProgress& progress) { return ProdStockRows::Read(path, filter, progress, rows); },
        m_fillTask);

    const int lastRow = SSGetMaxRows(m_grid);
    SSSetRedraw(m_grid, false);
    m_grid->model().setChangesSuspended(true);
    const RowTypes types = MakeRowTypes(m_grid);
    if (lastRow >= 1) {
        // The list is written over the rows of the last one, which keeps the
        // texts of a long list from all being freed at once: the columns it
        // does not write are emptied here, the rows after it at the end.
        for (int c : {kColTick, kColBigClient, kColDelete, kColEdit})
            SSClearDataRange(m_grid, c, 1, c, -1);
        // Rows of an earlier, longer list lose their buttons and tick boxes.
        for (int c : {kColTick, kColDelete, kColEdit})
            m_grid->model().setCellType(m_grid->area(c, 1, c, lastRow), types.plain);
    }
    m_nNextRow = 1;
    if (end == TaskEnd::Done) {
        // A row for every product the query gave, the hidden ones too.
        SSSetMaxRows(m_grid, std::max(m_nPageRows, rows.read));
        const int loaded = rows.cells.rows();
        GridHandOver::TakeTexts(m_grid->model(), rows.cells, m_grid->headerRowCount(), 1);
        m_nNextRow = loaded + 1;
        if (loaded > 0) {
            m_grid->model().setCellType(m_grid->area(kColTick, 1, kColTick, loaded), types.tick);
            m_grid->model().setCellType(m_grid->area(kColDelete, 1, kColDelete, loaded), types.del);
            m_grid->model().setCellType(m_grid->area(kColEdit, 1, kColEdit, loaded), types.edit);
        }
    } else {
        // Failed or cancelled: the look of an empty list.
        SSSetMaxRows(m_grid, m_nPageRows);
    }
    if (m_nNextRow <= SSGetMaxRows(m_grid))
        SSClearDataRange(m_grid, 1, m_nNextRow, -1, -1);
    m_bFilling = false;
    m_grid->model().setChangesSuspended(false);
    SSSetRedraw(m_grid, true);
    if (end == TaskEnd::Failed) {
        QGuiApplication::restoreOverrideCursor();
        UpdateOverlay();
        SkinMsgBox(ProductNames::kMsgCaption, rows.failure.isEmpty() ? PS::kFillFailed : rows.failure, 48, 0);
        return;
    }
    if (m_nActiveRow > SSGetMaxRows(m_grid))
        m_nActiveRow = 1;
    ResetRowColours(m_nActiveRow);
    UpdateOverlay();
    QGuiApplication::restoreOverrideCursor();
}

void CProdStockDlg::ResetRowColours(int row)
{
    SSSetColorRange(m_grid, 1, SpreadArg::kAll, kColCount, SpreadArg::kAll, kRowBack, kRowText);
    m_rowColours.clear();
    m_nActiveRow = row;
    SSSetActiveCell(m_grid, 1, row);
    OnGridActiveCellChanged(1, row);
}

void CProdStockDlg::OnGridActiveCellChanged(int /*col*/, int /*row*/)
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (row < 1)
        return;
    // The previous row gets back the colours it had before.
    if (m_nActiveRow >= 1 && m_nActiveRow <= SSGetMaxRows(m_grid) && m_rowColours.size() == kColCount) {
        for (int c = 1; c <= kColCount; ++c)
            SSSetColor(m_grid, c, m_nActiveRow, m_rowColours[c - 1].first, m_rowColours[c - 1].second);
    }
    m_rowColours.resize(kColCount);
    for (int c = 1; c <= kColCount; ++c) {
        COLORREF back = kRowBack;
        COLORREF fore = kRowText;
        SSGetColor(m_grid, c, row, &back, &fore);
        m_rowColours[c - 1] = {back, fore};
    }
    SSSetColorRange(m_grid, 1, row, kColCount, row, kActiveBack, kRowText);
    m_nActiveRow = row;
    // Stock and prices are never the active cell.
    if (col >= kColStock && col <= kColPrice && row < m_nNextRow)
        SSSetActiveCell(m_grid, 0, row);
    ApplyRights();
}

bool CProdStockDlg::GridHasFocus() const
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == m_grid || m_grid->isAncestorOf(f));
}

void CProdStockDlg::MoveGridRow(int step)
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    const int last = SSGetMaxRows(m_grid);
    if (last < 1)
        return;
    row += step;
    if (row < 1)
        row = last;
    else if (row > last)
        row = 1;
    SSSetColorRange(m_grid, 1, SpreadArg::kAll, kColCount, SpreadArg::kAll, kRowBack, kRowText);
    m_rowColours.fill({kRowBack, kRowText}, kColCount);
    SSSetActiveCell(m_grid, col, row);
    SSSetColorRange(m_grid, 1, row, kColCount, row, kActiveBack, kRowText);
    m_nActiveRow = row;
}

void CProdStockDlg::OnGridKey(int vk, Qt::KeyboardModifiers /*mods*/, bool* consumed)
{
    HideTip();
    if (vk == VirtualKey::kUp || vk == VirtualKey::kDown) {
        MoveGridRow(vk == VirtualKey::kUp ? -1 : 1);
        *consumed = true;
        return;
    }
    if (vk == VirtualKey::kEscape) {
        *consumed = true;
        return;
    }
    // A key on the unit column sends the cursor home instead of acting.
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (vk != 0 && col == kColUnit && row >= 1) {
        SSSetActiveCell(m_grid, 0, 1);
        *consumed = true;
    }
}

void CProdStockDlg::OnButtonFind()
{
    SearchKeyword(false);
    FillGrid(CategoryOrAll());
}

void CProdStockDlg::OnSearchChange()
{
    // Typing only offers products; the list changes on 查找 or Enter.
    const QString text = SearchKeyword(false);
    ShowProductSuggest(text);
}

void CProdStockDlg::OnButtonDropList() { ShowProductSuggest(QString()); }

void CProdStockDlg::ShowProductSuggest(const QString& text) { m_top.ShowSuggest(m_prodDrop, this, m_pMainDlg, text); }
