#pragma once
#include "CAppInfo.h"

#include <QSize>

#include <memory>
#include <vector>

// Application records for the home groups, owned here as the main window's
// home lists own them.
struct AppShelf {
    std::vector<std::unique_ptr<CAppInfo>> records;
    std::vector<CAppInfo*> Items(int count)
    {
        std::vector<CAppInfo*> items;
        for (int i = 0; i < count; ++i) {
            auto r = std::make_unique<CAppInfo>();
            r->FuncName = QStringLiteral("应用%1").arg(records.size());
            r->IsUse = 1;
            items.push_back(r.get());
            records.push_back(std::move(r));
        }
        return items;
    }
};

// A side panel of the size with the three groups' applications (kinds 4,
// 2, 1), shown and laid out.
template <class Panel>
void ShowPanel(Panel& panel, AppShelf& shelf, int shops, int reports, int tools, QSize size)
{
    panel.SetGroup(4, shelf.Items(shops));
    panel.SetGroup(2, shelf.Items(reports));
    panel.SetGroup(1, shelf.Items(tools));
    panel.resize(size);
    panel.show();
    panel.RefreshGroups(7);
}
