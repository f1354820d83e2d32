/*
 * Turns messages into the hexadecimal text of a PDU and back. EncodePdu cuts numbers and text to
 * their limits, packs the text by its Dcs, and writes the addresses as swapped digit pairs and the
 * rest as octets. DecodePdu walks a received PDU field by field through a HexReader and gives up
 * at the first malformed one; ParseMessageList finds the PDU lines in a listing and hands them to
 * it. SplitUcs2Text cuts a long text into messages that EncodePdu can each hold. The functions
 * share no mutable state, so the order of calls matters only through the messages passed along.
 */
#include "SmsPdu.h"

#include "GbkCodec.h"

#include <QString>

namespace SmsPdu {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Gives 0 to 15 for a digit of either case and -1 for any other character, so callers test the
// sign before they join two digits.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

void appendOctet(QByteArray& hex, int octet)
{
    hex.append(kHexDigits[(octet >> 4) & 0x0F]);
    hex.append(kHexDigits[octet & 0x0F]);
}

// Converts code points one by one so that a cut never splits a two-byte
// character.
QByteArray toAnsiWithin(const QString& text, int maxBytes)
{
    QByteArray out;
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair is converted in one go, because neither half is a character by itself.
        const qsizetype width = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray one = GbkCodec::fromUnicode(text.mid(i, width));
        // The first character that does not fit ends the text: with 159 of 160 bytes used, a
        // two-byte character stops the loop and 159 bytes are returned.
        if (out.size() + one.size() > maxBytes)
            break;
        out.append(one);
        i += width;
    }
    return out;
}

// Keeps a surrogate pair whole at the cut.
QString leftUnits(const QString& text, qsizetype units)
{
    if (text.size() <= units)
        return text;
    // With units 69 and a high surrogate at index 68, the cut moves back to 68 and the pair is
    // dropped whole.
    if (units > 0 && text.at(units - 1).isHighSurrogate())
        --units;
    return text.left(units);
}

// A reader over the hex text that refuses anything but hex digits and
// never reads past the end.
class HexReader {
public:
    explicit HexReader(QByteArrayView text) : m_text(text) {}

    // A failed read leaves both value and the position as they were.
    bool octet(int& value)
    {
        if (m_pos + 2 > m_text.size())
            return false;
        const int hi = hexValue(m_text[m_pos]);
        const int lo = hexValue(m_text[m_pos + 1]);
        if (hi < 0 || lo < 0)
            return false;
        value = (hi << 4) | lo;
        m_pos += 2;
        return true;
    }

    // The count is in hex characters, two per octet. The result is a view into the reader's text
    // and must not outlive it. The filler "F" of an odd-length number passes, being a hex digit.
    bool chars(qsizetype count, QByteArrayView& out)
    {
        if (count < 0 || m_pos + count > m_text.size())
            return false;
        out = m_text.sliced(m_pos, count);
        for (const char c : out) {
            if (hexValue(c) < 0)
                return false;
        }
        m_pos += count;
        return true;
    }

private:
    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

// The caller supplies the length octet because the two address fields count differently: octets
// including the type for the service centre, digits for the destination.
void appendAddress(QByteArray& hex, QByteArrayView number, int lengthOctet)
{
    QByteArray semi;
    NumberToSemiOctets(number, semi, static_cast<int>(number.size()));
    appendOctet(hex, lengthOctet);
    appendOctet(hex, kTypeInternational);
    hex.append(semi);
}

}  // namespace

// The output is cleared before the input is read, so hex must not be a view of out's own data; the
// same holds for the other helpers. One bad digit discards the octets converted so far.
int HexTextToBytes(QByteArrayView hex, QByteArray& out, int hexChars)
{
    out.clear();
    if (hexChars < 0 || hexChars % 2 != 0 || hexChars > hex.size())
        return -1;
    out.reserve(hexChars / 2);
    for (int i = 0; i < hexChars; i += 2) {
        const int hi = hexValue(hex[i]);
        const int lo = hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            out.clear();
            return -1;
        }
        out.append(static_cast<char>((hi << 4) | lo));
    }
    return static_cast<int>(out.size());
}

int BytesToHexText(QByteArrayView bytes, QByteArray& out, int count)
{
    out.clear();
    if (count < 0 || count > bytes.size())
        return -1;
    out.reserve(count * 2);
    for (int i = 0; i < count; ++i)
        appendOctet(out, static_cast<unsigned char>(bytes[i]));
    return static_cast<int>(out.size());
}

