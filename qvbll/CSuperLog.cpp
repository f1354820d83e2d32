#include "CSuperLog.h"

#include "IniFile.h"
#include "NamedSharedMemory.h"
#include "ProgramFolder.h"

#include <QDateTime>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int CSuperLog::m_iLogLevel = 1;
int CSuperLog::m_iMaxLogFileLen = CSuperLog::kDefaultMaxLogFileLen;
int CSuperLog::m_iCurLogFileSeq = 0;
QString CSuperLog::m_strWriteStrInfo;
int CSuperLog::m_iWriteBinLogLen = 0;
std::FILE* CSuperLog::m_pFile = nullptr;
std::recursive_mutex CSuperLog::m_csWriteLog;
std::unique_ptr<NamedSharedMemory> CSuperLog::m_hMapLogFile;
std::atomic<bool> CSuperLog::m_bRun{true};
enLogStatus CSuperLog::m_enStatus = LOG_STATUS_NOT_OPEN;
unsigned CSuperLog::m_uiThreadID = 0;

namespace {
// The library's one log object: starts the log at load, stops it at unload.
CSuperLog s_theLog;

QString levelText(int level) { return QString::number(level); }

QString iniPath(const QString& folder) { return folder + QStringLiteral("SuperLog.ini"); }

QString logFileName(const QString& folder, int seq)
{
    return folder + QStringLiteral("log%1.txt").arg(seq % 3 + 1);
}

std::FILE* openFile(const QString& name, const char* mode)
{
    return std::fopen(QFile::encodeName(name).constData(), mode);
}

// Empties the file, then opens it for appending like the others, so lines
// always go to the end even if another process writes to it too.
std::FILE* openEmptied(const QString& name)
{
    if (std::FILE* f = openFile(name, "wb"))
        std::fclose(f);
    else
        return nullptr;
    return openFile(name, "ab");
}

// Keeps the newest lines when the buffer cannot be written for a long time,
// so a log that has lost its file does not grow without end.
void capBuffer(QString& buffer, qsizetype maxChars)
{
    if (buffer.size() <= maxChars)
        return;
    qsizetype cut = buffer.indexOf(QStringLiteral("\r\n"), buffer.size() - maxChars);
    cut = cut < 0 ? buffer.size() - maxChars : cut + 2;
    buffer.remove(0, cut);
}

long fileLength(std::FILE* f)
{
    const long pos = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    const long len = std::ftell(f);
    std::fseek(f, pos, SEEK_SET);
    return len;
}

void closeFile(std::FILE*& f)
{
    if (f)
        std::fclose(f);
    f = nullptr;
}
}  // namespace

CSuperLog::CSuperLog() { Startup(); }

CSuperLog::~CSuperLog() { Shutdown(); }

void CSuperLog::Startup()
{
    std::lock_guard lock(m_csWriteLog);
    closeFile(m_pFile);  // a second start begins anew, as a new process would
    m_hMapLogFile.reset();
    m_bRun = true;
    m_iCurLogFileSeq = 0;
    m_enStatus = LOG_STATUS_NOT_OPEN;
    m_iLogLevel = 1;
    m_iMaxLogFileLen = kDefaultMaxLogFileLen;
    // What the settings files say about damaged files comes here.
    IniFile::SetNotice([](const QString& text) { WriteLog(text, LOG_LEVEL_ERROR, true); });
    OperaterConfig(0);
    // The configuration complaints wait in the buffer until a file is open;
    // they go to disk now rather than with the next line.
    if (OpenLogFile() == LOG_STATUS_OPEN)
        WriteLogToFile();
    SetLogLevelShareMem(m_iLogLevel);
}

void CSuperLog::Shutdown()
{
    std::lock_guard lock(m_csWriteLog);
    // What is still buffered is written before the file closes, so the last
    // lines of a run are never lost.
    WriteLogToFile();
    m_bRun = false;
    m_enStatus = LOG_STATUS_SHUT_DOWN;
    IniFile::SetNotice(nullptr);
    closeFile(m_pFile);
    m_hMapLogFile.reset();
}

QString CSuperLog::ShareMemName()
{
    if (const char* name = std::getenv("QV_SUPERLOG_SHM"); name && *name)
        return QString::fromLocal8Bit(name);
    return QStringLiteral("SuperLogShareMem");
}

