#pragma once
#include "ISerialPort.h"
#include "TermiosSerialPort.h"

#include <atomic>
#include <cstdint>
#include <functional>

class ModemSimulator;

// The pseudo-terminal to the simulated modem, read at the simulator's pace:
// a read first waits until the simulator has taken in everything written
// and answered it, then takes the answer bytes that are due, whatever the
// time-outs the engine asks for. A read with nothing due returns at once,
// as a time-out would. So no answer is missed or taken for a time-out
// because the machine is busy.
class PacedSerialPort : public ISerialPort {
public:
    explicit PacedSerialPort(const ModemSimulator& modem) : m_modem(modem) {}

    // Called once the port is closed (the test's own step).
    void OnClose(std::function<void()> closed) { m_onClose = std::move(closed); }

    bool open(const QString& device, int baudRate, Parity parity, int byteSize, StopBits stopBits) override;
    void close() override;
    [[nodiscard]] bool isOpen() const override { return m_line.isOpen(); }
    int write(const char* data, int count) override;
    int read(char* buffer, int count, std::chrono::microseconds total, std::chrono::microseconds interval) override;

private:
    const ModemSimulator& m_modem;
    TermiosSerialPort m_line;
    std::function<void()> m_onClose;
    std::atomic<std::uint64_t> m_written{0};
    std::atomic<std::uint64_t> m_read{0};
};
