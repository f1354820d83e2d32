#pragma once
#include "IModemClock.h"
#include "ISerialPort.h"
#include "SmsMessage.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Drives a GSM modem on a serial line with AT commands in PDU mode. Callers
// open and initialise the port and queue messages; one worker submits them,
// retries failures, and when idle hands the messages stored in the modem to
// whoever listens to messageReceived, deleting each from the modem after it
// was handed over. Large: always made on the heap.
class CGsmModem : public QObject {
    Q_OBJECT
public:
    static constexpr int kQueueSlots = 128;
    static constexpr int kReplyBytes = 16384;
    static constexpr int kReadChunk = 128;
    static constexpr int kMaxListed = 256;
    static constexpr int kAttemptsPerPass = 11;

    // The clock and the port default to the steady clock and a termios tty.
    explicit CGsmModem(std::shared_ptr<IModemClock> clock = nullptr, std::unique_ptr<ISerialPort> port = nullptr);
    ~CGsmModem() override;
    CGsmModem(const CGsmModem&) = delete;
    CGsmModem& operator=(const CGsmModem&) = delete;

    int OpenPort(const QString& device, int baudRate = 9600, ISerialPort::Parity parity = ISerialPort::Parity::None,
                 int byteSize = 8, ISerialPort::StopBits stopBits = ISerialPort::StopBits::One);
    int ClosePort();
    int WriteComm(const char* data, int count);
    int ReadComm(char* buffer, int count);
    // 1 when the modem answered the set-up; imsi and serviceCentre are digits.
    int InitModem(QByteArray& imsi, QByteArray& serviceCentre);
    // All parts of the message go into the send queue, or none.
    bool QueueMessage(const SmsMessage& message);

    // The parsing of the two answers of the set-up that carry a number.
    [[nodiscard]] static QByteArray ParseImsi(QByteArrayView answer);
    [[nodiscard]] static QByteArray ParseServiceCentre(QByteArrayView answer);

signals:
    // From the worker thread, once per message stored in the modem, before
    // that message is deleted from it. Without a receiver nothing is listed.
    void messageReceived(const SmsMessage& message);

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    struct Ring {
        std::array<SmsMessage, kQueueSlots> entries;
        int write = 0;
        int read = 0;
        [[nodiscard]] bool empty() const { return write == read; }
    };

    bool GetSendMessage(SmsMessage& message);
    void PutRetryMessage(const SmsMessage& message);
    void PutRecvMessages(const std::vector<SmsMessage>& messages);
    void SendPdu(const SmsMessage& message);
    void ListMessages();
    void DeleteMessage(int storeIndex);
    int CheckReply();
    void ClearReply();
    void AppendReply(const char* data, int count);

    void GsmModemThreadProc();
    // The worker's loop, one step at a time: sending, listing what the
    // modem stored, deleting what was handed over.
    struct LoopState;
    void BeginExchange(LoopState& loop);
    void StepSending(LoopState& loop);
    void StepListing(LoopState& loop);
    void StepDeleting(LoopState& loop);
    // Waits up to 20 ms (nominal) for the stop request.
    bool StopRequested(int nominalMs);

    std::shared_ptr<IModemClock> m_clock;
    std::unique_ptr<ISerialPort> m_port;
    std::mutex m_portMutex;    // the port object (open, close, one read or write)
    std::mutex m_lineMutex;    // one whole exchange on the line

    Ring m_send;
    Ring m_retry;
    Ring m_recv;
    std::mutex m_sendMutex;
    std::mutex m_recvMutex;
    std::atomic<bool> m_queueBusy{false};
    std::uint8_t m_nextConcatRef = 2;

    QByteArray m_reply;  // worker only
    bool m_replyUnexamined = false;
    std::atomic<int> m_consumers{0};

    std::mutex m_stopMutex;
    std::condition_variable m_stopSignal;
    bool m_stop = false;
    std::thread m_worker;
};
