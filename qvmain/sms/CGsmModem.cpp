/*
 * Runs the dialogue with the modem on one worker thread that steps through a small state machine.
 * QueueMessage puts messages into the send ring; the worker submits them, moves failures to the
 * retry ring, and after five seconds without work lists, hands over and deletes what the modem
 * stored. m_lineMutex is held for a whole command and its answer, so InitModem on a caller's
 * thread and the worker do not mix their bytes, while m_portMutex covers a single port call.
 * OpenPort has to succeed before InitModem can get an answer.
 */
#include "CGsmModem.h"

#include "SmsPdu.h"
#include "TermiosSerialPort.h"

#include <QMetaMethod>

#include <cstring>

namespace {

// Counted from the Start step. An Idle turn takes about 320 ms (300 of sleep, 20 of stop check),
// so the listing begins on the 16th turn, after about 5120 ms.
constexpr int kIdleBeforeListingMs = 5000;
constexpr int kSubmitTimeoutMs = 10000;
constexpr int kListingTimeoutMs = 15000;
constexpr int kDeleteTimeoutMs = 5000;
constexpr int kStopCheckMs = 20;
constexpr int kPollSendMs = 300;
constexpr int kPollReplyMs = 100;
constexpr int kRetryPauseMs = 500;
constexpr int kRetryQueuePauseMs = 5000;
constexpr int kReadIntervalMs = 500;
constexpr int kReadTotalMs = 1000;

constexpr QByteArrayView kPrompt("\r\n> ");
constexpr char kCtrlZ = 0x1A;

bool allDigits(QByteArrayView text)
{
    // Without this a blank line would pass as a number and end the search in ParseImsi.
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

}  // namespace

CGsmModem::CGsmModem(std::shared_ptr<IModemClock> clock, std::unique_ptr<ISerialPort> port)
    : m_clock(clock ? std::move(clock) : std::make_shared<SteadyModemClock>()),
      m_port(port ? std::move(port) : std::make_unique<TermiosSerialPort>())
{
    // Needed for queued connections, which carry the message from the worker to a receiver in
    // another thread.
    qRegisterMetaType<SmsMessage>();
    m_reply.reserve(kReplyBytes);
    // Started last, when all members the worker uses are built.
    m_worker = std::thread([this] { GsmModemThreadProc(); });
}

CGsmModem::~CGsmModem()
{
    {
        // Set under the mutex, so the worker cannot miss the signal between testing m_stop and
        // going to sleep.
        std::lock_guard lock(m_stopMutex);
        m_stop = true;
    }
    m_stopSignal.notify_all();
    // The worker ends after its current step (at most a 5 s pause).
    m_worker.join();
}

void CGsmModem::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&CGsmModem::messageReceived))
        ++m_consumers;
}

// Counts the receivers anew instead of subtracting one, since a single disconnect can remove
// several connections.
void CGsmModem::disconnectNotify(const QMetaMethod& signal)
{
    // An invalid method: every connection of the object went at once.
    if (signal == QMetaMethod::fromSignal(&CGsmModem::messageReceived) || !signal.isValid())
        m_consumers = static_cast<int>(receivers(SIGNAL(messageReceived(SmsMessage))));
}

int CGsmModem::OpenPort(const QString& device, int baudRate, ISerialPort::Parity parity, int byteSize,
                        ISerialPort::StopBits stopBits)
{
    std::lock_guard lock(m_portMutex);
    return m_port->open(device, baudRate, parity, byteSize, stopBits) ? 1 : 0;
}

int CGsmModem::ClosePort()
{
    std::lock_guard lock(m_portMutex);
    m_port->close();
    return 1;
}

int CGsmModem::WriteComm(const char* data, int count)
{
    std::lock_guard lock(m_portMutex);
    if (!m_port->isOpen())
        return 0;
    return m_port->write(data, count);
}

