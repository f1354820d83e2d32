/*
 * Edits the wholesale prices that customers pay for one product: a product field with a price line
 * beside it, above a grid with a customer and a price in each row. Choosing a product fills the
 * price line, while typing or picking a customer name looks up that customer's price and writes it
 * into the row with a product ID. The base panel supplies the field, the grid, the buttons and the
 * row highlighting. Saving gathers the rows that have a name, hands them over in one call and
 * empties the grid only when that call is not refused. The lookups, both lists and the save do
 * nothing without a main window.
 */
#include "CProdCustPriceDlg.h"

#include <BllTexts.h>
#include <CBalloonTip.h>
#include <CCompanyPickerDlg.h>
#include <CCustomerBLL.h>
#include <CProductMultiSelDlg.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSuperLog.h>
#include <CppSQLite3Exception.h>
#include <GridHelpers.h>
#include <NumberText.h>
#include <ProgramFolder.h>
#include <SkinFont.h>
#include <SpreadApi.h>
#include <SplitString.h>
#include <VirtualKey.h>

#include <QKeyEvent>
#include <QPainter>

namespace {

using BllTexts::Safe;

// A rectangle given by its edges, the right and bottom ones outside it.
QRect FromLTRB(int left, int top, int right, int bottom)
{
    // QRect takes a width and a height, so the edges 278 and 578 become a width of 300.
    return QRect(left, top, right - left, bottom - top);
}

const QString kPriceLabel = QStringLiteral("零售价：%1，批发价：%2");

}  // namespace

// PromptText() is called while the base is still being constructed, so it must not read any
// member.
CProdCustPriceDlg::CProdCustPriceDlg(QWidget* parent, CQVMainServices* main)
    : CPriceEntryPanel(parent, main, QStringLiteral("货品："), PromptText(), {2333, 2064, 2318, 2317}, kColName,
                       kColPick, kDataCols)
{
    m_btnPrices = new CSkinBtn(this);
    m_btnPrices->setObjectName(QStringLiteral("ctl_2319"));
    // A click on the price line must not take the focus from the product field or from a cell
    // being edited.
    m_btnPrices->setFocusPolicy(Qt::NoFocus);
    // The price line is a button only to be drawn like the others: plain
    // black text on the panel.
    m_btnPrices->SetBitmaps(QString(), QString(), QString(), QString());
    m_btnPrices->SetAlignLeft(true);
    m_btnPrices->SetTextColors(SkinColor::kBlack, SkinColor::kBlack);


    InitGrid();

    connect(m_btnSave, &QPushButton::clicked, this, &CProdCustPriceDlg::OnSave);
    connect(m_btnCancel, &QPushButton::clicked, this, &CProdCustPriceDlg::OnCancel);

    connect(m_grid, &CSpreadGrid::Click, this, [this](int, int) { OnGridClick(); });
    connect(m_grid, &CSpreadGrid::KeyUp, this, &CProdCustPriceDlg::OnGridKeyUp);
    // An input method delivers its text without key events: what is typed
    // into the name cell's editor counts as well.
    connect(&m_grid->model(), &GridModel::cellTextChanged, this, [this](int row, int col) {
        // Only a change in the active name cell with its editor open counts as typing. Names
        // written by code into other cells, and the titles in row 0, must not open the customer
        // list.
        if (col == kColName && m_grid->view().isEditing() && m_grid->spreadRow(row) > 0 &&
            m_grid->view().currentRow() == row && m_grid->view().currentColumn() == col)
            OnCustomerTyped();
    });
    connect(m_grid, &CSpreadGrid::KeyPreview, this, &CProdCustPriceDlg::OnGridKeyPreview);
    connect(m_grid, &CSpreadGrid::LeaveCell, this,
            [this](int col, int row, int newCol, int newRow, bool*) {
                // The row is looked up on every leave, but the list closes only when another cell
                // is entered. A leave with no target cell, where newCol or newRow is not positive,
                // keeps it open.
                OnLeaveCell(col, row);
                if (newCol > 0 && newRow > 0)
                    HideCustomerList();
            });
    // The list stands at a cell, so it would be left in the wrong place once the rows move under
    // it.
    connect(m_grid, &CSpreadGrid::Scrolled, this, &CProdCustPriceDlg::HideCustomerList);
}

CProdCustPriceDlg::~CProdCustPriceDlg() = default;

QString CProdCustPriceDlg::PromptText()
{
    return QStringLiteral("请直接输入或选择货品");
}

