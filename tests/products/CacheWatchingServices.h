#pragma once
#include "HeadlessMainServices.h"

#include <QList>
#include <memory>

// The services with a look at the connection whenever the quick-search
// cache is rebuilt: a rebuild must see committed rows only.
class CacheWatchingServices : public HeadlessMainServices {
public:
    void LoadProdListCache(int mode) override
    {
        inTransaction.append(m_db.inTransaction());
        HeadlessMainServices::LoadProdListCache(mode);
    }
    QList<bool> inTransaction;
};

// The same shop, logged in as the fixture's owner, seen by watching
// services in place of the given ones.
inline CacheWatchingServices* WatchCacheRebuilds(std::unique_ptr<HeadlessMainServices>& main)
{
    main.reset();
    auto watching = std::make_unique<CacheWatchingServices>();
    CacheWatchingServices* watcher = watching.get();
    main = std::move(watching);
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    return watcher;
}
