/*
 * Shapes texts into names for export files by changing characters only; nothing here looks at the
 * disk.
 */
#include "WorkbookPath.h"

namespace WorkbookPath {

QString ForXlsx(QString path)
{
    // Stars go before the trim, as removing one can bare a space: "a.xls *" becomes "a.xls", then
    // "a.xlsx".
    path.remove(u'*');
    path = path.trimmed();
    if (path.isEmpty())
        return path;
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return path;
    if (path.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return path + u'x';
    return path + QStringLiteral(".xlsx");
}

QString Without(QString text, QStringView chars)
{
    for (QChar c : chars)
        text.remove(c);
    return text;
}

QString SafeTitle(QString title)
{
    for (QChar c : QStringView(u"\\/:*<>\"|?"))
        title.replace(c, u'_');
    return title;
}

}  // namespace WorkbookPath
