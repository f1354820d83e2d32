#pragma once
#include <QMap>

// How many notes a run prints and how their list entries fall on pages:
// a note has max(1, ceil(entries / rows per page)) pages, and row r of
// page p shows entry (p - 1) * rows + r.
class NoteJob {
public:
    int noteCount = 1;
    int entrysPerNote = 18;
    bool skipBlankRows = false;
    int printLeftMm = 0;
    int printTopMm = 0;

    void setEntryCount(int note, int count) { m_entries[note] = count < 0 ? 0 : count; }
    [[nodiscard]] int entryCount(int note) const { return m_entries.value(note, 0); }
    [[nodiscard]] int rowsPerPage() const { return entrysPerNote < 0 ? 0 : entrysPerNote; }

    [[nodiscard]] int pagesOf(int note) const
    {
        const int rows = rowsPerPage();
        const int entries = entryCount(note);
        if (rows == 0 || entries == 0)
            return 1;
        return (entries + rows - 1) / rows;
    }
    // The entry on a row (1-based), or 0 when the row is blank.
    [[nodiscard]] int entryAt(int note, int page, int row) const
    {
        const long long entry = (long long)(page - 1) * rowsPerPage() + row;
        return entry <= entryCount(note) ? int(entry) : 0;
    }

private:
    QMap<int, int> m_entries;
};
