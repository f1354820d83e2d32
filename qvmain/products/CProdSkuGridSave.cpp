// The size column commands and the save of the grid into SKU stock.
#include "CProdSkuGrid.h"

#include "CAddSizeDlg.h"
#include "CDelSizeDlg.h"
#include "SkuGridNames.h"

#include <CClothingBLL.h>
#include <CQVMainServices.h>
#include <CSysBLL.h>
#include <C_Grid.h>
#include <CppSQLite3Exception.h>
#include <GridHelpers.h>
#include <medata.h>

#include <QDialog>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace SkuGridNames;

// Puts a new size column after those counted by m_sizeCount, named by the size dialog. This method
// itself changes only the grid; save() is the step that writes the quantities to stock.
void CProdSkuGrid::OnButtonAddSize()
{
    if (m_styleType.isEmpty()) {
        ShowFieldTip(m_styleEdit, kTipNoStyle);
        if (m_styleEdit)
            m_styleEdit->setFocus();
        return;
    }
    if (m_sizeCount >= kMaxSizes)
        return;
    CAddSizeDlg dlg(this, &m_main);
    dlg.m_strStyleName = m_styleType;
    if (dlg.exec() != QDialog::Accepted)
        return;
    QString size = dlg.m_strSizeName;
    CSysBLL::GetSafeString(size);
    if (size.isEmpty())
        return;
    // m_sizeCount is still the old count here, so the first size lands on kFirstSizeCol and the
    // second on the column after it. It is raised only once the column is set up.
    const int col = m_sizeCount + kFirstSizeCol;
    m_grid->Cell(0, col).SetText(size);
    m_grid->Cell(0, col).SetTag(kTagSize);
    m_shares[std::size_t(col)] = kSizeShare;
    ++m_sizeCount;
    LayoutGrid();
    update();
}

// Clears and hides the columns of the sizes chosen in the dialog. m_sizeCount is not lowered,
// because the hidden columns keep their places.
void CProdSkuGrid::OnButtonDeleteSize()
{
    if (m_styleType.isEmpty())
        return;
    std::vector<QString> sizes;
    QString error;
    // The choice comes from the style's stored sizes, not from the grid's headings, so a chosen
    // name may have no column here.
    CppSQLite3Query q =
        CClothingBLL().QueryStyleTypeSizeRelListByStyleTypeName(m_main.m_db, m_styleType, 0, error);
    for (; !q.eof(); q.nextRow())
        sizes.push_back(q.getStringField(QStringLiteral("SizeName")));
    if (sizes.empty()) {
        ShowFieldTip(m_deleteSizeButton, kTipNoSizeToDelete);
        return;
    }
    CDelSizeDlg dlg(this, &m_main);
    dlg.m_strStyleName = m_styleType;
    // m_sizes works both ways: it takes in the sizes on offer and, once the dialog is accepted, is
    // read back as the sizes to remove.
    dlg.m_sizes = sizes;
    if (dlg.exec() != QDialog::Accepted)
        return;
    const int colourCol = FindColourColumn();
    for (const QString& name : dlg.m_sizes) {
        int col = -1;
        for (int c = kColColour; c < kCols && col < 0; ++c)
            if (m_grid->Cell(0, c).Text() == name)
                col = c;
        // A name without a column is skipped, and so is one that equals the colour column's
        // heading, which would otherwise wipe the colours.
        if (col < 0 || col == colourCol)
            continue;
        // The column stays, hidden: a size added later takes the next one.
        for (int row = 0; row < TotalsRow(); ++row) {
            // Row 0 is included, so the heading goes too. The totals row is left out and follows
            // through RecalcTotals, which has to run after the cell is blanked.
            m_grid->Cell(row, col).SetText(QString());
            RecalcTotals(row, col);
        }
        m_grid->Column(col).SetWidth(0);
        m_shares[std::size_t(col)] = 0.0;
    }
    LayoutGrid();
}

// Checks the grid cell by cell, gathers one record per colour and size, then stores the records
// and the size order. A failed cell check shows a tip; a database failure only returns false.
bool CProdSkuGrid::save(const QString& styleType, int productId)
{
    QString style = styleType;
    CSysBLL::GetSafeString(style);
    CppSQLite3DB& db = m_main.m_db;
    CClothingBLL clothing;
    try {
        const int colourCol = FindColourColumn();
        if (colourCol < 0)
            return false;
        std::vector<medata> records;
        std::vector<QString> sizeOrder;
        for (int r = 1; r < TotalsRow(); ++r) {
            const QString colour = GridCellText(m_grid, r, colourCol);
            // The tag is compared with the cell's text below to tell a changed colour from an
            // untouched one.
            const QString loaded = m_grid->Cell(r, colourCol).Tag();
            if (!colour.isEmpty() && !HasSizeInUse()) {
                ShowFieldTip(m_addSizeButton, kTipAddSize);
                return false;
            }
            for (int c = kColColour; c < kCols; ++c) {
                if (c == colourCol || m_grid->Cell(0, c).Tag() == kTagColour)
                    continue;
                const QString size = m_grid->Cell(0, c).Text();
                // Headings are the same for every row, so they are collected on the first row
                // only, from left to right.
                if (r == 1 && !size.isEmpty())
                    sizeOrder.push_back(size);
                medata rec;
                rec.skuId = m_grid->Cell(r, c).Tag();
                rec.colorName = colour;
                rec.sizeName = size;
                rec.sortId = r;
                rec.count = m_grid->Cell(r, c).DoubleValue();
                // The absolute value makes the limit hold for negative quantities too.
                if (std::fabs(rec.count) > kMaxQuantity) {
                    ShowCellTip(kTipTooMuch, r, c);
                    return false;
                }
                // An empty row or column may stay in the grid; only a quantity that would have no
                // colour or size to belong to is refused.
                if (colour.isEmpty() && rec.count != 0.0) {
                    ShowCellTip(kTipNoColour, r, colourCol);
                    return false;
                }
                if (size.isEmpty() && rec.count != 0.0) {
                    ShowFieldTip(m_addSizeButton, kTipAddSize);
                    return false;
                }
                // When Red becomes Blue, the stock row in the cell's tag is deleted, but only if
                // no bill item uses Red for this product. The quantity is then recorded under
                // Blue.
                if (colour != loaded) {
                    if (clothing.IsExistSKUIDInCloBillItem(db, productId, style, loaded) != 0) {
                        ShowCellTip(kTipColourUsed, r, colourCol);
                        return false;
                    }
                    clothing.DeleteProdStockBySkuid(db, productId, rec.skuId);
                } else if (colour.isEmpty() && rec.count == 0.0) {
                    clothing.DeleteProdStockBySkuid(db, productId, rec.skuId);
                }
                // The checks above have already made sure that a cell skipped here holds zero.
                if (colour.isEmpty() || size.isEmpty())
                    continue;
                auto same = std::find_if(records.begin(), records.end(), [&](const medata& m) {
                    return m.colorName == colour && m.sizeName == size;
                });
                // Two rows with the same colour merge: 3 and 4 of one size become a single record
                // of 7, which keeps the first row's id and sort position.
                if (same != records.end())
                    same->count += rec.count;
                else
                    records.push_back(rec);
            }
        }
        // A named style must have at least one record; with an empty style name the empty list
        // goes on to the save.
        if (!style.isEmpty() && records.empty()) {
            ShowCellTip(kTipEmptyGrid, 1, 1);
            return false;
        }
        if (clothing.SaveStyleProd(db, productId, style, records) < 0)
            return false;
        if (clothing.UpdateSizeOrder(db, style, sizeOrder) < 0)
            return false;
        return true;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}
