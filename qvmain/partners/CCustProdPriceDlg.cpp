/*
 * Turns what the operator types, clicks or picks in the grid into completed product rows, then
 * hands the named rows to the product library in one call for the customer in the field. A code
 * lookup writes the product's name and, when the product changed, goes on into the name lookup,
 * which fetches unit, prices and product ID. That ID, kept in a column of zero width, marks a row
 * as resolved, and the lookups compare against it so that a price already typed is not
 * overwritten. The text of the last search is remembered so that one typed name opens the product
 * list once.
 */
#include "CCustProdPriceDlg.h"

#include "CustPriceNames.h"

#include <BllTexts.h>
#include <CBalloonTip.h>
#include <CCompanyPickerDlg.h>
#include <CProductMultiSelDlg.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <CSuperLog.h>
#include <CppSQLite3Exception.h>
#include <GridHelpers.h>
#include <NumberText.h>
#include <PickGridCell.h>
#include <SkinFont.h>
#include <SpreadApi.h>
#include <SplitString.h>
#include <VirtualKey.h>


namespace CP = CustPriceNames;
using Rows = CPriceEntryRows;
using BllTexts::Safe;

namespace {

const QString kZero = QStringLiteral("0");
const QString kUnknownCode =
    QStringLiteral("该货品代码没有对应的货品，请修改货品代码或在品名规格字段直接录入货品");

}  // namespace

// InitGrid runs before the connections, so the texts and the active cell it sets reach none of the
// handlers connected here.
CCustProdPriceDlg::CCustProdPriceDlg(CQVMainServices& main, QWidget* parent)
    : CPriceEntryPanel(parent, &main, QStringLiteral("客户："), PromptText(), {2332, 2331, 1530, 1185}, kColName,
                       kColPick, kDataCols)
{
    InitGrid();

    connect(m_btnSave, &QPushButton::clicked, this, &CCustProdPriceDlg::SaveAll);
    connect(m_btnCancel, &QPushButton::clicked, this, &CCustProdPriceDlg::OnCancel);

    connect(m_grid, &CSpreadGrid::Click, this, [this](int, int) { OnGridClick(false); });
    connect(m_grid, &CSpreadGrid::DblClick, this, [this](int, int) { OnGridClick(true); });
    connect(m_grid, &CSpreadGrid::KeyUp, this, &CCustProdPriceDlg::OnGridKeyUp);
    // An input method delivers its text without key events: what is typed
    // into the name cell's editor counts as well.
    connect(&m_grid->model(), &GridModel::cellTextChanged, this, [this](int row, int col) {
        // Texts that the lookups write with no editor open are not typing and must not open the
        // product list. The comparison with the current cell ties the change to the editor, and
        // the row test keeps the header out.
        if (col == kColName && m_grid->view().isEditing() && m_grid->spreadRow(row) > 0 &&
            m_grid->view().currentRow() == row && m_grid->view().currentColumn() == col)
            OnNameTyped();
    });
    connect(m_grid, &CSpreadGrid::KeyPreview, this, &CCustProdPriceDlg::OnGridKeyPreview);
    // Without a positive target cell the product list stays open, yet the row that was left is
    // still looked up. The last argument goes unused: leaving a cell is not refused here, even
    // when its product is unknown.
    connect(m_grid, &CSpreadGrid::LeaveCell, this, [this](int col, int row, int newCol, int newRow, bool*) {
        if (newCol > 0 && newRow > 0)
            HideProductList();
        OnLeaveCell(col, row);
    });
    connect(m_grid, &CSpreadGrid::Scrolled, this, &CCustProdPriceDlg::HideProductList);
}

CCustProdPriceDlg::~CCustProdPriceDlg() = default;

QString CCustProdPriceDlg::PromptText() { return QStringLiteral("请直接输入或者选择客户"); }

