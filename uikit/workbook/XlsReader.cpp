/*
 * Reads an .xls workbook by running a helper program whose standard output is the pipe that
 * RunXlsChild decodes into the sheet. ReadXls supplies the helper's path and the time limit;
 * ReadXlsWith prepares the arguments, sets up the child between fork and exec, and turns the final
 * state into a message.
 */
#include "XlsReader.h"

#include "ProgramFolder.h"
#include "WorkbookErrors.h"
#include "WorkbookLimits.h"
#include "XlsChildProcess.h"

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString kHelperName = QStringLiteral("qvxlsread");

void Limit(int resource, rlim_t value)
{
    // Soft and hard limit are equal, so an unprivileged process cannot raise it again.
    const rlimit limit{value, value};
    ::setrlimit(resource, &limit);
}

}  // namespace

QString XlsHelperProgram()
{
    const QString beside = QFileInfo(ProgramFolder::executablePath()).absolutePath() + u'/' + kHelperName;
    for (const QString& candidate : {beside, ProgramFolder::file(kHelperName)}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return {};
}

bool ReadXls(const QString& path, WorkbookSheet* sheet, QString* error)
{
    return ReadXlsWith(XlsHelperProgram(), WorkbookLimits::kXlsHelperSeconds * 1000, path, sheet, error);
}

bool ReadXlsWith(const QString& helper, int timeoutMs, const QString& path, WorkbookSheet* sheet, QString* error)
{
    // Empties the sheet too, since cells decoded before the failure may already be in it.
    auto fail = [&](const QString& message) {
        *sheet = WorkbookSheet();
        if (error)
            *error = message;
        return false;
    };
    if (helper.isEmpty())
        return fail(WorkbookErrors::unreadable());
    // Everything the child needs is made before the fork: after it, only
    // async-signal-safe calls.
    const QByteArray program = QFile::encodeName(helper);
    const QByteArray file = QFile::encodeName(path);
    // The pointers lead into program and file, which must stay alive and unchanged until the exec.
    char* const argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(file.constData()), nullptr};
    const auto child = [&](int writeFd) {
        if (writeFd != STDOUT_FILENO && ::dup2(writeFd, STDOUT_FILENO) < 0)
            ::_exit(127);
        // dup2 clears close-on-exec on its copy. When the pipe already is stdout nothing is
        // copied, so the flag is cleared here, or exec would close the pipe.
        if (writeFd == STDOUT_FILENO)
            ::fcntl(writeFd, F_SETFD, 0);
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0 && null != STDIN_FILENO)
            ::dup2(null, STDIN_FILENO);
        ::close_range(3, ~0U, 0);
        // The signal mask and ignored signals outlive exec; the helper must not inherit the
        // parent's.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        Limit(RLIMIT_AS, WorkbookLimits::kXlsHelperMemoryBytes);
        // Counts processor time only; a helper that merely sleeps is ended by the parent's
        // deadline.
        Limit(RLIMIT_CPU, WorkbookLimits::kXlsHelperSeconds);
        Limit(RLIMIT_CORE, 0);
        ::execv(argv[0], argv);
        ::_exit(127);
    };
    *sheet = WorkbookSheet();
    using State = XlsCellDecoder::State;
    switch (RunXlsChild(child, timeoutMs, sheet)) {
    case State::Complete:
        return true;
    case State::Password:
        return fail(WorkbookErrors::password(path));
    case State::TooManyCells:
        return fail(WorkbookErrors::tooManyCells(path));
    default:
        return fail(WorkbookErrors::unreadable());
    }
}
