#pragma once
#include "ExportRows.h"

#include <QString>

class ExportUi;
class QWidget;

// Writes an export on a worker under the progress window (RunTask): the
// rows are made there, the window thread keeps painting and 取消 stops the
// export with no file left. Afterwards it tells where the file went and
// shows it, or says why it could not be written. 1 written and shown, 0
// written but not shown, -1 cancelled or failed.
int RunExport(QWidget* parent, ExportUi& ui, const QString& path, const ExportRowsMaker& make);