void CCustProdPriceDlg::InitGrid()
{
    ::InitGrid(m_grid, true, false);
    SSSetMaxCols(m_grid, kDataCols);
    SSSetMaxRows(m_grid, Rows::kDefaultRows);
    const char* const headers[] = {"行号", "货品代码", "品名规格", "品名规格", "单位",
                                   "零售价", "批发价", "大客户批发价", "ID"};
    // kDataCols is 8, so the loop reads 9 texts, index 0 being the row number column. A new column
    // needs its text in the array as well, or the loop reads past its end.
    for (int c = 0; c <= kDataCols; ++c)
        SSSetText(m_grid, c, 0, QString::fromUtf8(headers[c]));
    // The name header spans the "…" column too, which is why the array holds the same text twice.
    SSAddCellSpan(m_grid, kColName, 0, 2, 1);
    SSSetRowHeightInPixels(m_grid, 0, Rows::kHeaderHeight);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kAll, Rows::kRowHeight);
    SSSetUserResize(m_grid, kUserResizeCol);

    SpreadCellType edit;
    SSSetTypeEdit(m_grid, &edit, 0, 0);
    SSSetCellType(m_grid, kColCode, SpreadArg::kAll, &edit);
    SSSetCellType(m_grid, kColName, SpreadArg::kAll, &edit);
    SpreadCellType centred;
    SSSetTypeStaticText(m_grid, &centred, SpreadArg::kTextCenter);
    SSSetCellType(m_grid, kColPick, SpreadArg::kAll, &centred);
    SSSetCellType(m_grid, kColUnit, SpreadArg::kAll, &centred);
    // "楷体_GB2312", 16 pixels high, light: the "…" reads as a button.
    SSSetFont(m_grid, kColPick, SpreadArg::kAll, SkinFont::Make(QStringLiteral("楷体_GB2312"), 16, 300));
    SpreadCellType price;
    // The three price columns share one cell type although only the special price is meant for
    // typing; OnGridClick moves the active cell away from the other two.
    SSSetTypeCurrencyEx(m_grid, &price, 0, m_main->m_nPriceDecimals, 0, kMaxPrice, u'.', u',', true);
    for (int c : {kColRetail, kColWholesale, kColPrice})
        SSSetCellType(m_grid, c, SpreadArg::kAll, &price);
    SpreadCellType id;
    SSSetTypeStaticText(m_grid, &id, 0);
    SSSetCellType(m_grid, kColProductID, SpreadArg::kAll, &id);
    for (int row = 1; row <= Rows::kDefaultRows; ++row)
        m_rows.PaintRow(row, false);
    // The code column has no width unless product codes are in use, so the first cell must follow
    // the same setting as LayOut and FirstEntryColumn.
    SSSetActiveCell(m_grid, m_main->m_bIsProdCode ? kColCode : kColName, 1);
}

// ---- layout ------------------------------------------------------------------

void CCustProdPriceDlg::LayOut()
{
    // One share per column from 0 on, the name column being marked -1. The others add up to 0.58
    // with product codes and 0.48 without. The product ID gets 0: it is row data for the lookups
    // and the save, not for the operator.
    const double shares[kDataCols + 1] = {0.06, m_main->m_bIsProdCode ? 0.1 : 0.0, -1, 0.06, 0.06, 0.1, 0.1, 0.1, 0};
    // The rows stay when fewer fit: a shrink never drops an entry.
    LayOutPanel(kDataCols + 1, shares, false);
}

// ---- customer ----------------------------------------------------------------

void CCustProdPriceDlg::ShowFieldList(const QString& search)
{
    // One customer per entry: several names joined would match none.
    if (!m_custList) {
        m_custList = new CCompanyPickerDlg(this, 0, m_main, false);
        // The customer taken: the prices are typed next, as after Tab.
        m_custList->SetAfterEnter([this](QWidget*) { EnterGrid(); });
    }
    (void)m_custList->Fill(search, CCompanyPickerDlg::kCustomers, m_edField, m_main, false, false);
}