int CGsmModem::ReadComm(char* buffer, int count)
{
    std::lock_guard lock(m_portMutex);
    if (!m_port->isOpen())
        return 0;
    // The total grows by one millisecond per byte asked for: a chunk of 128 bytes may take 1128
    // ms. The port mutex is held all that time, so other port calls wait.
    return m_port->read(buffer, count, m_clock->realDuration(count + kReadTotalMs),
                        m_clock->realDuration(kReadIntervalMs));
}

QByteArray CGsmModem::ParseImsi(QByteArrayView answer)
{
    // The IMSI is the one line of digits in the answer, whatever its length
    // and whatever echo or blank lines stand before it.
    for (const QByteArray& line : answer.toByteArray().split('\n')) {
        // Lines end in \r\n and are split at \n, so trimming takes off the \r that would fail the
        // digit test.
        const QByteArray digits = line.trimmed();
        if (allDigits(digits))
            return digits.left(SmsPdu::kMaxNumberChars);
    }
    return {};
}

QByteArray CGsmModem::ParseServiceCentre(QByteArrayView answer)
{
    // +CSCA: "<number>",<type>
    const qsizetype tag = answer.indexOf(QByteArrayView("+CSCA:"));
    if (tag < 0)
        return {};
    // Searching from the tag skips quotes that stand before it. An answer of +CSCA: "+1234",145
    // gives 1234.
    const qsizetype open = answer.indexOf('"', tag);
    if (open < 0)
        return {};
    const qsizetype close = answer.indexOf('"', open + 1);
    if (close < 0)
        return {};
    QByteArrayView number = answer.sliced(open + 1, close - open - 1);
    if (number.startsWith('+'))
        number = number.sliced(1);
    if (!allDigits(number))
        return {};
    return number.first(std::min<qsizetype>(number.size(), SmsPdu::kMaxNumberChars)).toByteArray();
}

int CGsmModem::InitModem(QByteArray& imsi, QByteArray& serviceCentre)
{
    // The whole dialogue holds the line, so the worker's exchanges wait.
    std::lock_guard line(m_lineMutex);
    // Each answer is read with one ReadComm of at most 128 bytes, so the OK has to arrive within
    // that read.
    const auto exchange = [this](const char* command) {
        WriteComm(command, static_cast<int>(std::strlen(command)));
        char buffer[kReadChunk];
        const int n = ReadComm(buffer, kReadChunk);
        return QByteArray(buffer, n);
    };
    // PDU mode comes first because SendPdu and the listing depend on it. Failing here or at the
    // plain AT leaves both output values untouched.
    if (!exchange("AT+CMGF=0\r").contains("OK"))
        return 0;
    if (!exchange("AT\r").contains("OK"))
        return 0;
    (void)exchange("ATE0\r");
    const QByteArray cimi = exchange("AT+CIMI\r");
    // Failing to get either number does not fail the set-up: without an OK the caller's value
    // stays as it was, and an OK without a usable number makes it empty.
    if (cimi.contains("OK"))
        imsi = ParseImsi(cimi);
    const QByteArray csca = exchange("AT+CSCA?\r\n");
    if (csca.contains("OK"))
        serviceCentre = ParseServiceCentre(csca);
    (void)exchange("AT+CSMS=1\r");
    (void)exchange("AT+CNMI=2,1\r");
    return 1;
}

bool CGsmModem::QueueMessage(const SmsMessage& message)
{
    bool idle = false;
    // A second caller arriving during a call gets false at once instead of waiting.
    if (!m_queueBusy.compare_exchange_strong(idle, true))
        return false;
    // Clears the flag on every way out. It is declared before the lock, so the flag is cleared
    // after the mutex is released.
    struct BusyRelease {
        std::atomic<bool>& flag;
        ~BusyRelease() { flag = false; }
    } release{m_queueBusy};

    std::lock_guard lock(m_sendMutex);
    std::vector<SmsMessage> parts;
    if (message.Dcs == 8)
        parts = SmsPdu::SplitUcs2Text(message);
    else
        parts.push_back(message);
    const bool concatenated = parts.size() > 1;
    int index = m_send.write;
    for (SmsMessage& part : parts) {
        if (concatenated)
            part.ConcatRef = m_nextConcatRef;
        m_send.entries[index] = part;
        // One slot stays free, because equal indices mean empty; a ring holds at most 127
        // messages. With read at 0 and write at 126, a message of two parts fills slots 126 and
        // 127, the index wraps to 0, and the call fails with write still at 126.
        index = (index + 1) % kQueueSlots;
        if (index == m_send.read)
            return false;  // the write index stays: nothing of it is queued
    }
    // Moving the index once, under the lock, shows the worker all parts together.
    m_send.write = index;
    if (concatenated)
        ++m_nextConcatRef;  // wraps at 256
    return true;
}

