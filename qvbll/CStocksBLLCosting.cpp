#include "CStocksBLL.h"

#include "CStocksBLLLedger.h"
#include "CSuperLog.h"
#include "Money.h"
#include "ScopedTransaction.h"
#include "TaskProgress.h"

#include <memory>
#include <optional>

namespace {

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// The one-product run on a ledger object that may serve many products.
void costProduct(CStocksBLLLedger& ledger, int productId, bool markCosted)
{
    ledger.Load(productId);
    ledger.Cost();
    if (markCosted)
        ledger.MarkCosted();
    ledger.Save();
    log(QStringLiteral("..."));
}

// The unit of an all-products run: every product is written inside one
// unit committed once, at the end of the run. No savepoint per product: a
// product's rows lie scattered over the ledger's pages (they were written
// bill by bill), so nearly every page a product touches was already written
// by an earlier one, and a savepoint would copy each such page to its own
// journal before changing it. For the same reason a page cache smaller than
// the ledger would write the pages again at every spill: meanwhile the
// connection may cache up to kCacheKiB, as much as the run touches, and gets
// its own size back at the end. Inside a caller's transaction the unit nests.
class CostingRun {
public:
    static constexpr int kCacheKiB = 256 * 1024;

    explicit CostingRun(CppSQLite3DB& db) : m_db(db) {}
    CostingRun(const CostingRun&) = delete;
    CostingRun& operator=(const CostingRun&) = delete;
    ~CostingRun()
    {
        m_unit.reset();
        try {
            if (m_cacheSize)
                m_db.execDML(QStringLiteral("PRAGMA cache_size=%1;").arg(*m_cacheSize));
        } catch (const CppSQLite3Exception&) {
        }
    }

    void Open()
    {
        if (m_unit)
            return;
        if (!m_cacheSize) {
            m_cacheSize = m_db.execScalar(QStringLiteral("PRAGMA cache_size;"));
            m_db.execDML(QStringLiteral("PRAGMA cache_size=-%1;").arg(kCacheKiB));
        }
        m_unit = std::make_unique<ScopedTransaction>(m_db);
    }
    void Commit()
    {
        if (!m_unit)
            return;
        m_unit->commit();
        m_unit.reset();
    }
    // Everything the unit wrote goes.
    void Rollback() noexcept { m_unit.reset(); }

private:
    CppSQLite3DB& m_db;
    std::unique_ptr<ScopedTransaction> m_unit;
    std::optional<int> m_cacheSize;  // the connection's own, while the run has its larger one
};

// After a failure the whole unit is rolled back; the products costed before
// the failed one are costed again and kept, in a unit of their own. Their
// results are the same as before (each product's run reads and writes only
// its own rows). A second failure keeps nothing. True when they were kept.
bool KeepCostedBefore(CostingRun& run, CStocksBLLLedger& ledger, const QStringList& ids, qsizetype failed)
{
    try {
        run.Open();
        for (qsizetype i = 0; i < failed; ++i)
            costProduct(ledger, ids.at(i).toInt(), true);
        run.Commit();
        return true;
    } catch (...) {
        run.Rollback();
        log(QStringLiteral("CaculateCost() 异常! 之前的货品未能保存"));
    }
    return false;
}

// The close of a run: products with changed rows but none to cost (a
// product with only its opening row, the opening rows marked by a product
// delete) are up to date too (without this IsHaveNewData would answer 1 for
// ever), and the unit is committed. A product whose rows were written after
// the list was read keeps its marks. False when that failed; the unit is
// rolled back.
bool CloseRun(CostingRun& run, CppSQLite3DB& db)
{
    try {
        run.Open();
        db.execDML(QStringLiteral("UPDATE Stocks SET IsCale2=1 WHERE IsCale2<>1 AND NOT EXISTS "
                                  "(SELECT 1 FROM Stocks s WHERE s.ProductID=Stocks.ProductID AND s.IsCale2<>1 "
                                  "AND s.IsCale<>1);"));
        run.Commit();
        return true;
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("CaculateCost() 异常! ERR:") + e.errorMessage());
        run.Rollback();
    }
    return false;
}

}  // namespace

int CStocksBLL::IsHaveNewData(CppSQLite3DB& db)
{
    try {
        // The first changed row answers, through the index of changed rows.
        return db.execScalar(QStringLiteral("SELECT EXISTS(SELECT 1 FROM Stocks WHERE IsCale2<>1);")) > 0 ? 1 : 0;
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("IsHaveNewData Err:") + e.errorMessage());
    }
    return 0;
}

void CStocksBLL::GetProductIDs(CppSQLite3DB& db, QStringList& ids)
{
    ids.clear();
    // A product is due when a row changed since its last run is to be costed
    // (a new row, the restart mark of an edit or a delete). The mark a run
    // leaves on a trailing negative stretch alone (IsCale 0 on a row the run
    // marked costed) does not make it due: its ledger is settled, and the
    // first change to it costs the stretch again from that mark. The rows
    // are found through the index of changed rows.
    CppSQLite3Query q = db.execQuery(QStringLiteral(
        "SELECT DISTINCT ProductID FROM Stocks WHERE IsCale2<>1 AND IsCale<>1 ORDER BY ProductID;"));
    for (; !q.eof(); q.nextRow())
        ids << QString::number(q.getIntField(0));
}

int CStocksBLL::CaculateCost(CppSQLite3DB& db)
{
    TaskProgress progress;
    return CaculateCost(db, progress);
}

