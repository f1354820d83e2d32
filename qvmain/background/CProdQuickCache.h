#pragma once
#include <CppSQLite3DB.h>

#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>

class CancelToken;
class IBusyLock;

// The product quick-search cache: list A holds one entry "code|name|type"
// per enabled local product, in search-code order; list B is changed only
// by the catalogue change rows (flags 4 and 5). Pages complete the typed
// text against it instead of asking the database at every key stroke.
//
// One lock guards the lists: a load swaps in lists read on a connection of
// its own, a change batch is applied under the lock, a search scans under
// it. Every method may be called from any thread with a connection that
// thread owns.
class CProdQuickCache {
public:
    CProdQuickCache() = default;
    CProdQuickCache(const CProdQuickCache&) = delete;
    CProdQuickCache& operator=(const CProdQuickCache&) = delete;

    // The background load: skipped while skip is set; waits for the busy
    // flag (until cancelled), holds it while it reads list A on a
    // connection of its own to dataDbPath, in one write transaction with
    // the clearing of the change rows, so that no change is lost between
    // the two. true when the list was replaced.
    bool LoadProdCache(const QString& dataDbPath, IBusyLock& busy, const CancelToken& cancel,
                       const std::atomic<bool>& skip);
    // Reloads list A on the caller's connection (mode is not used).
    void LoadProdListCache(CppSQLite3DB& db, int mode);
    // Applies the change rows of ProdCache in the order they were written,
    // then deletes the rows applied. Database failures reach the caller.
    void UpdateProdListCache(CppSQLite3DB& db);
    // The ranked search (see the .cpp); entries get "|1" (list A) or "|0"
    // (list B). db serves the category query and a first load. maxHits of
    // 0 or less gives nothing.
    void SearchProdCache(CppSQLite3DB& db, const QString& keyword, int maxHits, QStringList& result,
                         const QString& typeName, bool includeListB);

    [[nodiscard]] QStringList ListA() const;
    [[nodiscard]] QStringList ListB() const;

    // Inserts entry before the first entry of bucket whose product name
    // (second field) is longer than productName, else appends it.
    static void InsertByNameLength(const QString& productName, const QString& entry, QStringList& bucket);

private:
    void ReplaceListA(QStringList list);
    void AppendA(const QString& entry);
    void RemoveAAt(qsizetype at);
    // Index of the entry equal to value, else of the first holding it;
    // -1 when none does (or value is empty).
    [[nodiscard]] qsizetype FindInA(const QString& value) const;
    void ApplyRow(int flag, const QString& value, const QString& oldValue);

    mutable QMutex m_mutex;
    QStringList m_listA;
    QStringList m_lowerA;  // list A lower-cased, for the scan
    QStringList m_listB;
};
