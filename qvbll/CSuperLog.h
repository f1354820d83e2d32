#pragma once
#include "QvbllExport.h"

#include <QString>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

class NamedSharedMemory;

// Level of one log line; 2 marks an error. The level does not filter lines.
enum enLogInfoLevel { LOG_LEVEL_TRACE = 0, LOG_LEVEL_INFO = 1, LOG_LEVEL_ERROR = 2 };

// State of the log file.
enum enLogStatus {
    LOG_STATUS_NOT_OPEN = 0,
    LOG_STATUS_OPEN = 1,
    LOG_STATUS_SHUT_DOWN = 2,
    LOG_STATUS_THREAD_ENDED = 3,
    LOG_STATUS_FAILED = 4,
};

// The process log: a buffered UTF-16LE text log rotating over log1.txt to
// log3.txt in the program folder, configured by SuperLog.ini, its level
// shared with the other processes of the system through named shared memory.
// Static members only; one object, constructed when the library loads,
// starts and stops it.
class QVBLL_API CSuperLog {
public:
    CSuperLog();
    ~CSuperLog();
    CSuperLog(const CSuperLog&) = delete;
    CSuperLog& operator=(const CSuperLog&) = delete;

    static int WriteLog(const QString& text, enLogInfoLevel level, bool flush);
    static int WriteLog(const wchar_t* text, enLogInfoLevel level, bool flush);
    static QString& GetCurTimeStr();
    static int WriteLogToFile();
    static int WriteUnicodeHeadToFile(std::FILE* file);
    static int OpenLogFile();
    static int OperaterConfig(int mode);
    static int GetLogLevelShareMem();
    static int SetLogLevelShareMem(int level);
    static int CheckLogLevel();
    static unsigned LogProcStart(void* unused);

    // What the library's static object does at load and unload; tests use
    // them to restart the log in a program folder of their own.
    static void Startup();
    static void Shutdown();

    // Read-only views for the program and tests.
    static int LogLevel();
    static int MaxLogFileLen();
    static enLogStatus Status();
    // Name of the shared block; "SuperLogShareMem" unless $QV_SUPERLOG_SHM
    // names another (tests running side by side keep apart that way).
    static QString ShareMemName();

    static constexpr int kDefaultMaxLogFileLen = 0x500000;
    static constexpr int kMinLogFileLen = 30721;
    static constexpr int kMaxLogFileLenLimit = 0x40000000;
    static constexpr int kShareMemSize = 1024;
    static constexpr int kBufferFlushChars = 3073;
    // What the buffer keeps at most while no file takes its lines.
    static constexpr int kMaxBufferChars = 1 << 20;

private:
    static int m_iLogLevel;
    static int m_iMaxLogFileLen;
    static int m_iCurLogFileSeq;
    static QString m_strWriteStrInfo;
    static int m_iWriteBinLogLen;
    static std::FILE* m_pFile;
    static std::recursive_mutex m_csWriteLog;
    static std::unique_ptr<NamedSharedMemory> m_hMapLogFile;
    static std::atomic<bool> m_bRun;
    static enLogStatus m_enStatus;
    static unsigned m_uiThreadID;
};
