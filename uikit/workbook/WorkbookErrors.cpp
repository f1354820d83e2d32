/*
 * Builds the user's messages for a workbook that cannot be read, naming the file where the caller
 * passes its path.
 */
#include "WorkbookErrors.h"

#include "WorkbookLimits.h"

namespace WorkbookErrors {

QString badFile(const QString& path)
{
    return QStringLiteral("%1不是有效的Excel文件！").arg(path);
}

QString unreadable()
{
    return QStringLiteral("无法读取该Excel文件。");
}

QString password(const QString& path)
{
    return QStringLiteral("%1设置了密码，无法读取！").arg(path);
}

QString tooManyCells(const QString& path)
{
    // The number shown is the bound itself, so it follows kMaxCells.
    return QStringLiteral("%1的单元格超过%2个，无法读取。").arg(path).arg(WorkbookLimits::kMaxCells);
}

}  // namespace WorkbookErrors
