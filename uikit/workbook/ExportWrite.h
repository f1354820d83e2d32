#pragma once
#include "ExportRows.h"

#include <QString>

class TaskProgress;

// How a written export ended.
enum class ExportEnd { Written, Cancelled, Failed };

// Writes the rows into the workbook at path on the calling thread: the step
// "正在导出……" of as many units as rows, one unit per row, stopping at a
// cancel between rows. The file exists only once it is whole: a cancelled
// or failed export leaves neither a part of it nor a changed old file.
// error: the message of a failure.
ExportEnd WriteExport(const QString& path, ExportRows& rows, TaskProgress& progress, QString* error = nullptr);
ExportEnd WriteExport(const QString& path, const ExportRowsMaker& make, TaskProgress& progress,
                      QString* error = nullptr);

namespace ExportWords {
inline const QString kStep = QStringLiteral("正在导出……");
}  // namespace ExportWords
