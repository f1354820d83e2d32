/*
 * Fetches the welcome window's web data and turns forum replies into topic slots. Load asks for
 * the user count first, then the newest topics, the most read and the user's own, each step
 * writing into the same WelcomeData. Later steps overwrite slots of earlier ones, so their order
 * decides what is shown. Replies pass through ReadableReply and Items before a slot is touched,
 * and an unusable one leaves the slots alone.
 */
#include "WelcomeLoader.h"

#include <COnlinePresence.h>
#include <CServiceHttp.h>
#include <CSuperLog.h>
#include <CUtil.h>
#include <CancelToken.h>
#include <FileVersion.h>
#include <UnicodeEscapes.h>

#include <QUrl>

#include <json/json.h>

namespace {

void Log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

const QString kRead = QStringLiteral("/plugin.php?id=openapi:thread&action=read&fid=411");

// The items of a forum reply; a member that is not a string ends the
// reading of the reply (what was read before stays).
QList<QStringList> Items(const QString& reply)
{
    QList<QStringList> items;
    const QString text = WelcomeLoader::ReadableReply(reply);
    if (text.isEmpty())
        return items;
    const Json::Value value = CUtil::ParseJsonData(text);
    if (!value.isArray())
        return items;
    for (const Json::Value& item : value) {
        // Each item yields exactly four fields in this order, missing ones as empty strings,
        // because the callers index f[0] to f[3] without checking.
        QStringList fields;
        for (const char* name : {"name", "subject", "dateline", "url"}) {
            const Json::Value& member = item.isObject() ? item[name] : Json::Value();
            if (!member.isNull() && !member.isString()) {
                Log(QStringLiteral("CSysWelcomDlg::GetBBSInfo() 异常"));
                return items;
            }
            fields << (member.isString() ? CUtil::JsonText(member) : QString());
        }
        items.append(fields);
    }
    return items;
}

}  // namespace

QString WelcomeLoader::TopicsAddress(const ServiceHosts& hosts, int count, const QString& order)
{
    if (order == QLatin1String("dateline"))
        return hosts.forum + kRead + QStringLiteral("&typeid=142&num=%1").arg(count);
    return hosts.forum + kRead + QStringLiteral("&typeid=143&num=%1&order=views").arg(count);
}

QString WelcomeLoader::OwnTopicsAddress(const ServiceHosts& hosts, const QString& account, int count)
{
    // The account is the user's own text: it travels encoded.
    return hosts.forum + kRead + QStringLiteral("&user=%1&num=%2")
                                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(account)))
                                     .arg(count);
}

QString WelcomeLoader::ReadableReply(const QString& reply)
{
    // "Error" and "Offline" are taken as failure texts, not as forum data.
    if (reply.isEmpty() || reply == QLatin1String("Error") || reply == QLatin1String("Offline"))
        return {};
    if (reply.toUtf8().size() > kReplyLimit) {
        Log(QStringLiteral("GetNetData():论坛回复过长(%1字节)，已拒绝").arg(reply.toUtf8().size()));
        return {};
    }
    return DecodeUnicodeEscapes(reply);
}

bool WelcomeLoader::ApplyTopics(WelcomeData& data, const QString& reply, const QString& order)
{
    const QList<QStringList> items = Items(reply);
    if (items.isEmpty())
        return false;
    const bool newest = order == QLatin1String("dateline");
    // Newest topics start at slot 0, the most read at 3. Six newest fill 0 to 5, then two most
    // read replace 3 and 4, and slot 5 keeps the sixth newest.
    int slot = newest ? 0 : 3;
    for (const QStringList& f : items) {
        if (slot >= WelcomeData::kSlots)
            break;
        const QString title = newest ? QStringLiteral("[%1]%2").arg(f[0], f[1]) : f[1];
        data.topics[size_t(slot++)] = {title, f[2], f[3]};
    }
    return true;
}

bool WelcomeLoader::ApplyOwnTopics(WelcomeData& data, const QString& reply)
{
    const QList<QStringList> items = Items(reply);
    if (items.isEmpty())
        return false;
    data.own.clear();
    for (const QStringList& f : items)
        data.own.append({f[0].isEmpty() ? f[1] : QStringLiteral("[%1]%2").arg(f[0], f[1]), f[2], f[3]});
    // From the bottom up: one own topic takes slot 5, two take 4 and 5.
    const int shown = std::min<int>(int(data.own.size()), 3);
    data.ownSlots.clear();
    for (int i = 0; i < shown; ++i) {
        // Three own topics take 6 - 3 + 0 = 3 up to 5 and so replace the whole right column; the
        // first one stands uppermost.
        const int slot = WelcomeData::kSlots - shown + i;
        data.topics[size_t(slot)] = data.own[i];
        data.ownSlots.append(slot);
    }
    return true;
}

WelcomeData WelcomeLoader::Load(const ServiceHosts& hosts, const QString& account, const CancelToken& cancel)
{
    WelcomeData data;
    // The client holds the token's address, so the token must outlive this call.
    const CServiceHttp http(hosts.caFile, &cancel);
    int online = 0;
    int registered = 0;
    data.network = COnlinePresence(hosts, FileVersion::current()).GetOnlineUserCount(http, online, registered, true) == 1;
    data.userCount = QString::number(data.network ? registered : 0);
    // A failed count ends the load with "0" and no topics.
    if (!data.network || cancel.IsCancelled())
        return data;
    // Six are requested although the left column holds three: the rest fill the right column in
    // case the next replies bring too few.
    ApplyTopics(data, http.Get(TopicsAddress(hosts, 6, QStringLiteral("dateline"))), QStringLiteral("dateline"));
    if (cancel.IsCancelled())
        return data;
    ApplyTopics(data, http.Get(TopicsAddress(hosts, 3, QStringLiteral("replies"))), QStringLiteral("replies"));
    // Without an account the right column keeps the most read topics.
    if (cancel.IsCancelled() || account.isEmpty())
        return data;
    ApplyOwnTopics(data, http.Get(OwnTopicsAddress(hosts, account, 3)));
    return data;
}
