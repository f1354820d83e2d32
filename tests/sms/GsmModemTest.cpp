/*
 * Drives a CGsmModem against a simulated modem on a pseudo-terminal and checks the commands, PDUs
 * and stored messages that pass between them. The fixture joins a ModemSimulator, which answers
 * and records what arrives, a PacedSerialPort made on it, and a TestClock, which turns the
 * engine's sleeps into steps of a counter. A test usually sets the behaviour, opens the port,
 * gives the worker something to do, waits for an event, and may then pass nominal time to show
 * that nothing more is sent. Test and worker thread share the clock and the simulator, so both
 * guard their state with a mutex.
 */
#include "CGsmModem.h"
#include "GbkCodec.h"
#include "ModemSimulator.h"
#include "PacedSerialPort.h"
#include "SmsPdu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>

using namespace std::chrono_literals;

namespace {

// Only against a hang: every wait below ends on its event.
constexpr auto kLimit = 60s;

// The engine's nominal time, driven by the engine itself: a sleep passes
// its time at once, so a time-out counts the polls that found no answer
// and a busy machine cannot end one early. The gate holds every sleep (so
// the queue can be filled without the worker taking from it); the retry
// pass's long pause is held until the test closes the port.
class TestClock : public IModemClock {
public:
    // sleepMs knows the long pause by this value alone. If the engine's pause had another length
    // it would never be held, and waitForLongPause would run into its limit.
    static constexpr int kLongPauseMs = 5000;

    [[nodiscard]] std::int64_t nowMs() const override
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }
    // Blocks at the gate, then perhaps in the held long pause, and only then moves the counter on.
    // A held pause therefore adds its 5000 ms after the port has closed, not before.
    void sleepMs(int nominalMs) override
    {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_open; });
            if (nominalMs == kLongPauseMs && m_holdLongPause) {
                m_longPauseStarted = true;
                // Wakes waitForLongPause now: the worker is about to block, and the notification
                // at the end of the method comes only after the port has closed.
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_portClosed; });
                m_longPauseEnded = true;
            }
            m_now += nominalMs;
        }
        m_changed.notify_all();
    }
    // The worker's stop checks: a fifth of a millisecond each, which keeps
    // its idle loop from spinning.
    [[nodiscard]] std::chrono::microseconds realDuration(int nominalMs) const override
    {
        // Ten microseconds for each nominal millisecond, so 20 ms become 200 microseconds. The
        // floor keeps a request of 0 ms from becoming a wait of no length.
        return std::chrono::microseconds(std::max(1, nominalMs * 10));
    }

    void setOpen(bool open)
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = open;
        }
        m_changed.notify_all();
    }
    void holdLongPause()
    {
        std::lock_guard lock(m_mutex);
        m_holdLongPause = true;
    }
    // The flag stays set, so a long pause that begins after the close does not block either.
    void portClosed()
    {
        {
            std::lock_guard lock(m_mutex);
            m_portClosed = true;
        }
        m_changed.notify_all();
    }
    bool waitForLongPause()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kLimit, [this] { return m_longPauseStarted; });
    }
    bool longPauseEnded()
    {
        std::lock_guard lock(m_mutex);
        return m_longPauseEnded;
    }
    // Waits until the worker's sleeps passed `nominal` more.
    bool pass(std::chrono::milliseconds nominal)
    {
        // Counts from the moment of the call: with m_now at 1000, a pass of 25 s waits for 26000.
        // It needs an open gate and a worker that goes on sleeping; otherwise it returns false
        // after kLimit of real time.
        std::unique_lock lock(m_mutex);
        const std::int64_t until = m_now + nominal.count();
        return m_changed.wait_for(lock, kLimit, [&] { return m_now >= until; });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::int64_t m_now = 0;
    bool m_open = true;
    bool m_holdLongPause = false;
    bool m_portClosed = false;
    bool m_longPauseStarted = false;
    bool m_longPauseEnded = false;
};