void CCustProdPriceDlg::HideFieldList()
{
    if (m_custList && m_custList->isVisible())
        m_custList->HidePopup();
}

void CCustProdPriceDlg::LoadCustomer(const QString& customer, const QString& product)
{
    // Row 1 is filled here and not through FillRowByName, because that method takes the customer
    // from the field, which is set further down. An unknown product or a failed query leaves the
    // row empty, and the panel still opens for the customer.
    ClearGrid();
    if (!product.isEmpty()) {
        try {
            CppSQLite3Query q = CProductsBLL().GetCustProductByProdName(m_main->m_db, product, customer, false);
            if (!q.eof()) {
                SSSetText(m_grid, kColCode, 1, q.getStringField(QStringLiteral("ProductCode")));
                SSSetText(m_grid, kColName, 1, product);
                SSSetText(m_grid, kColUnit, 1, q.getStringField(QStringLiteral("UnitName")));
                SetPrices(1, q.getStringField(QStringLiteral("OutPrice")),
                          q.getStringField(QStringLiteral("WholesalePrice")),
                          q.getStringField(QStringLiteral("CompPrice")));
                SSSetText(m_grid, kColProductID, 1, q.getStringField(QStringLiteral("ProductID")));
            }
        } catch (const CppSQLite3Exception& e) {
            CSuperLog::WriteLog(QStringLiteral("CCustProdPriceDlg::LoadCustomer:") + e.errorMessage(),
                                LOG_LEVEL_INFO, true);
        }
    }
    m_edField->SetText(customer);
    // The grid may have no active row at this point; the row highlighted last then stands in.
    int row = ActiveRow();
    if (row <= 0)
        row = m_rows.HighlightedRow();
    m_rows.Highlight(row);
    show();
}

// ---- products of the rows ------------------------------------------------------

void CCustProdPriceDlg::SetPrices(int row, const QString& retail, const QString& wholesale, const QString& special)
{
    // Text that is no number converts to 0, so an empty price field of a record shows as a
    // formatted zero and not as a blank cell.
    SSSetText(m_grid, kColRetail, row, FormatPrice(retail.toDouble()));
    SSSetText(m_grid, kColWholesale, row, FormatPrice(wholesale.toDouble()));
    SSSetText(m_grid, kColPrice, row, FormatPrice(special.toDouble()));
}

void CCustProdPriceDlg::FillRowByCode(int row)
{
    // An empty code leaves the row as it is, since a product can also be entered by name alone.
    const QString code = Safe(SSGetText(m_grid, kColCode, row));
    if (code.isEmpty())
        return;
    try {
        CppSQLite3Query q = CProductsBLL().GetProductByCode(m_main->m_db, code);
        if (!q.eof()) {
            // The name goes in first because FillRowByName searches by the text of that cell.
            SSSetText(m_grid, kColName, row, q.getStringField(QStringLiteral("ProductName")));
            // The same product again changes nothing more, so leaving the code cell a second time
            // keeps a special price typed meanwhile.
            if (q.getStringField(QStringLiteral("ProductID")) != SSGetText(m_grid, kColProductID, row)) {
                // An emptied ID cannot match the product found, so keepSameProduct does not end
                // the name lookup early and the unit and prices are fetched.
                SSSetText(m_grid, kColProductID, row, QString());
                FillRowByName(row, true);
            }
            return;
        }
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("CCustProdPriceDlg::FillRowByCode:") + e.errorMessage(), LOG_LEVEL_INFO,
                            true);
        // A failed query is not an unknown code: returning here keeps the row from being cleared
        // and the tip from showing.
        return;
    }
    // The code itself stays in its cell to be corrected; what belonged to the former product goes.
    for (int c : {kColName, kColUnit, kColProductID})
        SSSetText(m_grid, c, row, QString());
    SetPrices(row, kZero, kZero, kZero);
    TipAtCell(kColCode, row, -25, -10, kUnknownCode);
}

