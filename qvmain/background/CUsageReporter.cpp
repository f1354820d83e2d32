/*
 * Turns stored usage rows and the shop's data into requests and judges the replies.
 * PostWedServiceData and UploadOperateInfo read the same list of days: the first posts a JSON
 * report per day and leaves the rows alone, the second groups the rows into XML batches and takes
 * accepted ones back. PostWedUserData sends a form to the log service and then the XML profile.
 * The static text builders do no input or output; the senders join their results to a host and
 * look for the mark of success in the reply.
 */
#include "CUsageReporter.h"

#include "BackgroundNames.h"
#include "CServiceHttp.h"
#include "CancelToken.h"
#include "RequestText.h"

#include <CSuperLog.h>
#include <CSysBLL.h>

#include <QThread>

#include <json/writer.h>

namespace {

const QString kXmlHead = QStringLiteral("<?xml version='1.0' encoding='utf-8' ?>\r\n<CATALOG>\r\n");
const QString kXmlTail = QStringLiteral("</CATALOG>\r\n");

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

// One "_" more when the length in characters is odd.
QString evenLength(QString text)
{
    // "abc" becomes "abc_", while "ab" and an empty text stay. The length is taken before XML
    // escaping, so an entity added later does not count.
    if (text.size() % 2 != 0)
        text += QLatin1Char('_');
    return text;
}

bool isActivityRow(const QString& funNo) { return funNo == QLatin1String("00") || funNo == QLatin1String("111"); }

}  // namespace

// http is kept as a reference and cancel as a pointer, so both must outlive the reporter. Without
// a token nothing cuts a pause short.
CUsageReporter::CUsageReporter(ServiceHosts hosts, const CServiceHttp& http, Identity identity, const CancelToken* cancel)
    : m_hosts(std::move(hosts)), m_http(http), m_id(std::move(identity)), m_cancel(cancel)
{
}

QString CUsageReporter::DayReportJson(const QString& guid, const QString& day, const QList<UsageRow>& rows)
{
    // Created as an array so that a day without rows is written as [] and not as null.
    Json::Value functions(Json::arrayValue);
    for (const UsageRow& row : rows) {
        Json::Value f(Json::objectValue);
        f["FFunctionKey"] = utf8(row.funNo);
        // The count is stored as text, so 3 appears in quotes in the JSON.
        f["FOperationCount"] = utf8(row.useTimes);
        functions.append(f);
    }
    QString digits = day;
    // Only the separators go: "01/02 03:04" becomes "01020304".
    digits.remove(QLatin1Char('/')).remove(QLatin1Char(' ')).remove(QLatin1Char(':'));
    Json::Value oneDay(Json::objectValue);
    oneDay["FFunctions"] = functions;
    oneDay["FOperationDay"] = utf8(digits);
    Json::Value root(Json::objectValue);
    root["FAdditionalInfo"] = utf8(guid);
    // The member does not exist yet; append turns the null value into an array, which here holds
    // this one day.
    root["FOperationDays"].append(oneDay);
    root["FProductID"] = utf8(BackgroundNames::kProductId);
    root["FProductVer"] = utf8(BackgroundNames::kProductVersion);
    Json::StreamWriterBuilder compact;
    compact["indentation"] = "";
    compact["emitUTF8"] = true;
    return QString::fromStdString(Json::writeString(compact, root)) + QLatin1Char('\n');
}

QString CUsageReporter::BatchElements(const UsageRow& row, int& elementCount)
{
    QString out;
    // An activity row is written twice, as ACTIVE and as FUNC, and so adds 2 to elementCount;
    // another row adds 1. The batch limit counts these elements, not rows.
    if (isActivityRow(row.funNo)) {
        out += QStringLiteral("<ACTIVE>\r\n<COUNT>%1</COUNT>\r\n<DATE>%2</DATE>\r\n</ACTIVE>\r\n")
                   .arg(RequestText::Xml(row.useTimes), RequestText::Xml(row.useDate));
        ++elementCount;
    }
    out += QStringLiteral("<FUNC>\r\n<FUNCID>%1</FUNCID>\r\n<COUNT>%2</COUNT>\r\n<DATE>%3</DATE>\r\n</FUNC>\r\n")
               .arg(RequestText::Xml(row.funNo), RequestText::Xml(row.useTimes), RequestText::Xml(row.useDate));
    ++elementCount;
    return out;
}