// Seven-bit characters are packed low bits first, each octet being filled up from the next
// character. "hi" (0x68, 0x69) becomes E8 34, and 160 characters become 140 octets.
int PackSeptets(QByteArrayView text, QByteArray& out, int chars)
{
    out.clear();
    if (chars < 0 || chars > text.size())
        return -1;
    // The terminating zero takes part, so the last partial octet is written.
    unsigned left = 0;
    for (int i = 0; i <= chars; ++i) {
        const unsigned c = i < chars ? static_cast<unsigned char>(text[i]) & 0x7Fu : 0u;
        const int shift = i & 7;
        // At every eighth character the previous seven octets are exactly full, so nothing is
        // written and the carry starts afresh.
        if (shift == 0) {
            left = c;
        } else {
            // The low bits come from the carry, the high ones from the new character; what does
            // not fit is carried on.
            out.append(static_cast<char>(((c << (8 - shift)) | left) & 0xFFu));
            left = c >> shift;
        }
    }
    return static_cast<int>(out.size());
}

int UnpackSeptets(QByteArrayView octets, QByteArray& out, int septets)
{
    out.clear();
    // Rounded up to whole octets: 2 septets need (14 + 7) / 8 = 2. This check also keeps the
    // look-ahead to index + 1 below inside the input.
    if (septets < 0 || (static_cast<qsizetype>(septets) * 7 + 7) / 8 > octets.size())
        return -1;
    out.reserve(septets);
    for (int i = 0; i < septets; ++i) {
        const int bit = i * 7;
        const int index = bit / 8;
        const int shift = bit % 8;
        unsigned value = static_cast<unsigned char>(octets[index]) >> shift;
        // Seven bits starting at bit 0 or 1 lie within one octet; from bit 2 on, the rest comes
        // from the next. In E8 34 the second septet starts at bit 7: 1 | (0x34 << 1) = 0x69.
        if (shift > 1)
            value |= static_cast<unsigned>(static_cast<unsigned char>(octets[index + 1])) << (8 - shift);
        out.append(static_cast<char>(value & 0x7Fu));
    }
    return septets;
}

// The limit counts UTF-16 units but the result counts octets, two per unit, high octet first:
// U+4E2D is written as 4E 2D.
int AnsiToUcs2(QByteArrayView ansi, QByteArray& out, int maxUnits)
{
    out.clear();
    const QString text = leftUnits(GbkCodec::toUnicode(ansi.toByteArray()), maxUnits);
    out.reserve(text.size() * 2);
    for (const QChar unit : text) {
        out.append(static_cast<char>(unit.unicode() >> 8));
        out.append(static_cast<char>(unit.unicode() & 0xFF));
    }
    return static_cast<int>(out.size());
}

int Ucs2ToAnsi(QByteArrayView ucs2, QByteArray& out, int octets, int maxBytes)
{
    out.clear();
    if (octets < 0 || octets > ucs2.size())
        return -1;
    QString text;
    text.reserve(octets / 2);
    // An odd last octet is ignored, as it makes no whole unit.
    for (int i = 0; i + 1 < octets; i += 2)
        text.append(QChar(static_cast<char16_t>((static_cast<unsigned char>(ucs2[i]) << 8) |
                                                static_cast<unsigned char>(ucs2[i + 1]))));
    out = toAnsiWithin(text, maxBytes);
    return static_cast<int>(out.size());
}

int CopyOctets(QByteArrayView in, QByteArray& out, int count)
{
    out.clear();
    if (count < 0 || count > in.size())
        return -1;
    out = in.first(count).toByteArray();
    return count;
}

int CopyOctetsToText(QByteArrayView in, QByteArray& out, int count)
{
    // QByteArray keeps its own terminator.
    return CopyOctets(in, out, count);
}

// Swaps the digits of each pair, padding an odd number with "F": "12345" becomes "2143F5". The
// digits themselves are not checked here.
int NumberToSemiOctets(QByteArrayView number, QByteArray& out, int digits)
{
    out.clear();
    if (digits < 0 || digits > number.size())
        return -1;
    QByteArray padded = number.first(digits).toByteArray();
    if (padded.size() % 2 != 0)
        padded.append('F');
    out.reserve(padded.size());
    for (qsizetype i = 0; i < padded.size(); i += 2) {
        out.append(padded[i + 1]);
        out.append(padded[i]);
    }
    return static_cast<int>(out.size());
}

int SemiOctetsToNumber(QByteArrayView semiOctets, QByteArray& out, int chars)
{
    out.clear();
    if (chars < 0 || chars % 2 != 0 || chars > semiOctets.size())
        return -1;
    out.reserve(chars);
    for (int i = 0; i < chars; i += 2) {
        out.append(semiOctets[i + 1]);
        out.append(semiOctets[i]);
    }
    // The filler ends up last once the pairs are swapped back: "2143F5" gives "12345F", then
    // "12345".
    if (!out.isEmpty() && (out.back() == 'F' || out.back() == 'f'))
        out.chop(1);
    return static_cast<int>(out.size());
}

