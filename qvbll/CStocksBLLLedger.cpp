#include "CStocksBLLLedger.h"

#include "Money.h"

#include <algorithm>
#include <cmath>

namespace {

// Bands of the running count: within kZeroBand of zero the stock counts as
// empty; a purchase moved back needs a new count of at least kCountFloor.
constexpr double kZeroBand = 0.000001;
constexpr double kCountFloor = 0.0000001;
constexpr int kVirtualRow = 2;
constexpr int kOpeningRow = 1;

double stored(double v) { return Money::Stored(v); }

}  // namespace

CStocksBLLLedger::CStocksBLLLedger(CppSQLite3DB& db)
    : m_db(db),
      m_load(db.compileStatement(
          QStringLiteral("SELECT StockID, SortID, BillType, BillDate, IsSystem, IsVirtual, IsCale, IsCale2, "
                         "InCount, InPrice, InAmount, OutCount, OutPrice, OutAmount, LastCount, LastPrice, "
                         "LastAmount FROM Stocks WHERE ProductID=? ORDER BY BillDate, BillType, BillCode, StockID;"))),
      m_updateAll(db.compileStatement(
          QStringLiteral("UPDATE Stocks SET SortID=?, IsCale=?, IsCale2=?, IsVirtual=?, InCount=?, InPrice=?, "
                         "InAmount=?, OutCount=?, OutPrice=?, OutAmount=?, LastCount=?, LastPrice=?, LastAmount=? "
                         "WHERE StockID=?;"))),
      m_updateValues(db.compileStatement(
          QStringLiteral("UPDATE Stocks SET IsCale=?, IsCale2=?, IsVirtual=?, InCount=?, InPrice=?, InAmount=?, "
                         "OutCount=?, OutPrice=?, OutAmount=?, LastCount=?, LastPrice=?, LastAmount=? "
                         "WHERE StockID=?;"))),
      m_updateMarks(db.compileStatement(
          QStringLiteral("UPDATE Stocks SET SortID=?, IsCale=?, IsCale2=?, IsVirtual=? WHERE StockID=?;"))),
      m_updateFlags(
          db.compileStatement(QStringLiteral("UPDATE Stocks SET IsCale=?, IsCale2=?, IsVirtual=? WHERE StockID=?;"))),
      m_insert(db.compileStatement(
          QStringLiteral("INSERT INTO Stocks(SortID, IsCale, IsCale2, IsVirtual, InCount, InPrice, InAmount, "
                         "OutCount, OutPrice, OutAmount, LastCount, LastPrice, LastAmount, ProductID, BillType, "
                         "BillDate, IsSystem, CreateDate) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);"))),
      m_delete(db.compileStatement(QStringLiteral("DELETE FROM Stocks WHERE StockID=?;")))
{
}

void CStocksBLLLedger::Load(int productId)
{
    static const QString opening = QStringLiteral("期初");
    static const QString in = QStringLiteral("进货");
    static const QString out = QStringLiteral("出货");

    m_productId = productId;
    m_rows.clear();
    m_deleted.clear();
    m_load.bind(1, productId);
    CppSQLite3Query q = m_load.execQuery();
    for (; !q.eof(); q.nextRow()) {
        Row r;
        r.stockId = q.getInt64Field(QStringLiteral("StockID"));
        r.sortNull = q.fieldIsNull(1);
        r.sortId = q.getIntField(1);
        const QString type = q.getStringField(2);
        r.kind = type == out ? Kind::Out : type == in ? Kind::In : type == opening ? Kind::Opening : Kind::Other;
        r.billDate = q.getStringField(3);
        r.isSystem = q.getIntField(4);
        r.isVirtual = q.getIntField(5);
        r.isCale = q.getIntField(6);
        r.isCale2 = q.getIntField(7);
        r.inCount = q.getFloatField(8);
        r.inPrice = q.getFloatField(9);
        r.inAmount = q.getFloatField(10);
        r.outCount = q.getFloatField(11);
        r.outPrice = q.getFloatField(12);
        r.outAmount = q.getFloatField(13);
        r.lastCount = q.getFloatField(14);
        r.lastPrice = q.getFloatField(15);
        r.lastAmount = q.getFloatField(16);
        r.dateRank = int(m_rows.size());
        m_rows.push_back(std::move(r));
    }
    q.finalize();
    m_original = m_rows;
    SortBySortId();
}