int CStocksBLL::CaculateCost(CppSQLite3DB& db, TaskProgress& progress)
{
    QStringList ids;
    GetProductIDs(db, ids);
    progress.Step(QStringLiteral("正在计算成本……"), ids.size());
    CostingRun run(db);
    CStocksBLLLedger ledger(db);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (progress.Cancelled()) {
            // Only whole products are kept: those costed so far are stored,
            // the rest stay due for the next run.
            try {
                run.Commit();
            } catch (const CppSQLite3Exception& e) {
                log(QStringLiteral("CaculateCost() 异常! ERR:") + e.errorMessage());
                run.Rollback();
                return KeepCostedBefore(run, ledger, ids, i) ? 0 : -1;
            }
            return 0;
        }
        const int productId = ids.at(i).toInt();
        QString failure;
        try {
            run.Open();
            log(QStringLiteral("CaculateCost() 开始...ProdID=%1").arg(productId));
            costProduct(ledger, productId, true);
            log(QStringLiteral("CaculateCost() 完成...ProdID=%1").arg(productId));
            progress.Add();
            continue;
        } catch (const CppSQLite3Exception& e) {
            failure = QStringLiteral("ProductID:%1 CaculateCost() 异常! ERR:%2").arg(productId).arg(e.errorMessage());
        } catch (...) {
            failure = QStringLiteral("ProductID:%1 CaculateCost() 异常!").arg(productId);
        }
        // The failed product keeps its stored figures; the products costed
        // before it keep their results.
        log(failure);
        run.Rollback();
        KeepCostedBefore(run, ledger, ids, i);
        return -1;
    }
    if (CloseRun(run, db))
        return 1;
    // Every product was costed but the unit is lost (its commit failed, or
    // the closing mark): the products are costed again and kept, and the
    // close gets a unit of its own. The result says whether all is stored.
    return KeepCostedBefore(run, ledger, ids, ids.size()) && CloseRun(run, db) ? 1 : -1;
}

int CStocksBLL::CaculateCost(CppSQLite3DB& db, int productId)
{
    // One unit, so a failure leaves the product as it was.
    ScopedTransaction unit(db);
    CStocksBLLLedger ledger(db);
    costProduct(ledger, productId, false);
    unit.commit();
    return 1;
}

int CStocksBLL::UpdateFlagAfterFirst(CppSQLite3DB& db, int productId)
{
    try {
        ScopedTransaction unit(db);
        CStocksBLLLedger ledger(db);
        ledger.Load(productId);
        ledger.Renumber();
        ledger.Save();
        unit.commit();
        return 1;
    } catch (const CppSQLite3Exception& e) {
        log(QStringLiteral("UpdateFlagAfterFirst() 异常：") + e.errorMessage());
    } catch (...) {
        log(QStringLiteral("UpdateFlagAfterFirst() 异常."));
    }
    return -1;
}

bool CStocksBLL::IsFinishCal(CppSQLite3DB& db, int productId)
{
    return db.execScalar(QStringLiteral("select count(*) from Stocks where ProductID=? and IsCale=0;"),
                         {productId}) == 0;
}

bool CStocksBLL::IsExistVirtualData(CppSQLite3DB& db, int productId)
{
    return db.execScalar(QStringLiteral("select count(*) from Stocks where ProductID=? and IsSystem=2;"),
                         {productId}) > 0;
}

void CStocksBLL::GetInitStock(CppSQLite3DB& db, double& count, double& price, double& amount, int productId)
{
    CppSQLite3Query q = db.execQuery(
        QStringLiteral("select LastCount, LastPrice, LastAmount from Stocks where ProductID=? and IsSystem=1 "
                       "order by StockID limit 1;"),
        {productId});
    count = q.eof() ? 0.0 : q.getFloatField(0);
    price = q.eof() ? 0.0 : q.getFloatField(1);
    amount = q.eof() ? 0.0 : q.getFloatField(2);
}

int CStocksBLL::UpdateCaleResult(CppSQLite3DB& db, int stockId, double inCount, double inPrice, double inAmount,
                                 double outCount, double outPrice, double outAmount, double lastCount,
                                 double lastPrice, double lastAmount)
{
    using Money::Stored;
    return db.execDML(QStringLiteral("update Stocks set IsCale=1, InCount=?, InPrice=?, InAmount=?, OutCount=?, "
                                     "OutPrice=?, OutAmount=?, LastCount=?, LastPrice=?, LastAmount=? "
                                     "where StockID=?;"),
                      {Stored(inCount), Stored(inPrice), Stored(inAmount), Stored(outCount), Stored(outPrice),
                       Stored(outAmount), Stored(lastCount), Stored(lastPrice), Stored(lastAmount), stockId});
}

double CStocksBLL::GetLastSalePrice(CppSQLite3DB& db, int productId, int sortId)
{
    CStocksBLLLedger ledger(db);
    ledger.Load(productId);
    return ledger.LastSalePrice(sortId);
}

void CStocksBLL::AddVirtualData(CppSQLite3DB& db, double inCount, double inPrice, double inAmount, int sortId,
                                int productId)
{
    ScopedTransaction unit(db);
    CStocksBLLLedger ledger(db);
    ledger.Load(productId);
    ledger.MoveBack(inCount, inPrice, inAmount, sortId);
    ledger.Save();
    unit.commit();
}

void CStocksBLL::UpdateNegtiveCalFlag(CppSQLite3DB& db, int productId)
{
    ScopedTransaction unit(db);
    CStocksBLLLedger ledger(db);
    ledger.Load(productId);
    (void)ledger.MarkTrailingNegative();
    ledger.Save();
    unit.commit();
}
