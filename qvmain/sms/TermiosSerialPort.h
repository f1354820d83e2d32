#pragma once
#include "ISerialPort.h"

// A tty opened raw and exclusive with termios: a USB or ACM modem, or the
// slave side of a pseudo-terminal.
class TermiosSerialPort : public ISerialPort {
public:
    TermiosSerialPort() = default;
    ~TermiosSerialPort() override;
    TermiosSerialPort(const TermiosSerialPort&) = delete;
    TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

    bool open(const QString& device, int baudRate, Parity parity, int byteSize, StopBits stopBits) override;
    void close() override;
    [[nodiscard]] bool isOpen() const override { return m_fd >= 0; }
    int write(const char* data, int count) override;
    int read(char* buffer, int count, std::chrono::microseconds total, std::chrono::microseconds interval) override;

private:
    int m_fd = -1;
};
