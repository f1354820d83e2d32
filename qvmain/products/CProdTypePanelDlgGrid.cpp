// The list panel of the clothing products page: the product grid, its fill
// and layout, the Excel exports, the row highlight and the clicks that open
// a product.
#include "CProdTypePanelDlg.h"

#include "ClothProdNames.h"
#include "ProdStockNames.h"
#include "ProductGridColumns.h"
#include "ProductListOutput.h"
#include "ProductNames.h"

#include <CBalloonTip.h>
#include <CBusyGuard.h>
#include <CClothingBLL.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSysBLL.h>
#include <C_Grid.h>
#include <ExcelExport.h>
#include <GridHelpers.h>
#include <GridNotify.h>
#include <NumberText.h>
#include <PrintTemplateRequest.h>
#include <SkinMsgBox.h>

#include <QGuiApplication>
#include <QLineEdit>

namespace PS = ProdStockNames;

namespace {

constexpr COLORREF kRowBack = SkinColor::Rgb(255, 255, 255);
constexpr COLORREF kHighlightBack = SkinColor::Rgb(225, 235, 255);
constexpr COLORREF kNegative = SkinColor::Rgb(255, 0, 0);
constexpr COLORREF kPositive = SkinColor::Rgb(0, 0, 0);

using ProductGridColumns::Align;
using ProductGridColumns::Cell;
using ProductGridColumns::When;
using Dlg = CProdTypePanelDlg;

// The grid's columns, in the order of CProdTypePanelDlg::Col. The row
// number is the fixed column; the others from the code to the remark are
// read-only.
constexpr ProductGridColumns::Column kColumns[] = {
    {Dlg::kColRowNo, "行号", {}, 0.07},
    {Dlg::kColTick, "选择", {}, 0.05, When::Always, Cell::Tick},
    {Dlg::kColCode, "货品代码", {"ProductCode", "货品代码"}, 0.12, When::ProductCodes},
    {Dlg::kColName, "品名规格", {"ProductName", "品名规格"}, -1.0},
    {Dlg::kColType, "货品类别", {"TypeName", "货品类别"}, 0.08},
    {Dlg::kColStyle, "款型", {"StyleType"}, 0.0, When::Never},
    {Dlg::kColUnit, "单位", {"UnitName", "计量单位"}, 0.05, When::Always, Cell::Unit, Align::Center},
    {Dlg::kColStock, "库存", {"CurStock", "库存数量"}, 0.1, When::Always, Cell::Count, Align::Right, true},
    {Dlg::kColInPrice, "进货价", {"InPrice", "进货价"}, 0.08, When::CostsRight, Cell::Price, Align::Right, true},
    {Dlg::kColWholesale, "批发价", {"WholesalePrice", "批发价"}, 0.08, When::Always, Cell::Price, Align::Right, true},
    {Dlg::kColPrice, "零售价", {"Price", "零售价"}, 0.08, When::Always, Cell::Price, Align::Right, true},
    {Dlg::kColInitStock, "初始库存", {"InitStock"}, 0.0, When::Never, Cell::Text, Align::Right, true},
    {Dlg::kColRemark, "备注", {"Remark", "备注"}, 0.0, When::Never},
    {Dlg::kColDelete, "操作", {}, 0.05, When::DeleteRight, Cell::Button, Align::Center},
    {Dlg::kColEdit, "操作", {}, 0.05, When::Always, Cell::Button, Align::Center},
};
static_assert(std::size(kColumns) == Dlg::kColCount && ProductGridColumns::InColumnOrder(kColumns, 0) &&
              ProductGridColumns::ExportsHaveFields(kColumns));

int AlignCode(Align align)
{
    return align == Align::Center ? CGridArg::kAlignCenter : CGridArg::kAlignRight;
}

}  // namespace

