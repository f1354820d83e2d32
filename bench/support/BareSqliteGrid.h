#pragma once
// What the list floors share: a prepared query walked through the bare
// SQLite C API with its texts put into the grid core, without a view.
#include <GridModel.h>

#include <QString>

#include <sqlite3.h>

#include <vector>

namespace BareSqlite {

// fields[i] of every result row goes into column i + 1, rows from 1; the
// model grows in steps. The rows walked.
inline long WalkIntoGrid(sqlite3_stmt* st, const std::vector<const char*>& fields, GridModel& model)
{
    std::vector<int> index(fields.size(), 0);
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            if (qstrcmp(sqlite3_column_name(st, c), fields[i]) == 0)
                index[i] = c;
    long row = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++row;
        if (model.rowCount() <= row)
            model.setRowCount(int(row) * 2);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(st, index[i]));
            model.setText(int(row), int(i) + 1, text ? QString::fromUtf16(text) : QString());
        }
    }
    return row;
}

}  // namespace BareSqlite
