#pragma once
#include <QString>

class CppSQLite3Query;

// One line of the stock-flow list as the list shows it, read from the
// current row of the library's list (CStocksBLL::GetStockList) into the
// texts of grid columns 1..kColLast of CStockFlowListDlg (texts[c - 1] for
// column c): a bill's head fields on its first line only, the debt mark
// on the partner of a bill still owed. Keeps the bill of the line before,
// so one reader walks one list from its start.
class StockFlowLine {
public:
    // Looks the list's columns up once; withIds: the lines carry the bill
    // ids (without them every line keeps its bill's head).
    StockFlowLine(const CppSQLite3Query& q, bool withIds);

    // The current row's texts; true when it begins a bill.
    bool Read(const CppSQLite3Query& q, QString* texts);

private:
    bool m_withIds;
    bool m_first = true;
    QString m_aboveId;
    QString m_aboveCode;
    int m_billId = 0;
    int m_billCode = 0;
    int m_billType = 0;
    int m_billDate = 0;
    int m_productCode = 0;
    int m_productName = 0;
    int m_unitName = 0;
    int m_itemCount = 0;
    int m_price = 0;
    int m_itemAmount = 0;
    int m_billAmount = 0;
    int m_companyName = 0;
    int m_curAmount = 0;
};
