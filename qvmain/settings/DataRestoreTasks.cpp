/*
 * Runs the restore and the backup of a CDataRestore service as RunTask jobs. Each job lambda
 * leaves its result in a local captured by reference, which the function reads once RunTask has
 * returned.
 */
#include "DataRestoreTasks.h"

#include <CTaskProgressDlg.h>
#include <TaskProgress.h>

namespace DataRestoreTasks {

CDataRestore::Outcome Restore(QWidget* parent, CDataRestore& service, const QString& file)
{
    using Outcome = CDataRestore::Outcome;
    Outcome outcome = Outcome::Failed;
    // A job that threw leaves the outcome Failed.
    (void)RunTask(parent, QStringLiteral("数据恢复"), [&](TaskProgress& progress) {
        outcome = service.Restore(file, progress);
        return outcome != Outcome::Failed && outcome != Outcome::Cancelled;
    });
    return outcome;
}

bool Backup(QWidget* parent, CDataRestore& service, const QString& target, bool& cancelled)
{
    bool copied = false;
    const TaskEnd end = RunTask(parent, QStringLiteral("数据备份"), [&](TaskProgress& progress) {
        copied = service.Backup(target, progress);
        return copied;
    });
    cancelled = end == TaskEnd::Cancelled;
    // A job that threw leaves copied false, and cancelled tells the caller whether the user
    // stopped it.
    return end == TaskEnd::Done && copied;
}

}  // namespace DataRestoreTasks
