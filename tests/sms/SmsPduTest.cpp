/*
 * Checks the SMS PDU codec in both directions against worked hex strings. Messages built by the
 * small helpers go through EncodePdu or SplitUcs2Text, and fixed substring offsets then pick
 * single fields out of the hex. DecodePdu, the septet and digit helpers and the modem's message
 * listing run on literal input, where -1 means refused. Text with DCS 8 is held in GBK on the
 * message side and in UCS-2 inside the PDU, so those cases convert through GbkCodec.
 */
#include "GbkCodec.h"
#include "SmsPdu.h"

#include <gtest/gtest.h>

namespace {

QByteArray gbk(const char* utf8)
{
    return GbkCodec::fromUnicode(QString::fromUtf8(utf8));
}

SmsMessage outgoing(std::uint8_t dcs, const QByteArray& text, const char* address = "8613900000001")
{
    SmsMessage m;
    m.ServiceCentre = "8613800000500";
    m.Address = address;
    m.Pid = 0;
    m.Dcs = dcs;
    m.Text = text;
    return m;
}

// EncodePdu returns the number of hex characters written, not octets. The check is an EXPECT
// because an ASSERT cannot be used in a function that returns a value.
QByteArray encode(const SmsMessage& m)
{
    QByteArray pdu;
    const int length = SmsPdu::EncodePdu(m, pdu);
    EXPECT_EQ(length, pdu.size());
    return pdu;
}

// cmgsLength counts octets without the service centre: the first case has 56 hex characters, so 28
// octets, less 9 for the centre, gives 19.
struct EncodeCase {
    const char* name;
    SmsMessage message;
    const char* pdu;
    int cmgsLength;
};

SmsMessage part(const char* utf8, int count, int number, int ref = 2)
{
    SmsMessage m = outgoing(8, gbk(utf8));
    m.PartCount = static_cast<std::uint8_t>(count);
    m.PartNumber = static_cast<std::uint8_t>(number);
    m.ConcatRef = static_cast<std::uint8_t>(ref);
    return m;
}

}  // namespace

TEST(SmsPduEncode, WorkedSubmitPdus)
{
    // The length octet before the text counts septets for DCS 0 and octets otherwise: hellohello
    // has 0A (10) there, yet only 9 octets follow. In a part it includes the 6-octet header, so
    // one character gives 08. The header ends in reference, part count and part number, and its
    // presence turns the first octet from 11 into 51.
    const EncodeCase cases[] = {
        {"ucs2 two characters", outgoing(8, gbk("你好")),
         "0891683108000005F011000D91683109000000F1000800044F60597D", 19},
        {"first of two parts", part("你", 2, 1),
         "0891683108000005F051000D91683109000000F1000800080500030202014F60", 23},
        {"later reference", part("你", 2, 2, 3),
         "0891683108000005F051000D91683109000000F1000800080500030302024F60", 23},
        {"seven-bit hellohello", outgoing(0, "hellohello"),
         "0891683108000005F011000D91683109000000F1000000" "0AE8329BFD4697D9EC37", 24},
        {"even-digit destination", outgoing(8, gbk("你"), "861390000001"),
         "0891683108000005F011000C91683109000010000800024F60", 16},
        {"eight-bit data as is", outgoing(4, "AB"),
         "0891683108000005F011000D91683109000000F1000400024142", 17},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray pdu = encode(c.message);
        EXPECT_EQ(pdu, QByteArray(c.pdu));
        EXPECT_EQ(SmsPdu::SubmitLength(pdu), c.cmgsLength);
    }
}

// 8613900000001 has 13 digits, so the length is 0D while the swapped digits fill 14 characters,
// the last pair being F1. The length counts digits and leaves out the filler.
TEST(SmsPduEncode, OddDestinationEndsInFWithOddLength)
{
    const QByteArray pdu = encode(outgoing(8, gbk("你好")));
    // Service centre (18 characters), first octet, reference, then the address.
    EXPECT_EQ(pdu.mid(22, 2), "0D");
    EXPECT_EQ(pdu.mid(26, 14), "683109000000F1");
}

