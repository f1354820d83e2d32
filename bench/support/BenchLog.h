#pragma once
// For the benchmarks that run the program's logging: its log lines go to a
// folder of the benchmark's own, not to the program folder of the build.
// A benchmark using it links QVBLL.
#include "CSuperLog.h"

#include <QByteArray>
#include <QString>

namespace BenchMain {

// The log started again in folder (named in QV_HOME), for all of main; on
// the shared block named shared when given, so that a program running
// beside it keeps its own.
class OwnLog {
public:
    explicit OwnLog(const QString& folder, const char* shared = nullptr)
    {
        qputenv("QV_HOME", (folder + QLatin1Char('/')).toLocal8Bit());
        if (shared)
            qputenv("QV_SUPERLOG_SHM", shared);
        CSuperLog::Shutdown();
        CSuperLog::Startup();
    }
    ~OwnLog() { CSuperLog::Shutdown(); }
    OwnLog(const OwnLog&) = delete;
    OwnLog& operator=(const OwnLog&) = delete;
};

}  // namespace BenchMain
