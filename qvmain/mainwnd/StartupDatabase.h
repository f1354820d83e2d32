#pragma once
#include <QDateTime>
#include <QString>

// What the start-up does when data.db or syscfg cannot be opened: it stops
// with a message rather than going on with closed connections, and for
// data.db offers the newest good copy of the backup folder. A restore never
// loses the file it replaces: that is kept beside it under another name.
namespace StartupDatabase {

// The newest copy of data.db in the folder (start-up and exit copies, by
// the time they were written) that opens as a database and passes the
// quick check; empty when there is none.
[[nodiscard]] QString NewestBackup(const QString& folder);

// Renames dataFile to "<name>.damaged-yyyyMMdd-hhmmss" (keptAs) and puts a
// copy of the backup in its place. On failure error says why and the
// damaged file is back under its own name.
bool RestoreFromBackup(const QString& dataFile, const QString& backup, const QDateTime& now, QString& keptAs,
                       QString& error);

// The messages of the start-up.
[[nodiscard]] QString OfferText(const QString& failedFile, const QString& error, const QString& backup);
[[nodiscard]] QString StopText(const QString& failedFile, const QString& error);
[[nodiscard]] QString RestoredText(const QString& keptAs);
[[nodiscard]] QString RestoreFailedText(const QString& error);

}  // namespace StartupDatabase
