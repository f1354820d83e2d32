// The payment gateway's replies: any text parses or is refused, and a
// refused one decides nothing (no success, no code, no trade).
#include "AlipayReply.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const AlipayReply reply = AlipayReply::Parse(text);
    const int bindUser = AlipayResults::BindUser(reply);
    const int bindAccount = AlipayResults::BindAccount(reply);
    const int pay = AlipayResults::Pay(reply);
    const AlipayResults::Trade trade = AlipayResults::Query(reply);
    if (!reply.parsed
        && (reply.success || !reply.code.isEmpty() || bindUser != 0 || bindAccount != 0 || pay != 0
            || trade != AlipayResults::Trade::Unknown))
        std::abort();
    if (bindAccount < -6 || bindAccount > 1 || pay < -8 || pay > 1)
        std::abort();
    return 0;
}
