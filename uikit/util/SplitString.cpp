/*
 * Wraps QString::split so that callers also get the item count.
 */
#include "SplitString.h"

int SplitString(QString text, QChar delimiter, QStringList& out)
{
    out = text.split(delimiter, Qt::KeepEmptyParts);
    return static_cast<int>(out.size());
}