TEST(SmsPduSplit, PartsByUnitCount)
{
    struct Case {
        int units;
        std::vector<int> parts;
    };
    // Up to 69 units stay in one message; from 70 on, each part carries at most 66, since the
    // header needs room. So 70 gives 66 and 4, not 69 and 1.
    const Case cases[] = {{1, {1}}, {69, {69}}, {70, {66, 4}}, {132, {66, 66}}, {133, {66, 66, 1}},
                          {2048, std::vector<int>(31, 66)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        std::vector<int> expected = c.parts;
        // 31 full parts hold 2046 units, which leaves 2 for the last one.
        if (c.units == 2048)
            expected.push_back(2048 - 31 * 66);
        const QString text(c.units, QChar(u'你'));
        const auto parts = SmsPdu::SplitUcs2Text(outgoing(8, GbkCodec::fromUnicode(text)));
        ASSERT_EQ(parts.size(), expected.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(GbkCodec::toUnicode(parts[i].Text).size(), expected[i]);
            EXPECT_EQ(parts[i].PartNumber, i + 1);
            EXPECT_EQ(parts[i].PartCount, parts.size());
            EXPECT_EQ(parts[i].Address, "8613900000001");
        }
        const QByteArray first = encode(parts.front());
        if (parts.size() == 1) {
            EXPECT_EQ(first.mid(18, 2), "11") << "no header on a single message";
        }
    }
}

TEST(SmsPduSplit, ThreePartHeadersAndFirstOctet)
{
    const auto parts = SmsPdu::SplitUcs2Text(outgoing(8, GbkCodec::fromUnicode(QString(133, QChar(u'好')))));
    ASSERT_EQ(parts.size(), 3u);
    // All three parts carry the same reference 02 and count 03; only the last octet, numbered from
    // 1, differs.
    const char* headers[] = {"050003020301", "050003020302", "050003020303"};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const QByteArray pdu = encode(parts[i]);
        EXPECT_EQ(pdu.mid(18, 2), "51");
        // After DA (14 + 4), PID, DCS, VP and the length octet.
        EXPECT_EQ(pdu.mid(22 + 4 + 14 + 8, 12), headers[i]);
    }
    // 66 units with the header are 138 octets of user data.
    EXPECT_EQ(encode(parts[0]).mid(22 + 4 + 14 + 6, 2), "8A");
}

TEST(SmsPduDecode, WorkedDeliverPdus)
{
    // The result is the length of the decoded text in bytes, 10 and then 4. The time stamp has its
    // digits swapped in pairs, so 31 20 21 reads 13 02 12. The second call reuses m, so it must
    // replace what the first one left there.
    SmsMessage m;
    EXPECT_EQ(SmsPdu::DecodePdu("0891683108000005F0040D91683109000000F1000031202191547223"
                                "0AE8329BFD4697D9EC37",
                                m),
              10);
    EXPECT_EQ(m.ServiceCentre, "8613800000500");
    EXPECT_EQ(m.Address, "8613900000001");
    EXPECT_EQ(m.Dcs, 0);
    EXPECT_EQ(m.TimeStamp, "13021219452732");
    EXPECT_EQ(m.Text, "hellohello");

    EXPECT_EQ(SmsPdu::DecodePdu("0891683108000005F0040D91683109000000F1000831202191547223044F60597D", m), 4);
    EXPECT_EQ(m.Dcs, 8);
    EXPECT_EQ(GbkCodec::toUnicode(m.Text), QString::fromUtf8("你好"));
}

TEST(SmsPduDecode, SevenBitSizes)
{
    struct Case {
        const char* text;
        int octets;
    };
    // Packing takes seven bits a character, rounded up to whole octets: 8 characters are 56 bits
    // or 7 octets, 10 are 70 bits or 9 octets.
    for (const Case c : {Case{"abcdefgh", 7}, Case{"hello", 5}, Case{"hellohello", 9}, Case{"a", 1}}) {
        SCOPED_TRACE(c.text);
        const QByteArray text(c.text);
        QByteArray packed;
        EXPECT_EQ(SmsPdu::PackSeptets(text, packed, static_cast<int>(text.size())), c.octets);
        QByteArray hex;
        SmsPdu::BytesToHexText(packed, hex, static_cast<int>(packed.size()));
        // The leading 00 is an empty service centre, hence the empty ServiceCentre below.
        // QByteArray::number writes lower case, so ten characters give 0a and the decoder has to
        // accept that as well.
        const QByteArray pdu = "00040D91683109000000F1000031202191547223" +
                               QByteArray::number(static_cast<int>(text.size()), 16).rightJustified(2, '0') + hex;
        SmsMessage m;
        EXPECT_EQ(SmsPdu::DecodePdu(pdu, m), text.size());
        EXPECT_EQ(m.Text, text);
        EXPECT_TRUE(m.ServiceCentre.isEmpty());
    }
}