// Works in two steps: the name finds the product, then product and customer together find the
// prices. keepSameProduct is true when a cell is left or Enter is pressed, and false for a choice
// from the product list, which fetches the prices anew.
void CCustProdPriceDlg::FillRowByName(int row, bool keepSameProduct)
{
    const QString name = Safe(SSGetText(m_grid, kColName, row));
    if (name.isEmpty()) {
        // Without an ID the row counts as unresolved, so a name entered later is looked up in
        // full. The other cells keep their text; the save skips a row without a name.
        SSSetText(m_grid, kColProductID, row, QString());
        return;
    }
    try {
        CProductsBLL products;
        CppSQLite3Query found = products.GetProductByName(m_main->m_db, name);
        if (!found.eof()) {
            SSSetText(m_grid, kColCode, row, found.getStringField(QStringLiteral("ProductCode")));
            // Example: the row holds ID 7 and its special price was changed to 9.5. Leaving the
            // name cell again finds ID 7 and stops here, so 9.5 stays; going on would put the
            // stored price back.
            if (keepSameProduct &&
                found.getStringField(QStringLiteral("ProductID")) == SSGetText(m_grid, kColProductID, row))
                return;
            // Without a customer the prompt is asked for, which names none:
            // the wholesale price is offered (an empty name would offer 0).
            const QString customer = FieldText();
            CppSQLite3Query q = products.GetCustProductByProdName(
                m_main->m_db, name, customer.isEmpty() ? PromptText() : customer, false);
            if (!q.eof()) {
                SSSetText(m_grid, kColUnit, row, q.getStringField(QStringLiteral("UnitName")));
                SetPrices(row, q.getStringField(QStringLiteral("OutPrice")),
                          q.getStringField(QStringLiteral("WholesalePrice")),
                          q.getStringField(QStringLiteral("CompPrice")));
                SSSetText(m_grid, kColProductID, row, q.getStringField(QStringLiteral("ProductID")));
                return;
            }
        }
    } catch (const CppSQLite3Exception& e) {
        // The row keeps what it showed; the save checks the name again.
        CSuperLog::WriteLog(QStringLiteral("CCustProdPriceDlg::FillRowByName:") + e.errorMessage(), LOG_LEVEL_INFO,
                            true);
        return;
    }
    // Reached when either query finds nothing. Code, unit and prices are cleared only if the row
    // held a product before, as they were that product's. A row without an ID keeps them, so a
    // price typed beside an unknown name survives the next lookup.
    if (!SSGetText(m_grid, kColProductID, row).isEmpty()) {
        SSSetText(m_grid, kColCode, row, QString());
        SSSetText(m_grid, kColUnit, row, QString());
        SetPrices(row, kZero, kZero, kZero);
    }
    SSSetText(m_grid, kColProductID, row, QString());
}

void CCustProdPriceDlg::ShowProductList(const QString& search)
{
    // Created and connected once; connecting on each call would run OnProductsChosen several times
    // for one choice.
    if (!m_prodList) {
        m_prodList = new CProductMultiSelDlg(this);
        connect(m_prodList, &CProductMultiSelDlg::ProductsChosen, this,
                [this](QWidget*, const QString& records) { OnProductsChosen(records); });
    }
    m_prodList->ShowFiltered(search, m_grid, kColName, m_main);
}

void CCustProdPriceDlg::HideProductList()
{
    if (m_prodList && m_prodList->isVisible())
        m_prodList->HidePopup();
}