int EncodePdu(const SmsMessage& message, QByteArray& pdu)
{
    pdu.clear();
    const QByteArrayView sc = QByteArrayView(message.ServiceCentre).first(
        std::min<qsizetype>(message.ServiceCentre.size(), kMaxNumberChars));
    const QByteArrayView da = QByteArrayView(message.Address).first(
        std::min<qsizetype>(message.Address.size(), kMaxNumberChars));

    // A 13-digit centre is rounded up to 14 digits, 7 octets, and the type octet makes the length
    // 8.
    const int scRounded = static_cast<int>((sc.size() + 1) & ~qsizetype(1));
    appendAddress(pdu, sc, scRounded / 2 + 1);

    const bool ucs2 = message.Dcs == 8 || message.Dcs == 24;
    // Only UCS2 messages get a concatenation header; for other codings PartCount has no effect on
    // the PDU.
    const bool concatenated = ucs2 && message.PartCount >= 2;
    appendOctet(pdu, concatenated ? kFirstOctetSubmitUdhi : kFirstOctetSubmit);
    appendOctet(pdu, 0x00);  // message reference: the modem assigns it
    appendAddress(pdu, da, static_cast<int>(da.size()));

    // The remaining fields are gathered as raw octets and converted to hex in one step at the end.
    QByteArray tail;
    tail.append(static_cast<char>(message.Pid));
    tail.append(static_cast<char>(message.Dcs));
    tail.append('\0');  // validity period, relative
    QByteArray userData;
    int length = 0;
    if (message.Dcs == 0) {
        // The length octet counts septets; one message holds 160 of them.
        length = static_cast<int>(std::min<qsizetype>(message.Text.size(), kMaxSeptets));
        PackSeptets(message.Text, userData, length);
    } else if (ucs2) {
        const int header = concatenated ? kConcatHeaderOctets : 0;
        if (concatenated) {
            // Header length 5, element 0 (concatenation, 8-bit reference), element length 3, then
            // reference, count and number. A receiver joins parts whose reference matches.
            const char bytes[] = {0x05, 0x00, 0x03, static_cast<char>(message.ConcatRef),
                                  static_cast<char>(message.PartCount), static_cast<char>(message.PartNumber)};
            userData.append(bytes, sizeof bytes);
        }
        QByteArray units;
        // The header takes its room from the text: (140 - 6) / 2 = 67 units are left beside it, 70
        // without it. Longer text is cut here without an error.
        AnsiToUcs2(message.Text, units, (kMaxUserDataOctets - header) / 2);
        userData.append(units);
        length = static_cast<int>(userData.size());
    } else {
        length = static_cast<int>(std::min<qsizetype>(message.Text.size(), kMaxUserDataOctets));
        CopyOctets(message.Text, userData, length);
    }
    tail.append(static_cast<char>(length));
    tail.append(userData);
    QByteArray tailHex;
    BytesToHexText(tail, tailHex, static_cast<int>(tail.size()));
    pdu.append(tailHex);
    return static_cast<int>(pdu.size());
}

int SubmitLength(QByteArrayView pdu)
{
    QByteArray first;
    if (HexTextToBytes(pdu, first, 2) != 1)
        return -1;
    // The first octet counts the service-centre octets that follow it, so one more is taken off
    // for itself: a centre length of 8 removes 9 octets.
    return static_cast<int>(pdu.size() / 2) - (static_cast<unsigned char>(first[0]) + 1);
}

