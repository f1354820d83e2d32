/*
 * Copies an .xlsx archive entry by entry, rewriting the untyped numbers of its worksheets as the
 * shortest decimal text that reads back as the same double. ShortenFile walks the entries and
 * CopyEntry streams each one, passing sheets through Shortened in pieces. Other entries keep their
 * content as it is.
 */
#include "XlsxNumberText.h"

#include <QFile>
#include <charconv>
#include <memory>
#include <unzip.h>
#include <zip.h>

namespace XlsxNumberText {
namespace {

// The start tag of the cell holding the value at `at` has no type: a
// number (typed cells, t="s" and the like, keep their values).
bool IsNumberCell(const QByteArray& xml, qsizetype at)
{
    // Searches backwards from the value, so the nearest cell start before it is found. In <c
    // r="A1" t="s"><v> the slice up to the '>' contains " t=", and the value is left alone.
    const qsizetype cell = xml.lastIndexOf("<c ", at);
    if (cell < 0)
        return false;
    const qsizetype end = xml.indexOf('>', cell);
    if (end < 0 || end > at)
        return false;
    return xml.mid(cell, end - cell).indexOf(" t=") < 0;
}

// Turns "0.10000000000000001" into "0.1". Text that does not parse to its very end, or is out of
// range, comes back unchanged.
QByteArray Shortest(const QByteArray& text)
{
    double value = 0;
    const char* first = text.constData();
    const char* last = first + text.size();
    const auto parsed = std::from_chars(first, last, value);
    if (parsed.ec != std::errc() || parsed.ptr != last)
        return text;
    char out[32];
    const auto written = std::to_chars(out, out + sizeof out, value);
    if (written.ec != std::errc())
        return text;
    return QByteArray(out, int(written.ptr - out));
}

struct UnzipClose {
    void operator()(void* z) const { unzClose(z); }
};
// Serves the early returns, where the result of closing no longer matters.
struct ZipClose {
    void operator()(void* z) const { zipClose(z, nullptr); }
};

// The suffix test keeps out the .rels entries below the same folder.
bool IsSheet(const QByteArray& name)
{
    return name.startsWith("xl/worksheets/") && name.endsWith(".xml");
}

// Copies the open entry of `in` into the open entry of `out` a piece at a
// time, so a sheet of a million rows never sits in memory whole. A sheet's
// pieces are cut after a cell's end tag: each value then lies in a piece
// with the start tag of its cell.
bool CopyEntry(void* in, void* out, bool sheet, quint64 size)
{
    constexpr unsigned kPiece = 1u << 20;
    QByteArray pending;
    QByteArray piece(kPiece, Qt::Uninitialized);
    quint64 total = 0;
    auto write = [out](const QByteArray& data) {
        return data.isEmpty() || zipWriteInFileInZip(out, data.constData(), unsigned(data.size())) == ZIP_OK;
    };
    for (;;) {
        const int read = unzReadCurrentFile(in, piece.data(), kPiece);
        if (read < 0)
            return false;
        if (read == 0)
            break;
        total += quint64(read);
        if (!sheet) {
            // fromRawData wraps the buffer without copying, so the data must be written before the
            // next read overwrites it.
            if (!write(QByteArray::fromRawData(piece.constData(), read)))
                return false;
            continue;
        }
        pending.append(piece.constData(), read);
        const qsizetype cut = pending.lastIndexOf("</c>");
        // No cell has ended yet: keep collecting until one does.
        if (cut < 0)
            continue;
        const qsizetype end = cut + 4;
        if (!write(Shortened(QByteArray::fromRawData(pending.constData(), end))))
            return false;
        // The start of an unfinished cell stays for the next round. From <c><v>1</v></c><c><v>0.3
        // only the second cell's beginning is kept, so its number is never parsed in halves.
        pending.remove(0, end);
    }
    // An entry shorter or longer than its declared size fails the copy. What follows a sheet's
    // last cell goes out here; for other entries nothing is pending, and the empty write succeeds.
    return total == size && write(sheet ? Shortened(pending) : QByteArray());
}


}  // namespace

// For <c r="A1"><v>0.10000000000000001</v></c>, open is 10, value 13 and close 32: the first 13
// bytes are copied, then "0.1", and the search resumes at 32, so the end tag goes out with the
// next stretch. A value without an end tag is copied as it stands.
QByteArray Shortened(const QByteArray& sheetXml)
{
    QByteArray out;
    out.reserve(sheetXml.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = sheetXml.indexOf("<v>", from);
        const qsizetype close = open < 0 ? -1 : sheetXml.indexOf("</v>", open);
        if (close < 0)
            break;
        const qsizetype value = open + 3;
        out.append(sheetXml.constData() + from, value - from);
        const QByteArray text = sheetXml.mid(value, close - value);
        out.append(IsNumberCell(sheetXml, open) ? Shortest(text) : text);
        from = close;
    }
    out.append(sheetXml.constData() + from, sheetXml.size() - from);
    return out;
}

// On failure the file at `to` may remain, partly written.
bool ShortenFile(const QString& from, const QString& to)
{
    const QByteArray inName = QFile::encodeName(from);
    const QByteArray outName = QFile::encodeName(to);
    std::unique_ptr<void, UnzipClose> in(unzOpen64(inName.constData()));
    if (!in)
        return false;
    std::unique_ptr<void, ZipClose> out(zipOpen64(outName.constData(), APPEND_STATUS_CREATE));
    if (!out)
        return false;
    for (int rc = unzGoToFirstFile(in.get()); rc == UNZ_OK; rc = unzGoToNextFile(in.get())) {
        unz_file_info64 info{};
        char name[512];
        if (unzGetCurrentFileInfo64(in.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        if (unzOpenCurrentFile(in.get()) != UNZ_OK)
            return false;
        zip_fileinfo zi{};
        zi.dosDate = info.dosDate;
        if (zipOpenNewFileInZip64(out.get(), name, &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, info.uncompressed_size > 0xFFFFFFF)
            != ZIP_OK) {
            unzCloseCurrentFile(in.get());
            return false;
        }
        const bool copied = CopyEntry(in.get(), out.get(), IsSheet(QByteArray(name)), info.uncompressed_size);
        unzCloseCurrentFile(in.get());
        if (!copied || zipCloseFileInZip(out.get()) != ZIP_OK)
            return false;
    }
    // Closing writes the archive's directory, so its status decides the result. release() keeps
    // the deleter from closing the archive a second time.
    return zipClose(out.release(), nullptr) == ZIP_OK;
}

}  // namespace XlsxNumberText
