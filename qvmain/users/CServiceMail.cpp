/*
 * Sends a mail request as one blocking HTTPS form POST and judges the reply. SendServiceMail
 * builds the body, Post transfers it while collect gathers the answer under a size limit, and the
 * XML return code then decides the result. Each failure ends in false, and the caller's reply
 * string is written only on success.
 */
#include "CServiceMail.h"

#include <CSuperLog.h>
#include <XmlReply.h>
#include <CUtil.h>
#include <CurlEasy.h>
#include <HttpBodyLimit.h>
#include <HttpTransfer.h>

#include <QFile>

#include <utility>

namespace {

const QString kPath = QStringLiteral("/api/portal.do?");
// These are long because curl_easy_setopt is variadic and reads a long for such options; an int
// would be the wrong size on some platforms.
constexpr long kConnectTimeoutMs = 3000;
constexpr long kTotalTimeoutMs = 60000;
constexpr qsizetype kReplyLimit = 262144;

// UTF-8 first, then the escaping, so that an ampersand inside a subject cannot start a new form
// field.
QByteArray encoded(const QString& value) { return CUtil::UrlEncode(CUtil::UnicodeToUtf8(value)); }

struct Answer {
    CURL* curl = nullptr;
    // Past the bound the transfer ends as a failure: a reply that big is no
    // answer of the mail action.
    HttpBodyLimit limit{kReplyLimit};
    QByteArray body;
};

size_t collect(char* data, size_t size, size_t count, void* user)
{
    auto& answer = *static_cast<Answer*>(user);
    const size_t n = size * count;
    // Asked before the append, so body never grows past the limit. Returning 0 for a non-empty
    // block makes libcurl abort the transfer.
    if (!answer.limit.Take(answer.curl, static_cast<qint64>(n)))
        return 0;
    answer.body.append(data, static_cast<qsizetype>(n));
    return n;
}

void logFailure(const QString& text) { CSuperLog::WriteLog(QStringLiteral("CServiceMail: ") + text, LOG_LEVEL_ERROR, true); }

}  // namespace

CServiceMail::CServiceMail(UsersSettings::ApiEndpoint endpoint) : m_endpoint(std::move(endpoint)) {}

QByteArray CServiceMail::Body(const QString& to, const QString& subject, const QString& text, const QString& cc)
{
    return "action=sendEmail&to=" + encoded(to) + "&subject=" + encoded(subject) + "&text=" + encoded(text) +
           "&cc=" + encoded(cc);
}

QString CServiceMail::Url() const
{
    return QStringLiteral("https://") + m_endpoint.host + QLatin1Char(':') + QString::number(m_endpoint.port) + kPath;
}

bool CServiceMail::Post(const QByteArray& body, QString& reply) const
{
    if (m_endpoint.host.isEmpty()) {
        logFailure(QStringLiteral("no API host"));
        return false;
    }
    // A configured but missing file fails here, before any connection is made. An empty path is
    // allowed and leaves libcurl's default authorities in use.
    if (!m_endpoint.caFile.isEmpty() && !QFile::exists(m_endpoint.caFile)) {
        logFailure(QStringLiteral("CA file missing: ") + m_endpoint.caFile);
        return false;
    }
    CurlEasy curl;
    if (!curl)
        return false;
    CURL* h = curl.get();
    const QByteArray url = HttpUrlBytes(Url());
    const QByteArray caFile = QFile::encodeName(m_endpoint.caFile);
    CurlHeaders headers;
    headers.append("Content-Type: application/x-www-form-urlencoded; charset=UTF-8");
    headers.append("Cache-Control: no-cache");
    // A header without a value removes libcurl's own Expect line, so the body is sent without
    // waiting for a 100 reply.
    headers.append("Expect:");
    Answer answer;
    answer.curl = h;
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    // A redirect is not followed; its 3xx status fails the test for 200 below.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, kTotalTimeoutMs);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer here, so body must stay unchanged until the transfer ends.
    // The header list and answer are held by pointer too.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer);
    const CURLcode code = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // Tested before the result code, because the aborted transfer would otherwise be logged as a
    // mere write error.
    if (answer.limit.Exceeded()) {
        logFailure(QStringLiteral("回复过长"));
        return false;
    }
    if (code != CURLE_OK) {
        logFailure(QString::fromUtf8(curl_easy_strerror(code)) + QStringLiteral(" (%1)").arg(static_cast<int>(code)));
        return false;
    }
    if (status != 200) {
        logFailure(QStringLiteral("HTTP 状态 %1").arg(status));
        return false;
    }
    reply = HttpBodyText(answer.body, false);
    return true;
}

bool CServiceMail::SendServiceMail(const QString& to, const QString& subject, const QString& text,
                                   const QString& cc) const
{
    QString reply;
    // The return code is parsed only if Post succeeded.
    return Post(Body(to, subject, text, cc), reply) && XmlReply::GetXmlReturnCode(reply) == QLatin1String("0");
}