SmsMessage message(std::uint8_t dcs, const QByteArray& text)
{
    SmsMessage m;
    m.ServiceCentre = "8613800000500";
    m.Address = "8613900000001";
    m.Dcs = dcs;
    m.Text = text;
    return m;
}

// Messages with dcs 8 take their text as GBK bytes, although the PDU carries UCS-2: 你好 goes out as
// 4F60597D.
QByteArray gbk(const char* utf8)
{
    return GbkCodec::fromUnicode(QString::fromUtf8(utf8));
}

// The order of the members matters: modem is declared last and so destroyed first, while the
// simulator and the clock that its port works with still exist.
class GsmModemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A system without pseudo-terminals (a chroot without /dev/pts) has
        // no line to put the simulated modem on.
        if (sim.slaveName().isEmpty())
            GTEST_SKIP() << "no pseudo-terminal could be opened (is /dev/pts mounted?)";
        auto port = std::make_unique<PacedSerialPort>(sim);
        // Closing the port is what releases a held long pause. The callback has its own share of
        // the clock, so it does not depend on the fixture's pointer.
        port->OnClose([clock = clock] { clock->portClosed(); });
        modem = std::make_unique<CGsmModem>(clock, std::move(port));
    }
    void TearDown() override
    {
        // The gate opens first, because a worker blocked in sleepMs cannot come to its end. modem
        // is null here when SetUp skipped the test or the test destroyed the engine itself.
        clock->setOpen(true);
        if (modem) {
            modem->ClosePort();
            modem.reset();
        }
    }
    void open() { ASSERT_EQ(modem->OpenPort(sim.slaveName(), 9600), 1); }
    // Lets the worker's nominal time pass.
    void passNominal(std::chrono::milliseconds nominal) { ASSERT_TRUE(clock->pass(nominal)); }

    ModemSimulator sim;
    std::shared_ptr<TestClock> clock = std::make_shared<TestClock>();
    std::unique_ptr<CGsmModem> modem;
};

}  // namespace

TEST_F(GsmModemTest, InitReadsImsiAndServiceCentre)
{
    open();
    QByteArray imsi;
    QByteArray sc;
    EXPECT_EQ(modem->InitModem(imsi, sc), 1);
    EXPECT_EQ(imsi, "460001234567890");
    EXPECT_EQ(sc, "8613800100500");
    const std::vector<QByteArray> expected = {"AT+CMGF=0", "AT",        "ATE0",       "AT+CIMI",
                                              "AT+CSCA?",  "AT+CSMS=1", "AT+CNMI=2,1"};
    EXPECT_EQ(sim.received(), expected);
}

// The numbers are taken as long as the modem sends them: an IMSI of 14 digits, service centres of
// 12 and 11. The leading plus is dropped, and the type after the comma (145 or 129) does not
// become part of the number.
TEST_F(GsmModemTest, InitReadsNumbersOfOtherLengths)
{
    open();
    struct Case {
        QByteArray cimi;
        QByteArray csca;
        QByteArray imsi;
        QByteArray sc;
    };
    const Case cases[] = {
        {"\r\n46000123456789\r\n\r\nOK\r\n", "\r\n+CSCA: \"+447785016005\",145\r\n\r\nOK\r\n", "46000123456789",
         "447785016005"},
        {"\r\n460001234567890\r\n\r\nOK\r\n", "\r\n+CSCA: \"13800100500\",129\r\n\r\nOK\r\n", "460001234567890",
         "13800100500"},
    };
    for (const Case& c : cases) {
        ModemSimulator::Behaviour b;
        b.cimiAnswer = c.cimi;
        b.cscaAnswer = c.csca;
        sim.setBehaviour(b);
        QByteArray imsi;
        QByteArray sc;
        EXPECT_EQ(modem->InitModem(imsi, sc), 1);
        EXPECT_EQ(imsi, c.imsi);
        EXPECT_EQ(sc, c.sc);
    }
}