void CStocksBLLLedger::SortBySortId()
{
    // As "ORDER BY SortID": rows without one first; ties keep their order.
    // Every pass after the first finds the rows in that order already (a
    // row moved back is inserted in its place), so they are only checked.
    const auto before = [](const Row& a, const Row& b) {
        if (a.sortNull != b.sortNull)
            return a.sortNull;
        return !a.sortNull && a.sortId < b.sortId;
    };
    if (!std::is_sorted(m_rows.begin(), m_rows.end(), before))
        std::stable_sort(m_rows.begin(), m_rows.end(), before);
}

bool CStocksBLLLedger::HasVirtual() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.isSystem == kVirtualRow; });
}

bool CStocksBLLLedger::IsFinished() const
{
    return std::none_of(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.isCale == 0; });
}

void CStocksBLLLedger::InitStock(double& count, double& price, double& amount) const
{
    const Row* first = nullptr;
    for (const Row& r : m_rows) {
        if (r.isSystem == kOpeningRow && r.stockId > 0 && (!first || r.stockId < first->stockId))
            first = &r;
    }
    count = first ? first->lastCount : 0.0;
    price = first ? first->lastPrice : 0.0;
    amount = first ? first->lastAmount : 0.0;
}

void CStocksBLLLedger::Renumber()
{
    const auto byDate = [](const Row& a, const Row& b) { return a.dateRank < b.dateRank; };
    if (HasVirtual())
        SortBySortId();
    else if (!std::is_sorted(m_rows.begin(), m_rows.end(), byDate))
        std::stable_sort(m_rows.begin(), m_rows.end(), byDate);
    // Everything from the first uncosted row on is costed again, and so is
    // every row that has no place yet. Odd numbers leave room for a virtual
    // row after each row.
    bool changedFromHere = false;
    int n = 1;
    for (Row& r : m_rows) {
        if (r.isCale != 1)
            changedFromHere = true;
        if (changedFromHere || r.sortNull || r.sortId <= 0) {
            r.isCale = 0;
            r.isCale2 = 0;
        }
        r.sortNull = false;
        r.sortId = n;
        n += 2;
    }
}

size_t CStocksBLLLedger::RowsBefore(int sortId) const
{
    // The rows are in SortID order (those without one first), so the rows
    // with a smaller SortID are a prefix.
    const auto end = std::lower_bound(m_rows.begin(), m_rows.end(), sortId,
                                      [](const Row& r, int id) { return r.sortNull || r.sortId < id; });
    return size_t(end - m_rows.begin());
}

double CStocksBLLLedger::LastSalePrice(int sortId) const
{
    // Rows with a smaller SortID, nearest first.
    const size_t before = RowsBefore(sortId);
    for (size_t j = before; j-- > 0;) {
        const Row& r = m_rows[j];
        if (r.sortNull)
            break;
        if (j + 1 == before && r.lastCount >= 0)
            return r.lastPrice;
        if (r.kind == Kind::Out)
            return r.outPrice;
        if (r.kind == Kind::Opening)
            return r.lastPrice;
    }
    return 0.0;
}

void CStocksBLLLedger::MarkAt(int sortId)
{
    for (Row& r : m_rows) {
        if (!r.sortNull && r.sortId == sortId) {
            r.isCale = 0;
            r.isCale2 = 0;
        }
    }
}

