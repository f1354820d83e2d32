#pragma once
#include <QString>

// The words of the steps more than one long job shows in its progress
// window (TaskProgress::Step), so the same work reads the same everywhere.
namespace TaskSteps {
// A list read from the database before a page shows it.
inline const QString kReadingData = QStringLiteral("正在读取数据……");
}  // namespace TaskSteps