TEST_F(GsmModemTest, InitFailsWithoutOkToPduMode)
{
    open();
    ModemSimulator::Behaviour b;
    b.cmgfAnswer = "\r\nERROR\r\n";
    sim.setBehaviour(b);
    QByteArray imsi;
    QByteArray sc;
    EXPECT_EQ(modem->InitModem(imsi, sc), 0);
    // The dialogue ends at the refusal; not even the plain AT that normally comes second is sent.
    EXPECT_EQ(sim.received(), std::vector<QByteArray>{"AT+CMGF=0"});
}

TEST_F(GsmModemTest, PduIsWrittenAfterThePromptAndAQuickOkSubmitsOnce)
{
    open();
    ASSERT_TRUE(modem->QueueMessage(message(8, gbk("你好"))));
    ASSERT_TRUE(sim.waitUntil([&] { return sim.count("PDU:") == 1; }, kLimit));
    // Long enough for two submission time-outs.
    passNominal(25s);
    // The 19 counts the octets after the service centre: the PDU has 28, and the first 9 (the
    // length 08 and the eight octets it counts) are the centre's.
    const std::vector<QByteArray> expected = {"AT+CMGS=19",
                                              "PDU:0891683108000005F011000D91683109000000F1000800044F60597D"};
    EXPECT_EQ(sim.received(), expected);
}

TEST_F(GsmModemTest, ShortPromptWritesNoPdu)
{
    open();
    ModemSimulator::Behaviour b;
    // Without the space after the sign the simulator goes on reading commands. A PDU written all
    // the same would stand in front of the next command in the record, which is why a second item
    // is awaited before the comparison.
    b.cmgsAnswer = "\r\n>";
    sim.setBehaviour(b);
    ASSERT_TRUE(modem->QueueMessage(message(8, gbk("你好"))));
    ASSERT_TRUE(sim.waitUntil([&] { return sim.received().size() >= 2; }, kLimit));
    for (const QByteArray& item : sim.received())
        EXPECT_EQ(item, "AT+CMGS=19");
}

TEST_F(GsmModemTest, ErrorAnswersGiveTwoPassesThenTheMessageIsDropped)
{
    open();
    ModemSimulator::Behaviour b;
    b.cmgsAnswer = "\r\nERROR\r\n";
    sim.setBehaviour(b);
    ASSERT_TRUE(modem->QueueMessage(message(0, "hello")));
    ASSERT_TRUE(sim.waitUntil([&] { return sim.count("AT+CMGS") >= 22; }, kLimit));
    // Waiting for 22 commands alone would also accept more of them; a surplus attempt has these 40
    // s to show itself before the exact count is checked.
    passNominal(40s);
    EXPECT_EQ(sim.count("AT+CMGS"), 22);
    EXPECT_EQ(sim.count("PDU:"), 0);
}

TEST_F(GsmModemTest, CmsErrorCountsAsAFailedAttempt)
{
    open();
    // A modem that answers at once, and a slow one (or a busy machine):
    // every answer is waited for and none is taken for a time-out.
    for (const auto delay : {0ms, 40ms}) {
        SCOPED_TRACE(delay.count());
        // The simulator never clears its record, so the second round counts from what the first
        // one left.
        const int before = sim.count("AT+CMGS");
        ModemSimulator::Behaviour b;
        b.answerDelay = delay;
        b.pduAnswers = {"\r\n+CMS ERROR: 500\r\n", "\r\n+CMGS: 2\r\n\r\nOK\r\n"};
        // Also starts the list of answers again: this round's first PDU gets the error and its
        // second the OK, hence two commands and two PDUs.
        sim.setBehaviour(b);
        ASSERT_TRUE(modem->QueueMessage(message(0, "hello")));
        ASSERT_TRUE(sim.waitUntil([&] { return sim.count("AT+CMGS") >= before + 2 && sim.count("PDU:") >= before + 2; },
                                  kLimit));
        passNominal(25s);
        EXPECT_EQ(sim.count("AT+CMGS"), before + 2);
        EXPECT_EQ(sim.count("PDU:"), before + 2);
    }
}