int CSuperLog::LogLevel() { return m_iLogLevel; }
int CSuperLog::MaxLogFileLen() { return m_iMaxLogFileLen; }
enLogStatus CSuperLog::Status()
{
    std::lock_guard lock(m_csWriteLog);
    return m_enStatus;
}

QString& CSuperLog::GetCurTimeStr()
{
    static QString timeText;
    timeText = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss "));
    return timeText;
}

int CSuperLog::WriteLog(const QString& text, enLogInfoLevel level, bool flush)
{
    std::lock_guard lock(m_csWriteLog);
    if (!text.isEmpty()) {
        m_strWriteStrInfo += GetCurTimeStr();
        if (level == LOG_LEVEL_ERROR)
            m_strWriteStrInfo += QStringLiteral("Error! ");
        m_strWriteStrInfo += text;
        m_strWriteStrInfo += QStringLiteral("\r\n");
        capBuffer(m_strWriteStrInfo, kMaxBufferChars);
    }
    if (flush || m_strWriteStrInfo.size() > kBufferFlushChars)
        WriteLogToFile();
    return 0;
}

int CSuperLog::WriteLog(const wchar_t* text, enLogInfoLevel level, bool flush)
{
    if (!text)
        return -1;
    return WriteLog(QString::fromWCharArray(text), level, flush);
}

int CSuperLog::WriteLogToFile()
{
    std::lock_guard lock(m_csWriteLog);
    // Nothing else tries the file again after a failure, so the next write
    // does (the lines wait in the buffer meanwhile).
    if (m_enStatus == LOG_STATUS_FAILED && !m_strWriteStrInfo.isEmpty())
        OpenLogFile();
    if (!m_pFile || m_strWriteStrInfo.isEmpty() || m_enStatus == LOG_STATUS_NOT_OPEN ||
        m_enStatus == LOG_STATUS_THREAD_ENDED || m_enStatus == LOG_STATUS_FAILED)
        return 0;
    const size_t bytes = size_t(m_strWriteStrInfo.size()) * 2;
    if (std::fwrite(m_strWriteStrInfo.utf16(), 1, bytes, m_pFile) != bytes || std::fflush(m_pFile) != 0)
        m_enStatus = LOG_STATUS_FAILED;
    m_strWriteStrInfo.clear();
    // The size rule holds within a run too: a full file hands over to the
    // next of the three, as at start, so a long run cannot fill the disk.
    if (m_enStatus == LOG_STATUS_OPEN && m_pFile && fileLength(m_pFile) > m_iMaxLogFileLen)
        OpenLogFile();
    return 0;
}

int CSuperLog::WriteUnicodeHeadToFile(std::FILE* file)
{
    if (!file)
        return -1;
    if (fileLength(file) == 0) {
        static const unsigned char bom[2] = {0xFF, 0xFE};
        if (std::fwrite(bom, 1, 2, file) != 2 || std::fflush(file) != 0)
            return -1;
    }
    return 0;
}

int CSuperLog::OpenLogFile()
{
    std::lock_guard lock(m_csWriteLog);
    if (m_enStatus == LOG_STATUS_FAILED && m_iCurLogFileSeq > 0) {
        --m_iCurLogFileSeq;
        closeFile(m_pFile);
    }
    const QString folder = ProgramFolder::path();
    if (folder.isEmpty()) {
        m_enStatus = LOG_STATUS_FAILED;
        return m_enStatus;
    }
    int switches = 0;
    for (;;) {
        if (!m_pFile) {
            const QString name = logFileName(folder, m_iCurLogFileSeq);
            ++m_iCurLogFileSeq;
            m_pFile = openFile(name, "ab");
            if (!m_pFile) {
                m_enStatus = LOG_STATUS_FAILED;
                return m_enStatus;
            }
            WriteUnicodeHeadToFile(m_pFile);
        }
        if (fileLength(m_pFile) > m_iMaxLogFileLen && switches < 3) {
            closeFile(m_pFile);
            const QString name = logFileName(folder, m_iCurLogFileSeq);
            // The first three files keep what they hold; from then on the
            // ring empties the file it moves to.
            m_pFile = m_iCurLogFileSeq < 3 ? openFile(name, "ab") : openEmptied(name);
            ++m_iCurLogFileSeq;
            if (!m_pFile) {
                m_enStatus = LOG_STATUS_FAILED;
                return m_enStatus;
            }
            WriteUnicodeHeadToFile(m_pFile);
            ++switches;
            continue;
        }
        break;
    }
    std::fseek(m_pFile, 0, SEEK_END);
    m_enStatus = LOG_STATUS_OPEN;
    return m_enStatus;
}

