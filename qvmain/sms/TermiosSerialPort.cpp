/*
 * Drives a tty through a non-blocking descriptor, with poll doing the waiting. open sets the line
 * up as raw and stores the descriptor in m_fd, which write, read and close share; -1 means closed,
 * and write and read then return 0. Both transfers return the bytes actually moved, so a short
 * count is how a timeout or an error shows.
 */
#include "TermiosSerialPort.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The termios speeds are symbolic codes, not the rates themselves; a rate not listed becomes 9600.
speed_t speedOf(int baudRate)
{
    switch (baudRate) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
    }
}

tcflag_t sizeOf(int byteSize)
{
    switch (byteSize) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

}  // namespace

TermiosSerialPort::~TermiosSerialPort()
{
    close();
}

bool TermiosSerialPort::open(const QString& device, int baudRate, Parity parity, int byteSize, StopBits stopBits)
{
    // Reopening first releases the previous descriptor, even if the new device then fails to open.
    close();
    const QByteArray path = QFile::encodeName(device);
    // No O_CREAT: only an existing device; no controlling terminal.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    // Exclusive, as a serial port is for one program at a time.
    ::ioctl(fd, TIOCEXCL);
    termios tio{};
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        // cfmakeraw has set eight data bits, so the size field must be cleared before another size
        // is ORed in; the other flags may be left from an earlier user of the device.
        tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
        tio.c_cflag |= sizeOf(byteSize);
        if (parity != Parity::None)
            tio.c_cflag |= PARENB | (parity == Parity::Odd ? PARODD : 0);
        if (stopBits == StopBits::Two)
            tio.c_cflag |= CSTOPB;
        // With both at zero a read returns at once, leaving the timing to poll in read.
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        ::cfsetispeed(&tio, speedOf(baudRate));
        ::cfsetospeed(&tio, speedOf(baudRate));
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    m_fd = fd;
    return true;
}

void TermiosSerialPort::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // Resetting the descriptor makes a second close harmless, such as the one from the
        // destructor.
        m_fd = -1;
    }
}

int TermiosSerialPort::write(const char* data, int count)
{
    if (m_fd < 0 || count <= 0)
        return 0;
    int written = 0;
    int waits = 0;
    while (written < count) {
        const ssize_t n = ::write(m_fd, data + written, static_cast<size_t>(count - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Ten waits of 100 ms are allowed for the whole call, about one second; progress does not
        // renew them.
        if (n < 0 && errno == EAGAIN && waits++ < 10) {
            pollfd pfd{m_fd, POLLOUT, 0};
            ::poll(&pfd, 1, 100);
            continue;
        }
        break;
    }
    return written;
}

// Total bounds the whole call, interval the silence after the first bytes. With 500 ms and 50 ms,
// a silent line returns 0 after 500 ms, while an answer is returned once 50 ms pass without more.
int TermiosSerialPort::read(char* buffer, int count, std::chrono::microseconds total, std::chrono::microseconds interval)
{
    if (m_fd < 0 || count <= 0)
        return 0;
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + total;
    int got = 0;
    while (got < count) {
        auto wait = std::chrono::duration_cast<std::chrono::microseconds>(deadline - clock::now());
        if (got > 0 && interval < wait)
            wait = interval;
        if (wait.count() <= 0)
            break;
        pollfd pfd{m_fd, POLLIN, 0};
        // Rounded up, since poll takes whole milliseconds: 500 µs would otherwise become 0 and
        // make the loop spin.
        const int ms = static_cast<int>((wait.count() + 999) / 1000);
        const int ready = ::poll(&pfd, 1, ms);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        if ((pfd.revents & POLLIN) == 0)
            break;  // hang-up or error: nothing more will come
        const ssize_t n = ::read(m_fd, buffer + got, static_cast<size_t>(count - got));
        if (n > 0)
            got += static_cast<int>(n);
        else if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        else
            break;
    }
    return got;
}
