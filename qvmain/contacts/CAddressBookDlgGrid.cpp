// The contact grid of the address book: loading, ticks, row highlight and
// the row commands.
#include "CAddressBookDlg.h"

#include "CEditContactDlg.h"
#include "ContactNames.h"

#include <CBalloonTip.h>
#include <CCustomerBLL.h>
#include <CGrapChexBox.h>
#include <CQVMainServices.h>
#include <CSysBLL.h>
#include <C_Grid.h>
#include <CppSQLite3Exception.h>
#include <GridNotify.h>
#include <ScopedTransaction.h>
#include <SkinColor.h>
#include <SkinMsgBox.h>

#include <QApplication>
#include <QGuiApplication>

using namespace ContactNames;

namespace {

constexpr COLORREF kHighlight = SkinColor::Rgb(225, 235, 255);
constexpr COLORREF kWhite = SkinColor::Rgb(255, 255, 255);

// Header text and width of one grid column.
struct ColumnLook {
    int col;
    const char16_t* header;
    int width;
};

// The width of 0 hides the type and ID columns, yet their cells are still filled: RowID reads the
// contact's key from the ID cell.
constexpr ColumnLook kColumns[] = {
    {CAddressBookDlg::kColRow, u"行号", 48},
    {CAddressBookDlg::kColTick, u"选择", 39},
    {CAddressBookDlg::kColGroup, u"联系人组", 80},
    {CAddressBookDlg::kColName, u"联系人", 80},
    {CAddressBookDlg::kColMobile, u"手机号码", CAddressBookDlg::kMobileWidth},
    {CAddressBookDlg::kColDelete, u"操作", 50},
    {CAddressBookDlg::kColEdit, u"", 50},
    {CAddressBookDlg::kColType, u"CompanyType", 0},
    {CAddressBookDlg::kColID, u"ID", 0},
};

// Sets the loading flag for a scope: grid events meanwhile are the
// loading's own.
class LoadingScope {
public:
    explicit LoadingScope(bool& flag) : m_flag(flag) { m_flag = true; }
    // Sets false rather than the former value, so scopes on the same flag must not be nested: the
    // inner one would end the outer one's protection.
    ~LoadingScope() { m_flag = false; }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    bool& m_flag;
};

}  // namespace

// Runs once from the constructor, after m_grid exists. Row 0 is the header, so data rows count
// from 1 throughout.
void CAddressBookDlg::SetUpGrid()
{
    m_grid->SetFixedRows(1);
    m_grid->SetFixedCols(1);
    m_grid->SetCols(kColCount);
    m_grid->SetRows(kMinRows);
    for (const ColumnLook& look : kColumns) {
        m_grid->Column(look.col).SetWidth(look.width);
        m_grid->Cell(0, look.col).SetText(QString::fromUtf16(look.header));
    }
    m_grid->Column(kColTick).SetCellType(CGridArg::kKindCheckBox);
    m_grid->Column(kColDelete).SetCellType(CGridArg::kKindLink);
    m_grid->Column(kColEdit).SetCellType(CGridArg::kKindLink);
    for (int col : {kColGroup, kColName, kColMobile})
        m_grid->Column(col).SetLocked(true);
    m_grid->Column(kColRow).SetAlignment(CGridArg::kAlignCenter);
    m_grid->Column(kColTick).SetAlignment(CGridArg::kAlignCenter);
    m_grid->Column(kColDelete).SetAlignment(CGridArg::kAlignCenter);
    m_grid->Column(kColEdit).SetAlignment(CGridArg::kAlignCenter);
    // The header cell of the delete column also covers the edit column beside it (row 0, one row
    // high, two columns wide), which is why the edit column's own header is empty.
    m_grid->model().addSpan({0, kColDelete, 1, 2});

    connect(m_grid, &C_Grid::TextChanged, this, &CAddressBookDlg::OnTickChanged);
    connect(m_grid, &C_Grid::LinkClicked, this, &CAddressBookDlg::OnLinkClicked);
    connect(m_grid, &C_Grid::RowEntered, this, &CAddressBookDlg::OnRowEntered);
    connect(m_grid, &C_Grid::DblClick, this, [this] {
        const int row = m_grid->ActiveRow();
        // A double click on an empty row also gets to EditRow, which then opens the dialog for a
        // new contact.
        const int col = m_grid->ActiveCol();
        // The tick and link cells act on a click of their own.
        if (row >= 1 && col != kColTick && col != kColDelete && col != kColEdit)
            EditRow(row);
    });
}