void CProdTypePanelDlg::SetupGrid()
{
    C_Grid* g = m_grid;
    g->SetCols(kColCount);
    g->SetRows(kMinRows);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->model().setAutoRowNumbers(true);
    const int count = m_pMainDlg->m_nCountDecimals;
    const int price = m_pMainDlg->m_nPriceDecimals;
    for (const ProductGridColumns::Column& column : kColumns) {
        const int c = column.col;
        g->Cell(0, c).SetText(QString::fromUtf8(column.header));
        switch (column.cell) {
        case Cell::Tick: g->Column(c).SetCellType(CGridArg::kKindCheckBox); break;
        case Cell::Count:
        case Cell::Price:
            g->Column(c).SetCellType(CGridArg::kKindNumber);
            g->Column(c).SetDecimalLength(column.cell == Cell::Count ? count : price);
            break;
        case Cell::Button: g->Column(c).SetCellType(CGridArg::kKindLink); break;
        default: break;
        }
        if (column.align != Align::Default)
            g->Column(c).SetAlignment(AlignCode(column.align));
        if (column.centredHeader)
            g->Cell(0, c).SetAlignment(CGridArg::kAlignCenter);
        if (c >= kColCode && c <= kColRemark)
            g->Column(c).SetLocked(true);
    }
    g->Range(0, kColDelete, 0, kColEdit).Merge();
    InitGridStyle(g, true);

    connect(g, &C_Grid::LinkClicked, this, &CProdTypePanelDlg::OnGridLinkClick);
    connect(g, &C_Grid::RowEntered, this, &CProdTypePanelDlg::OnGridRowChange);
    connect(g, &C_Grid::CellAction, this, &CProdTypePanelDlg::OnGridClick);
    // A right press moves nothing, so the click that follows it is not
    // the operator's choice of a row.
    connect(g, &C_Grid::MouseDown, this, [this](int button, int, int, int) {
        if (button == CGridArg::kButtonRight)
            OnGridMouseDown();
    });
    connect(g, &C_Grid::TextChanged, this, [this](int row, int col) {
        // The fill colours its own rows.
        if (m_bFilling)
            return;
        if (col == kColTick)
            OnGridCheckChanged(row);
        else
            OnGridCellChanged(row, col);
    });
}

void CProdTypePanelDlg::LayoutGrid()
{
    const int header = m_grid->GetRowHeight(0);
    const int body = std::max(1, m_grid->GetRowHeight(1));
    const int visible = (m_grid->height() - header) / body + 1;
    const int rows = visible > kMinRows ? std::max(visible, m_nNextRow) : std::max(kMinRows, m_nNextRow);
    m_grid->SetRows(rows);
    const auto shares = ProductGridColumns::Shares(kColumns, *m_pMainDlg);
    SetCGridColWidths(m_grid, m_grid->width(), kColCount, shares.data());
}

void CProdTypePanelDlg::ExportProducts(const QString& keyword, bool hideZeroStock)
{
    ExportList(keyword, hideZeroStock, false);
}

void CProdTypePanelDlg::ExportStyleProducts(const QString& keyword, bool hideZeroStock)
{
    ExportList(keyword, hideZeroStock, true);
}

// The plain export writes the list the grid shows, by the columns' fields;
// the style export its own lines of every style, colour and size.
void CProdTypePanelDlg::ExportList(const QString& keyword, bool hideZeroStock, bool styleLines)
{
    CQVMainServices& main = *m_pMainDlg;
    const int nonZero = hideZeroStock ? 1 : 0;
    const QString category = m_strCategory;
    const auto columns = ProductGridColumns::ExportOf(kColumns);
    ExportGridToExcel(
        this, PS::kExportTitle.arg(m_strCategory), main.m_db.path(),
        [styleLines, category, keyword, nonZero](CppSQLite3DB& db, long& count) {
            return styleLines ? CClothingBLL().GetProductsByTypeID(db, category, keyword, nonZero, count, 0)
                              : CProductsBLL().GetProductsByTypeID(db, category, keyword, nonZero, count, 0);
        },
        styleLines ? ClothProdNames::kStyleExportTitles : columns.titles,
        styleLines ? ClothProdNames::kStyleExportFields : columns.fields,
        ProductListOutput::ExportFormats(main, styleLines ? 7 : 4), *m_exportUi);
}

void CProdTypePanelDlg::RunCommand(QLineEdit* search, bool hideZeroStock, int mode)
{
    if (!search)
        return;
    const QString key = ProductListOutput::Keyword(search->text(), true);
    switch (mode) {
    case kModeFill: FillGrid(key, hideZeroStock); break;
    case kModeExport: ExportProducts(key, hideZeroStock); break;
    case kModePrint: PrintProducts(PrintTemplateRequest::kModePrint, key, hideZeroStock); break;
    case kModePreview: PrintProducts(PrintTemplateRequest::kModePreview, key, hideZeroStock); break;
    case kModeStyleExport: ExportStyleProducts(key, hideZeroStock); break;
    default: break;
    }
}