// The member hides the helper function of the same name, so the helper is called with a leading
// "::"; without it the call would look for a member taking these arguments. The column and row
// counts are set before the titles, cell types and fonts that rely on them.
void CProdCustPriceDlg::InitGrid()
{
    ::InitGrid(m_grid, true, false);
    SSSetMaxCols(m_grid, kDataCols);
    SSSetMaxRows(m_grid, kDefaultRows);
    SSSetText(m_grid, 0, 0, QStringLiteral("行号"));
    SSSetText(m_grid, kColName, 0, QStringLiteral("客户名称"));
    SSSetText(m_grid, kColPick, 0, QStringLiteral("客户名称"));
    SSSetText(m_grid, kColPrice, 0, QStringLiteral("大客户批发价"));
    SSSetText(m_grid, kColProductID, 0, QStringLiteral("ID"));
    // One header cell covers the name column and the pick column, which works only while kColPick
    // directly follows kColName.
    SSAddCellSpan(m_grid, kColName, 0, 2, 1);
    SSSetRowHeightInPixels(m_grid, 0, kHeaderHeight);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kAll, kRowHeight);

    SpreadCellType name;
    SSSetTypeEdit(m_grid, &name, 0, 0);
    SSSetCellType(m_grid, kColName, SpreadArg::kAll, &name);
    SpreadCellType pick;
    SSSetTypeStaticText(m_grid, &pick, SpreadArg::kTextCenter);
    SSSetCellType(m_grid, kColPick, SpreadArg::kAll, &pick);
    // "楷体_GB2312", 16 pixels high, light: the "…" reads as a button.
    SSSetFont(m_grid, kColPick, SpreadArg::kAll, SkinFont::Make(QStringLiteral("楷体_GB2312"), 16, 300));
    SpreadCellType price;
    // Prices run from 0 to kMaxPrice with the decimals set in the main window, or two when there
    // is none.
    SSSetTypeNumberEx(m_grid, &price, 0, m_main ? m_main->m_nPriceDecimals : 2, 0, kMaxPrice, u'.', u',', true);
    SSSetCellType(m_grid, kColPrice, SpreadArg::kAll, &price);
    SpreadCellType id;
    // The ID is static text because only the lookup may set it; UpdateRowFromCustomer reads it to
    // tell whether a row was filled from stored data.
    SSSetTypeStaticText(m_grid, &id, 0);
    SSSetCellType(m_grid, kColProductID, SpreadArg::kAll, &id);
    for (int row = 1; row <= kDefaultRows; ++row)
        m_rows.PaintRow(row, false);
    SSSetActiveCell(m_grid, kColName, 1);
}

// ---- layout ------------------------------------------------------------------

void CProdCustPriceDlg::LayOut()
{
    m_btnPrices->setGeometry(FromLTRB(278, 0, 578, 24));
    // The shares go by column number, beginning with the row-number column 0, hence kDataCols + 1
    // entries. The ID column gets 0. A change in the column order has to be made here too.
    static constexpr double kShares[kDataCols + 1] = {0.06, -1, 0.06, 0.3, 0};
    LayOutPanel(kDataCols + 1, kShares, true);

}

// ---- product -----------------------------------------------------------------

void CProdCustPriceDlg::ShowPrices(double retail, double wholesale)
{
    // Both values go into one arg() call, which replaces %1 and %2 in a single pass.
    m_btnPrices->setText(kPriceLabel.arg(FormatPrice(retail), FormatPrice(wholesale)));
}

QString CProdCustPriceDlg::PriceText() const
{
    return m_btnPrices->text();
}

// The price line and the field are emptied first, so an ID that finds no product leaves both blank
// and does not show the previous product.
void CProdCustPriceDlg::SetProduct(int productId)
{
    m_btnPrices->setText(QString());
    m_edField->SetText(QString());
    if (m_main) {
        CppSQLite3Query q = CProductsBLL().GetProductsByID(m_main->m_db, productId);
        if (!q.eof()) {
            ShowPrices(q.getFloatField(QStringLiteral("Price")), q.getFloatField(QStringLiteral("WholesalePrice")));
            m_edField->SetText(q.getStringField(QStringLiteral("ProductName")));
        }
    }
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    // Without an active cell, the last highlighted row and its column are used. Highlight ignores
    // the pair if that is not a cell either.
    if (row <= 0 || col <= 0) {
        row = m_rows.HighlightedRow();
        col = m_nCol;
    }
    Highlight(row, col);
    show();
}

// The product is looked up by the text in the field, not by the signal's arguments, so the list
// must have written the name there before it emits ProductsChosen. Clearing the line first keeps
// an old price from standing beside a name that is not found.
void CProdCustPriceDlg::OnProductChosen()
{
    m_btnPrices->setText(QString());
    if (!m_main)
        return;
    CppSQLite3Query q = CProductsBLL().GetProductByName(m_main->m_db, Safe(m_edField->text()));
    if (!q.eof())
        ShowPrices(q.getFloatField(QStringLiteral("Price")), q.getFloatField(QStringLiteral("WholesalePrice")));
}

