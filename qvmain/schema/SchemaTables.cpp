/*
 * Joins the per-area lists on first use and finds a definition by its exact name, case included.
 */
#include "SchemaTables.h"

#include <stdexcept>

const std::vector<TableDefinition>& SchemaTables::all()
{
    // Built once and kept until the program ends, so the references that get returns stay valid.
    static const std::vector<TableDefinition> tables = [] {
        std::vector<TableDefinition> a;
        for (auto part : {masterTables(), billTables(), systemTables(), storeTables(), clothingTables(),
                          catalogueTables()})
            a.insert(a.end(), part.begin(), part.end());
        return a;
    }();
    return tables;
}

const TableDefinition& SchemaTables::get(QStringView name)
{
    for (const TableDefinition& t : all()) {
        if (t.name == name)
            return t;
    }
    throw std::out_of_range("no such table: " + name.toString().toStdString());
}
