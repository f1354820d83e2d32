/*
 * Plays a GSM modem on the master side of a pseudo-terminal. One thread, run, reads bytes, cuts
 * them into commands and PDUs and passes each to handle, which records it, looks for faults, gets
 * the reply from answerTo and sends it. Tests change the replies and read the record from other
 * threads under m_mutex. m_pending and m_expectPdu belong to the simulator's thread alone.
 */
#include "ModemSimulator.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

ModemSimulator::ModemSimulator()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0) {
        char name[128] = {};
        if (::ptsname_r(m_master, name, sizeof name) == 0)
            m_slaveName = QString::fromLocal8Bit(name);
    }
    // Started even when no terminal could be opened: run then returns at once, and the destructor
    // can join in either case.
    m_thread = std::thread([this] { run(); });
}

ModemSimulator::~ModemSimulator()
{
    // The descriptor is closed only after the join, since the thread polls and writes to it until
    // then.
    m_stop = true;
    m_thread.join();
    if (m_master >= 0)
        ::close(m_master);
}

void ModemSimulator::setBehaviour(const Behaviour& behaviour)
{
    std::lock_guard lock(m_mutex);
    m_behaviour = behaviour;
    // The new list of PDU answers starts from its first entry.
    m_pdusAnswered = 0;
}

void ModemSimulator::storeMessage(int index, const QByteArray& pdu)
{
    std::lock_guard lock(m_mutex);
    m_store[index] = pdu;
}

std::vector<QByteArray> ModemSimulator::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

int ModemSimulator::count(const QByteArray& prefix) const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const QByteArray& item : m_received)
        n += item.startsWith(prefix) ? 1 : 0;
    return n;
}

std::vector<int> ModemSimulator::storedIndexes() const
{
    std::lock_guard lock(m_mutex);
    std::vector<int> indexes;
    for (const auto& entry : m_store)
        indexes.push_back(entry.first);
    return indexes;
}

QByteArray ModemSimulator::fault() const
{
    std::lock_guard lock(m_mutex);
    return m_fault;
}

bool ModemSimulator::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) const
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // done runs without the lock, because the predicates call count and the like, which take it
    // themselves.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool ModemSimulator::waitAnswered(std::uint64_t written, std::chrono::milliseconds limit) const
{
    std::unique_lock lock(m_mutex);
    // Both conditions are needed: run counts bytes as soon as it has read them, before their
    // answers are sent.
    return m_paced.wait_for(lock, limit, [&] { return m_bytesIn >= written && !m_answering; });
}

std::uint64_t ModemSimulator::bytesAnswered() const
{
    std::lock_guard lock(m_mutex);
    return m_bytesOut;
}

void ModemSimulator::send(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
            std::lock_guard lock(m_mutex);
            // Raised only after the write, so the count never runs ahead of what is on the line.
            m_bytesOut += static_cast<std::uint64_t>(n);
        } else if (n < 0 && errno == EINTR)
            continue;
        else
            return;
    }
}

// Only looks, without waiting or reading, so the bytes remain for run to take in.
bool ModemSimulator::bytesWaiting()
{
    pollfd pfd{m_master, POLLIN, 0};
    return ::poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLIN) != 0;
}

void ModemSimulator::run()
{
    if (m_master < 0)
        return;
    char buffer[512];
    while (!m_stop) {
        pollfd pfd{m_master, POLLIN, 0};
        // The 10 ms bound how long the destructor waits for an idle thread to see m_stop.
        const int ready = ::poll(&pfd, 1, 10);
        if (ready <= 0)
            continue;
        if ((pfd.revents & POLLIN) == 0) {
            // No slave open: nothing to read yet.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        {
            // Taken in and being answered: the engine's reads wait for it.
            std::lock_guard lock(m_mutex);
            m_bytesIn += static_cast<std::uint64_t>(n);
            m_answering = true;
        }
        m_pending.append(buffer, static_cast<qsizetype>(n));
        for (;;) {
            // Chosen anew for each item, because handle may have just sent the prompt:
            // "AT+CMGS=19" ends with a carriage return, the PDU after it with Ctrl-Z. An
            // unfinished item stays in m_pending for the next read.
            const char end = m_expectPdu ? '\x1A' : '\r';
            const qsizetype at = m_pending.indexOf(end);
            if (at < 0)
                break;
            QByteArray item = m_pending.left(at);
            m_pending.remove(0, at + 1);
            if (!m_expectPdu && item.startsWith('\n'))
                item.remove(0, 1);  // the line feed after "AT+CSCA?\r"
            if (!m_expectPdu && item.isEmpty())
                continue;
            handle(item);
        }
        {
            std::lock_guard lock(m_mutex);
            m_answering = false;
        }
        m_paced.notify_all();
    }
}