TEST_F(GsmModemTest, FullQueueRefusesAndKeepsTheWaitingMessagesInOrder)
{
    // Closed before the filling, so that the 127 places stay taken and the next message is
    // refused.
    clock->setOpen(false);
    for (int i = 0; i < 127; ++i)
        ASSERT_TRUE(modem->QueueMessage(message(4, "m" + QByteArray::number(i)))) << i;
    EXPECT_FALSE(modem->QueueMessage(message(4, "one too many")));
    open();
    clock->setOpen(true);
    ASSERT_TRUE(sim.waitUntil([&] { return sim.count("PDU:") >= 127; }, 60s));
    std::vector<QByteArray> texts;
    for (const QByteArray& item : sim.received()) {
        if (!item.startsWith("PDU:"))
            continue;
        QByteArray bytes;
        // After "PDU:" come 46 hex digits, or 23 octets: 9 for the service centre and 14 more up
        // to the length of the text. The decoded bytes begin with that length octet, which mid(1)
        // drops. With dcs 4 the rest is the text byte for byte.
        SmsPdu::HexTextToBytes(item.mid(4 + 46), bytes, static_cast<int>(item.size() - 4 - 46));
        texts.push_back(bytes.mid(1));
    }
    ASSERT_EQ(texts.size(), 127u);
    for (int i = 0; i < 127; ++i)
        EXPECT_EQ(texts[i], "m" + QByteArray::number(i));
}

TEST_F(GsmModemTest, LongTextThatDoesNotFitQueuesNoPart)
{
    clock->setOpen(false);
    for (int i = 0; i < 122; ++i)
        ASSERT_TRUE(modem->QueueMessage(message(4, "x")));
    // 600 units: ten parts, five slots free.
    EXPECT_FALSE(modem->QueueMessage(message(8, QByteArray(600, 'a'))));
    // Had any part stayed, these five would not fit.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(modem->QueueMessage(message(4, "y"))) << i;
    // 122 and 5 messages fill the 127 places, so the refusal shows that the five were really taken
    // in.
    EXPECT_FALSE(modem->QueueMessage(message(4, "z")));
}

TEST_F(GsmModemTest, LongMessagesGetTheirOwnReference)
{
    open();
    // Seventy characters with dcs 8 go out in two parts, so the two messages give four PDUs.
    const QByteArray text(70, 'a');
    ASSERT_TRUE(modem->QueueMessage(message(8, text)));
    ASSERT_TRUE(modem->QueueMessage(message(8, text)));
    ASSERT_TRUE(sim.waitUntil([&] { return sim.count("PDU:") >= 4; }, kLimit));
    std::vector<QByteArray> headers;
    for (const QByteArray& item : sim.received()) {
        // Skips "PDU:", the 46 digits before the text length and the 2 of the length itself. The
        // next 12 are the concatenation header: 050003020201 has reference 02, two parts in all,
        // and is part 1.
        if (item.startsWith("PDU:"))
            headers.push_back(item.mid(4 + 48, 12));
    }
    const std::vector<QByteArray> expected = {"050003020201", "050003020202", "050003030201", "050003030202"};
    EXPECT_EQ(headers, expected);
}

