#pragma once
#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// A GSM modem on the master side of a pseudo-terminal: it answers the AT
// commands of the engine, keeps stored messages, and records every command
// and every PDU it received. It notes a fault when a command arrives in the
// middle of another exchange (during the set-up dialogue or while an answer
// is still pending). Its thread stops in the destructor.
class ModemSimulator {
public:
    ModemSimulator();
    ~ModemSimulator();
    ModemSimulator(const ModemSimulator&) = delete;
    ModemSimulator& operator=(const ModemSimulator&) = delete;

    [[nodiscard]] QString slaveName() const { return m_slaveName; }

    // Answers that tests change; read under the simulator's lock.
    struct Behaviour {
        QByteArray cmgfAnswer = "\r\nOK\r\n";
        QByteArray cimiAnswer = "\r\n460001234567890\r\n\r\nOK\r\n";
        QByteArray cscaAnswer = "\r\n+CSCA: \"+8613800100500\",145\r\n\r\nOK\r\n";
        QByteArray cmgsAnswer = "\r\n> ";  // the prompt, or a refusal
        // Answers to successive PDUs; the last one repeats.
        std::vector<QByteArray> pduAnswers = {"\r\n+CMGS: 1\r\n\r\nOK\r\n"};
        std::chrono::milliseconds listingDelay{0};
        // Before every other answer: a slow modem, or a busy machine.
        std::chrono::milliseconds answerDelay{0};
    };
    void setBehaviour(const Behaviour& behaviour);
    void storeMessage(int index, const QByteArray& pdu);

    // "AT+CMGS=19", "PDU:<hex>" (ended by Ctrl-Z) and so on, in order.
    [[nodiscard]] std::vector<QByteArray> received() const;
    [[nodiscard]] int count(const QByteArray& prefix) const;
    [[nodiscard]] std::vector<int> storedIndexes() const;
    [[nodiscard]] QByteArray fault() const;
    // Waits (real time) until the predicate over the received items holds.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) const;

    // The pace of the line: the simulator has read `written` bytes (all the
    // engine wrote so far) and answered every command among them. Waits for
    // it; false only when `limit` (a guard against a hang) passed first.
    bool waitAnswered(std::uint64_t written, std::chrono::milliseconds limit) const;
    // Every byte of the answers sent so far.
    [[nodiscard]] std::uint64_t bytesAnswered() const;

private:
    void run();
    void handle(const QByteArray& command);
    QByteArray answerTo(const QByteArray& command);
    void send(const QByteArray& bytes);
    bool bytesWaiting();

    int m_master = -1;
    QString m_slaveName;
    mutable std::mutex m_mutex;
    Behaviour m_behaviour;
    std::map<int, QByteArray> m_store;
    std::vector<QByteArray> m_received;
    QByteArray m_fault;
    std::size_t m_pdusAnswered = 0;
    bool m_inSetup = false;
    bool m_expectPdu = false;
    QByteArray m_pending;
    // Under m_mutex, told through m_paced.
    std::uint64_t m_bytesIn = 0;
    std::uint64_t m_bytesOut = 0;
    bool m_answering = false;
    mutable std::condition_variable m_paced;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
