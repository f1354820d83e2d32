#include "PacedSerialPort.h"

#include "ModemSimulator.h"

#include <algorithm>

namespace {

// Only against a hang: the simulator answers at once.
constexpr std::chrono::milliseconds kHang(60000);

}  // namespace

bool PacedSerialPort::open(const QString& device, int baudRate, Parity parity, int byteSize, StopBits stopBits)
{
    return m_line.open(device, baudRate, parity, byteSize, stopBits);
}

void PacedSerialPort::close()
{
    m_line.close();
    if (m_onClose)
        m_onClose();
}

int PacedSerialPort::write(const char* data, int count)
{
    const int n = m_line.write(data, count);
    m_written += static_cast<std::uint64_t>(std::max(0, n));
    return n;
}

int PacedSerialPort::read(char* buffer, int count, std::chrono::microseconds, std::chrono::microseconds)
{
    if (!m_modem.waitAnswered(m_written, kHang))
        return 0;
    const std::uint64_t due = m_modem.bytesAnswered() - m_read;
    const int wanted = static_cast<int>(std::min<std::uint64_t>(due, static_cast<std::uint64_t>(std::max(0, count))));
    int got = 0;
    // The bytes are on their way through the terminal: wait for all of them.
    while (got < wanted) {
        const int n = m_line.read(buffer + got, wanted - got, kHang, kHang);
        if (n <= 0)
            break;
        got += n;
    }
    m_read += static_cast<std::uint64_t>(got);
    return got;
}
