#pragma once
#include "StoreProxy.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class CancelToken;

// Reads the orders that are paid and wait for shipment, page by page
// through the proxy. Like the item reader it touches no widget and no
// connection: each parsed page goes out through a hook (the user-interface
// thread stores it), and so do boxes, the message line and the pauses.
class CTBOrderReader {
public:
    static constexpr int kPageSize = 10;
    static constexpr int kPagePauseMs = 100;
    static constexpr int kCancelWaitMs = 50;
    static constexpr int kHeadTexts = 25;
    static constexpr int kLineTexts = 13;

    struct Order {
        QStringList head;                // 25 texts, made safe
        std::vector<QStringList> lines;  // 13 texts a line, made safe
    };
    struct Hooks {
        // A parsed page, its orders in reply order; first: the page that
        // replaces the orders stored by the previous reading.
        std::function<void(const std::vector<Order>& orders, bool first)> page;
        std::function<void(const QString& title, const QString& text, int icon)> message;
        std::function<void(const QString& text)> status;
        // Waits ms; false when the read was cancelled meanwhile.
        std::function<bool(int ms)> pause;
        // The shop nickname once the shop request answered, and the count of
        // waiting orders once a page gave it (the list filters and counts
        // by them while the pages come in).
        std::function<void(const QString& nick)> shop;
        std::function<void(int total)> total;
    };
    struct Result {
        int saved = 0;  // orders handed on for storing
        int total = 0;  // total_results of the last page
        bool cancelled = false;
        QString nick;   // the shop nickname (empty: shop request failed)
        QString text;   // the closing message line
    };

    CTBOrderReader(CStoreProxy proxy, QString account, const CancelToken* cancel, Hooks hooks);

    // The shop nickname, then the pages. shown: the orders the list shows
    // so far, for the partial text (a callback, as the list fills meanwhile).
    Result ReadOrders(const std::function<int()>& shown = {});

    // The closing line of a cancelled reading.
    [[nodiscard]] static QString PartialText(int shown, int total);
    // The seller's nickname of the shop request; false (nick kept) when the
    // reply holds none.
    static bool FetchShopNick(const CStoreProxy& proxy, const QString& account, QString& nick);
    [[nodiscard]] static QStringList HeadRecord(const Json::Value& trade);
    [[nodiscard]] static QStringList LineRecord(const Json::Value& line, const QString& tid);

private:
    bool GetShopInfo();
    // The page's orders; -1 when the page failed.
    int ParseTBData(const QString& text);
    [[nodiscard]] bool Cancelled() const;
    bool Pause(int ms) const;
    void Message(const QString& text) const;
    void Status(const QString& text) const;

    CStoreProxy m_proxy;
    QString m_account;
    const CancelToken* m_cancel = nullptr;
    Hooks m_hooks;
    QString m_nick;
    int m_total = 0;
    int m_saved = 0;
    bool m_firstPage = true;
};