bool CGsmModem::GetSendMessage(SmsMessage& message)
{
    std::lock_guard lock(m_sendMutex);
    // Retries are taken only while the send ring is empty, so new messages go first.
    Ring* ring = !m_send.empty() ? &m_send : (!m_retry.empty() ? &m_retry : nullptr);
    if (ring == nullptr)
        return false;
    message = ring->entries[ring->read];
    message.Attempts = 0;
    // Tells PutRetryMessage to drop the message if this pass fails as well. With 11 attempts per
    // pass a message is submitted at most 22 times.
    message.FromRetryQueue = ring == &m_retry ? 1 : 0;
    ring->read = (ring->read + 1) % kQueueSlots;
    return true;
}

void CGsmModem::PutRetryMessage(const SmsMessage& message)
{
    if (message.FromRetryQueue)
        return;  // its second pass failed too
    std::lock_guard lock(m_sendMutex);
    m_retry.entries[m_retry.write] = message;
    m_retry.write = (m_retry.write + 1) % kQueueSlots;
    // A full ring gives up its oldest message rather than all of them.
    if (m_retry.write == m_retry.read)
        m_retry.read = (m_retry.read + 1) % kQueueSlots;
}

void CGsmModem::PutRecvMessages(const std::vector<SmsMessage>& messages)
{
    std::lock_guard lock(m_recvMutex);
    for (const SmsMessage& message : messages) {
        m_recv.entries[m_recv.write] = message;
        m_recv.write = (m_recv.write + 1) % kQueueSlots;
    }
}

void CGsmModem::ClearReply()
{
    m_reply.clear();
    m_replyUnexamined = false;
}

void CGsmModem::AppendReply(const char* data, int count)
{
    // Bytes beyond kReplyBytes are dropped, and an empty read does not mark the reply as fresh.
    const int room = kReplyBytes - static_cast<int>(m_reply.size());
    const int taken = std::min(count, room);
    if (taken > 0) {
        m_reply.append(data, taken);
        m_replyUnexamined = true;
    }
}

// Submits in two stages: the command with the length, then, once the modem shows its prompt, the
// PDU closed by Ctrl-Z. It returns no result; the AwaitSubmit step judges the answer collected in
// m_reply.
void CGsmModem::SendPdu(const SmsMessage& message)
{
    QByteArray pdu;
    SmsPdu::EncodePdu(message, pdu);
    // The length is taken before Ctrl-Z is appended, so the end mark is not part of what is
    // measured.
    const QByteArray command = "AT+CMGS=" + QByteArray::number(SmsPdu::SubmitLength(pdu)) + '\r';
    pdu.append(kCtrlZ);
    WriteComm(command.constData(), static_cast<int>(command.size()));
    char buffer[kReadChunk];
    const int n = ReadComm(buffer, kReadChunk);
    // The read must hold exactly the four bytes of the prompt. An echoed command in front of it
    // would fail the test, which is why InitModem turns the echo off.
    if (n != kPrompt.size() || std::memcmp(buffer, kPrompt.data(), kPrompt.size()) != 0)
        return;  // no prompt: the wait runs into its time-out
    WriteComm(pdu.constData(), static_cast<int>(pdu.size()));
    // A quick modem answers within this read: its bytes belong to the wait,
    // or the message would be judged unsent and submitted again.
    const int answered = ReadComm(buffer, kReadChunk);
    AppendReply(buffer, answered);
}

