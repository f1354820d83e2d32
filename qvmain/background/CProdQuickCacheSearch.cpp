// The ranked search of the product quick-search cache.
//
// Matches are ranked into five buckets, compared without regard to case:
// 1 the name is the keyword, 2 the search code is the keyword, 3 the name
// starts with it, 4 the code starts with it, 5 it occurs elsewhere. Within a
// bucket shorter names come first and equal lengths keep the list's order.
// At most maxHits matches are ranked, the first ones in list order.
#include "CProdQuickCache.h"

#include <CBaseBLL.h>
#include <CSysBLL.h>
#include <SplitString.h>

#include <QMutexLocker>

#include <algorithm>
#include <array>

namespace {

bool isNoFilter(const QString& typeName)
{
    return typeName.isEmpty() || typeName == QLatin1String("-1") || typeName == QStringLiteral("全部类别");
}

struct Hit {
    qsizetype index;
    qsizetype nameLength;
};

int bucketOf(const QString& code, const QString& name, const QString& key)
{
    if (name == key)
        return 0;
    if (code == key)
        return 1;
    if (name.size() > key.size() && name.startsWith(key))
        return 2;
    if (code.size() > key.size() && code.startsWith(key))
        return 3;
    return 4;
}

// The category and its children, as "T,child1,child2".
QString categoryList(CppSQLite3DB& db, const QString& typeName)
{
    QString list = typeName;
    QString err;
    CppSQLite3Query q = CBaseBLL().GetADBaseChildDataByName(db, typeName, 1, err);
    for (; !q.isNull() && !q.eof(); q.nextRow())
        list += QLatin1Char(',') + q.fieldValue(QStringLiteral("BaseName"));
    return list;
}

}  // namespace

void CProdQuickCache::SearchProdCache(CppSQLite3DB& db, const QString& keyword, int maxHits, QStringList& result,
                                      const QString& typeName, bool includeListB)
{
    result.clear();
    bool empty = false;
    {
        const QMutexLocker lock(&m_mutex);
        empty = m_listA.isEmpty() && m_listB.isEmpty();
    }
    if (empty)
        LoadProdListCache(db, 0);
    if (maxHits <= 0)
        return;

    const bool filter = !isNoFilter(typeName);
    QString key = keyword;
    CSysBLL::GetSafeString(key);
    key = key.toLower();
    QString categories;
    QStringList categoryNames;
    if (filter) {
        categories = categoryList(db, typeName);
        SplitString(categories, QLatin1Char(','), categoryNames);
    }

    const QMutexLocker lock(&m_mutex);
    if (!filter && key.isEmpty()) {
        for (qsizetype i = 0; i < m_listA.size() && result.size() < maxHits; ++i)
            result.append(m_listA.at(i) + QStringLiteral("|1"));
        for (qsizetype i = 0; includeListB && i < m_listB.size() && result.size() < maxHits; ++i)
            result.append(m_listB.at(i) + QStringLiteral("|0"));
        return;
    }

    std::array<QList<Hit>, 5> buckets;
    QStringList fields;
    QStringList lowerFields;
    int hits = 0;
    for (qsizetype i = 0; i < m_listA.size() && hits < maxHits; ++i) {
        const QString& lower = m_lowerA.at(i);
        // The empty keyword of a category search takes every entry of the
        // listed categories; any other search needs the keyword.
        if (!key.isEmpty() && !lower.contains(key))
            continue;
        if (SplitString(m_listA.at(i), QLatin1Char('|'), fields) < 3)
            continue;
        if (filter) {
            const QString& type = fields.at(2);
            // An exact category name for the category list itself; the
            // keyword search looks for the type in the list's text.
            if (key.isEmpty() ? !categoryNames.contains(type) : !categories.contains(type))
                continue;
        }
        SplitString(lower, QLatin1Char('|'), lowerFields);
        const QString& code = lowerFields.value(0);
        const QString& name = lowerFields.value(1);
        buckets[bucketOf(code, name, key)].append({i, fields.at(1).size()});
        ++hits;
    }
    for (QList<Hit>& bucket : buckets) {
        std::stable_sort(bucket.begin(), bucket.end(),
                         [](const Hit& a, const Hit& b) { return a.nameLength < b.nameLength; });
        for (const Hit& h : bucket)
            result.append(m_listA.at(h.index) + QStringLiteral("|1"));
    }
}
