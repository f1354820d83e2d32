#pragma once
#include "StoreProxy.h"

#include <QString>
#include <QStringList>
#include <functional>

class CancelToken;

// Reads the seller's marketplace items, the items on sale and then the
// items in the warehouse, page by page through the proxy. It touches no
// widget and no connection: rows, status texts and messages go out through
// the hooks (the dialog's worker turns them into queued signals), and the
// pauses are a hook too, so tests need not wait. Meant to run on a worker.
class CTBProdReader {
public:
    static inline const QString kOnSale = QStringLiteral("销售中");
    static inline const QString kInventory = QStringLiteral("仓库中");
    static constexpr int kRecordTexts = 19;
    static constexpr int kMaxRetries = 3;
    static constexpr int kRetryPauseMs = 1500;
    static constexpr int kSkipPauseMs = 1000;
    static constexpr int kPagePauseMs = 100;
    static constexpr int kTenthPagePauseMs = 500;
    // The page size when the count could not be read.
    static constexpr int kFallbackPageSize = 6;

    struct Hooks {
        // One row record (already made safe) of a list.
        std::function<void(const QStringList& record, const QString& kind)> row;
        std::function<void(const QString& text)> status;
        // A box for the user: title, text, icon style.
        std::function<void(const QString& title, const QString& text, int icon)> message;
        // Waits ms; false when the read was cancelled meanwhile.
        std::function<bool(int ms)> pause;
    };
    struct Result {
        int onSale = 0;     // items read per list
        int inventory = 0;
        bool cancelled = false;
        QString text;       // the closing status text
    };

    // startModified: the change window start (empty: every item).
    CTBProdReader(CStoreProxy proxy, QString account, QString startModified, const CancelToken* cancel,
                  Hooks hooks);

    // Both lists, as the read button runs them.
    Result ReadTBProducts();
    // The count request of a list: true when it set the page size.
    bool GetTBProdTotal(const QString& kind);
    // The pages of a list from the given one on.
    void GetTBProdDataByPage(const QString& kind, int page);

    // Items per page for an item count: about 100 pages at most, at least 5
    // items a page.
    [[nodiscard]] static int PageSizeFor(int total);
    // The 19 texts of an item (sku null: an item without SKUs) or of its
    // SKU at position (from 1) in skus, each made safe.
    [[nodiscard]] static QStringList RowRecord(const Json::Value& item, const Json::Value& sku, int position);

    [[nodiscard]] int PageSize() const { return m_pageSize; }
    void SetPageSize(int size) { m_pageSize = size; }
    [[nodiscard]] int Retries() const { return m_retries; }

private:
    [[nodiscard]] bool Cancelled() const;
    bool Pause(int ms) const;
    void Status(const QString& text) const;
    void Message(const QString& title, const QString& text, int icon) const;
    void Failure(const CStoreProxy::Reply& reply) const;
    [[nodiscard]] const char* PathOf(const QString& kind) const;
    [[nodiscard]] CStoreProxy::Reply RequestPage(const QString& kind, int page, int size) const;
    [[nodiscard]] int& CountOf(const QString& kind);
    // false when the list must stop.
    bool ReadItems(const QString& kind, const Json::Value& items, const CStoreProxy::Reply& reply);

    CStoreProxy m_proxy;
    QString m_account;
    QString m_start;
    const CancelToken* m_cancel = nullptr;
    Hooks m_hooks;
    int m_pageSize = 50;
    // One counter for the count and the page requests of a read.
    int m_retries = 0;
    int m_total = 0;
    int m_onSale = 0;
    int m_inventory = 0;
    int m_other = 0;
};
