/*
 * Runs WriteExport as a task and turns the way it ended into messages and a result code.
 */
#include "ExportRun.h"

#include "ExportUi.h"
#include "ExportWrite.h"

#include <CTaskProgressDlg.h>

#include <QApplication>
#include <atomic>

int RunExport(QWidget* parent, ExportUi& ui, const QString& path, const ExportRowsMaker& make)
{
    QString error;
    // Set on the worker and read here, hence atomic. It starts as Failed so that a task that never
    // sets it counts as a failure.
    std::atomic<ExportEnd> end{ExportEnd::Failed};
    {
        // The inner scope restores the cursor before any message or the file is shown.
        ExportBusy busy(ui);
        (void)RunTask(parent ? parent : QApplication::activeWindow(), QStringLiteral("导出"),
                      [&](TaskProgress& progress) {
                          end = WriteExport(path, make, progress, &error);
                          return end == ExportEnd::Written;
                      });
    }
    switch (end.load()) {
    case ExportEnd::Written:
        ui.saved(path);
        return ui.openFile(path) ? 1 : 0;
    case ExportEnd::Cancelled:
        return -1;
    case ExportEnd::Failed:
        break;
    }
    ui.message(QStringLiteral("系统提示"), error.isEmpty() ? QStringLiteral("导出失败。") : error, 48, 0);
    return -1;
}
