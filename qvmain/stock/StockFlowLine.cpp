/*
 * Reads stock-flow rows by column positions found once in the constructor, and remembers the bill
 * above to decide which lines show the bill's head. Read must see the rows in list order, as it
 * compares with the line before only.
 */
#include "StockFlowLine.h"

#include "CStockFlowListDlg.h"
#include "StockFlowNames.h"

#include <CppSQLite3Query.h>

namespace {
using L = CStockFlowListDlg;
// The text of a grid column: the texts start at grid column 1.
constexpr int At(int gridCol) { return gridCol - 1; }
}  // namespace

StockFlowLine::StockFlowLine(const CppSQLite3Query& q, bool withIds) : m_withIds(withIds)
{
    // An empty list has no row to read; the positions then stay 0 and Read is not to be called.
    if (q.eof())
        return;
    auto column = [&q](const char* name) { return q.fieldIndex(QLatin1String(name)); };
    m_billId = column("BillID");
    m_billCode = column("BillCode");
    m_billType = column("BillType");
    m_billDate = column("BillDate");
    m_productCode = column("ProductCode");
    m_productName = column("ProductName");
    m_unitName = column("UnitName");
    m_itemCount = column("ItemCount");
    m_price = column("Price");
    m_itemAmount = column("ItemAmount");
    m_billAmount = column("BillAmount");
    m_companyName = column("CompanyName");
    m_curAmount = column("CurAmount");
}

// Rows of bills 7, 7 and 8 give true, false, true when the ids are kept. The head cells of a
// continuing line are not written, so they keep what the caller's texts held.
bool StockFlowLine::Read(const CppSQLite3Query& q, QString* texts)
{
    QString billId = q.getStringField(m_billId);
    QString billCode = q.getStringField(m_billCode);
    const QString kind = q.getStringField(m_billType);
    // A line of the bill above leaves the head's cells empty. Without the
    // ids the line above holds none, so every line shows its head.
    const bool continues = !m_first && billId == m_aboveId && billCode == m_aboveCode;
    m_first = false;
    // The id and code are copied here before being moved into the texts below.
    m_aboveId = m_withIds ? billId : QString();
    m_aboveCode = billCode;
    if (m_withIds)
        texts[At(L::kColBillId)] = std::move(billId);
    if (!continues) {
        texts[At(L::kColKind)] = kind;
        texts[At(L::kColDate)] = q.getStringField(m_billDate);
    }
    texts[At(L::kColCode)] = q.getStringField(m_productCode);
    texts[At(L::kColName)] = q.getStringField(m_productName);
    texts[At(L::kColUnit)] = q.getStringField(m_unitName);
    texts[At(L::kColCount)] = q.getStringField(m_itemCount);
    texts[At(L::kColPrice)] = q.getStringField(m_price);
    texts[At(L::kColAmount)] = q.getStringField(m_itemAmount);
    texts[At(L::kColBillCode)] = std::move(billCode);
    if (!continues) {
        texts[At(L::kColBillAmount)] = q.getStringField(m_billAmount);
        const QString company = q.getStringField(m_companyName);
        // The mark needs an amount above zero; zero or a negative one leaves the plain name.
        const bool owes = q.getFloatField(m_curAmount, 0.0) > 0;
        texts[At(L::kColCompany)] = owes ? StockFlowNames::kDebtName.arg(company) : company;
    }
    texts[At(L::kColKindAgain)] = kind;
    return !continues;
}
