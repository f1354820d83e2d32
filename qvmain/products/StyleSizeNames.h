#pragma once
#include <QString>

// Words the style types and sizes page and its dialogs share.
namespace StyleSizeNames {
// The root of the style-type tree; it names no style type.
inline const QString kAllStyles = QStringLiteral("全部款型");
// Captions of their message boxes.
inline const QString kStyleCaption = QStringLiteral("款型");
inline const QString kSizeCaption = QStringLiteral("尺码");
inline const QString kCodeCaption = QStringLiteral("款码");
// The log line of a failed database step: what failed, then the database's
// own words.
inline QString FailureLine(const QString& what, const QString& message)
{
    return QStringLiteral("1:%1\r\n2:%2\r\n").arg(what, message);
}
}  // namespace StyleSizeNames
