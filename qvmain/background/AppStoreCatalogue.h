#pragma once
#include <QString>

class CServicePortal;

// The application store's catalogue: the last successful answer of the
// main service list, kept unchanged under the program folder for the
// application centre.
namespace AppStoreCatalogue {
inline const QString kFile = QStringLiteral("upgrade/appstoreInfo_new.xml");
}  // namespace AppStoreCatalogue

// Asks for the service list and, when it came back with returnCode "0"
// and reads as XML, replaces the catalogue file in one step; any failure
// leaves an older file as it was. Runs on a worker; the result is 0.
int AppStoreRefreshThreadProc(const CServicePortal& portal, const QString& programFolder);
