/*
 * Judges the request from all bytes received so far, so a caller can ask again after each arrival.
 */
#include "PrintJobFrame.h"

namespace PrintJobFrame {

Frame Read(const QByteArray& received)
{
    const qsizetype eol = received.indexOf('\n');
    // Exactly 64 bytes without a newline still wait; the 65th is refused.
    if (eol < 0)
        return {received.size() > kMaxLineBytes ? Kind::Bad : Kind::Incomplete};
    const QByteArray line = received.left(eol);
    if (line == "SHOW")
        return {Kind::Show};
    bool ok = false;
    const qint64 size = line.startsWith("JOB ") ? line.mid(4).toLongLong(&ok) : -1;
    if (!ok || size < 0 || size > kMaxJobBytes)
        return {Kind::Bad};
    // "JOB 5\n" puts the body at 6, so 11 bytes must be there.
    if (received.size() - (eol + 1) < size)
        return {Kind::Incomplete};
    return {Kind::Job, eol + 1, qsizetype(size)};
}

}  // namespace PrintJobFrame
