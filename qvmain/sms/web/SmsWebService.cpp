/*
 * Talks to the SMS web service by posting forms and reading XML replies. Each request builds its
 * body with a static helper, sends it through Post and succeeds only on return code "0"; the
 * result is 1 or 0. QueryBalance additionally passes the reply to ReadBalance, which picks the
 * amounts out of the XML. The user name goes with each request, so no login state is kept between
 * calls here.
 */
#include "SmsWebService.h"

#include "SmsMoney.h"

#include <CSuperLog.h>
#include <CUtil.h>
#include <XmlReply.h>

#include <QXmlStreamReader>

namespace {

const QString kDeposit = QStringLiteral("ACCOUNT_TYPE_DEPOSIT");

// One entry of feeResult: its kind and amount, the reader left on the
// entry's end.
void ReadEntry(QXmlStreamReader& xml, QString& kind, QString& amount)
{
    // The two values may come in either order. Unknown elements must be skipped whole, or the loop
    // would step into their children and end early at their closing tag.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("string"))
            kind = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else if (xml.name() == QLatin1String("big-decimal"))
            amount = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else
            xml.skipCurrentElement();
    }
}

}  // namespace

// The HTTP client takes the path from m_hosts because hosts has already been moved from. Members
// are initialised in declaration order, so m_hosts must be declared before m_http.
SmsWebService::SmsWebService(ServiceHosts hosts, const CancelToken* cancel)
    : m_hosts(std::move(hosts)), m_http(m_hosts.caFile, cancel)
{
}

QByteArray SmsWebService::FormValue(const QString& text)
{
    // A blank as %20 rather than "+": the service reads both, and a "+" in a
    // password then stays distinct from a blank.
    QByteArray encoded = CUtil::UrlEncode(CUtil::UnicodeToUtf8(text));
    // This has to follow the encoding; done earlier, it would change the plus signs of the text
    // itself.
    encoded.replace('+', "%20");
    return encoded;
}

QByteArray SmsWebService::OpenBody(const QString& user, const QString& password)
{
    return "action=openCommService&sysCode=" + kSysCode.toLatin1() + "&userName=" + FormValue(user) +
           "&password=" + FormValue(password);
}

QByteArray SmsWebService::SendBody(const QString& user, const QString& password, const QStringList& numbers,
                                   const QString& content)
{
    QByteArrayList encoded;
    // Each number is encoded separately and joined afterwards, so the commas between them stay
    // plain separators.
    for (const QString& number : numbers)
        encoded.append(FormValue(number));
    return "action=sendSmsOpen&sysCode=" + kSysCode.toLatin1() + "&userName=" + FormValue(user) +
           "&password=" + FormValue(password) + "&mobileNum=" + encoded.join(',') + "&content=" + FormValue(content);
}

QByteArray SmsWebService::BalanceBody(const QString& user)
{
    return "action=queryBalance&userName=" + FormValue(user) + "&type=0";
}

QString SmsWebService::Post(const QByteArray& body, QString& reply) const
{
    reply.clear();
    // A failed transfer empties the reply, so no partial answer is parsed or logged.
    if (!m_http.Post(m_hosts.api + kPath, body, reply))
        reply.clear();
    return XmlReply::GetXmlReturnCode(reply);
}

int SmsWebService::OpenSMSService(const QString& user, const QString& password)
{
    QString reply;
    if (Post(OpenBody(user, password), reply) == QLatin1String("0"))
        return 1;
    CSuperLog::WriteLog(QStringLiteral("failed to send sms ！\r\n") + reply, LOG_LEVEL_INFO, true);
    return 0;
}

int SmsWebService::SendSmsOpen(const QString& user, const QString& password, const QStringList& numbers,
                               const QString& content, QString& errCode)
{
    QString reply;
    const QString code = Post(SendBody(user, password, numbers, content), reply);
    if (code == QLatin1String("0")) {
        errCode = QStringLiteral("ok");
        return 1;
    }
    // The caller gets the service's own code, in the form that SendErrorText takes.
    errCode = code;
    return 0;
}

int SmsWebService::QueryBalance(const QString& user, qint64& depositCents, qint64& otherCents)
{
    QString reply;
    if (Post(BalanceBody(user), reply) != QLatin1String("0"))
        return 0;
    // ReadBalance writes amounts as it meets them and may still fail later, so it works on copies:
    // the caller's values change only on success, and a kind absent from the reply keeps its old
    // value.
    qint64 deposit = depositCents;
    qint64 other = otherCents;
    if (!ReadBalance(reply, deposit, other))
        return 0;
    depositCents = deposit;
    otherCents = other;
    return 1;
}

bool SmsWebService::ReadBalance(const QString& reply, qint64& depositCents, qint64& otherCents)
{
    const QString doc = XmlReply::UnderRoot(reply);
    if (doc.isEmpty())
        return false;
    QXmlStreamReader xml(doc);
    // Enters the outermost element; the loops below then visit its children, and the entries in
    // each feeResult.
    if (!xml.readNextStartElement())
        return false;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("feeResult")) {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("entry")) {
                xml.skipCurrentElement();
                continue;
            }
            QString kind;
            QString amount;
            ReadEntry(xml, kind, amount);
            qint64 cents = 0;
            // An entry without a readable amount is passed over and does not fail the whole reply.
            if (!SmsMoney::ParseCents(amount, cents))
                continue;
            (kind == kDeposit ? depositCents : otherCents) = cents;
        }
    }
    // The loops also end on malformed XML, so only this check tells a complete document from a
    // broken one.
    return !xml.hasError();
}

// Two codes have a text of their own; any other, an empty one included, gets the general request
// to try again later.
QString SmsWebService::SendErrorText(const QString& code)
{
    if (code == QLatin1String("-1008"))
        return QStringLiteral("手机号码错误!");
    if (code == QLatin1String("-1005"))
        return QStringLiteral("通讯中心连接失败!");
    return QStringLiteral("请稍候重试!");
}
