// A second process of the system for the log tests: loading the business
// library starts its log in $QV_HOME and publishes the level configured
// there to the shared memory named by $QV_SUPERLOG_SHM. It prints the level
// it runs with and ends.
#include "CSuperLog.h"

#include <cstdio>

int main()
{
    CSuperLog::WriteLog(QStringLiteral("peer started"), LOG_LEVEL_INFO, true);
    std::printf("%d\n", CSuperLog::LogLevel());
    return 0;
}
