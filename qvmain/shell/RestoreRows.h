#pragma once
#include <QString>
#include <QStringList>

class TaskProgress;

// The shop's rows of a checked backup moved into a new shop's data.db made
// by the program itself: table by table, column by column by name, every
// table of the program's that the backup holds emptied of its seed rows
// first; nothing of the backup's own schema arrives (its tables, columns,
// indexes, triggers, views and declarations stay behind). The engine reads
// the backup under bounds of its own (the size of a value, the work of all
// the statements in proportion to the file), so a file the program did not
// write cannot hold it for long. One transaction: a failure leaves the new
// shop as the program made it.
namespace RestoreRows {

enum class Result {
    Moved,
    Damaged,     // the engine reports corruption reading the backup
    Mismatch,    // a row the program's table does not take (table names it)
    TooCostly,   // the backup asked more of the engine than its bounds allow
    Full,        // the disk is full
    Cancelled,
    Failed,      // anything else (detail says what)
};

struct Outcome {
    Result result = Result::Failed;
    QString table;   // the table whose rows failed
    QString detail;  // the engine's words
};

// Whether the restore quick-checks the backup (its records, their NOT NULL
// and CHECK rules) before it takes the moved rows.
enum class Checked { No, Quick };

// backup: the checked private copy (read only); shop: the new data.db.
// progress (when given) sees one unit per table and stops the move at a
// cancel. checked: Quick lets a table declared as the new shop's, with the
// rows' ids as its INTEGER PRIMARY KEY, take the records as they lie.
[[nodiscard]] Outcome Move(const QString& backup, const QString& shop, TaskProgress* progress = nullptr,
                           Checked checked = Checked::No);

// The tables of the backup that the new shop lacks, in the backup's order:
// their rows do not move.
[[nodiscard]] QStringList Foreign(const QString& backup, const QString& shop);

}  // namespace RestoreRows