// The message is reset first and filled as fields are read, so after -1 it may hold some of them.
// Returning 0 means a valid PDU with an empty text.
int DecodePdu(QByteArrayView pdu, SmsMessage& message)
{
    message = SmsMessage{};
    HexReader reader(pdu);
    QByteArrayView semi;
    QByteArray number;

    int scLength = 0;
    if (!reader.octet(scLength))
        return -1;
    // A length of 0 means that not even the type octet is present; otherwise the length includes
    // it, hence the minus one.
    if (scLength > 0) {
        int type = 0;
        if (!reader.octet(type) || !reader.chars(qsizetype(scLength - 1) * 2, semi))
            return -1;
        SemiOctetsToNumber(semi, number, static_cast<int>(semi.size()));
        message.ServiceCentre = number.left(kMaxNumberChars);
    }

    int firstOctet = 0;
    int digits = 0;
    int type = 0;
    if (!reader.octet(firstOctet) || !reader.octet(digits) || !reader.octet(type))
        return -1;
    // The length counts digits while the field holds whole pairs: 13 digits occupy 14 characters.
    if (!reader.chars((digits + 1) & ~1, semi))
        return -1;
    SemiOctetsToNumber(semi, number, static_cast<int>(semi.size()));
    message.Address = number.left(kMaxNumberChars);

    int pid = 0;
    int dcs = 0;
    if (!reader.octet(pid) || !reader.octet(dcs) || !reader.chars(14, semi))
        return -1;
    message.Pid = static_cast<std::uint8_t>(pid);
    message.Dcs = static_cast<std::uint8_t>(dcs);
    SemiOctetsToNumber(semi, number, 14);
    message.TimeStamp = number;

    int length = 0;
    if (!reader.octet(length))
        return -1;
    // For seven-bit text the length octet counts septets, so 160 means 140 octets to read; for the
    // other codings it counts octets directly.
    const int octets = dcs == 0 ? (length * 7 + 7) / 8 : length;
    QByteArrayView dataHex;
    QByteArray data;
    if (!reader.chars(qsizetype(octets) * 2, dataHex) || HexTextToBytes(dataHex, data, octets * 2) < 0)
        return -1;
    if (dcs == 0)
        return UnpackSeptets(data, message.Text, length);
    if (dcs == 8 || dcs == 24)
        return Ucs2ToAnsi(data, message.Text, length);
    return CopyOctetsToText(data, message.Text, length);
}

// Each part copies the whole message, ConcatRef included, and changes only the text and numbering.
// The caller therefore sets the reference beforehand.
std::vector<SmsMessage> SplitUcs2Text(const SmsMessage& message)
{
    const QString text = leftUnits(GbkCodec::toUnicode(message.Text), kMaxSplitUnits);
    std::vector<SmsMessage> parts;
    if (text.size() <= kSingleUcs2Units) {
        SmsMessage one = message;
        one.PartCount = 1;
        one.PartNumber = 1;
        parts.push_back(one);
        return parts;
    }
    qsizetype start = 0;
    while (start < text.size()) {
        // 66 units stay below the 67 that EncodePdu can place after its header. A text of 150
        // units gives parts of 66, 66 and 18.
        qsizetype units = std::min<qsizetype>(kPartUcs2Units, text.size() - start);
        if (start + units < text.size() && text.at(start + units - 1).isHighSurrogate())
            --units;  // a surrogate pair stays in one part
        SmsMessage part = message;
        part.Text = toAnsiWithin(text.mid(start, units), kMaxPartAnsiBytes);
        parts.push_back(part);
        start += units;
    }
    // Numbered in a second pass, because the total is known only now. The cut at 2048 units means
    // at most 32 parts, which fits the 8-bit counters.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i].PartCount = static_cast<std::uint8_t>(parts.size());
        parts[i].PartNumber = static_cast<std::uint8_t>(i + 1);
    }
    return parts;
}

int ParseMessageList(QByteArrayView reply, std::vector<SmsMessage>& out, int maxMessages)
{
    out.clear();
    static constexpr QByteArrayView kTag("+CMGL:");
    static constexpr QByteArrayView kLineEnd("\r\n");
    qsizetype pos = 0;
    // Only decoded messages count towards the limit, so skipped entries use up none of it.
    while (static_cast<int>(out.size()) < maxMessages) {
        const qsizetype tag = reply.indexOf(kTag, pos);
        if (tag < 0)
            break;
        qsizetype p = tag + kTag.size();
        while (p < reply.size() && reply[p] == ' ')
            ++p;
        int index = 0;
        int digitCount = 0;
        // Five digits at most keep the sum far from overflow; the result is capped at 32767 below
        // to fit StoreIndex.
        while (p < reply.size() && reply[p] >= '0' && reply[p] <= '9' && digitCount < 5) {
            index = index * 10 + (reply[p] - '0');
            ++p;
            ++digitCount;
        }
        const qsizetype lineEnd = reply.indexOf(kLineEnd, p);
        if (lineEnd < 0)
            break;
        const qsizetype pduStart = lineEnd + kLineEnd.size();
        qsizetype pduEnd = reply.indexOf(kLineEnd, pduStart);
        // The last PDU may lack its line end, in which case the rest of the reply is taken.
        if (pduEnd < 0)
            pduEnd = reply.size();
        SmsMessage message;
        if (DecodePdu(reply.sliced(pduStart, pduEnd - pduStart).trimmed(), message) >= 0) {
            message.StoreIndex = static_cast<std::int16_t>(std::min(index, 32767));
            out.push_back(message);
        }
        // The search resumes behind this PDU whether it decoded or not, so one bad entry does not
        // stop the listing.
        pos = pduEnd;
    }
    return static_cast<int>(out.size());
}

}  // namespace SmsPdu
