// The partner list page: the grid, its fill, the highlighted row and the
// grid's keys.
#include "CCustomerDlg.h"

#include "PartnerPageSide.h"

#include <CBalloonTip.h>
#include <CCustomerBLL.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <GridHelpers.h>
#include <GridNotify.h>
#include <Money.h>
#include <SpreadApi.h>
#include <VirtualKey.h>

#include <algorithm>
#include <iterator>

namespace L = ListRowLook;

void CCustomerDlg::SetupGrid()
{
    InitGrid(m_grid, true, false, &m_pMainDlg->PageFont());
    SSSetMaxCols(m_grid, kColCount);
    SSSetMaxRows(m_grid, m_nVisibleRows);
    const QString headers[kColCount + 1] = {QStringLiteral("行号"), m_side.codeHeader,       m_side.nameHeader,
                                            QStringLiteral("联系人"), QStringLiteral("联系电话"),
                                            QStringLiteral("传真号码"), m_side.amountHeader,
                                            QStringLiteral("停用"),   QStringLiteral("CompanyID"),
                                            QStringLiteral("操作"),   QStringLiteral("操作"),
                                            QStringLiteral("操作")};
    for (int c = 0; c <= kColCount; ++c)
        SSSetText(m_grid, c, 0, headers[c]);
    SSAddCellSpan(m_grid, kColDelete, 0, 3, 1);
    SSSetRowHeightInPixels(m_grid, -1, kRowHeight);
    SSSetRowHeightInPixels(m_grid, 0, kHeaderHeight);
    // Columns may be widened, rows keep their height.
    SSSetUserResize(m_grid, kUserResizeCol);
    SpreadCellType text;
    SSSetTypeStaticText(m_grid, &text, L::kStaticStyle);
    for (int c = 1; c <= kColCount; ++c)
        SSSetCellType(m_grid, c, SpreadArg::kAll, &text);
    SpreadCellType money;
    SSSetTypeCurrencyEx(m_grid, &money, 0, m_pMainDlg->m_nMoneyDecimals, -1e15, 1e15, u'.', u',', false, QString());
    SSSetCellType(m_grid, kColAmount, SpreadArg::kAll, &money);
    SSSetUserColAction(m_grid, SpreadArg::kColActionSort);
    SSSetColUserSortIndicator(m_grid, 1, 1);

    connect(m_grid, &CSpreadGrid::Click, this, [this](int, int) { OnGridClick(); });
    connect(m_grid, &CSpreadGrid::DblClick, this, &CCustomerDlg::OnGridDblClick);
    connect(m_grid, &CSpreadGrid::ButtonDown, this, &CCustomerDlg::OnGridButtonDown);
    connect(m_grid, &CSpreadGrid::ButtonUp, this, &CCustomerDlg::OnGridButtonUp);
    m_grid->view().setRowActions(kColEdit, kColDelete);
    connect(m_grid, &CSpreadGrid::KeyPreview, this,
            [this](int vk, Qt::KeyboardModifiers, bool* consumed) { OnGridKey(vk, consumed); });
}

QString CCustomerDlg::FilterKeyword() const
{
    if (m_strLastKeyword == m_strPrompt || m_strLastKeyword == m_side.allWord)
        return QString();
    return m_strLastKeyword;
}

