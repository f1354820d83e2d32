#pragma once
#include <QString>

class CppSQLite3DB;

// A unit of work. Alone it is an immediate transaction; inside a caller's
// transaction (a page's "begin transaction;" or another ScopedTransaction) it
// nests on a SAVEPOINT, so rolling it back undoes only its own rows and never
// the caller's. The destructor rolls back unless commit() was called.
class ScopedTransaction {
public:
    explicit ScopedTransaction(CppSQLite3DB& db);
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;
    ~ScopedTransaction();

    void commit();
    void rollback() noexcept;
    [[nodiscard]] bool isActive() const noexcept { return m_active; }

private:
    CppSQLite3DB& m_db;
    QString m_name;
    bool m_outermost;
    bool m_active = false;
};