void CGsmModem::ListMessages()
{
    static constexpr char kCommand[] = "AT+CMGL=4\r";
    WriteComm(kCommand, static_cast<int>(sizeof kCommand - 1));
}

void CGsmModem::DeleteMessage(int storeIndex)
{
    const QByteArray command = "AT+CMGD=" + QByteArray::number(storeIndex) + '\r';
    WriteComm(command.constData(), static_cast<int>(command.size()));
}

// Returns 1 for a complete answer, -1 for an error and 0 while more may come. Bytes gather in
// m_reply across calls, so an OK split between two reads is still found.
int CGsmModem::CheckReply()
{
    char buffer[kReadChunk];
    const int n = ReadComm(buffer, kReadChunk);
    AppendReply(buffer, n);
    // Also true for bytes that SendPdu appended before the first check. An error text is searched
    // for only when something new has arrived.
    const bool fresh = m_replyUnexamined;
    m_replyUnexamined = false;
    // Only an OK at the very end counts; one in the middle of a listing does not finish it.
    if (m_reply.size() >= 4 && m_reply.endsWith("OK\r\n"))
        return 1;
    if (fresh && m_reply.contains("+CMS ERROR"))
        return -1;
    return 0;
}

bool CGsmModem::StopRequested(int nominalMs)
{
    std::unique_lock lock(m_stopMutex);
    // The predicate makes a stop set before the wait return at once and ignores false wake-ups.
    return m_stopSignal.wait_for(lock, m_clock->realDuration(nominalMs), [this] { return m_stop; });
}

// What the worker carries from step to step. started is the beginning of the idle time or of the
// wait for an answer, depending on the step. position is the listed message being deleted, and
// handedOver counts those already emitted, so it is equal to position or one ahead.
struct CGsmModem::LoopState {
    enum Step { Start, Idle, Submit, AwaitSubmit, Failed, List, AwaitList, Delete, AwaitDelete, RetryDelete };
    Step step = Start;
    std::int64_t started = 0;
    SmsMessage current;
    std::vector<SmsMessage> listed;
    std::size_t position = 0;
    std::size_t handedOver = 0;
    // Held from a command until its answer is complete or given up on.
    std::unique_lock<std::mutex> line;

    void EndExchange()
    {
        if (line.owns_lock())
            line.unlock();
    }
};

// Takes the line, waiting while InitModem holds it, and empties the reply. An OK left from the
// last exchange would otherwise be taken for the answer to the next command.
void CGsmModem::BeginExchange(LoopState& loop)
{
    if (!loop.line.owns_lock())
        loop.line.lock();
    ClearReply();
}

void CGsmModem::StepSending(LoopState& loop)
{
    const auto elapsed = [&] { return m_clock->nowMs() - loop.started; };
    switch (loop.step) {
    case LoopState::Idle:
        m_clock->sleepMs(kPollSendMs);
        if (GetSendMessage(loop.current))
            loop.step = LoopState::Submit;
        else if (elapsed() >= kIdleBeforeListingMs)
            loop.step = LoopState::List;
        break;
    case LoopState::Submit:
        BeginExchange(loop);
        SendPdu(loop.current);
        // Taken after SendPdu, so the time spent in its own reads does not use up the ten seconds.
        loop.started = m_clock->nowMs();
        loop.step = LoopState::AwaitSubmit;
        break;
    case LoopState::AwaitSubmit: {
        m_clock->sleepMs(kPollReplyMs);
        const int reply = CheckReply();
        if (reply == 1) {
            loop.EndExchange();
            loop.step = LoopState::Start;
        } else if (reply == -1 || elapsed() >= kSubmitTimeoutMs) {
            // The line is given back before the pause in Failed, so InitModem can run meanwhile.
            loop.EndExchange();
            loop.step = LoopState::Failed;
        }
        break;
    }
    case LoopState::Failed:
        ++loop.current.Attempts;
        m_clock->sleepMs(loop.current.FromRetryQueue ? kRetryQueuePauseMs : kRetryPauseMs);
        // Attempts was raised above, so the eleventh failure ends the pass.
        if (loop.current.Attempts < kAttemptsPerPass) {
            loop.step = LoopState::Submit;
        } else {
            PutRetryMessage(loop.current);
            loop.step = LoopState::Start;
        }
        break;
    default: break;
    }
}