TEST_F(GsmModemTest, StoredMessagesReachTheConsumerInOrderBeforeDeletion)
{
    sim.storeMessage(3, "0891683108000005F0040D91683109000000F1000831202191547223044F60597D");
    sim.storeMessage(7, "0891683108000005F0040D91683109000000F10000312021915472230AE8329BFD4697D9EC37");
    sim.storeMessage(9, "0891683108000005F0040D91683109000000F1000031202191547223"
                        "05E8329BFD06");
    std::mutex mutex;
    std::vector<SmsMessage> taken;
    std::vector<std::size_t> storedWhenTaken;
    // The direct connection runs the slot on the emitting thread, before the engine goes on to the
    // deletion. A queued slot would need an event loop, which this test does not run. The mutex is
    // there because the test's own thread reads the vectors later.
    QObject::connect(modem.get(), &CGsmModem::messageReceived, modem.get(),
                     [&](const SmsMessage& m) {
                         std::lock_guard lock(mutex);
                         taken.push_back(m);
                         storedWhenTaken.push_back(sim.storedIndexes().size());
                     },
                     Qt::DirectConnection);
    open();
    // A message is deleted after its delivery, so an empty store means that the consumer has had
    // all three.
    ASSERT_TRUE(sim.waitUntil([&] { return sim.storedIndexes().empty(); }, kLimit));
    std::lock_guard lock(mutex);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].StoreIndex, 3);
    EXPECT_EQ(GbkCodec::toUnicode(taken[0].Text), QString::fromUtf8("你好"));
    EXPECT_EQ(taken[1].StoreIndex, 7);
    EXPECT_EQ(taken[1].Text, "hellohello");
    EXPECT_EQ(taken[2].StoreIndex, 9);
    EXPECT_EQ(taken[2].Text, "hello");
    // Each was still in the modem when the consumer took it.
    EXPECT_EQ(storedWhenTaken, (std::vector<std::size_t>{3, 2, 1}));
    EXPECT_EQ(sim.count("AT+CMGD="), 3);
    const auto items = sim.received();
    std::vector<QByteArray> deletes;
    for (const QByteArray& item : items) {
        if (item.startsWith("AT+CMGD="))
            deletes.push_back(item);
    }
    EXPECT_EQ(deletes, (std::vector<QByteArray>{"AT+CMGD=3", "AT+CMGD=7", "AT+CMGD=9"}));
}

TEST_F(GsmModemTest, WithoutConsumerNothingIsListed)
{
    sim.storeMessage(3, "0891683108000005F0040D91683109000000F1000831202191547223044F60597D");
    open();
    passNominal(16s);  // three idle periods
    EXPECT_EQ(sim.count("AT+CMGL"), 0);
    EXPECT_EQ(sim.storedIndexes().size(), 1u);
}

TEST_F(GsmModemTest, InitNeverInterleavesWithTheWorkersListing)
{
    ModemSimulator::Behaviour b;
    b.listingDelay = 30ms;  // an answer that keeps the line a while
    sim.setBehaviour(b);
    // The slot may be empty, but it must be connected: without a consumer the worker lists nothing
    // and there would be nothing to collide with.
    QObject::connect(modem.get(), &CGsmModem::messageReceived, modem.get(), [](const SmsMessage&) {},
                     Qt::DirectConnection);
    open();
    int inits = 0;
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    // Both sides must have had their turns: at least ten set-ups and three listings. If the
    // deadline ends the loop before the third listing, the check after it fails.
    while ((inits < 10 || sim.count("AT+CMGL") < 3) && std::chrono::steady_clock::now() < deadline) {
        QByteArray imsi;
        QByteArray sc;
        EXPECT_EQ(modem->InitModem(imsi, sc), 1);
        ++inits;
    }
    EXPECT_GE(sim.count("AT+CMGL"), 3);
    EXPECT_EQ(sim.fault(), QByteArray());
}

TEST_F(GsmModemTest, DestructionDuringTheLongPauseReturnsAfterIt)
{
    ModemSimulator::Behaviour b;
    b.pduAnswers = {"\r\n+CMS ERROR: 500\r\n"};
    sim.setBehaviour(b);
    // Set before the port opens, so that the worker cannot get through the pause unheld.
    clock->holdLongPause();
    open();
    ASSERT_TRUE(modem->QueueMessage(message(0, "hello")));
    ASSERT_TRUE(clock->waitForLongPause());
    modem->ClosePort();  // the pause ends with it
    modem.reset();
    // sleepMs sets this flag on leaving the pause, so true means that the worker was out of it
    // before the destructor returned.
    EXPECT_TRUE(clock->longPauseEnded());
    // The pause ends only after the port has closed, so these twelve commands were all sent before
    // it.
    EXPECT_EQ(sim.count("AT+CMGS"), 12);
}