void CCustProdPriceDlg::OnProductsChosen(const QString& records)
{
    QStringList names;
    // The 1 is the zero-based place of the name in a record. A row of 0 means there is nothing to
    // fill.
    int row = StartChosenRows(records, 1, names);
    if (row == 0)
        return;
    for (int i = 0; i < names.size(); ++i) {
        SSSetText(m_grid, kColName, row, names.at(i));
        // This is the key OnNameTyped builds, for example "A_3" for name A in row 3, so a key
        // release that follows the choice does not open the list again.
        m_strLastSearch = QStringLiteral("%1_%2").arg(names.at(i)).arg(row);
        FillRowByName(row, false);
        // After the last product the cursor goes to its price with the whole text selected, so
        // typing replaces it. Nothing in this loop adds a row: the rows for all names have to
        // exist before it starts.
        if (i + 1 == names.size()) {
            SSSetActiveCell(m_grid, kColPrice, row);
            m_rows.Highlight(row);
            SSSetEditSel(m_grid, 0, -1);
        } else {
            ++row;
            SSSetActiveCell(m_grid, kColName, row);
        }
    }
}

// ---- grid events -------------------------------------------------------------------

void CCustProdPriceDlg::OnGridClick(bool doubleClick)
{
    const int col = ActiveCol();
    const int row = ActiveRow();
    if (col <= 0 || row <= 0)
        return;
    if (doubleClick) {
        m_rows.PaintRow(m_rows.HighlightedRow(), false);
        m_rows.PaintRow(row, true);
    } else {
        m_rows.Highlight(row);
    }
    // Retail and wholesale prices are the product's, not edited here.
    if (col == kColRetail || col == kColWholesale)
        SSSetActiveCell(m_grid, 0, row);
    else if (col == kColPick && !doubleClick)
        ShowProductList(QString());
}

void CCustProdPriceDlg::OnGridKeyUp(int vk)
{
    // The arrows were the list's or the grid's on the way down.
    if (vk == VirtualKey::kLeft || vk == VirtualKey::kRight || vk == VirtualKey::kUp || vk == VirtualKey::kDown)
        return;
    OnNameTyped();
}

void CCustProdPriceDlg::OnNameTyped()
{
    // Called for key releases in any column, hence the check of the active cell.
    const int row = ActiveRow();
    if (ActiveCol() != kColName || row <= 0)
        return;
    const QString text = SSGetText(m_grid, kColName, row);
    // One keystroke can report the same text twice, by the key release and by the text change; the
    // second report finds the key unchanged and stops. The row is part of the key, so the same
    // name in another row searches again.
    const QString key = QStringLiteral("%1_%2").arg(text).arg(row);
    if (key == m_strLastSearch)
        return;
    m_strLastSearch = key;
    ShowProductList(text);
}

int CCustProdPriceDlg::FirstEntryColumn() const { return m_main->m_bIsProdCode ? kColCode : kColName; }

void CCustProdPriceDlg::OnGridKeyPreview(int vk, Qt::KeyboardModifiers /*mods*/, bool* consumed)
{
    // Escape is consumed even if no list was open and no edit was undone, so it does not reach the
    // grid.
    if (vk == VirtualKey::kEscape) {
        HideProductList();
        (void)UndoCellEdit();
        *consumed = true;
        return;
    }
    if (PickGridCell::RouteKey(
            vk, m_prodList, [this] { OnGridEnter(); }, [this](int step) { MoveRow(step); }))
        *consumed = true;
}

void CCustProdPriceDlg::AddRowIfLast(int row)
{
    // Example: in row 16 of 16 the grid grows to 17, so Enter has a next row to go to.
    if (row == SSGetMaxRows(m_grid))
        m_rows.SetRowCount(row + 1);
}