// Refills the grid from the database. Blank rows pad it to kMinRows, and m_nCount tells the rows
// that hold a contact from the padding.
void CAddressBookDlg::LoadContacts(const QString& group, const QString& key)
{
    if (!m_main)
        return;
    const QString chosen = group == kAllGroups ? QString() : group;
    // While this is set, OnTickChanged ignores the ticks written below instead of storing them
    // back.
    LoadingScope loading(m_bLoading);
    m_grid->SetRedraw(false);
    // Cutting the grid down to its header discards the old rows, so no text of theirs is left in
    // the padding.
    m_grid->SetRows(1);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    long count = 0;
    try {
        CppSQLite3Query q = CCustomerBLL().GetContactsByGroup(m_main->m_db, chosen, key, count);
        m_nCount = int(count);
        // One row is added for the header: 3 contacts give max(11, 4) = 11 rows, 20 give 21.
        m_grid->SetRows(std::max(kMinRows, m_nCount + 1));
        int row = 1;
        for (; !q.isNull() && !q.eof(); q.nextRow(), ++row) {
            // The count only sizes the grid in advance; if the query yields more rows, the grid
            // grows one by one.
            if (row >= m_grid->GetRows())
                m_grid->SetRows(row + 1);
            FillRow(row, q.getStringField(QStringLiteral("ContactGroup")),
                    q.getStringField(QStringLiteral("CompanyName")), q.getStringField(QStringLiteral("Mobile")),
                    q.getIntField(QStringLiteral("CompanyType")), q.getIntField(QStringLiteral("CompanyID")));
            m_grid->Cell(row, kColTick).SetText(QString::number(q.getIntField(QStringLiteral("IsSelect"))));
        }
        // The rows actually read replace the announced count, since RowID and the tick locks
        // depend on it.
        m_nCount = row - 1;
    } catch (const CppSQLite3Exception& e) {
        // This path returns early, so the cursor and redrawing are restored here, before the
        // message box appears.
        QGuiApplication::restoreOverrideCursor();
        m_grid->SetRedraw(true);
        SkinMsgBox(kMsgCaption, e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
        return;
    }
    // Padding rows are numbered as well: with 3 contacts, rows 1 to 10 carry numbers and the ticks
    // of rows 4 to 10 are locked.
    for (int row = 1; row < m_grid->GetRows(); ++row) {
        m_grid->Cell(row, kColRow).SetText(QString::number(row));
        // An empty row has nothing to tick.
        m_grid->Cell(row, kColTick).SetLocked(row > m_nCount);
    }
    // The highlight may point past a grid that has shrunk, for example row 15 when 11 rows are
    // left. Row 1 always exists because of the padding.
    if (m_nHighlight >= m_grid->GetRows())
        m_nHighlight = 1;
    PaintRow(m_nHighlight, true);
    // Room for the scroll bar once the rows outgrow the visible minimum.
    m_grid->Column(kColMobile).SetWidth(m_nCount >= kMinRows ? kMobileWidthScrolled : kMobileWidth);
    QGuiApplication::restoreOverrideCursor();
    m_grid->SetRedraw(true);
}

// Fills all cells of a contact except its row number and tick, which LoadContacts sets.
void CAddressBookDlg::FillRow(int row, const QString& group, const QString& name, const QString& mobile, int type,
                              int id)
{
    m_grid->Cell(row, kColGroup).SetText(group);
    m_grid->Cell(row, kColName).SetText(name);
    m_grid->Cell(row, kColMobile).SetText(mobile);
    // The link texts also mark a row as filled: OnLinkClicked ignores a link cell without text, so
    // padding rows run no command.
    m_grid->Cell(row, kColDelete).SetText(QStringLiteral("删除"));
    m_grid->Cell(row, kColEdit).SetText(QStringLiteral("修改"));
    m_grid->Cell(row, kColType).SetText(QString::number(type));
    m_grid->Cell(row, kColID).SetText(QString::number(id));
}

// Gives 0 for the header, a padding row or a row out of range; callers take an ID of 0 or less as
// no contact.
int CAddressBookDlg::RowID(int row) const
{
    if (row < 1 || row > m_nCount)
        return 0;
    return m_grid->Cell(row, kColID).Text().toInt();
}

// Column 0 is fixed and keeps its own look. The range check lets callers pass a highlight that no
// longer fits the grid.
void CAddressBookDlg::PaintRow(int row, bool highlighted)
{
    if (row < 1 || row >= m_grid->GetRows())
        return;
    for (int col = 1; col < kColCount; ++col)
        m_grid->Cell(row, col).SetBackColor(highlighted ? kHighlight : kWhite);
}

// Moves the single highlight: the old row is painted white before m_nHighlight changes, as its
// number is lost afterwards.
void CAddressBookDlg::OnRowEntered(int row)
{
    if (m_bLoading || row < 1 || row == m_nHighlight)
        return;
    PaintRow(m_nHighlight, false);
    m_nHighlight = row;
    PaintRow(m_nHighlight, true);
}

// Stores a tick as soon as the user changes it, which is what lets OnOK read the selection from
// the database. Changes made by the loading code and in other columns are skipped.
void CAddressBookDlg::OnTickChanged(int row, int col)
{
    if (m_bLoading || col != kColTick || !m_main)
        return;
    const int id = RowID(row);
    if (id <= 0)
        return;
    try {
        CCustomerBLL().UpdateIsSelectByID(m_main->m_db, m_grid->Cell(row, kColTick).Text().toInt(), id);
    } catch (const CppSQLite3Exception& e) {
        SkinMsgBox(kMsgCaption, e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
    }
}

void CAddressBookDlg::OnLinkClicked(int row, int col, QString* text, bool* cancel)
{
    // No cell is ever edited in place: the link only runs its command.
    *cancel = true;
    // The text is both input and output, so it is copied before being cleared.
    const QString shown = *text;
    text->clear();
    if (m_bLoading || row < 1 || shown.isEmpty())
        return;
    if (col == kColDelete)
        DeleteRow(row);
    else if (col == kColEdit)
        EditRow(row);
}

// Ticks or unticks the contacts now in the grid, not the whole address book, and stores them in
// one transaction.
void CAddressBookDlg::OnSelectAll()
{
    if (!m_main || m_nCount <= 0)
        return;
    // The box is switched here by hand, so its state before the click gives the new value: checked
    // gives 0, unchecked gives 1.
    const int value = m_chkAll->GetCheck() ? 0 : 1;
    m_chkAll->SetCheck(value);
    CppSQLite3DB& db = m_main->m_db;
    try {
        // Keeps OnTickChanged from storing each tick a second time while the loop sets the cells.
        LoadingScope loading(m_bLoading);
        ScopedTransaction tx(db);
        CCustomerBLL customers;
        for (int row = 1; row <= m_nCount; ++row) {
            m_grid->Cell(row, kColTick).SetText(QString::number(value));
            customers.UpdateIsSelectByID(db, value, RowID(row));
        }
        tx.commit();
    } catch (const CppSQLite3Exception& e) {
        SkinMsgBox(kMsgCaption, e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
        // The transaction was not committed, so reloading replaces the ticks already changed on
        // screen with the stored ones. The loading scope ended with the try block, so LoadContacts
        // can open its own.
        LoadContacts(m_strGroup, QString());
    }
}

void CAddressBookDlg::OnAddContact()
{
    CEditContactDlg dlg(this, m_main);
    dlg.m_strGroup = m_strGroup;
    // Refreshes on each ContactAdded signal, while the dialog may still be open, so its result is
    // not needed afterwards.
    connect(&dlg, &CEditContactDlg::ContactAdded, this, &CAddressBookDlg::Refresh);
    (void)dlg.exec();
}

// A row without a contact opens the dialog for a new one. Otherwise the dialog starts from the
// row's cells, and the book is reloaded only if it was accepted with a change.
void CAddressBookDlg::EditRow(int row)
{
    const int id = RowID(row);
    if (id <= 0) {
        OnAddContact();
        return;
    }
    CEditContactDlg dlg(this, m_main);
    dlg.m_strGroup = m_grid->Cell(row, kColGroup).Text();
    dlg.m_strName = m_grid->Cell(row, kColName).Text();
    dlg.m_strMobile = m_grid->Cell(row, kColMobile).Text();
    dlg.m_nID = id;
    if (dlg.exec() == QDialog::Accepted && dlg.m_bChanged)
        Refresh();
}

// Points the tip at the cell, or at the grid as a whole when the view gives no rectangle for that
// cell.
void CAddressBookDlg::TipAtCell(int row, int col, const QString& text)
{
    const QRect cell = m_grid->view().cellRect(row, col);
    if (cell.isEmpty()) {
        m_tip->ShowAtWidget(m_grid, text);
        return;
    }
    m_tip->ShowAtRect(&m_grid->view(), cell, text);
}

// Asks CSysBLL first whether the contact may go: 1 leads to a confirmation and the deletion, 2 to
// a refusal because business exists, and 0 to a tip with the message it gave. With an empty
// message nothing happens.
void CAddressBookDlg::DeleteRow(int row)
{
    const int id = RowID(row);
    if (id <= 0 || !m_main)
        return;
    CppSQLite3DB& db = m_main->m_db;
    CCustomerBLL customers;
    try {
        QString error;
        int type = 0;
        {
            // The block ends this query before the deletion further down. If no row is found, the
            // type stays 0.
            CppSQLite3Query q = customers.QueryCompanyByID(db, id, error);
            if (!q.isNull() && !q.eof())
                type = q.getIntField(QStringLiteral("CompanyType"));
        }
        QString message;
        const int tips = CSysBLL().GetTipsMsgByCompanies(db, type, id, message);
        if (tips == 1 && !message.isEmpty()) {
            if (SkinMsgBox(kMsgCaption, QStringLiteral("您确定要删除此联系人吗？"), MsgBox::IconQuestion,
                           MsgBox::ButtonsOkCancel) != MsgBox::ResultOk)
                return;
            error.clear();
            // A negative result means the deletion failed, with the reason in error; the row then
            // stays and the tip appears at its link.
            if (customers.DeleteCompany(db, id, error) < 0) {
                TipAtCell(row, kColDelete, error);
                return;
            }
            // Reloading renumbers the rows and updates m_nCount. The group is kept, a search
            // filter is not.
            LoadContacts(m_strGroup, QString());
        } else if (tips == 2 && !message.isEmpty()) {
            TipAtCell(row, kColDelete, QStringLiteral("已经发生业务，无法删除！"));
        } else if (tips == 0 && !message.isEmpty()) {
            TipAtCell(row, kColDelete, message);
        }
    } catch (const CppSQLite3Exception& e) {
        SkinMsgBox(kMsgCaption, e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
    }
}
