#pragma once
#include <CDataRestore.h>

class QWidget;

// The local and the cloud dialog's restore and backup of data.db on a
// worker under the progress window (RunTask): the step in words, the pages
// done, and 取消 until data.db is being written. The window keeps painting;
// the service (made on this thread) uses no main connection meanwhile.
namespace DataRestoreTasks {

// Restore(file) of the service; Outcome::Failed when the job itself threw.
[[nodiscard]] CDataRestore::Outcome Restore(QWidget* parent, CDataRestore& service, const QString& file);
// Backup(target) of the service: false when it failed or was cancelled
// (cancelled then true).
[[nodiscard]] bool Backup(QWidget* parent, CDataRestore& service, const QString& target, bool& cancelled);

}  // namespace DataRestoreTasks
