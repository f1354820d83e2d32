/*
 * Turns the text of one gateway reply into an AlipayReply and reduces that record to the result
 * numbers the dialogs act on. Parse goes through the children of the root once; an XML error
 * anywhere drops the whole record, so a half-read reply is not acted on. The functions in
 * AlipayResults test parsed before anything else, so a reply that could not be read gives 0 or
 * Unknown and not a refusal.
 */
#include "AlipayReply.h"

#include "AlipayReplyNames.h"

#include <QXmlStreamReader>

#include <array>
#include <utility>

namespace {

using namespace AlipayReplyNames;

bool is(QStringView name, const char* expected) { return name == QLatin1String(expected); }

// The text of the element the reader stands on; false when it holds child
// elements or does not parse.
bool readText(QXmlStreamReader& xml, QString& out)
{
    // A child element raises an error on the reader itself. That error stays set, so the callers
    // give up the whole reply.
    out = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    return !xml.hasError();
}

bool readResponse(QXmlStreamReader& xml, AlipayReply& r)
{
    // The loop ends at the closing tag of response but also on an XML error, hence the test after
    // it.
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        QString* target = nullptr;
        if (is(name, kResultCode))
            target = &r.code;
        else if (is(name, kAccount))
            target = &r.account;
        else if (is(name, kMobile))
            target = &r.mobile;
        else if (is(name, kState))
            target = &r.state;
        else if (is(name, kTradeNo))
            target = &r.tradeNo;
        else if (is(name, kTradeStatus))
            target = &r.tradeStatus;
        // A repeated element overwrites the earlier value, so the last one counts.
        if (target) {
            QString value;
            if (!readText(xml, value))
                return false;
            *target = value.trimmed();
        } else {
            // Skips the whole subtree, so a known name nested deeper is not picked up.
            xml.skipCurrentElement();
        }
    }
    return !xml.hasError();
}

template <std::size_t N>
int codeOf(const QString& code, const std::array<std::pair<const char*, int>, N>& table, int otherwise)
{
    // The comparison is exact and case-sensitive; an empty code matches no entry and gives
    // otherwise.
    for (const auto& [name, result] : table) {
        if (code == QLatin1String(name))
            return result;
    }
    return otherwise;
}

}  // namespace

AlipayReply AlipayReply::Parse(const QString& text)
{
    AlipayReply r;
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement())
        return {};
    QString rootError;
    QString responseCode;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (is(name, kSuccess)) {
            QString value;
            if (!readText(xml, value))
                return {};
            r.success = value.trimmed() == QLatin1String("T");
        } else if (is(name, kError)) {
            if (!readText(xml, rootError))
                return {};
            rootError = rootError.trimmed();
        } else if (is(name, kResponse)) {
            if (!readResponse(xml, r))
                return {};
        } else {
            xml.skipCurrentElement();
        }
    }
    // The rest of the document must be well-formed too.
    while (!xml.atEnd())
        xml.readNext();
    // Text cut off or added after the root shows up only here, when the fields are already filled.
    if (xml.hasError())
        return {};
    // With ERROR_SYSTEM in the root and barcodeUnknown in response, code becomes ERROR_SYSTEM and
    // Pay gives -2, not -7.
    if (!rootError.isEmpty())
        r.code = rootError;
    r.parsed = true;
    return r;
}

namespace AlipayResults {

int BindUser(const AlipayReply& reply)
{
    if (!reply.parsed || !reply.success)
        return 0;
    return reply.account.isEmpty() || reply.state == QLatin1String("2") ? 0 : 1;
}

int BindAccount(const AlipayReply& reply)
{
    if (!reply.parsed)
        return 0;
    if (reply.success)
        return 1;
    static constexpr std::array<std::pair<const char*, int>, 6> kCodes{{
        {"ERROR_ACCOUNT", -1},
        {"ERROR_SYSTEM", -2},
        {"ERROR_WAIT", -3},
        {"ERROR_EXCEPTION_MOBILE", -4},
        {"ERROR_USER_FREEZE", -5},
        {"ERROR_EXECPTION_USER", -6},
    }};
    return codeOf(reply.code, kCodes, 0);
}

int Pay(const AlipayReply& reply)
{
    if (!reply.parsed)
        return 0;
    if (reply.success)
        return 1;
    static constexpr std::array<std::pair<const char*, int>, 9> kCodes{{
        {"ERROR_TIMEOUT", 0},
        {"ERROR_REQUEST", -1},
        {"ERROR_SYSTEM", -2},
        {"ERROR_WAIT", -3},
        {"ERROR_MOBILE", -4},
        {"ERROR_BALANCE", -5},
        {"ERROR_OVER_MAX_TOTAL", -6},
        {"barcodeUnknown", -7},
        {"TRADE_OVER_TIME", -8},
    }};
    return codeOf(reply.code, kCodes, 0);
}

Trade Query(const AlipayReply& reply)
{
    if (!reply.parsed)
        return Trade::Unknown;
    const QString& status = reply.tradeStatus;
    // "T" with WAIT_BUYER_PAY falls through to Unknown, while "F" without a status ends as
    // NotPaid.
    if (reply.success && (status.isEmpty() || status == QLatin1String("TRADE_SUCCESS") ||
                          status == QLatin1String("TRADE_FINISHED")))
        return Trade::Paid;
    if (status == QLatin1String("WAIT_BUYER_PAY"))
        return Trade::Unknown;
    return Trade::NotPaid;
}

}  // namespace AlipayResults