void CCustomerDlg::FillGrid()
{
    CQVMainServices& main = *m_pMainDlg;
    m_tooltip->HideTooltip();
    // The list is written over the rows of the last one, every column of
    // them, which keeps the texts of a long list from all being freed at
    // once; the rows after it are emptied at the end.
    m_strLastKeyword = FilterKeyword();
    // Rows that no partner fills keep neither box nor buttons.
    SpreadCellType plain;
    SSSetTypeStaticText(m_grid, &plain, L::kStaticStyle);
    for (int c : {int(kColDisable), int(kColDelete), int(kColEdit), int(kColPay)})
        SSSetCellType(m_grid, c, SpreadArg::kAll, &plain);
    SpreadCellType check;
    SSSetTypeCheckBox(m_grid, &check, 0);
    SpreadCellType buttons[3];
    const QString captions[3] = {QStringLiteral("删除"), QStringLiteral("修改"), m_side.payButton};
    for (int i = 0; i < 3; ++i)
        SSSetTypeButton(m_grid, &buttons[i], L::kButtonStyle, captions[i], FlatButtonColors());
    m_strErr.clear();

    int count = 0;
    double total = 0;
    bool failed = false;
    try {
        CppSQLite3Query q =
            CCustomerBLL().QueryByKeyword(main.m_db, m_side.companyType, m_strLastKeyword, m_bShowAll, m_strErr);
        failed = q.isNull();
        // The fields by position, looked up once for the whole list.
        const struct {
            int col;
            const char* field;
        } texts[] = {{kColCode, "CompanyCode"}, {kColName, "CompanyName"}, {kColContact, "Contact"},
                     {kColTel, "Tel"},          {kColFax, "Fax"},          {kColDisable, "IsDisable"},
                     {kColId, "CompanyID"}};
        int textField[std::size(texts)] = {};
        int fAmount = 0;
        if (!failed) {
            for (std::size_t i = 0; i < std::size(texts); ++i)
                textField[i] = q.fieldIndex(QString::fromLatin1(texts[i].field));
            fAmount = q.fieldIndex(QStringLiteral("CurAmount"));
        }
        // The grid grows in steps; the rows after the list go at the end.
        for (int row = 1; !failed && !q.eof(); q.nextRow(), ++row) {
            SSEnsureRow(m_grid, row);
            for (std::size_t i = 0; i < std::size(texts); ++i)
                SSSetText(m_grid, texts[i].col, row, q.getStringField(textField[i]));
            const QString amount = main.FormatMoney(q.getFloatField(fAmount));
            SSSetText(m_grid, kColAmount, row, amount);
            // The total adds what the rows show, rounded as shown.
            total += Money::FromText(amount);
            for (int i = 0; i < 3; ++i)
                SSSetText(m_grid, kColDelete + i, row, captions[i]);
            count = row;
        }
        if (!failed && count > 0) {
            m_grid->model().setCellType(m_grid->area(kColDisable, 1, kColDisable, count), check);
            for (int i = 0; i < 3; ++i)
                m_grid->model().setCellType(m_grid->area(kColDelete + i, 1, kColDelete + i, count), buttons[i]);
        }
    } catch (const CppSQLite3Exception& e) {
        m_strErr = e.errorMessage();
        failed = true;
    }
    if (failed) {
        // An empty list after a failure would read as "nobody owes anything".
        SSClearDataRange(m_grid, 1, 1, -1, -1);
        count = 0;
        total = 0;
        ShowDbError(m_strErr);
        m_strErr.clear();
    }
    m_nListed = count;
    SSSetMaxRows(m_grid, count + 1 > m_nVisibleRows ? count + 1 : m_nVisibleRows);
    if (count + 1 <= SSGetMaxRows(m_grid))
        SSClearDataRange(m_grid, 1, count + 1, -1, -1);
    for (int r = 1; r <= SSGetMaxRows(m_grid); ++r)
        SSSetText(m_grid, 0, r, QString::number(r));
    const bool fits = SSGetMaxRows(m_grid) <= m_nVisibleRows;
    for (CSkinBtn* b : {m_barUp, m_bar, m_barDown}) {
        b->setVisible(fits);
        if (fits)
            b->raise();
    }
    if (count == 0) {
        m_total->hide();
    } else {
        m_total->setText(m_side.totalLabel + main.FormatMoney(total));
        m_total->show();
        m_total->RedrawInParent();
    }
    m_nHighlightRow = 1;
    SSSetActiveCell(m_grid, 1, SSGetMaxRows(m_grid));
    OnGridClick();
}

void CCustomerDlg::OnGridClick()
{
    int col = 0, row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (row < 1)
        return;
    Highlight(row);
    ApplyRights();
    if (col == kColAmount || m_side.clickToRowNumber)
        SSSetActiveCell(m_grid, 0, row);
}

void CCustomerDlg::Highlight(int row)
{
    const int last = SSGetMaxRows(m_grid);
    if (m_side.clickToRowNumber) {
        // Only the row highlighted before gets the normal colours back.
        if (m_nHighlightRow >= 1 && m_nHighlightRow <= last)
            SSSetColorRange(m_grid, 1, m_nHighlightRow, kColCount, m_nHighlightRow, L::kBack, L::kText);
    } else {
        SSSetColorRange(m_grid, 1, 1, kColCount, last, L::kBack, L::kText);
    }
    SSSetColorRange(m_grid, 1, row, kColCount, row, L::kActiveBack, L::kText);
    m_nHighlightRow = row;
}

void CCustomerDlg::MoveActiveRow(int step)
{
    int col = 0, row = 1;
    SSGetActiveCell(m_grid, &col, &row);
    const int last = SSGetMaxRows(m_grid);
    // Downwards the last row is never entered (it is the empty one after a
    // long list): from the one before it the row wraps to row 1.
    if (step > 0)
        row = row >= last - 1 ? 1 : row + 1;
    else
        row = row <= 1 ? last : row - 1;
    m_tooltip->HideTooltip();
    SSSetActiveCell(m_grid, col, row);
    Highlight(row);
    ApplyRights();
}

void CCustomerDlg::OnGridKey(int vk, bool* consumed)
{
    if (vk == VirtualKey::kDown || vk == VirtualKey::kUp) {
        MoveActiveRow(vk == VirtualKey::kDown ? 1 : -1);
        *consumed = true;
        return;
    }
    if (vk == VirtualKey::kReturn || vk == VirtualKey::kEscape) {
        *consumed = true;
        return;
    }
    int col = 0, row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (col == kColAmount && row > 0) {
        // The amount is not typed over: the key goes nowhere.
        SSSetActiveCell(m_grid, 0, 1);
        *consumed = true;
    }
}
