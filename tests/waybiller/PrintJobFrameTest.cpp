// The request frame of the print-job socket, read from the bytes received
// so far: whole, waiting for more, or refused.
#include <PrintJobFrame.h>

#include <gtest/gtest.h>

namespace {

using PrintJobFrame::Kind;

// The body position and size matter for Kind::Job alone, so the other cases leave them at zero.
struct FrameCase {
    const char* name;
    QByteArray received;
    Kind kind;
    qsizetype bodyAt = 0;
    qsizetype bodySize = 0;
};

}  // namespace

TEST(PrintJobFrame, ARequestIsWholeWaitingOrRefused)
{
    // One byte over the limit and no newline: such a line is refused at once instead of being
    // waited for.
    const QByteArray longLine(PrintJobFrame::kMaxLineBytes + 1, 'J');
    // The body begins right after the newline: "JOB 2\n" is six bytes long, so bodyAt is 6. Bytes
    // past the announced size do not count, while too few of them, four out of ten in "JOB 10",
    // leave the frame incomplete.
    const FrameCase cases[] = {
        {"a job with its JSON", "JOB 2\n{}", Kind::Job, 6, 2},
        {"a job with bytes after it", "JOB 2\n{}junk", Kind::Job, 6, 2},
        {"an empty job", "JOB 0\n", Kind::Job, 6, 0},
        {"a job still arriving", "JOB 10\n{\"a\"", Kind::Incomplete},
        {"a line still arriving", "JOB 1", Kind::Incomplete},
        {"nothing yet", "", Kind::Incomplete},
        {"show", "SHOW\n", Kind::Show},
        {"a line longer than allowed without its end", longLine, Kind::Bad},
        {"a job larger than allowed", "JOB " + QByteArray::number(PrintJobFrame::kMaxJobBytes + 1) + "\n", Kind::Bad},
        {"a negative size", "JOB -1\n", Kind::Bad},
        {"a size that is no number", "JOB 1x\n{", Kind::Bad},
        {"an unknown request", "PRINT\n", Kind::Bad},
        {"show with more on its line", "SHOW ME\n", Kind::Bad},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PrintJobFrame::Frame f = PrintJobFrame::Read(c.received);
        EXPECT_EQ(f.kind, c.kind);
        if (c.kind == Kind::Job) {
            EXPECT_EQ(f.bodyAt, c.bodyAt);
            EXPECT_EQ(f.bodySize, c.bodySize);
        }
    }
}
