/*
 * Forks a child that writes a cell stream into a pipe, feeds the bytes to an XlsCellDecoder until
 * end of file, a bad stream or the deadline, then reaps the child. The result joins the decoder's
 * state with the child's exit status. One steady-clock deadline covers both reading and reaping.
 */
#include "XlsChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped at 0, as poll would take a negative timeout as no limit. Part of a millisecond
    // rounds down, so 0.7 ms left counts as expired.
    return left > 0 ? int(left) : 0;
}

// Waits for the child until the deadline, then kills it; returns its status.
int Reap(pid_t pid, Clock::time_point deadline, bool killNow)
{
    if (killNow)
        ::kill(pid, SIGKILL);
    int status = 0;
    for (;;) {
        // Polls with WNOHANG so that the deadline is checked between tries; once SIGKILL is sent,
        // a blocking wait is enough.
        const pid_t r = ::waitpid(pid, &status, killNow ? 0 : WNOHANG);
        if (r == pid)
            return status;
        if (r < 0 && errno != EINTR)
            return -1;
        if (r == 0) {
            if (MillisecondsLeft(deadline) == 0) {
                ::kill(pid, SIGKILL);
                killNow = true;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    }
}

}  // namespace

XlsCellDecoder::State RunXlsChild(const std::function<void(int writeFd)>& child, int timeoutMs, WorkbookSheet* sheet)
{
    using State = XlsCellDecoder::State;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return State::Unreadable;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return State::Unreadable;
    }
    if (pid == 0) {
        ::close(fds[0]);
        child(fds[1]);
        ::_exit(127);
    }
    ::close(fds[1]);

    XlsCellDecoder decoder(sheet);
    bool stop = false;  // the child must go: late, flooding or garbled
    char buffer[64 * 1024];
    for (;;) {
        const int left = MillisecondsLeft(deadline);
        if (left == 0) {
            stop = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int r = ::poll(&p, 1, left);
        if (r <= 0)
            continue;  // interrupted, or the deadline, which the check above takes
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0) {
            stop = true;
            break;
        }
        // End of file comes only when no process holds the write end, which is why the parent
        // closed its own copy above.
        if (n == 0)
            break;
        // After the last record only the end of the file may come; bytes
        // after it turn the stream unreadable.
        if (!decoder.feed(buffer, std::size_t(n)) && decoder.state() == State::Unreadable) {
            stop = true;
            break;
        }
    }
    ::close(fds[0]);
    const int status = Reap(pid, deadline, stop);
    const State state = decoder.state();
    if (stop)
        return State::Unreadable;
    // Checked before the exit status, so a child that reported its reason and then exited nonzero
    // keeps that reason.
    if (state == State::Password || state == State::TooManyCells)
        return state;
    // An end record alone is not enough: a child that sent it and then crashed still reads as
    // Unreadable.
    if (state != State::Complete || status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return State::Unreadable;
    return State::Complete;
}
