// The fuzz targets link the decoders without the business library: the
// process log they write to drops every line.
#include "CSuperLog.h"

int CSuperLog::WriteLog(const QString&, enLogInfoLevel, bool)
{
    return 0;
}
