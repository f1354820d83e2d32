// Loading the product quick-search cache and applying its change rows.
#include "CProdQuickCache.h"

#include "CancelToken.h"
#include "IBusyLock.h"

#include <CProductsBLL.h>
#include <CSuperLog.h>
#include <SplitString.h>

#include <QMutexLocker>

namespace {

// Keeps order and length, so that position i of the result belongs to position i of the source.
// The two forms of list A depend on that.
QStringList lowered(const QStringList& list)
{
    QStringList out;
    out.reserve(list.size());
    for (const QString& s : list)
        out.append(s.toLower());
    return out;
}

}  // namespace

bool CProdQuickCache::LoadProdCache(const QString& dataDbPath, IBusyLock& busy, const CancelToken& cancel,
                                    const std::atomic<bool>& skip)
{
    if (skip.load())
        return false;
    // Waits on the worker until the flag is free. Cancelling ends the wait without the flag, and
    // the list is then left alone.
    const BusyHold hold(busy, cancel);
    if (!hold.held())
        return false;
    try {
        CppSQLite3DB own;
        own.open(dataDbPath);
        QStringList listA;
        QStringList listB;
        // Reading the products and clearing the change rows in one write
        // transaction: a product saved meanwhile waits, so its change row
        // is either in the list or still in the table afterwards.
        own.execDML(QStringLiteral("BEGIN IMMEDIATE;"));
        CProductsBLL().GetProdListCache(own, listA, listB, 0);
        own.execDML(QStringLiteral("COMMIT;"));
        own.close();
        // Reached only after a successful commit, so a failure while reading or committing keeps
        // the list that is already in use.
        ReplaceListA(std::move(listA));
        return true;
    } catch (...) {
        CSuperLog::WriteLog(QStringLiteral("线程加载快速查询数据时有异常！"), LOG_LEVEL_INFO, true);
        return false;
    }
}

void CProdQuickCache::LoadProdListCache(CppSQLite3DB& db, int mode)
{
    QStringList listA;
    QStringList listB;
    CProductsBLL().GetProdListCache(db, listA, listB, mode);
    ReplaceListA(std::move(listA));
    if (!listB.isEmpty()) {
        // Entries are added to list B, not swapped in as for list A, so those already present
        // stay.
        const QMutexLocker lock(&m_mutex);
        m_listB += listB;
    }
}

void CProdQuickCache::ReplaceListA(QStringList list)
{
    // Lower-casing the whole list happens before the lock is taken, so searches wait only for the
    // two moves. Both lists change under the same lock, and no reader sees an old one beside a new
    // one.
    QStringList lower = lowered(list);
    const QMutexLocker lock(&m_mutex);
    m_listA = std::move(list);
    m_lowerA = std::move(lower);
}

void CProdQuickCache::AppendA(const QString& entry)
{
    // The caller must already hold m_mutex, which is not recursive; locking it here would
    // deadlock. Each change to m_listA needs its twin in m_lowerA, or the positions drift apart.
    m_listA.append(entry);
    m_lowerA.append(entry.toLower());
}

void CProdQuickCache::RemoveAAt(qsizetype at)
{
    m_listA.removeAt(at);
    m_lowerA.removeAt(at);
}

qsizetype CProdQuickCache::FindInA(const QString& value) const
{
    // Every string contains the empty one, so without this test an empty value would match the
    // first product.
    if (value.isEmpty())
        return -1;
    // The whole entry first: a text held inside another product's entry
    // ("B|x|y" inside "AB|x|y") must not change that product.
    const qsizetype exact = m_listA.indexOf(value);
    if (exact >= 0)
        return exact;
    for (qsizetype i = 0; i < m_listA.size(); ++i) {
        if (m_listA.at(i).contains(value))
            return i;
    }
    return -1;
}

void CProdQuickCache::ApplyRow(int flag, const QString& value, const QString& oldValue)
{
    switch (flag) {
    case CProductsBLL::kCacheAdded:
        AppendA(value);
        break;
    case CProductsBLL::kCacheChanged: {
        const qsizetype at = FindInA(oldValue);
        // A changed row whose old text is not found is dropped; it is not added as a new product.
        if (at >= 0) {
            m_listA[at] = value;
            m_lowerA[at] = value.toLower();
        }
        break;
    }
    case CProductsBLL::kCacheRemoved: {
        const qsizetype at = FindInA(value);
        if (at >= 0)
            RemoveAAt(at);
        break;
    }
    case CProductsBLL::kCacheNetAdded:
        m_listB.append(value);
        break;
    case CProductsBLL::kCacheNetRemoved:
        // Removes the first entry equal to the value. Unlike list A, there is no search for an
        // entry that merely contains it.
        m_listB.removeOne(value);
        break;
    default:
        break;
    }
}

void CProdQuickCache::UpdateProdListCache(CppSQLite3DB& db)
{
    // Held from the read to the delete: a background load that swaps its
    // lists in meanwhile waits, so no row is applied twice.
    const QMutexLocker lock(&m_mutex);
    CppSQLite3Query q =
        db.execQuery(QStringLiteral("SELECT rowid, Flag, UpdateValue, OldValue FROM ProdCache ORDER BY rowid;"));
    if (q.isNull())
        return;
    // Stays at -1 when the table holds no rows, and then no delete is issued.
    qint64 last = -1;
    for (; !q.eof(); q.nextRow()) {
        // Read as a 64-bit number, since a rowid can exceed the range of an int.
        last = q.fieldValue(0).toLongLong();
        ApplyRow(q.getIntField(1), q.getStringField(2), q.getStringField(3));
    }
    // The read statement is closed before the same connection deletes from the table it was
    // reading.
    q.finalize();
    // Deletes up to the last row read, not the whole table. If rows 5 to 7 were applied and row 8
    // was written meanwhile, row 8 stays for the next call.
    if (last >= 0)
        db.execDML(QStringLiteral("DELETE FROM ProdCache WHERE rowid<=?;"), {last});
}

QStringList CProdQuickCache::ListA() const
{
    const QMutexLocker lock(&m_mutex);
    // The caller gets its own copy, made under the lock; later loads and changes do not show in
    // it.
    return m_listA;
}

QStringList CProdQuickCache::ListB() const
{
    const QMutexLocker lock(&m_mutex);
    return m_listB;
}

void CProdQuickCache::InsertByNameLength(const QString& productName, const QString& entry, QStringList& bucket)
{
    QStringList fields;
    for (qsizetype i = 0; i < bucket.size(); ++i) {
        SplitString(bucket.at(i), QLatin1Char('|'), fields);
        // The strict comparison puts an entry behind those of equal length, so equal names keep
        // their order of arrival. For names of 2, 3 and 5 characters, a new one of 3 goes in at
        // index 2. Entries without a second field are passed over.
        if (fields.size() > 1 && productName.size() < fields.at(1).size()) {
            bucket.insert(i, entry);
            return;
        }
    }
    bucket.append(entry);
}
