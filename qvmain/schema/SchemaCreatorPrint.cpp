/*
 * Makes the SysPrintTestData, NoteCitation and NoteType tables in two units of work. NoteType gets
 * its seed rows only in the run that creates it, so later runs leave its contents alone.
 */
#include "SchemaCreator.h"

#include "SchemaTables.h"
#include "SeedTable.h"

bool SchemaCreator::CreatPrintTestTable()
{
    return inUnitOfWork(QStringLiteral("CreatPrintTestTable"),
                        [this] { createIfMissing(SchemaTables::get(u"SysPrintTestData")); });
}

bool SchemaCreator::CreatPrintTable()
{
    return inUnitOfWork(QStringLiteral("CreatPrintTable"), [this] {
        // Each table on its own: a user's edited kinds survive a missing
        // key-word table and the other way round.
        createIfMissing(SchemaTables::get(u"NoteCitation"));

        const TableDefinition& kinds = SchemaTables::get(u"NoteType");
        if (m_db.tableExists(kinds.name))
            return;
        exec(kinds.create);
        const SeedTable rows = SeedTable::load(kinds.seed);
        // The seed file must have both columns, since these positions index each row below.
        const qsizetype codeAt = rows.columns().indexOf(QStringLiteral("FCode"));
        const qsizetype nameAt = rows.columns().indexOf(QStringLiteral("FNoteTypeName"));
        const QString count = QStringLiteral("select count(*) from NoteType where FCode = ? and FNoteTypeName = ?");
        const QString insert = rows.insertStatement(kinds.name);
        for (const QStringList& row : rows.rows()) {
            // The count also sees rows this loop has just inserted, so a pair of code and name
            // listed twice in the seed is stored once.
            m_lastSql = count;
            if (m_db.execScalar(count, {row[codeAt], row[nameAt]}) > 0)
                continue;
            m_lastSql = insert;
            SqlParams values;
            for (const QString& v : row)
                values.emplace_back(v);
            m_db.execDML(insert, values);
        }
    });
}
