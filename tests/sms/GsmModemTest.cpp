#include "CGsmModem.h"
#include "GbkCodec.h"
#include "ModemSimulator.h"
#include "SmsPdu.h"

#include <gtest/gtest.h>

#include <condition_variable>

using namespace std::chrono_literals;

namespace {

// A hundredth of real time: a ten-second wait passes in 0.1 s.
constexpr double kScale = 0.01;
constexpr auto kLimit = 20s;

// The scaled clock with a gate that holds every sleep of the worker (so the
// queue can be filled without the worker taking from it), and a note of the
// long pause of the retry pass.
class TestClock : public ScaledModemClock {
public:
    TestClock() : ScaledModemClock(kScale) {}
    void sleepMs(int nominalMs) override
    {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_open; });
            if (nominalMs == 5000)
                m_longPauseStarted = true;
        }
        m_changed.notify_all();
        ScaledModemClock::sleepMs(nominalMs);
        if (nominalMs == 5000) {
            std::lock_guard lock(m_mutex);
            m_longPauseEnded = true;
        }
    }
    void setOpen(bool open)
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = open;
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

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = true;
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

QByteArray gbk(const char* utf8)
{
    return GbkCodec::fromUnicode(QString::fromUtf8(utf8));
}

class GsmModemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A system without pseudo-terminals (a chroot without /dev/pts) has
        // no line to put the simulated modem on.
        if (sim.slaveName().isEmpty())
            GTEST_SKIP() << "no pseudo-terminal could be opened (is /dev/pts mounted?)";
        modem = std::make_unique<CGsmModem>(clock);
    }
    void TearDown() override
    {
        clock->setOpen(true);
        if (modem) {
            modem->ClosePort();
            modem.reset();
        }
    }
    void open() { ASSERT_EQ(modem->OpenPort(sim.slaveName(), 9600), 1); }
    // Lets nominal time pass on the scaled clock.
    static void passNominal(std::chrono::milliseconds nominal)
    {
        std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(nominal * kScale));
    }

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
    EXPECT_EQ(sim.received(), std::vector<QByteArray>{"AT+CMGF=0"});
}

TEST_F(GsmModemTest, PduIsWrittenAfterThePromptAndAQuickOkSubmitsOnce)
{
    open();
    ASSERT_TRUE(modem->QueueMessage(message(8, gbk("你好"))));
    ASSERT_TRUE(sim.waitUntil([&] { return sim.count("PDU:") == 1; }, kLimit));
    // Long enough for two submission time-outs.
    passNominal(25s);
    const std::vector<QByteArray> expected = {"AT+CMGS=19",
                                              "PDU:0891683108000005F011000D91683109000000F1000800044F60597D"};
    EXPECT_EQ(sim.received(), expected);
}

TEST_F(GsmModemTest, ShortPromptWritesNoPdu)
{
    open();
    ModemSimulator::Behaviour b;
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
    passNominal(40s);
    EXPECT_EQ(sim.count("AT+CMGS"), 22);
    EXPECT_EQ(sim.count("PDU:"), 0);
}

TEST_F(GsmModemTest, CmsErrorCountsAsAFailedAttempt)
{
    open();
    ModemSimulator::Behaviour b;
    b.pduAnswers = {"\r\n+CMS ERROR: 500\r\n", "\r\n+CMGS: 2\r\n\r\nOK\r\n"};
    sim.setBehaviour(b);
    ASSERT_TRUE(modem->QueueMessage(message(0, "hello")));
    ASSERT_TRUE(sim.waitUntil([&] { return sim.count("PDU:") >= 2; }, kLimit));
    passNominal(25s);
    EXPECT_EQ(sim.count("AT+CMGS"), 2);
}

TEST_F(GsmModemTest, FullQueueRefusesAndKeepsTheWaitingMessagesInOrder)
{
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
    EXPECT_FALSE(modem->QueueMessage(message(4, "z")));
}

TEST_F(GsmModemTest, LongMessagesGetTheirOwnReference)
{
    open();
    const QByteArray text(70, 'a');
    ASSERT_TRUE(modem->QueueMessage(message(8, text)));
    ASSERT_TRUE(modem->QueueMessage(message(8, text)));
    ASSERT_TRUE(sim.waitUntil([&] { return sim.count("PDU:") >= 4; }, kLimit));
    std::vector<QByteArray> headers;
    for (const QByteArray& item : sim.received()) {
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
    QObject::connect(modem.get(), &CGsmModem::messageReceived, modem.get(),
                     [&](const SmsMessage& m) {
                         std::lock_guard lock(mutex);
                         taken.push_back(m);
                         storedWhenTaken.push_back(sim.storedIndexes().size());
                     },
                     Qt::DirectConnection);
    open();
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
    b.listingDelay = 30ms;  // three nominal seconds of a pending answer
    sim.setBehaviour(b);
    QObject::connect(modem.get(), &CGsmModem::messageReceived, modem.get(), [](const SmsMessage&) {},
                     Qt::DirectConnection);
    open();
    int inits = 0;
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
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
    open();
    ASSERT_TRUE(modem->QueueMessage(message(0, "hello")));
    ASSERT_TRUE(clock->waitForLongPause());
    modem->ClosePort();
    modem.reset();
    EXPECT_TRUE(clock->longPauseEnded());
    EXPECT_EQ(sim.count("AT+CMGS"), 12);
}
