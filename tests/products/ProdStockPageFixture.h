#pragma once
#include "CProdStockDlg.h"
#include "CacheWatchingServices.h"
#include "ProductsFixture.h"

#include "CSpreadGrid.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QTest>
#include <memory>

// The products and stock page on the fixture's shop, with services that
// watch the quick-search cache rebuilds, and an operator of chosen rights.
class ProdStockPageFixture : public ProductsFixture {
protected:
    void SetUp() override
    {
        ProductsFixture::SetUp();
        if (HasFatalFailure())
            return;
        watcher = WatchCacheRebuilds(main);
    }
    void TearDown() override
    {
        dlg.reset();
        ProductsFixture::TearDown();
    }

    CProdStockDlg& Open()
    {
        dlg = std::make_unique<CProdStockDlg>(*main);
        dlg->resize(900, 560);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        (void)QTest::qWaitForWindowExposed(dlg.get());
        QApplication::processEvents();
        return *dlg;
    }

    // The grid row listing the product, 0 when none does.
    int RowOf(const QString& name) const
    {
        for (int r = 1; r <= dlg->LoadedRows(); ++r)
            if (SSGetText(dlg->Grid(), CProdStockDlg::kColName, r) == name)
                return r;
        return 0;
    }
    QStringList Names() const
    {
        QStringList names;
        for (int r = 1; r <= dlg->LoadedRows(); ++r)
            names << SSGetText(dlg->Grid(), CProdStockDlg::kColName, r);
        return names;
    }

    std::unique_ptr<CProdStockDlg> dlg;
    CacheWatchingServices* watcher = nullptr;
};
