/*
 * Turns a byte stream, arriving in pieces of whatever size, into cells of a sheet. feed() gathers
 * the bytes and checks the leading magic, then has takeRecord() cut off one whole record after
 * another. m_pos marks how much of the buffer is used up, and a record still incomplete waits
 * there for the next feed(). Once m_state has left Reading it does not return to it. Cells already
 * set stay in the sheet after a failure, so state() must be Complete before the sheet is used.
 */
#include "XlsCellDecoder.h"

#include "WorkbookDates.h"
#include "WorkbookLimits.h"
#include "XlsCellFormat.h"

#include <cstring>

namespace {

quint64 Little(const char* p, int n)
{
    quint64 v = 0;
    // Lowest byte first: 02 01 gives 258. The cast to quint8 keeps a byte above 127 from being
    // sign-extended.
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | quint8(p[i]);
    return v;
}

}  // namespace

XlsCellDecoder::XlsCellDecoder(WorkbookSheet* sheet)
    : m_sheet(sheet)
{
}

bool XlsCellDecoder::feed(const char* data, std::size_t size)
{
    if (m_state != State::Reading) {
        // Bytes after the last record: the helper is not ours, or garbled.
        if (size > 0)
            m_state = State::Unreadable;
        return false;
    }
    // Counted before the append, so a block that breaks the bound is not buffered.
    m_total += size;
    if (m_total > WorkbookLimits::kMaxXlsStreamBytes) {
        m_state = State::Unreadable;
        return false;
    }
    m_buffer.append(data, qsizetype(size));
    if (!m_seenMagic) {
        if (m_buffer.size() < qsizetype(sizeof XlsCellFormat::kMagic))
            return true;
        if (std::memcmp(m_buffer.constData(), XlsCellFormat::kMagic, sizeof XlsCellFormat::kMagic) != 0) {
            m_state = State::Unreadable;
            return false;
        }
        m_seenMagic = true;
        m_pos = sizeof XlsCellFormat::kMagic;
    }
    // The loop needs no body: takeRecord() moves m_pos and sets the cell itself.
    while (m_state == State::Reading && takeRecord()) {
    }
    if (m_state == State::Reading) {
        // Used bytes are cut off once per feed() rather than per record, which would shift the
        // rest of the buffer each time.
        m_buffer.remove(0, m_pos);
        m_pos = 0;
        return true;
    }
    // Nothing may follow the last record.
    if (m_state != State::Unreadable && m_pos != m_buffer.size())
        m_state = State::Unreadable;
    return false;
}

bool XlsCellDecoder::takeRecord()
{
    using namespace XlsCellFormat;
    const char* p = m_buffer.constData() + m_pos;
    const qsizetype left = m_buffer.size() - m_pos;
    if (left < 1)
        return false;
    switch (quint8(p[0])) {
    case kEnd:
        if (left < 5)
            return false;
        // The end record carries the sender's count of cells, so a stream that lost some does not
        // pass as complete.
        m_state = Little(p + 1, 4) == m_cells ? State::Complete : State::Unreadable;
        m_pos += 5;
        return false;
    case kFailure:
        if (left < 2)
            return false;
        m_pos += 2;
        switch (quint8(p[1])) {
        case kPassword:
            m_state = State::Password;
            break;
        case kTooManyCells:
            m_state = State::TooManyCells;
            break;
        default:
            m_state = State::Unreadable;
        }
        return false;
    case kCell:
        break;
    default:
        m_state = State::Unreadable;
        return false;
    }
    // Record type, row, column and value kind: the row starts at byte 1, the column at 5, the kind
    // is byte 7 and the value begins at 8.
    constexpr qsizetype kHead = 1 + 4 + 2 + 1;
    if (left < kHead)
        return false;
    const quint64 row = Little(p + 1, 4);
    const quint64 col = Little(p + 5, 2);
    const quint8 kind = quint8(p[7]);
    // Checked before the casts to int below, and before waiting for a value of unknown kind, whose
    // length could not be told.
    if (row < 1 || row > quint64(WorkbookLimits::kMaxRow) || col < 1 || col > quint64(WorkbookLimits::kMaxColumn)
        || (kind != kNumber && kind != kText && kind != kDate && kind != kBoolean && kind != kError)) {
        m_state = State::Unreadable;
        return false;
    }
    WorkbookCell cell;
    qsizetype size = kHead;
    if (kind == kNumber) {
        if (left < kHead + 8)
            return false;
        const quint64 bits = Little(p + kHead, 8);
        std::memcpy(&cell.number, &bits, sizeof cell.number);
        cell.type = WorkbookCell::Type::Number;
        size += 8;
    } else if (kind == kBoolean) {
        if (left < kHead + 1)
            return false;
        cell.type = WorkbookCell::Type::Boolean;
        cell.number = p[kHead] != 0 ? 1.0 : 0.0;
        size += 1;
    } else {
        if (left < kHead + 4)
            return false;
        const quint64 length = Little(p + kHead, 4);
        // Refused before waiting for the text, or a false length would keep the buffer growing up
        // to the stream bound.
        if (length > WorkbookLimits::kMaxXlsTextBytes) {
            m_state = State::Unreadable;
            return false;
        }
        if (left < kHead + 4 + qsizetype(length))
            return false;
        cell.text = QString::fromUtf8(p + kHead + 4, qsizetype(length));
        if (kind == kText) {
            cell.type = WorkbookCell::Type::Text;
        } else if (kind == kError) {
            cell.type = WorkbookCell::Type::Error;
        } else {
            cell.type = WorkbookCell::Type::Date;
            // The stream brings a date only as text, so the serial day is derived here; it is 0
            // for a text that is no date.
            cell.number = SerialFromDateText(cell.text);
        }
        size += 4 + qsizetype(length);
    }
    // Only a whole record gets this far. The returns for missing bytes leave m_pos and m_cells
    // alone, so the record is read again from its start; a text of 3 bytes takes 8 + 4 + 3 = 15.
    m_pos += size;
    // Records are counted, not distinct cells, and the one past the bound is not stored.
    if (++m_cells > quint32(WorkbookLimits::kMaxCells)) {
        m_state = State::TooManyCells;
        return false;
    }
    m_sheet->setCell(int(row), int(col), std::move(cell));
    return true;
}