int CSuperLog::OperaterConfig(int mode)
{
    const QString folder = ProgramFolder::path();
    if (folder.isEmpty()) {
        WriteLog(QStringLiteral("GetModuleFileName失败。"), LOG_LEVEL_ERROR, true);
        return -1;
    }
    const QString ini = iniPath(folder);
    const QString section = QStringLiteral("SuperLog");
    if (mode == 0) {
        int level = IniFile::readInt(ini, section, QStringLiteral("LogLevel"), 1);
        if (level < 0 || level > 2) {
            WriteLog(QStringLiteral("日志级别配置非法。"), LOG_LEVEL_ERROR, true);
            level = 1;
        }
        int maxLen = IniFile::readInt(ini, section, QStringLiteral("MaxLogFileLen"), kDefaultMaxLogFileLen);
        if (maxLen > kMaxLogFileLenLimit || maxLen < kMinLogFileLen) {
            WriteLog(QStringLiteral("最大文件长度配置非法。"), LOG_LEVEL_ERROR, true);
            maxLen = kDefaultMaxLogFileLen;
        }
        m_iLogLevel = level;
        m_iMaxLogFileLen = maxLen;
    } else {
        IniFile::writeString(ini, section, QStringLiteral("LogLevel"), QString::number(m_iLogLevel));
        IniFile::writeString(ini, section, QStringLiteral("MaxLogFileLen"), QString::number(m_iMaxLogFileLen));
    }
    return 0;
}

int CSuperLog::GetLogLevelShareMem()
{
    std::lock_guard lock(m_csWriteLog);
    if (!m_hMapLogFile) {
        auto mem = std::make_unique<NamedSharedMemory>(ShareMemName());
        if (mem->openExisting()) {
            WriteLog(mem->readText(), LOG_LEVEL_TRACE, true);
            m_hMapLogFile = std::move(mem);
        } else if (mem->create(kShareMemSize)) {
            mem->writeText(levelText(m_iLogLevel));
            m_hMapLogFile = std::move(mem);
        } else {
            WriteLog(QStringLiteral("创建共享内存失败。"), LOG_LEVEL_ERROR, true);
        }
    }
    if (!m_hMapLogFile)
        return m_iLogLevel;
    const QString text = m_hMapLogFile->readText();
    if (text == QLatin1String("0"))
        return 0;
    if (text == QLatin1String("2"))
        return 2;
    return 1;
}

int CSuperLog::SetLogLevelShareMem(int level)
{
    std::lock_guard lock(m_csWriteLog);
    if (!m_hMapLogFile) {
        auto mem = std::make_unique<NamedSharedMemory>(ShareMemName());
        if (mem->openExisting() || mem->create(kShareMemSize))
            m_hMapLogFile = std::move(mem);
        else
            WriteLog(QStringLiteral("创建共享内存失败。"), LOG_LEVEL_ERROR, true);
    }
    if (m_hMapLogFile)
        m_hMapLogFile->writeText(levelText(level));
    return 0;
}

int CSuperLog::CheckLogLevel()
{
    const int shared = GetLogLevelShareMem();
    if (shared != m_iLogLevel) {
        SetLogLevelShareMem(shared);
        m_iLogLevel = shared;
        OperaterConfig(1);
    }
    return 0;
}

unsigned CSuperLog::LogProcStart(void*)
{
    WriteLog(QStringLiteral("日志线程启动."), LOG_LEVEL_TRACE, true);
    unsigned ticks = 0;
    while (m_bRun) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ++ticks;
        if (ticks % 2 == 0) {
            WriteLog(QString(), LOG_LEVEL_INFO, true);
            CheckLogLevel();
        }
        if (ticks % 40 == 0 || Status() == LOG_STATUS_FAILED) {
            if (OpenLogFile() == LOG_STATUS_FAILED) {
                std::this_thread::sleep_for(std::chrono::seconds(3));
                OpenLogFile();
            }
        }
    }
    WriteLog(QStringLiteral("日志线程退出."), LOG_LEVEL_INFO, true);
    std::lock_guard lock(m_csWriteLog);
    closeFile(m_pFile);
    m_enStatus = LOG_STATUS_THREAD_ENDED;
    return 0;
}