void CCustProdPriceDlg::OnGridEnter()
{
    // An open list with a current row takes Enter first. If nothing is current in it, Enter
    // applies to the text typed in the cell.
    if (m_prodList && m_prodList->isVisible() && m_prodList->CurrentRow() >= 0) {
        m_prodList->CommitSelection();
        return;
    }
    const int col = ActiveCol();
    const int row = ActiveRow();
    if (row <= 0)
        return;
    // Closing the editor first puts the typed text into the cell, where the lookups read it.
    SSSetEditMode(m_grid, false);
    if (col == kColCode) {
        FillRowByCode(row);
        // A product taken by its code wants its price; an unknown code
        // leaves the name to be typed.
        SSSetActiveCell(m_grid, SSGetText(m_grid, kColProductID, row).isEmpty() ? kColName : kColPrice, row);
    } else if (col == kColName) {
        FillRowByName(row, true);
        if (!SSGetText(m_grid, kColProductID, row).isEmpty())
            SSSetActiveCell(m_grid, kColPrice, row);
        // A name without a known product gets a following row as well, since the save accepts it
        // as an entry.
        if (!Safe(SSGetText(m_grid, kColName, row)).isEmpty())
            AddRowIfLast(row);
    } else {
        // The row must be added before the cursor moves, or row + 1 would not exist on the last
        // row.
        AddRowIfLast(row);
        SSSetActiveCell(m_grid, m_main->m_bIsProdCode ? kColCode : kColName, row + 1);
        m_rows.Highlight(row + 1);
    }
}

void CCustProdPriceDlg::OnLeaveCell(int col, int row)
{
    if (row <= 0)
        return;
    // Leaving by mouse or another key completes the row as Enter does. A second lookup after Enter
    // changes nothing for a resolved row.
    if (col == kColCode)
        FillRowByCode(row);
    else if (col == kColName)
        FillRowByName(row, true);
}

void CCustProdPriceDlg::ClearGrid()
{
    ClearCells();
    // Otherwise the same name typed into the same row after a save would count as already searched
    // and open no list.
    m_strLastSearch.clear();
}

// ---- save and cancel ------------------------------------------------------------

void CCustProdPriceDlg::SaveAll()
{
    // What is typed into a cell counts.
    SSSetEditMode(m_grid, false);
    const QString customer = FieldText();
    if (customer.isEmpty()) {
        TipAtField(QStringLiteral("请输入客户名称！"));
        return;
    }
    // Each entry keeps its grid row, so that a refused product is shown
    // where it stands, whatever blank rows lie before it.
    QList<QStringList> entries;
    // With names in rows 1 and 4 only, this becomes {1, 4}, so the entry at index 1 leads back to
    // row 4.
    QList<int> gridRows;
    for (int row = 1; row <= SSGetMaxRows(m_grid); ++row) {
        const QString name = GetGridCellText(m_grid, kColName, row);
        if (name.isEmpty())
            continue;
        double retail = 0;
        double wholesale = 0;
        double special = 0;
        SSGetFloat(m_grid, kColRetail, row, &retail);
        SSGetFloat(m_grid, kColWholesale, row, &wholesale);
        SSGetFloat(m_grid, kColPrice, row, &special);
        // The row's code is its product's (a lookup writes both): the
        // library stores the code an entry gives, so an empty one would
        // leave the price unfound by its product's code.
        entries.append({Safe(SSGetText(m_grid, kColCode, row)), name, SSGetText(m_grid, kColUnit, row),
                        FormatPrice(retail), FormatPrice(wholesale), FormatPrice(special),
                        SSGetText(m_grid, kColProductID, row)});
        gridRows.append(row);
    }
    if (entries.isEmpty()) {
        RefuseEmptyGrid(kColName, QStringLiteral("请输入货品资料"));
        return;
    }
    QString error;
    int failed = -1;
    const int result =
        CProductsBLL().InsertCustPriceByCust(m_main->m_db, entries, int(entries.size()), customer, error, failed);
    // A refusal returns before the grid is emptied, so the entries stay for correction.
    if (ShowRefusal(result, error, failed, gridRows, kColCode))
        return;
    ClearGrid();
    TellSaved(customer, int(entries.size()));
}

void CCustProdPriceDlg::OnCancel()
{
    HideFieldList();
    HideProductList();
    ClearGrid();
    // Enter may have added rows and the layout does not drop them, so cancelling sets the count
    // back to what fits. The cells are emptied first, so no entry is cut off.
    m_rows.SetRowCount(m_nFitRows);
    m_tip->HideTooltip();
    emit ViewRequested(CP::kViewList, QString());
    if (QWidget* host = parentWidget())
        host->setFocus();
}
