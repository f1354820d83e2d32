#pragma once
#include <QByteArray>

// The one request a sender makes on the print-job socket, read from the
// bytes it has sent so far:
//   "JOB <bytes>\n" and that many bytes of UTF-8 JSON, or "SHOW\n".
namespace PrintJobFrame {

inline constexpr qint64 kMaxJobBytes = 8LL * 1024 * 1024;
// A request line not ended within this many bytes is refused.
inline constexpr qsizetype kMaxLineBytes = 64;

enum class Kind {
    Incomplete,  // more bytes are needed
    Show,
    Job,
    Bad,  // answered "ERR"
};

struct Frame {
    Kind kind = Kind::Incomplete;
    // For a job: where its JSON lies in the bytes read.
    qsizetype bodyAt = 0;
    qsizetype bodySize = 0;
};

// The request in the bytes received from the start of the connection.
[[nodiscard]] Frame Read(const QByteArray& received);

}  // namespace PrintJobFrame
