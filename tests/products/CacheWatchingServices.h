#pragma once
#include "HeadlessMainServices.h"

#include <QList>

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
