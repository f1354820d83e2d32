#include "ScopedTransaction.h"

#include "CppSQLite3DB.h"

ScopedTransaction::ScopedTransaction(CppSQLite3DB& db)
    : m_db(db), m_name(db.nextSavepointName()), m_outermost(!db.inTransaction())
{
    m_db.execDML(QStringLiteral("SAVEPOINT %1;").arg(m_name));
    m_active = true;
}

ScopedTransaction::~ScopedTransaction() { rollback(); }

void ScopedTransaction::commit()
{
    if (!m_active)
        return;
    m_db.execDML(QStringLiteral("RELEASE %1;").arg(m_name));
    m_active = false;
}

void ScopedTransaction::rollback() noexcept
{
    if (!m_active)
        return;
    m_active = false;
    // The engine may already have rolled the whole transaction back (disk
    // full, I/O error) or a caller's raw "rollback transaction;" may have
    // removed the savepoint: then there is nothing left to undo.
    try {
        m_db.execDML(QStringLiteral("ROLLBACK TO %1;").arg(m_name));
        m_db.execDML(QStringLiteral("RELEASE %1;").arg(m_name));
    } catch (...) {
    }
    // A unit that began the transaction never leaves it open behind it,
    // even when the release above could not finish it.
    if (m_outermost) {
        try {
            if (m_db.isOpen() && m_db.inTransaction())
                m_db.execDML(QStringLiteral("ROLLBACK;"));
        } catch (...) {
        }
    }
}
