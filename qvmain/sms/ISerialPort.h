#pragma once
#include <QString>
#include <chrono>

// The serial line the modem engine talks over. Reads follow the time-out
// model of the modem dialogue: at most `total` for the whole read, and once
// bytes arrived, at most `interval` of silence between them.
class ISerialPort {
public:
    enum class Parity { None = 0, Odd = 1, Even = 2 };
    enum class StopBits { One = 0, Two = 2 };

    virtual ~ISerialPort() = default;
    virtual bool open(const QString& device, int baudRate, Parity parity, int byteSize, StopBits stopBits) = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual bool isOpen() const = 0;
    // Returns the bytes written, 0 on failure.
    virtual int write(const char* data, int count) = 0;
    // Returns the bytes read, 0 on time-out or failure.
    virtual int read(char* buffer, int count, std::chrono::microseconds total, std::chrono::microseconds interval) = 0;
};
