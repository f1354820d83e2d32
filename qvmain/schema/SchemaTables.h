#pragma once
#include <QString>
#include <QStringView>
#include <vector>

// One table of data.db or syscfg as the creators make it: the CREATE
// statement, its CREATE INDEX statements in order, an ALTER TABLE that runs
// right after the CREATE (only SysPrintData has one) and the name of its
// seed file (empty when the table gets no seed rows).
struct TableDefinition {
    QString name;
    QString create;
    std::vector<QString> indexes;
    QString alter;
    QString seed;
};

namespace SchemaTables {
// The definition of a table by name; throws std::out_of_range for a name
// that is none of ours (a programming error, never user input).
[[nodiscard]] const TableDefinition& get(QStringView name);
// Every table the creators make, in no particular order.
[[nodiscard]] const std::vector<TableDefinition>& all();

// The per-area lists the lookup is built from.
[[nodiscard]] std::vector<TableDefinition> masterTables();
[[nodiscard]] std::vector<TableDefinition> billTables();
[[nodiscard]] std::vector<TableDefinition> systemTables();
[[nodiscard]] std::vector<TableDefinition> storeTables();
[[nodiscard]] std::vector<TableDefinition> clothingTables();
[[nodiscard]] std::vector<TableDefinition> catalogueTables();
}  // namespace SchemaTables