void CStocksBLLLedger::MoveBack(double inCount, double inPrice, double inAmount, int purchaseSortId)
{
    // The last point before the purchase where stock was not negative.
    int f = -1;
    for (size_t j = RowsBefore(purchaseSortId); j-- > 0;) {
        const Row& r = m_rows[j];
        if (r.sortNull)
            break;
        const bool notNegative = r.lastCount > 0 || std::fabs(r.lastCount) < kZeroBand;
        if ((r.isSystem == 0 && notNegative) || r.kind == Kind::Opening) {
            f = int(j);
            break;
        }
    }
    if (f >= 0) {
        const Row from = m_rows[size_t(f)];
        const double n = from.lastCount + inCount;
        const double cost = std::fabs(n) >= kCountFloor ? (from.lastAmount + inAmount) / n : 0.0;
        auto slotted = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& r) {
            return !r.sortNull && r.sortId == from.sortId + 2 && r.isSystem == kVirtualRow &&
                   r.sortId < purchaseSortId;
        });
        if (slotted == m_rows.end()) {
            Row v;
            v.sortNull = false;
            v.sortId = from.sortId + 1;
            v.kind = Kind::In;
            v.billDate = from.billDate;
            v.isSystem = kVirtualRow;
            v.inCount = stored(inCount);
            v.inPrice = stored(inPrice);
            v.inAmount = stored(inAmount);
            v.lastCount = from.lastCount;
            v.lastPrice = stored(cost);
            v.lastAmount = from.lastAmount;
            v.dateRank = -1;
            auto at = std::upper_bound(m_rows.begin(), m_rows.end(), v.sortId, [](int id, const Row& r) {
                return !r.sortNull && id < r.sortId;
            });
            m_rows.insert(at, std::move(v));
            MarkAt(from.sortId + 2);
        } else {
            Row& v = *slotted;
            const double denominator = v.inCount + from.lastCount + inCount;
            const double price = std::fabs(denominator) >= kCountFloor
                                     ? (v.inAmount + from.lastAmount + inAmount) / denominator
                                     : 0.0;
            v.inCount = stored(v.inCount + inCount);
            v.inAmount = stored(v.inAmount + inAmount);
            v.lastPrice = stored(price);
            MarkAt(from.sortId + 4);
        }
    }
    for (Row& r : m_rows) {
        if (!r.sortNull && r.sortId == purchaseSortId)
            r.isVirtual = 1;
    }
}

bool CStocksBLLLedger::MarkTrailingNegative()
{
    // Newest first; the earliest row of a trailing negative stretch is costed
    // again by the next run, once a later purchase can be moved back into it.
    if (m_rows.empty() || m_rows.back().lastCount >= 0)
        return false;
    Row* earliestNegative = nullptr;
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
        if (it->lastCount < 0) {
            earliestNegative = &*it;
            continue;
        }
        earliestNegative->isCale = 0;
        earliestNegative->isCale2 = 0;
        return true;
    }
    return false;
}

bool CStocksBLLLedger::Moving(const Row& row)
{
    return row.kind == Kind::Out || (row.kind == Kind::In && row.inCount > 0);
}

void CStocksBLLLedger::WriteResult(Row& row, double lastCount, double lastPrice, double lastAmount)
{
    row.lastCount = stored(lastCount);
    row.lastPrice = stored(lastPrice);
    row.lastAmount = stored(lastAmount);
    row.isCale = 1;
}

void CStocksBLLLedger::Balance(Row& row, Running& run, double outPrice, double outAmount)
{
    const double count = row.inCount + run.count - row.outCount;
    const double amount = row.inAmount + run.amount - outAmount;
    // An empty stock keeps the previous unit cost instead of dividing by zero.
    const double price = Money::IsZero(count) ? LastSalePrice(row.sortId) : amount / count;
    row.outPrice = stored(outPrice);
    row.outAmount = stored(outAmount);
    WriteResult(row, count, price, amount);
    run = {count, price, amount};
}

bool CStocksBLLLedger::Pass(const Running& opening)
{
    Running run = opening;
    for (Row& row : m_rows) {
        if (row.isCale == 1) {
            run = {row.lastCount, row.lastPrice, row.lastAmount};
            continue;
        }
        if (row.isSystem == kVirtualRow || row.kind == Kind::Opening) {
            WriteResult(row, row.lastCount, row.lastPrice, row.lastAmount);
            run = {row.lastCount, row.lastPrice, row.lastAmount};
            continue;
        }
        const bool moving = Moving(row);
        if (run.count > 0) {
            if (moving)
                Balance(row, run, run.price, row.outCount * run.price);
            else
                Balance(row, run, row.outPrice, row.outAmount);
        } else if (std::fabs(run.count) < kZeroBand) {
            if (moving) {
                const double price = LastSalePrice(row.sortId);
                Balance(row, run, price, price * row.outCount);
            } else {
                Balance(row, run, row.outPrice, row.outAmount);
            }
        } else if (row.kind == Kind::Out) {
            const double price = LastSalePrice(row.sortId);
            Balance(row, run, price, price * row.outCount);
        } else if (row.kind == Kind::In && row.inCount > 0 && row.isVirtual == 0) {
            // Inserting the virtual row moves the rows: the pass ends here.
            MoveBack(row.inCount, row.inPrice, row.inAmount, row.sortId);
            return false;
        } else {
            Balance(row, run, row.outPrice, row.outAmount);
        }
    }
    return true;
}