void CProdCustPriceDlg::ShowFieldList(const QString& search)
{
    if (!m_main)
        return;
    // The list is created on first use and then kept. Connecting inside this branch makes the
    // handler run once for each choice; outside it, every showing would add another connection.
    if (!m_prodList) {
        m_prodList = new CProductMultiSelDlg(this);
        connect(m_prodList, &CProductMultiSelDlg::ProductsChosen, this,
                [this](QWidget*, const QString&) { OnProductChosen(); });
    }
    m_prodList->ShowBelow(search, m_edField, m_main, QString(), false);
}

void CProdCustPriceDlg::HideFieldList()
{
    if (m_prodList && m_prodList->isVisible())
        m_prodList->HidePopup();
}

// ---- grid ----------------------------------------------------------------------

void CProdCustPriceDlg::Highlight(int row, int col)
{
    // Row 0 is the header, and a missing active cell gives no positive position; in both cases the
    // present highlight and m_nCol stay as they are.
    if (row <= 0 || col <= 0 || row > SSGetMaxRows(m_grid))
        return;
    m_rows.Highlight(row);
    m_nCol = col;
}

void CProdCustPriceDlg::OnGridClick()
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (col <= 0 || row <= 0)
        return;
    Highlight(row, col);
    // The pick cell works as a button: the empty search asks for the list without a filter.
    if (col == kColPick)
        ShowCustomerList(QString());
}

void CProdCustPriceDlg::ShowCustomerList(const QString& search)
{
    if (!m_main)
        return;
    if (!m_custList) {
        m_custList = new CCompanyPickerDlg(this, 0, m_main);
        connect(m_custList, &CCompanyPickerDlg::NamesChosen, this,
                [this](QWidget*, const QString& names) { OnCustomersChosen(names); });
    }
    // The name column is passed even when the list was opened from the pick column, since the
    // chosen name belongs there.
    m_custList->FillForOwner(search, m_grid, kColName, CCompanyPickerDlg::kCustomers, false, false);
}

void CProdCustPriceDlg::HideCustomerList()
{
    if (m_custList && m_custList->isVisible())
        m_custList->HidePopup();
}

void CProdCustPriceDlg::OnGridKeyUp(int vk)
{
    // The arrows were the list's or the grid's on the way down.
    if (vk == VirtualKey::kLeft || vk == VirtualKey::kRight || vk == VirtualKey::kUp || vk == VirtualKey::kDown)
        return;
    OnCustomerTyped();
}

void CProdCustPriceDlg::OnCustomerTyped()
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (col != kColName || row <= 0)
        return;
    const QString text = SSGetText(m_grid, kColName, row);
    // One keystroke can arrive twice, as a text change and as a key-up. After "ab" has opened the
    // list, the key-up finds "ab" again and stops here. Empty text is let through, so clearing the
    // name brings up the unfiltered list.
    if (text == m_strLastCustomer && !text.isEmpty())
        return;
    m_strLastCustomer = text;
    ShowCustomerList(text);
}

void CProdCustPriceDlg::OnGridKeyPreview(int vk, Qt::KeyboardModifiers /*mods*/, bool* consumed)
{
    // While the customer list is open under the cell's editor, the list
    // takes Up, Down and Enter before the grid sees them.
    const bool listShown = m_custList && m_custList->isVisible();
    switch (vk) {
    case VirtualKey::kEscape:
        HideCustomerList();
        (void)UndoCellEdit();
        *consumed = true;
        break;
    // Enter is consumed whether or not the list is open, so the grid does not act on it.
    case VirtualKey::kReturn:
        *consumed = true;
        break;
    case VirtualKey::kUp:
    case VirtualKey::kDown:
        *consumed = true;
        // With the list closed the arrows move one row, 1 down or -1 up. With it open they are
        // only consumed, so the row being filled stays the active one.
        if (!listShown)
            MoveRow(vk == VirtualKey::kDown ? 1 : -1);
        break;
    default:
        break;
    }
}

void CProdCustPriceDlg::OnLeaveCell(int col, int row)
{
    // Only the name column starts a lookup; doing it on leaving the price cell would put the
    // stored price over the one just typed.
    if (col == kColName && row > 0)
        UpdateRowFromCustomer(row);
}

