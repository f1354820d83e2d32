// The SMS PDU decoder and the listing parser read what a modem sends: any
// bytes must be refused or decoded without reading past them.
#include "SmsPdu.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    SmsMessage message;
    SmsPdu::DecodePdu(bytes, message);
    std::vector<SmsMessage> listed;
    SmsPdu::ParseMessageList(bytes, listed, 256);
    // What decodes goes out again the same way the engine sends it.
    QByteArray pdu;
    SmsPdu::EncodePdu(message, pdu);
    (void)SmsPdu::SubmitLength(pdu);
    (void)SmsPdu::SplitUcs2Text(message);
    return 0;
}
