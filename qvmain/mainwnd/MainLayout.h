#pragma once
#include <QRect>
#include <QSize>
#include <QString>

// Where the main window puts its header controls, tab strip and page area,
// by fixed pixel offsets from its client rectangle.
struct MainLayout {
    QRect head;          // operator's picture
    QRect mood;          // mood line and its editor
    QRect tabStrip;
    QRect tabFiller;
    QRect close;
    QRect maximize;
    QRect minimize;
    QRect settings;
    QRect help;
    QRect question;
    QRect forum;
    QRect badge;         // unread messages, between forum and question
    QRect onlineUsers;
    QRect priceSearch;   // the search button
    QRect priceBox;      // the search box
    QRect homePanel;
    QRect lockPanel;
    QRect page;          // the page of the active tab

    // badgeShown: the unread-message count is neither empty, "0" nor "(0)",
    // so the forum button moves left to make room for the badge.
    [[nodiscard]] static MainLayout Compute(const QSize& client, bool badgeShown);
    [[nodiscard]] static bool BadgeShown(const QString& msgCount);
};