void CStocksBLLLedger::Settle(const Running& opening)
{
    // Every pass either costs all the rows it reaches or moves one more
    // purchase back (each at most once a run); more passes than that mean
    // the ledger does not settle, which must not hang the program.
    const size_t limit = m_rows.size() + 2;
    size_t passes = 0;
    while (!IsFinished()) {
        if (++passes > limit)
            throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError,
                                      QStringLiteral("ProductID:%1 costing does not settle").arg(m_productId));
        Renumber();
        (void)Pass(opening);
    }
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (it->isSystem != kVirtualRow) {
            ++it;
            continue;
        }
        if (it->stockId > 0)
            m_deleted.push_back(it->stockId);
        it = m_rows.erase(it);
    }
    for (Row& r : m_rows) {
        if (r.isVirtual == 1)
            r.isVirtual = 0;
    }
}

void CStocksBLLLedger::Cost()
{
    Running opening;
    InitStock(opening.count, opening.price, opening.amount);
    Settle(opening);
    // A trailing negative stretch was costed from the running figures of the
    // row before it, a later run costs it again from that row's stored
    // (rounded) figures: the same stretch, a few units of the eighth decimal
    // apart and numbered afresh. It is costed that second time here, so the stored figures are
    // the settled ones, a run of an unchanged product changes nothing, and
    // runs need visit only the products whose ledger changed.
    if (MarkTrailingNegative()) {
        Settle(opening);
        (void)MarkTrailingNegative();
    }
}

void CStocksBLLLedger::MarkCosted()
{
    for (Row& r : m_rows)
        r.isCale2 = 1;
}

bool CStocksBLLLedger::SameSortId(const Row& a, const Row& b)
{
    return a.sortNull == b.sortNull && (a.sortNull || a.sortId == b.sortId);
}

bool CStocksBLLLedger::SameMarks(const Row& a, const Row& b)
{
    return SameSortId(a, b) && a.isCale == b.isCale && a.isCale2 == b.isCale2 && a.isVirtual == b.isVirtual;
}

bool CStocksBLLLedger::SameValues(const Row& a, const Row& b)
{
    // Both sides are in their stored form, so a difference below the eighth
    // decimal is no change.
    const double pairs[][2] = {{a.inCount, b.inCount},     {a.inPrice, b.inPrice},     {a.inAmount, b.inAmount},
                               {a.outCount, b.outCount},   {a.outPrice, b.outPrice},   {a.outAmount, b.outAmount},
                               {a.lastCount, b.lastCount}, {a.lastPrice, b.lastPrice}, {a.lastAmount, b.lastAmount}};
    return std::all_of(std::begin(pairs), std::end(pairs), [](const double* p) { return Money::IsZero(p[0] - p[1]); });
}

int CStocksBLLLedger::BindRow(CppSQLite3Statement& st, const Row& r, bool sortId, bool values)
{
    int p = 1;
    if (sortId) {
        if (r.sortNull)
            st.bindNull(p);
        else
            st.bind(p, r.sortId);
        ++p;
    }
    st.bind(p++, r.isCale);
    st.bind(p++, r.isCale2);
    st.bind(p++, r.isVirtual);
    if (!values)
        return p;
    const double v[] = {r.inCount,  r.inPrice,   r.inAmount,  r.outCount,  r.outPrice,
                        r.outAmount, r.lastCount, r.lastPrice, r.lastAmount};
    for (double value : v)
        st.bind(p++, value);
    return p;
}

void CStocksBLLLedger::Save()
{
    for (long long id : m_deleted) {
        m_delete.bind(1, id);
        m_delete.execDML();
    }
    m_deleted.clear();
    for (const Row& r : m_rows) {
        if (r.stockId == 0) {
            int p = BindRow(m_insert, r, true, true);
            m_insert.bind(p++, m_productId);
            m_insert.bind(p++, QStringLiteral("进货"));
            m_insert.bind(p++, r.billDate);
            m_insert.bind(p++, r.isSystem);
            m_insert.bind(p, r.billDate);
            m_insert.execDML();
            continue;
        }
        // A SortID left as it was is not written: its index entry stays.
        const Row& before = m_original[size_t(r.dateRank)];
        const bool moved = !SameSortId(r, before);
        CppSQLite3Statement* st = nullptr;
        const bool values = !SameValues(r, before);
        if (values)
            st = moved ? &m_updateAll : &m_updateValues;
        else if (!SameMarks(r, before))
            st = moved ? &m_updateMarks : &m_updateFlags;
        if (!st)
            continue;
        st->bind(BindRow(*st, r, moved, values), r.stockId);
        st->execDML();
    }
}
