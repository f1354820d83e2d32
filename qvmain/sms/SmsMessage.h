#pragma once
#include <QByteArray>
#include <QMetaType>
#include <cstdint>

// One message as the modem engine and the PDU codec see it. Texts are byte
// strings in the system's ANSI code page (GBK); numbers are digits without
// "+". Copied by value between the queues.
struct SmsMessage {
    QByteArray ServiceCentre;  // at most kMaxNumberChars digits
    QByteArray Address;        // destination (outgoing) or originator (incoming)
    std::uint8_t Pid = 0;
    std::uint8_t Dcs = 0;      // 0 seven-bit, 8 or 24 UCS2, else eight-bit data
    QByteArray TimeStamp;      // incoming: 14 digits yymmddhhmmsszz
    QByteArray Text;           // at most kMaxTextBytes bytes
    std::int16_t StoreIndex = 0;
    std::uint8_t PartCount = 1;
    std::uint8_t PartNumber = 1;
    // The concatenation reference shared by every part of one long text; the
    // engine gives each long message its own so that two long texts to one
    // phone are not joined into one.
    std::uint8_t ConcatRef = 2;
    std::uint8_t Attempts = 0;
    std::uint8_t FromRetryQueue = 0;
};
Q_DECLARE_METATYPE(SmsMessage)
