#pragma once
#include "ServiceHosts.h"
#include "UsageRows.h"

#include <CppSQLite3DB.h>

#include <QString>

class CServiceHttp;
class CancelToken;

// The usage statistics reports to the web service: the JSON day reports to
// the log service, the XML usage batches to the statistics endpoint (the
// accepted records are taken back, see UsageRows), and the shop profile with
// the contact data. It runs on a worker on connections of its own.
class CUsageReporter {
public:
    struct Identity {
        QString guid;  // the installation identifier
        QString safeEmail;
        QString contact;
    };
    // Pauses between two batches of a day and after a day's last batch.
    struct Pauses {
        int betweenBatchesMs = 1000;
        int afterLastMs = 800;
    };
    static constexpr int kBatchTimeoutMs = 5000;
    static constexpr int kProfileTimeoutMs = 60000;
    // A batch is sent as soon as it holds more than this many elements.
    static constexpr int kBatchElements = 9;

    CUsageReporter(ServiceHosts hosts, const CServiceHttp& http, Identity identity, const CancelToken* cancel = nullptr);
    void SetPauses(Pauses pauses) { m_pauses = pauses; }

    // One JSON day report per day, oldest first as stored, until one is
    // refused; nothing is deleted. Returns 0.
    int PostWedServiceData(CppSQLite3DB& statsDb);
    // The XML batches of every day; a day none of whose batches was
    // accepted ends the report. Returns 0.
    int UploadOperateInfo(CppSQLite3DB& statsDb, bool async);
    // One batch body; 1 when the answer is exactly "1".
    int SendOperateInfo(const QString& body, bool async);
    // The shop profile and the contact data: 1 when the profile was
    // accepted, and when the main connection is busy (nothing is sent
    // then); 0 without an industry or on a refusal.
    int PostWedUserData(CppSQLite3DB& db, bool async, bool mainBusy, bool settingsOpen);

    // The two requests of the log service: 1 on success.
    int PostLog(const QString& guid, const QString& text);
    int PostUserInfoLog(const QString& guid, const QString& prodType, const QString& email, const QString& contact);

    // ---- The texts the service receives ----
    // The day report: jsoncpp's compact form, members in alphabetical
    // order, one line break at the end.
    [[nodiscard]] static QString DayReportJson(const QString& guid, const QString& day, const QList<UsageRow>& rows);
    // The elements of one record in a batch ("00" and "111" add an ACTIVE
    // element); elementCount grows by the elements added.
    [[nodiscard]] static QString BatchElements(const UsageRow& row, int& elementCount);
    [[nodiscard]] static QString BatchDocument(const QString& body);
    [[nodiscard]] static QString ShopProfileDocument(const QString& guid, QString operMode, QString industry,
                                                     QString third);
    [[nodiscard]] QString BatchUrl(const QString& body) const;
    [[nodiscard]] QString ShopProfileUrl(const QString& guid, const QString& operMode, const QString& industry,
                                         const QString& third) const;

private:
    bool SendAndTakeBack(CppSQLite3DB& statsDb, const QString& body, const QList<UsageRow>& rows, bool async);

    ServiceHosts m_hosts;
    const CServiceHttp& m_http;
    Identity m_id;
    const CancelToken* m_cancel;
    Pauses m_pauses;
};
