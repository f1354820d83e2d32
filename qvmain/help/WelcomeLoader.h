#pragma once
#include <ServiceHosts.h>

#include <QList>
#include <QString>

#include <array>

class CancelToken;

// What the welcome window shows from the web: the number of shops using the
// program and six forum topics (three newest questions, three most read,
// the user's own at the bottom right). Fetched and parsed on a worker; no
// widgets here, the window takes the result in one step.
struct TopicRecord {
    QString title;
    QString dateline;  // kept, never shown
    QString url;
};

struct WelcomeData {
    static constexpr int kSlots = 6;
    // The count request answered; without it no forum request is made.
    bool network = false;
    QString userCount;
    std::array<TopicRecord, kSlots> topics;
    QList<TopicRecord> own;
    // The slots 3..5 that hold own topics (their icon is my.bmp).
    QList<int> ownSlots;
};

namespace WelcomeLoader {

// A forum reply longer than this is refused (and logged).
inline constexpr int kReplyLimit = 102400;

// "dateline": the newest questions; anything else the most read.
[[nodiscard]] QString TopicsAddress(const ServiceHosts& hosts, int count, const QString& order);
[[nodiscard]] QString OwnTopicsAddress(const ServiceHosts& hosts, const QString& account, int count);
// The topics of a reply by their order into the slots; false when the
// reply gave nothing (the slots stay as they were).
bool ApplyTopics(WelcomeData& data, const QString& reply, const QString& order);
// The user's own topics into the right column from the bottom up.
bool ApplyOwnTopics(WelcomeData& data, const QString& reply);
// A reply text made readable (\u escapes) or empty when refused.
[[nodiscard]] QString ReadableReply(const QString& reply);

// The whole load: the count, both topic lists and (with an account) the
// own topics; stops between steps once cancelled.
[[nodiscard]] WelcomeData Load(const ServiceHosts& hosts, const QString& account, const CancelToken& cancel);

}  // namespace WelcomeLoader
