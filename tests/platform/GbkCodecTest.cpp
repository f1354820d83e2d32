/*
 * Converts text to GBK bytes and back, and compares the results with exact expected values. Good
 * text must survive the round trip, while anything that cannot be converted becomes a question
 * mark and must not damage its neighbours. The last test runs both directions on two threads at
 * once.
 */
#include "GbkCodec.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <future>

namespace {

TEST(GbkCodec, ChineseTextRoundTrips)
{
    // A null and an empty QString compare equal, so the last text holds whichever of them the
    // codec returns.
    const QString texts[] = {QStringLiteral("钧衡簿 零售客户 ABC-123"), QStringLiteral("＊｜％，（全角）"),
                             QStringLiteral("€"), QString()};
    for (const QString& t : texts) {
        SCOPED_TRACE(t.toStdString());
        const QByteArray gbk = GbkCodec::fromUnicode(t);
        EXPECT_EQ(GbkCodec::toUnicode(gbk), t);
    }
    // Two-byte characters map one to one, ASCII stays one byte.
    EXPECT_EQ(GbkCodec::fromUnicode(QStringLiteral("中a")), QByteArray("\xD6\xD0" "a"));
}

TEST(GbkCodec, UnmappableAndInvalidBecomeQuestionMarks)
{
    const struct {
        const char* what;
        QString text;
        QByteArray gbk;
    } toGbk[] = {
        {"emoji (a surrogate pair) is one mark", QStringLiteral("a😀b"), "a?b"},
        {"lone surrogate", QString(QChar(0xD800)) + "x", "?x"},
        {"hangul is not in the table", QStringLiteral("한中"), "?\xD6\xD0"},
    };
    for (const auto& c : toGbk) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GbkCodec::fromUnicode(c.text), c.gbk);
    }
    // An ASCII byte after a bad byte survives, so D6 31 62 gives "?1b", but a non-ASCII byte after
    // FF shares its mark: FF A1 D6 D0 gives "?中". The literals are split because a hex escape
    // would take in the hex digits that follow it.
    const struct {
        const char* what;
        QByteArray gbk;
        QString text;
    } fromGbk[] = {
        {"lead byte at the end", QByteArray("a\xD6"), "a?"},
        {"lead byte before ASCII loses only itself", QByteArray("\xD6" "1b"), "?1b"},
        {"0xFF is no lead byte", QByteArray("\xFF\xFF" "c"), "?c"},
        {"valid pair after an invalid one", QByteArray("\xFF\xA1\xD6\xD0"), "?中"},
    };
    for (const auto& c : fromGbk) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GbkCodec::toUnicode(c.gbk), c.text);
    }
}

// Threads converting at once each keep their own state: web replies are
// converted on worker threads while the window converts its own texts.
TEST(GbkCodec, ThreadsConvertAtOnce)
{
    const QString text = QStringLiteral("纯棉T恤 颜色:红 500001，€ ABC-123");
    const QByteArray gbk = GbkCodec::fromUnicode(text);
    // Both threads only read text and gbk, so the captures by reference need no lock.
    const auto convert = [&] {
        bool same = true;
        for (int i = 0; i < 2000 && same; ++i)
            same = GbkCodec::fromUnicode(text) == gbk && GbkCodec::toUnicode(gbk) == text &&
                   GbkCodec::fromUnicode(QStringLiteral("a😀b")) == "a?b";
        return same;
    };
    // The async policy forces a second thread. With the default policy the call could wait until
    // get(), after this thread's run, and nothing would overlap.
    std::future<bool> other = std::async(std::launch::async, convert);
    EXPECT_TRUE(convert());
    EXPECT_TRUE(other.get());
}

}  // namespace
