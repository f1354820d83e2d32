#pragma once
#include "WorkbookSheet.h"

#include <QByteArray>
#include <cstddef>

// Reads the cell stream of the .xls helper process (XlsCellFormat.h) into a
// sheet as it arrives, trusting none of it: every length, row, column and
// kind is checked, the cells and bytes are bounded (WorkbookLimits.h).
class XlsCellDecoder {
public:
    enum class State {
        Reading,       // more is to come
        Complete,      // the end record came and matched
        Unreadable,    // the helper could not read the file, or the stream is bad
        Password,      // the workbook is protected by a password
        TooManyCells,  // over WorkbookLimits::kMaxCells
    };

    explicit XlsCellDecoder(WorkbookSheet* sheet);

    // Takes the next bytes of the stream; false once no more may come (the
    // stream ended, failed or broke a bound): stop reading then.
    bool feed(const char* data, std::size_t size);
    [[nodiscard]] State state() const { return m_state; }

private:
    // One whole record from m_pos on, if it is all there; false when more
    // bytes are needed or the stream is over.
    bool takeRecord();

    WorkbookSheet* m_sheet;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_seenMagic = false;
    quint64 m_total = 0;
    quint32 m_cells = 0;
    State m_state = State::Reading;
};
