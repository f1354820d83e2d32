#pragma once
#include "StoreProxy.h"

#include <QString>
#include <QStringList>
#include <functional>

class CancelToken;

// Reads the seller's completed marketplace refunds, two a page, through the
// proxy. Like the item and order readers it touches no widget and no
// connection: each refund with goods coming back goes out through a hook
// (the user-interface thread stores and lists it), and so do boxes, the
// message line and the pauses. Meant to run on a worker.
class CTBRefundReader {
public:
    static constexpr int kPageSize = 2;
    static constexpr int kPagePauseMs = 200;
    static constexpr int kCancelWaitMs = 50;
    static constexpr int kRecordTexts = 27;
    // lastPage of a reading that requested no page.
    static constexpr int kNoPage = -2;

    struct Hooks {
        // The 27 texts of a refund whose goods come back, made safe.
        std::function<void(const QStringList& record)> refund;
        std::function<void(const QString& title, const QString& text, int icon)> message;
        std::function<void(const QString& text)> status;
        // Waits ms; false when the reading was cancelled meanwhile.
        std::function<bool(int ms)> pause;
    };
    struct Result {
        int seen = 0;       // refund objects looked at
        int total = 0;      // total_results of the last reply
        int pages = 0;      // pages requested
        int lastPage = kNoPage;  // ParseTBData of the last page (0 for an empty reply)
        bool cancelled = false;
    };

    CTBRefundReader(CStoreProxy proxy, QString account, const CancelToken* cancel, Hooks hooks);

    // The pages until the list is read or the reading is cancelled.
    Result ReadRefunds();
    // -1 for an unusable page, 0 when the reply reports no refunds,
    // otherwise total_results.
    int ParseTBData(const QString& text);

    // The closing lines of a reading.
    [[nodiscard]] static QString DoneText(int shown);
    [[nodiscard]] static QString PartialText(int shown);
    // The 27 texts of a refund object, each with its default and made safe.
    [[nodiscard]] static QStringList RefundRecord(const Json::Value& refund);

private:
    [[nodiscard]] bool Cancelled() const;
    bool Pause(int ms) const;
    void Message(const QString& text, int icon) const;
    void Status(const QString& text) const;

    CStoreProxy m_proxy;
    QString m_account;
    const CancelToken* m_cancel = nullptr;
    Hooks m_hooks;
    int m_total = 0;
    int m_seen = 0;
};
