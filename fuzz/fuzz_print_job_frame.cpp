// The request a sender makes on the waybill program's print-job socket,
// read as the server reads it: the bytes gather as they arrive, in pieces
// of any size, until the request is whole or refused. A job found so is
// the job found in the whole of the bytes, and lies inside them.
#include "PrintJobFrame.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool Inside(const PrintJobFrame::Frame& f, const QByteArray& bytes)
{
    return f.kind != PrintJobFrame::Kind::Job
           || (f.bodyAt > 0 && f.bodySize >= 0 && f.bodySize <= PrintJobFrame::kMaxJobBytes
               && f.bodyAt + f.bodySize <= bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    using PrintJobFrame::Kind;
    const qsizetype piece = 1 + data[0] % 23;
    const QByteArray whole(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const PrintJobFrame::Frame all = PrintJobFrame::Read(whole);
    if (!Inside(all, whole))
        std::abort();
    if (all.kind == Kind::Incomplete && !whole.contains('\n') && whole.size() > PrintJobFrame::kMaxLineBytes)
        std::abort();

    QByteArray received;
    PrintJobFrame::Frame frame;
    for (qsizetype at = 0; at < whole.size() && frame.kind == Kind::Incomplete; at += piece) {
        received += whole.mid(at, piece);
        frame = PrintJobFrame::Read(received);
    }
    if (!Inside(frame, received))
        std::abort();
    if ((frame.kind == Kind::Job || frame.kind == Kind::Show)
        && (all.kind != frame.kind || all.bodyAt != frame.bodyAt || all.bodySize != frame.bodySize))
        std::abort();
    if (frame.kind == Kind::Job)
        (void)QString::fromUtf8(received.mid(frame.bodyAt, frame.bodySize));
    return 0;
}