// The lock covers the record and the choice of the answer, but not the delay or send: tests must
// be able to look in meanwhile, and send takes the same mutex.
void ModemSimulator::handle(const QByteArray& item)
{
    QByteArray answer;
    std::chrono::milliseconds delay{0};
    bool listing = false;
    {
        std::lock_guard lock(m_mutex);
        const QByteArray recorded = m_expectPdu ? "PDU:" + item : item;
        m_received.push_back(recorded);
        const bool setupCommand = item == "AT+CMGF=0" || item == "AT" || item == "ATE0" || item == "AT+CIMI" ||
                                  item == "AT+CSCA?" || item == "AT+CSMS=1" || item == "AT+CNMI=2,1";
        // The set-up dialogue runs from AT+CMGF=0 to AT+CNMI=2,1. Only the first fault is kept, as
        // later ones may just follow from it.
        if (item == "AT+CMGF=0")
            m_inSetup = true;
        else if (m_inSetup && !setupCommand && m_fault.isEmpty())
            m_fault = "command inside the set-up dialogue: " + item;
        if (item == "AT+CNMI=2,1")
            m_inSetup = false;
        listing = item.startsWith("AT+CMGL");
        delay = listing ? m_behaviour.listingDelay : m_behaviour.answerDelay;
        answer = answerTo(item);
    }
    if (delay.count() > 0) {
        std::this_thread::sleep_for(delay);
        // The answer is still due: anything written meanwhile interleaves.
        if (listing && bytesWaiting()) {
            std::lock_guard lock(m_mutex);
            if (m_fault.isEmpty())
                m_fault = "command written while the listing was still being answered";
        }
    }
    send(answer);
}

QByteArray ModemSimulator::answerTo(const QByteArray& item)
{
    static const QByteArray ok = "\r\nOK\r\n";
    if (m_expectPdu) {
        m_expectPdu = false;
        const auto& answers = m_behaviour.pduAnswers;
        // The index stops at the last entry: with two answers, the third PDU gets the second
        // again. The list must hold at least one.
        const QByteArray answer = answers[std::min(m_pdusAnswered, answers.size() - 1)];
        ++m_pdusAnswered;
        return answer;
    }
    if (item == "AT+CMGF=0")
        return m_behaviour.cmgfAnswer;
    if (item == "AT+CIMI")
        return m_behaviour.cimiAnswer;
    if (item == "AT+CSCA?")
        return m_behaviour.cscaAnswer;
    if (item.startsWith("AT+CMGS=")) {
        // Only the complete prompt switches to reading a PDU; after a refusal or a shortened
        // prompt the next item is again a command.
        m_expectPdu = m_behaviour.cmgsAnswer == "\r\n> ";
        return m_behaviour.cmgsAnswer;
    }
    if (item == "AT+CMGL=4") {
        QByteArray listing;
        // The length leaves out the 9 octets of the service centre: a PDU of 66 hex digits has 33
        // octets and is listed with 24.
        for (const auto& [index, pdu] : m_store)
            listing += "\r\n+CMGL: " + QByteArray::number(index) + ",0,," + QByteArray::number(pdu.size() / 2 - 9) +
                       "\r\n" + pdu;
        return listing + "\r\n" + ok;
    }
    if (item.startsWith("AT+CMGD=")) {
        // The index follows the 8 characters of "AT+CMGD="; deleting one that is not stored is
        // answered with OK too.
        m_store.erase(item.mid(8).toInt());
        return ok;
    }
    if (item.startsWith("AT"))
        return ok;
    return "\r\nERROR\r\n";
}
