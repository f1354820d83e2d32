#include "ScopedTransaction.h"

#include "CppSQLite3DB.h"

ScopedTransaction::ScopedTransaction(CppSQLite3DB& db) : m_db(db), m_outermost(!db.inTransaction())
{
    // The outermost unit writes, so it takes the write lock at once and
    // waits for it with the busy time-out; a deferred one would fail at its
    // first write while another connection writes.
    if (m_outermost) {
        m_db.execDML(QStringLiteral("BEGIN IMMEDIATE;"));
    } else {
        m_name = m_db.nextSavepointName();
        m_db.execDML(QStringLiteral("SAVEPOINT %1;").arg(m_name));
    }
    m_active = true;
}

ScopedTransaction::~ScopedTransaction() { rollback(); }

void ScopedTransaction::commit()
{
    if (!m_active)
        return;
    m_db.execDML(m_outermost ? QStringLiteral("COMMIT;") : QStringLiteral("RELEASE %1;").arg(m_name));
    m_active = false;
}

void ScopedTransaction::rollback() noexcept
{
    if (!m_active)
        return;
    m_active = false;
    if (m_outermost) {
        // Also when the engine has already ended the transaction after a
        // failure: the rollback tells the connection that its owner knows.
        try {
            if (m_db.isOpen() && (m_db.inTransaction() || m_db.transactionLost()))
                m_db.execDML(QStringLiteral("ROLLBACK;"));
        } catch (...) {
        }
        return;
    }
    // The engine may have rolled the whole transaction back (disk full, I/O
    // error) or a caller's raw "rollback transaction;" may have removed the
    // savepoint: then there is nothing left to undo here, and the caller's
    // own rollback ends its transaction.
    try {
        m_db.execDML(QStringLiteral("ROLLBACK TO %1;").arg(m_name));
        m_db.execDML(QStringLiteral("RELEASE %1;").arg(m_name));
    } catch (...) {
    }
}