TEST(SmsPduDecode, RefusesEveryShortenedOrDamagedPdu)
{
    const QByteArray good = "0891683108000005F0040D91683109000000F1000031202191547223" "0AE8329BFD4697D9EC37";
    SmsMessage m;
    // Runs from the empty string to one character short, so it cuts inside every field and also
    // leaves odd numbers of hex digits.
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_EQ(SmsPdu::DecodePdu(good.left(n), m), -1) << n;
    QByteArray damaged = good;
    // Index 30 lies within the sender's digits, so a bad character there must be caught as well as
    // one in the text.
    damaged[30] = 'x';
    EXPECT_EQ(SmsPdu::DecodePdu(damaged, m), -1);
    // A length octet far beyond the data.
    EXPECT_EQ(SmsPdu::DecodePdu("00040D91683109000000F1000031202191547223FF00", m), -1);
}

TEST(SmsPduHelpers, CountsOfEachHelper)
{
    // The last argument of the hex, digit and septet calls is a count of input or output items. An
    // odd count of hex characters is refused. Thirteen digits become 14 with the F filler and come
    // back as 13, while the 14 digits of a time stamp have no filler to drop. Two octets hold only
    // two whole septets, so asking for three fails.
    QByteArray out;
    EXPECT_EQ(SmsPdu::HexTextToBytes("4F60597D", out, 8), 4);
    EXPECT_EQ(out, QByteArray("\x4F\x60\x59\x7D"));
    EXPECT_EQ(SmsPdu::HexTextToBytes("4F6", out, 3), -1);
    EXPECT_EQ(SmsPdu::BytesToHexText(QByteArray("\x01\xAB", 2), out, 2), 4);
    EXPECT_EQ(out, "01AB");
    EXPECT_EQ(SmsPdu::AnsiToUcs2(gbk("你好"), out, 128), 4);
    EXPECT_EQ(out, QByteArray("\x4F\x60\x59\x7D"));
    EXPECT_EQ(SmsPdu::Ucs2ToAnsi(QByteArray("\x4F\x60\x59\x7D"), out, 4), 4);
    EXPECT_EQ(out, gbk("你好"));
    EXPECT_EQ(SmsPdu::NumberToSemiOctets("8613900000001", out, 13), 14);
    EXPECT_EQ(out, "683109000000F1");
    EXPECT_EQ(SmsPdu::SemiOctetsToNumber("683109000000F1", out, 14), 13);
    EXPECT_EQ(out, "8613900000001");
    EXPECT_EQ(SmsPdu::SemiOctetsToNumber("31202191547223", out, 14), 14);
    EXPECT_EQ(out, "13021219452732");
    EXPECT_EQ(SmsPdu::CopyOctetsToText("abc", out, 2), 2);
    EXPECT_EQ(out, "ab");
    QByteArray septets;
    EXPECT_EQ(SmsPdu::UnpackSeptets(QByteArray::fromHex("E8329BFD4697D9EC37"), septets, 10), 10);
    EXPECT_EQ(septets, "hellohello");
    EXPECT_EQ(SmsPdu::UnpackSeptets(QByteArray::fromHex("E832"), septets, 3), -1);
}

TEST(SmsPduDecode, ListingGivesStoreIndexesInOrder)
{
    // Entry 12 has a body that is not hex; it is skipped without ending the parse, and the others
    // keep the indexes from their own header lines.
    const QByteArray reply = "\r\n+CMGL: 3,1,,28\r\n"
                             "0891683108000005F0040D91683109000000F1000831202191547223044F60597D\r\n"
                             "+CMGL: 12,1,,20\r\nZZ\r\n"
                             "+CMGL: 7,1,,28\r\n"
                             "0891683108000005F0040D91683109000000F10000312021915472230AE8329BFD4697D9EC37\r\n"
                             "\r\nOK\r\n";
    std::vector<SmsMessage> listed;
    EXPECT_EQ(SmsPdu::ParseMessageList(reply, listed, 256), 2);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].StoreIndex, 3);
    EXPECT_EQ(GbkCodec::toUnicode(listed[0].Text), QString::fromUtf8("你好"));
    EXPECT_EQ(listed[1].StoreIndex, 7);
    EXPECT_EQ(listed[1].Text, "hellohello");
    // The last argument caps the number of messages taken, here one of the two good ones.
    EXPECT_EQ(SmsPdu::ParseMessageList(reply, listed, 1), 1);
}