void CProdTypePanelDlg::FillGrid(const QString& keyword, bool hideZeroStock)
{
    C_Grid* g = m_grid;
    // Only the rows of the last fill hold products, colours and tags (ticks
    // on the empty rows are refused); the spare row below them is emptied
    // too.
    const int last = std::min(g->GetRows() - 1, m_nNextRow);
    HideTip();
    m_bFilling = true;
    g->SetRedraw(false);
    // The view hears of the new rows once, at the end.
    g->model().setChangesSuspended(true);
    // No row keeps the product of an earlier fill. The list is written over
    // the rows of the last one, which keeps the texts of a long list from
    // all being freed at once: the tick column, which it does not write, is
    // emptied here, the rows after it at the end.
    if (last >= 1) {
        g->Range(1, kColTick, last, kColTick).ClearText();
        g->Range(1, kColTick, last, kColCount - 1).SetBackColor(kRowBack);
        g->Range(1, kColTick, last, kColCount - 1).SetForeColor(kPositive);
        for (int r = 1; r <= last; ++r)
            for (int c : {kColTick, kColRemark, kColDelete, kColEdit})
                g->Cell(r, c).SetTag(QString());
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Holds the busy flag for the fill; a worker's hold is waited for
    // (bounded) and never released by the panel.
    CBusyGuard busy(*m_pMainDlg);
    m_strKeyword = keyword;
    m_bHideZero = hideZeroStock;
    m_nNextRow = 1;

    CQVMainServices& main = *m_pMainDlg;
    const int countDecimals = main.m_nCountDecimals;
    const int priceDecimals = main.m_nPriceDecimals;
    try {
        // The rows are counted as they are read: the grid keeps the rows it
        // has, grows in steps and ends with one for every product the query
        // gave and the spare row.
        CppSQLite3Query q =
            CProductsBLL().ListProductsByTypeID(main.m_db, m_strCategory, keyword, hideZeroStock ? 1 : 0, 0);
        int read = 0;
        g->SetRows(std::max(kMinRows, g->GetRows()));
        // The columns' fields by position, looked up once for the whole list.
        const auto field = ProductGridColumns::FieldIndexes(kColumns, q);
        const int texts[] = {kColCode, kColName, kColType, kColStyle, kColUnit, kColRemark};
        const int fStock = field[kColStock];
        const int fInit = field[kColInitStock];
        const int fId = q.fieldIndex(QStringLiteral("ProductID"));
        const int fPrices[] = {field[kColInPrice], field[kColWholesale], field[kColPrice]};
        for (; !q.eof(); q.nextRow()) {
            ++read;
            const double stock = q.getFloatField(fStock, 0.0);
            if (hideZeroStock && ProductListOutput::IsShownAsZero(stock, countDecimals))
                continue;
            const int r = m_nNextRow;
            if (r >= g->GetRows())
                g->SetRows(2 * r);
            const QString id = q.getStringField(fId);
            for (const int c : texts)
                g->Cell(r, c).SetText(q.getStringField(field[c]));
            g->Cell(r, kColStock).SetText(FormatDecimal(stock, countDecimals));
            for (int i = 0; i < 3; ++i)
                g->Cell(r, kColInPrice + i).SetText(FormatDecimal(q.getFloatField(fPrices[i], 0.0), priceDecimals));
            g->Cell(r, kColInitStock).SetText(FormatDecimal(q.getFloatField(fInit, 0.0), countDecimals));
            g->Cell(r, kColDelete).SetText(QStringLiteral("删除"));
            g->Cell(r, kColEdit).SetText(QStringLiteral("修改"));
            for (int c : {kColTick, kColDelete, kColEdit})
                g->Cell(r, c).SetTag(id);
            // The rows were reset to black: only negatives change colour. A
            // number cell keeps its value rounded, never as "-0".
            for (int c = kColStock; c <= kColPrice; ++c)
                if (g->model().text(r, c).startsWith(u'-'))
                    OnGridCellChanged(r, c);
            ++m_nNextRow;
        }
        g->SetRows(std::max(kMinRows, read + 1));
    } catch (const CppSQLite3Exception& e) {
        QGuiApplication::restoreOverrideCursor();
        ShowDbError(e.errorMessage());
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    const int lastOld = std::min(last, g->GetRows() - 1);
    if (m_nNextRow <= lastOld)
        g->Range(m_nNextRow, kColTick, lastOld, kColCount - 1).ClearText();
    if (m_nNextRow > 1) {
        m_nHighlight = std::clamp(m_nHighlight, 1, m_nNextRow - 1);
        HighlightRow(m_nHighlight, true);
    }
    g->model().setChangesSuspended(false);
    LayoutGrid();
    update();
    g->SetRedraw(true);
    g->Refresh();
    m_bFilling = false;
    QGuiApplication::restoreOverrideCursor();
}

void CProdTypePanelDlg::HighlightRow(int row, bool on)
{
    if (row < 1 || row >= m_grid->GetRows())
        return;
    m_grid->Range(row, kColTick, row, kColCount - 1).SetBackColor(on ? kHighlightBack : kRowBack);
}

int CProdTypePanelDlg::RowProductId(int row) const
{
    return m_grid->Cell(row, kColTick).Tag().toInt();
}

bool CProdTypePanelDlg::RowHasName(int row) const
{
    QString name = GridCellText(m_grid, row, kColName);
    CSysBLL::GetSafeString(name);
    return !name.isEmpty();
}

void CProdTypePanelDlg::OnGridRowChange(int row)
{
    m_bSuppressClick = false;
    // The grid's last row is its spare row; it is never the highlighted one.
    if (row == m_nHighlight || row == m_grid->GetRows() - 1 || row <= 0 || !RowHasName(row))
        return;
    HighlightRow(m_nHighlight, false);
    m_nHighlight = row;
    HighlightRow(row, true);
}

void CProdTypePanelDlg::OnGridMouseDown() { m_bSuppressClick = true; }

void CProdTypePanelDlg::OnGridClick(int row, int col)
{
    HideTip();
    if (m_bSuppressClick)
        return;
    if (col == kColTick) {
        // Empty rows cannot be ticked.
        if (m_grid->Cell(row, kColTick).Tag().isEmpty())
            m_grid->Cell(row, kColTick).SetText(QString());
        return;
    }
    if (col <= kColTick || col >= kColCount - 3 || row <= 0)
        return;
    if (!RowHasName(row)) {
        // An empty row asks for a new product, for who may add one.
        if (m_pMainDlg->HasRight(PS::kRightAdd))
            emit OpenRequested(0, QString());
        return;
    }
    OpenProductRow(row, kColEdit);
}

void CProdTypePanelDlg::OpenProductRow(int row, int tagCol)
{
    const int id = m_grid->Cell(row, tagCol).Tag().toInt();
    if (id <= 0)
        return;
    const int countDecimals = m_pMainDlg->m_nCountDecimals;
    const int priceDecimals = m_pMainDlg->m_nPriceDecimals;
    const auto text = [&](int col) { return GridCellText(m_grid, row, col); };
    const auto number = [&](int col, int decimals) {
        return FormatDecimal(m_grid->Cell(row, col).DoubleValue(), decimals);
    };
    const QStringList fields{text(kColCode),
                             text(kColName),
                             text(kColType),
                             text(kColStyle),
                             text(kColUnit),
                             text(kColRemark),
                             number(kColStock, countDecimals),
                             number(kColInitStock, countDecimals),
                             number(kColInPrice, priceDecimals),
                             number(kColWholesale, priceDecimals),
                             number(kColPrice, priceDecimals)};
    emit OpenRequested(id, fields.join(ClothProdNames::kRecordSeparator));
}

void CProdTypePanelDlg::OnGridLinkClick(int row, int col, QString* text, bool* cancel)
{
    // Link cells never enter editing.
    *cancel = true;
    text->clear();
    HideTip();
    if (row <= 0)
        return;
    if (col == kColEdit)
        OpenProductRow(row, kColEdit);
    else if (col == kColDelete)
        DeleteRow(row);
}

void CProdTypePanelDlg::OnGridCellChanged(int row, int col)
{
    if (row <= 0 || col < kColUnit || col > kColPrice)
        return;
    const QString value = GridCellText(m_grid, row, col);
    bool ok = false;
    const double number = value.toDouble(&ok);
    m_grid->Cell(row, col).SetForeColor(!value.isEmpty() && ok && number < 0 ? kNegative : kPositive);
}

void CProdTypePanelDlg::OnGridCheckChanged(int row)
{
    if (m_bFilling || row <= 0 || RowHasName(row))
        return;
    const C_GridCell cell = m_grid->Cell(row, kColTick);
    if (!cell.Text().isEmpty())
        cell.SetText(QString());
    if (!cell.Tag().isEmpty())
        cell.SetTag(QString());
}

void CProdTypePanelDlg::ShowCellTip(const QString& text, int row, int col)
{
    if (!m_tip)
        return;
    const C_GridCell cell = m_grid->Cell(row, col);
    const QPoint at = m_grid->mapToGlobal(QPoint(cell.Left() + 10, cell.Top() + 10));
    m_tip->ShowHelpTooltip(at, text);
}