QString CUsageReporter::BatchDocument(const QString& body)
{
    return kXmlHead + QStringLiteral("\r\n") + body + QStringLiteral("\r\n") + kXmlTail;
}

QString CUsageReporter::ShopProfileDocument(const QString& guid, QString operMode, QString industry, QString third)
{
    // Replaced before the padding: "a-b" becomes "a_b" and then, being odd in length, "a_b_".
    third.replace(QLatin1Char('-'), QLatin1Char('_'));
    return kXmlHead + QStringLiteral("<ID>%1</ID>\r\n").arg(RequestText::Xml(guid)) +
           QStringLiteral("<JYFS>%1</JYFS>\r\n<HYFW>%2</HYFW>\r\n<JYCP>%3</JYCP>\r\n")
               .arg(RequestText::Xml(evenLength(operMode)), RequestText::Xml(evenLength(industry)),
                    RequestText::Xml(evenLength(third))) +
           kXmlTail;
}

QString CUsageReporter::BatchUrl(const QString& body) const
{
    // Two layers: the values were XML-escaped inside the document, and now the document as a whole
    // is percent-encoded as one query value.
    return m_hosts.stat + QStringLiteral("/api/jhb/tongji.php?data=") + RequestText::Ansi(BatchDocument(body));
}

QString CUsageReporter::ShopProfileUrl(const QString& guid, const QString& operMode, const QString& industry,
                                       const QString& third) const
{
    return m_hosts.stat + QStringLiteral("/api/jhb/tongji.php?data=") +
           RequestText::Utf8(ShopProfileDocument(guid, operMode, industry, third));
}

int CUsageReporter::PostLog(const QString& guid, const QString& text)
{
    const QString body = QStringLiteral("guid=%1&text=%2").arg(RequestText::Ansi(guid), RequestText::Ansi(text));
    QString reply;
    // The reply counts only after a completed transfer, and the mark may stand anywhere in it.
    // PostUserInfoLog instead wants the whole reply to be "0".
    return m_http.Post(m_hosts.patch + QStringLiteral("/log.do?"), body.toLatin1(), reply) &&
                   reply.contains(QStringLiteral("#1#"))
               ? 1
               : 0;
}

int CUsageReporter::PostUserInfoLog(const QString& guid, const QString& prodType, const QString& email,
                                    const QString& contact)
{
    // All values go into one arg call on purpose. With chained calls an encoded colon, "%3A", in
    // prodType could be taken for the marker %3 and be replaced by the email.
    const QString body = QStringLiteral("guid=%1&prodType=%2&email=%3&contact=%4")
                             .arg(RequestText::Ansi(guid), RequestText::Utf8(prodType), RequestText::Ansi(email),
                                  RequestText::Utf8(contact));
    QString reply;
    return m_http.Post(m_hosts.patch + QStringLiteral("/userInfoLog.do?"), body.toLatin1(), reply) &&
                   reply == QLatin1String("0")
               ? 1
               : 0;
}

int CUsageReporter::PostWedServiceData(CppSQLite3DB& statsDb)
{
    try {
        QStringList days;
        CSysBLL().GetOperateInfoDateList(statsDb, days);
        for (const QString& day : days) {
            if (m_cancel && m_cancel->IsCancelled())
                break;
            // The rows stay stored, so the next call starts again with the first day listed.
            if (!PostLog(m_id.guid, DayReportJson(m_id.guid, day, UsageRows::OfDay(statsDb, day))))
                break;
        }
    } catch (...) {
        log(QStringLiteral("PostWedServiceData() 异常."));
    }
    return 0;
}

