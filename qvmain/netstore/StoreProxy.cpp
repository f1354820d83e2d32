/*
 * Fills request paths with percent-encoded values, fetches them and sorts each reply into one
 * outcome. Request is the whole route: Url builds the address, Get fetches it, and Check parses
 * the text and picks the outcome. FailureText then turns a failed Reply into the texts of a box.
 * The base address is set at construction, and the steps after Url are static and keep no state
 * between requests.
 */
#include "StoreProxy.h"

#include <CSuperLog.h>
#include <CUtil.h>
#include <ProgramFolder.h>
#include <RequestText.h>
#include <ServiceHosts.h>

#include <QUrl>

#include <cstring>

CStoreProxy::CStoreProxy() : m_base(ServiceHosts::Load(ProgramFolder::path()).storeProxy) {}

CStoreProxy::CStoreProxy(QString base) : m_base(std::move(base)) {}

QString CStoreProxy::Url(const char* path, const QStringList& values) const
{
    // Only the pattern is scanned, so a "%" inside an encoded value is never taken for a
    // placeholder: "/ec/remove?twaccount=%s" with "a&b" ends in "twaccount=a%26b". A placeholder
    // with no value left is dropped, and surplus values are ignored.
    const QString pattern = QString::fromLatin1(path);
    QString out = m_base;
    int next = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size() && (pattern[i + 1] == u's' || pattern[i + 1] == u'd')) {
            if (next < values.size())
                out += RequestText::Utf8(values[next]);
            ++next;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

QString CStoreProxy::Get(const QString& url)
{
    return CUtil().HttpGet(url, false);
}

CStoreProxy::Reply CStoreProxy::Request(const char* path, const QStringList& values, const char* successName) const
{
    const QString url = Url(path, values);
    return Check(url, Get(url), successName);
}

CStoreProxy::Reply CStoreProxy::Check(const QString& url, const QString& text, const char* successName)
{
    Reply r;
    r.url = url;
    r.text = text;
    // "Offline" and "Error" are no JSON and come back null like any other
    // unusable text.
    r.root = CUtil::ParseJsonData(text);
    // An array or a bare number stops here too; isMember below needs an object.
    if (r.root.isNull() || !r.root.isObject()) {
        r.outcome = Outcome::Unusable;
        return r;
    }
    // Tested before the success object, so a reply carrying both counts as an error. A null
    // error-message also lands here, with empty message and code, hence as ProxyError.
    if (r.root.isMember("error-message")) {
        const Json::Value& error = r.root["error-message"];
        r.message = Text(error, "message");
        r.code = Text(error, "code");
        r.outcome = r.code == QLatin1String("-1") ? Outcome::LoginExpired : Outcome::ProxyError;
        LogFailure(url, {}, text);
        return r;
    }
    // A null success member counts as missing, and a null successName gives the same outcome.
    if (!successName || !Has(r.root, successName)) {
        r.outcome = Outcome::Unreadable;
        return r;
    }
    // A page of items is most of the reply: moved, not copied.
    r.object.swap(r.root[successName]);
    r.outcome = Outcome::Ok;
    return r;
}

bool CStoreProxy::FailureText(const Reply& reply, QString& title, QString& text)
{
    switch (reply.outcome) {
    case Outcome::LoginExpired:
        title = QString::fromUtf8(kTitle);
        text = QString::fromUtf8(kLoginExpired);
        return true;
    case Outcome::ProxyError:
        title = reply.message;
        text = reply.message;
        return true;
    case Outcome::Unreadable:
        title = QString::fromUtf8(kTitle);
        text = QString::fromUtf8(kUnreadable);
        return true;
    case Outcome::Unusable:
    case Outcome::Ok:
        break;
    }
    return false;
}

namespace {

// The member, null when missing or null; one look-up, as every row of a
// page reads nineteen.
const Json::Value* Member(const Json::Value& object, const char* name)
{
    // find on a non-object would trip jsoncpp's own check, hence the isObject test. The pointer
    // aims into object and lasts no longer than it.
    const Json::Value* value = object.isObject() ? object.find(name, name + std::strlen(name)) : nullptr;
    return value && !value->isNull() ? value : nullptr;
}

}  // namespace

QString CStoreProxy::Text(const Json::Value& object, const char* name, const QString& fallback)
{
    const Json::Value* value = Member(object, name);
    return value ? CUtil::JsonText(*value) : fallback;
}

bool CStoreProxy::Has(const Json::Value& object, const char* name) { return Member(object, name) != nullptr; }

bool CStoreProxy::IsWebAddress(const QString& url)
{
    // Text without a scheme, such as "shop/1", parses as a relative path and gives false.
    const QUrl u(url.trimmed(), QUrl::TolerantMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && !u.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void CStoreProxy::LogFailure(const QString& url, const QString& tag, const QString& text)
{
    CSuperLog::WriteLog(url, LOG_LEVEL_INFO, true);
    CSuperLog::WriteLog(tag + text, LOG_LEVEL_INFO, true);
}