void CGsmModem::StepListing(LoopState& loop)
{
    if (loop.step == LoopState::List) {
        // Stored messages stay in the modem until someone takes them.
        if (m_consumers.load() == 0) {
            // Back to Start, so receivers are looked for again only after another idle period.
            loop.step = LoopState::Start;
            return;
        }
        BeginExchange(loop);
        ListMessages();
        loop.started = m_clock->nowMs();
        loop.step = LoopState::AwaitList;
        return;
    }
    m_clock->sleepMs(kPollReplyMs);
    const int reply = CheckReply();
    if (reply == 1) {
        loop.EndExchange();
        // The reply outlives the exchange: only the worker uses it, and BeginExchange is what
        // clears it.
        SmsPdu::ParseMessageList(m_reply, loop.listed, kMaxListed);
        if (!loop.listed.empty()) {
            PutRecvMessages(loop.listed);
            loop.position = 0;
            loop.handedOver = 0;
            loop.step = LoopState::Delete;
        } else {
            loop.step = LoopState::Start;
        }
    } else if (reply == -1 || m_clock->nowMs() - loop.started >= kListingTimeoutMs) {
        loop.EndExchange();
        loop.step = LoopState::Start;
    }
}

void CGsmModem::StepDeleting(LoopState& loop)
{
    switch (loop.step) {
    case LoopState::Delete:
        if (loop.position >= loop.listed.size()) {
            loop.step = LoopState::Start;
            break;
        }
        // Emits each listed message once even if its deletion is repeated: at position 2 the
        // signal raises handedOver to 3, and a retry finds 3 and 2 unequal. The line is not held
        // here, so a directly connected slot does not run under m_lineMutex.
        if (loop.handedOver == loop.position) {
            emit messageReceived(loop.listed[loop.position]);
            ++loop.handedOver;
        }
        BeginExchange(loop);
        DeleteMessage(loop.listed[loop.position].StoreIndex);
        loop.started = m_clock->nowMs();
        loop.step = LoopState::AwaitDelete;
        break;
    case LoopState::AwaitDelete: {
        m_clock->sleepMs(kPollReplyMs);
        const int reply = CheckReply();
        if (reply == 1) {
            loop.EndExchange();
            ++loop.position;
            loop.step = LoopState::Delete;
        } else if (reply == -1) {
            loop.EndExchange();
            // The position stays, so the same message is deleted again after the pause.
            loop.step = LoopState::RetryDelete;
        } else if (m_clock->nowMs() - loop.started >= kDeleteTimeoutMs) {
            loop.EndExchange();
            // A silent modem ends the round. What it still stores turns up in a later listing.
            loop.step = LoopState::Start;
        }
        break;
    }
    case LoopState::RetryDelete:
        m_clock->sleepMs(kRetryPauseMs);
        loop.step = LoopState::Delete;
        break;
    default: break;
    }
}

void CGsmModem::GsmModemThreadProc()
{
    LoopState loop;
    // Tied to the mutex but not locked; BeginExchange locks it for each command.
    loop.line = std::unique_lock(m_lineMutex, std::defer_lock);
    for (;;) {
        switch (loop.step) {
        case LoopState::Start:
            loop.started = m_clock->nowMs();
            loop.step = LoopState::Idle;
            break;
        case LoopState::Idle:
        case LoopState::Submit:
        case LoopState::AwaitSubmit:
        case LoopState::Failed: StepSending(loop); break;
        case LoopState::List:
        case LoopState::AwaitList: StepListing(loop); break;
        case LoopState::Delete:
        case LoopState::AwaitDelete:
        case LoopState::RetryDelete: StepDeleting(loop); break;
        }
        // Checked after each step, so a stop can come in the middle of an exchange; the line is
        // then released below.
        if (StopRequested(kStopCheckMs))
            break;
    }
    loop.EndExchange();
}
