#pragma once
#include "SmsMessage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

// The SMS-SUBMIT and SMS-DELIVER transfer units as hexadecimal text (two
// upper-case digits per octet), the 7-bit packing and the splitting of long
// UCS2 texts. Every function stays within its input: malformed text is
// refused with -1, never read past.
namespace SmsPdu {
inline constexpr int kMaxNumberChars = 15;
inline constexpr int kMaxTextBytes = 2047;
inline constexpr int kMaxSplitUnits = 2048;
inline constexpr int kSingleUcs2Units = 69;
inline constexpr int kPartUcs2Units = 66;
inline constexpr int kMaxPartAnsiBytes = 160;
inline constexpr int kMaxUserDataOctets = 140;
inline constexpr int kMaxSeptets = 160;
inline constexpr int kConcatHeaderOctets = 6;
inline constexpr std::uint8_t kFirstOctetSubmit = 0x11;
inline constexpr std::uint8_t kFirstOctetSubmitUdhi = 0x51;
inline constexpr std::uint8_t kTypeInternational = 0x91;

// Helpers: input, output and a count of input units; each returns what it
// produced (octets, characters, septets, units), or -1 for malformed input.
int HexTextToBytes(QByteArrayView hex, QByteArray& out, int hexChars);
int BytesToHexText(QByteArrayView bytes, QByteArray& out, int count);
int PackSeptets(QByteArrayView text, QByteArray& out, int chars);
int UnpackSeptets(QByteArrayView octets, QByteArray& out, int septets);
int AnsiToUcs2(QByteArrayView ansi, QByteArray& out, int maxUnits);
int Ucs2ToAnsi(QByteArrayView ucs2, QByteArray& out, int octets, int maxBytes = kMaxPartAnsiBytes);
int CopyOctets(QByteArrayView in, QByteArray& out, int count);
int CopyOctetsToText(QByteArrayView in, QByteArray& out, int count);
int NumberToSemiOctets(QByteArrayView number, QByteArray& out, int digits);
int SemiOctetsToNumber(QByteArrayView semiOctets, QByteArray& out, int chars);

// Writes the PDU text of an SMS-SUBMIT; returns its length in characters.
int EncodePdu(const SmsMessage& message, QByteArray& pdu);
// The TPDU length that AT+CMGS expects for a PDU text: the octets after
// the service-centre address.
[[nodiscard]] int SubmitLength(QByteArrayView pdu);
// Reads one SMS-DELIVER; returns the length of the text (septets for 7-bit
// text, else bytes), or -1 when the text is not a complete PDU.
int DecodePdu(QByteArrayView pdu, SmsMessage& message);
// Cuts a UCS2 text into parts (one part, without header, when it is short).
[[nodiscard]] std::vector<SmsMessage> SplitUcs2Text(const SmsMessage& message);
// Reads the "+CMGL: <index>,..." entries of a listing, each followed by its
// PDU line; at most maxMessages are taken. Entries whose PDU does not
// decode are skipped. Returns the count taken.
int ParseMessageList(QByteArrayView reply, std::vector<SmsMessage>& out, int maxMessages);
}  // namespace SmsPdu