int CUsageReporter::SendOperateInfo(const QString& body, bool async)
{
    const QString url = BatchUrl(body);
    try {
        return m_http.Get(url, async ? kBatchTimeoutMs : CServiceHttp::kDefaultTimeoutMs) == QLatin1String("1") ? 1
                                                                                                              : 0;
    } catch (...) {
        log(QStringLiteral("SendOperateInfo() 异常.") + CServiceHttp::ForLog(url));
        return 0;
    }
}

bool CUsageReporter::SendAndTakeBack(CppSQLite3DB& statsDb, const QString& body, const QList<UsageRow>& rows,
                                     bool async)
{
    if (!SendOperateInfo(body, async))
        return false;
    // rows must be exactly those body was built from: they are taken back on the strength of the
    // one answer. After a refusal they stay for a later report.
    UsageRows::TakeReported(statsDb, rows);
    return true;
}

int CUsageReporter::UploadOperateInfo(CppSQLite3DB& statsDb, bool async)
{
    // Returns false once cancelled. Without a token it sleeps the full time, and the comma
    // expression yields true.
    const auto pause = [this](int ms) { return m_cancel ? m_cancel->Wait(ms) : (QThread::msleep(ms), true); };
    try {
        QStringList days;
        CSysBLL().GetOperateInfoDateList(statsDb, days);
        for (const QString& day : days) {
            // Counts accepted batches. One is enough to go on to the next day, even when others of
            // this day were refused.
            int accepted = 0;
            int elements = 0;
            QString body;
            QList<UsageRow> batch;
            bool stopped = false;
            for (const UsageRow& row : UsageRows::OfDay(statsDb, day)) {
                // The ID element opens each batch, since elements is back at 0 after a send.
                if (elements == 0)
                    body = QStringLiteral("<ID>%1</ID>\r\n").arg(RequestText::Xml(m_id.guid));
                body += BatchElements(row, elements);
                batch.append(row);
                // Ten plain rows make 10 elements and are sent. An activity row on top of 9 makes
                // 11, the most a batch can hold.
                if (elements > kBatchElements) {
                    accepted += SendAndTakeBack(statsDb, body, batch, async) ? 1 : 0;
                    body.clear();
                    batch.clear();
                    elements = 0;
                    if (!pause(m_pauses.betweenBatchesMs)) {
                        // Carries the stop out of the row loop, so that the day loop ends as well.
                        stopped = true;
                        break;
                    }
                }
            }
            // Sends what is left below the limit: 23 plain rows go out as 10, 10 and 3. After
            // exactly 20 nothing is left, and the pause after the last batch falls away too.
            if (!stopped && !batch.isEmpty()) {
                accepted += SendAndTakeBack(statsDb, body, batch, async) ? 1 : 0;
                stopped = !pause(m_pauses.afterLastMs);
            }
            // A day the service took nothing of: the later days wait for
            // the next report.
            if (stopped || accepted == 0)
                break;
        }
    } catch (...) {
        log(QStringLiteral("PostWedServiceData() 异常."));
    }
    return 0;
}

int CUsageReporter::PostWedUserData(CppSQLite3DB& db, bool async, bool mainBusy, bool settingsOpen)
{
    if (mainBusy)
        return 1;
    try {
        QString industry;
        QString mode;
        QString third;
        // With the settings open the store is not read; industry then stays empty and the method
        // returns 0 before sending.
        if (!settingsOpen)
            CSysBLL().GetStoreInfo(db, industry, mode, third);
        if (industry.isEmpty())
            return 0;
        // The outcome of this post is not used; the return value depends on the profile alone.
        PostUserInfoLog(m_id.guid, industry + QLatin1Char('_') + mode + QLatin1Char('_') + third, m_id.safeEmail,
                        m_id.contact);
        // GetStoreInfo fills industry before mode, but ShopProfileUrl takes mode first. All are
        // strings, so the compiler would not notice a swap.
        const QString reply = m_http.Get(ShopProfileUrl(m_id.guid, mode, industry, third),
                                         async ? kProfileTimeoutMs : CServiceHttp::kDefaultTimeoutMs);
        return reply == QLatin1String("1") ? 1 : 0;
    } catch (...) {
        log(QStringLiteral("PostWedUserData() 异常."));
        return 0;
    }
}