void CProdCustPriceDlg::UpdateRowFromCustomer(int row)
{
    if (!m_main)
        return;
    const QString product = FieldText();
    const QString customer = Safe(SSGetText(m_grid, kColName, row));
    if (customer.isEmpty()) {
        SSSetText(m_grid, kColProductID, row, QString());
        return;
    }
    // This runs from grid signals, and Qt does not support exceptions that leave a slot, so
    // database errors end here.
    try {
        QString error;
        CppSQLite3Query company = CCustomerBLL().QueryCompanyByName(m_main->m_db, customer, error);
        if (!company.eof()) {
            CppSQLite3Query q = CProductsBLL().GetCustProductByProdName(m_main->m_db, product, customer, true);
            if (!q.eof()) {
                SSSetText(m_grid, kColPrice, row, FormatPrice(q.getFloatField(QStringLiteral("CompPrice"))));
                SSSetText(m_grid, kColProductID, row, q.getStringField(QStringLiteral("ProductID")));
            }
        } else if (!SSGetText(m_grid, kColProductID, row).isEmpty()) {
            SSSetText(m_grid, kColPrice, row, QStringLiteral("0"));
            SSSetText(m_grid, kColProductID, row, QString());
        }
    } catch (const CppSQLite3Exception& e) {
        // The row keeps what it showed; the save checks the name again.
        CSuperLog::WriteLog(QStringLiteral("CProdCustPriceDlg:") + e.errorMessage(), LOG_LEVEL_INFO, true);
    }
}

void CProdCustPriceDlg::OnCustomersChosen(const QString& names)
{
    QStringList chosen;
    // StartChosenRows fills the chosen names and gives the first row to use, 0 when there is
    // nothing to place. Three names starting at row 4 go into rows 4, 5 and 6, and the price cell
    // of row 6 becomes active.
    int row = StartChosenRows(names, 0, chosen);
    if (row == 0)
        return;
    for (int i = 0; i < chosen.size(); ++i) {
        SSSetText(m_grid, kColName, row, chosen.at(i));
        // Remembered so that a key-up after the choice does not open the list again for the name
        // just put in.
        m_strLastCustomer = chosen.at(i);
        UpdateRowFromCustomer(row);
        if (i + 1 == chosen.size()) {
            SSSetActiveCell(m_grid, kColPrice, row);
            Highlight(row, kColPrice);
            SSSetEditSel(m_grid, 0, -1);
        } else {
            ++row;
            SSSetActiveCell(m_grid, kColName, row);
        }
    }
}

void CProdCustPriceDlg::ClearGrid()
{
    ClearCells();
    // Otherwise the same name typed again into the emptied grid would count as already searched,
    // and no list would open.
    m_strLastCustomer.clear();
}

// ---- save and cancel ------------------------------------------------------------

void CProdCustPriceDlg::OnSave()
{
    if (!m_main)
        return;
    // What is typed into a cell counts.
    SSSetEditMode(m_grid, false);
    const QString product = FieldText();
    if (product.isEmpty()) {
        TipAtField(QStringLiteral("请输入货品名称!"));
        return;
    }
    // Each record keeps its grid row, so that a refused customer is shown
    // where it stands, whatever blank rows lie before it.
    QList<QStringList> records;
    // Grows in step with records: with names in rows 1 and 4 it holds {1, 4}, so the second record
    // leads back to row 4.
    QList<int> gridRows;
    CCustomerBLL customers;
    for (int row = 1; row <= SSGetMaxRows(m_grid); ++row) {
        const QString name = Safe(SSGetText(m_grid, kColName, row));
        // The name alone decides whether a row is saved; a price beside a blank name is passed
        // over.
        if (name.isEmpty())
            continue;
        double price = 0;
        SSGetFloat(m_grid, kColPrice, row, &price);
        // The stored company code is the code of the partner the name
        // names (none for a name that is no partner; the save refuses it).
        QString code;
        QString error;
        CppSQLite3Query company = customers.QueryCompanyByName(m_main->m_db, name, error);
        if (!company.eof())
            code = company.getStringField(QStringLiteral("CompanyCode"));
        // The fields are told apart by position alone: code, name, price, product ID.
        records.append({code, name, FormatPrice(price), SSGetText(m_grid, kColProductID, row)});
        gridRows.append(row);
    }
    if (records.isEmpty()) {
        RefuseEmptyGrid(kColName, QStringLiteral("请输入客户资料!"));
        return;
    }
    QString error;
    int errorRow = -1;
    const int result = CProductsBLL().InsertCustPriceByProd(m_main->m_db, records, int(records.size()), product,
                                                            error, errorRow);
    // A refusal returns before ClearGrid, so the entered rows remain for correction.
    if (ShowRefusal(result, error, errorRow, gridRows, kColName))
        return;
    ClearGrid();
    TellSaved(product, int(records.size()));
}

void CProdCustPriceDlg::OnCancel()
{
    HideCustomerList();
    HideFieldList();
    ClearGrid();
    // Brings the grid back to m_nFitRows rows, whatever number the entry had reached.
    m_rows.SetRowCount(m_nFitRows);
    emit CancelRequested();
    if (QWidget* host = parentWidget())
        host->setFocus();
}
