#pragma once
#include "CppSQLite3Exception.h"

#include <QString>
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

// A result cursor, positioned on its current row. Move-only: moving hands the
// open result over and leaves the source empty, so the result is released
// exactly once, by its last holder. An empty query (no result) is at eof().
class CppSQLite3Query {
public:
    CppSQLite3Query() = default;
    CppSQLite3Query(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query(const CppSQLite3Query&) = delete;
    CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;
    ~CppSQLite3Query();

    [[nodiscard]] bool isNull() const noexcept { return m_stmt == nullptr; }
    [[nodiscard]] bool eof() const noexcept { return m_stmt == nullptr || m_eof; }
    void nextRow();
    void finalize() noexcept;

    [[nodiscard]] int numFields() const;
    [[nodiscard]] QString fieldName(int col) const;
    [[nodiscard]] int fieldIndex(const QString& name) const;  // throws when the result lacks it

    // Text of the value; SQL NULL reads as an empty text.
    [[nodiscard]] QString fieldValue(int col) const;
    [[nodiscard]] QString fieldValue(const QString& name) const;
    [[nodiscard]] bool fieldIsNull(int col) const;
    [[nodiscard]] bool fieldIsNull(const QString& name) const;

    // Typed reads; the default is returned for SQL NULL.
    [[nodiscard]] int getIntField(int col, int nullValue = 0) const;
    [[nodiscard]] int getIntField(const QString& name, int nullValue = 0) const;
    [[nodiscard]] std::int64_t getInt64Field(const QString& name, std::int64_t nullValue = 0) const;
    [[nodiscard]] double getFloatField(int col, double nullValue = 0.0) const;
    [[nodiscard]] double getFloatField(const QString& name, double nullValue = 0.0) const;
    [[nodiscard]] QString getStringField(int col, const QString& nullValue = {}) const;
    [[nodiscard]] QString getStringField(const QString& name, const QString& nullValue = {}) const;

private:
    friend class CppSQLite3DB;
    friend class CppSQLite3Statement;
    // ownsStatement: false when the statement belongs to a CppSQLite3Statement,
    // which is then only reset when this query is done with it.
    CppSQLite3Query(sqlite3* db, sqlite3_stmt* stmt, bool eof, bool ownsStatement);
    void checkRow(int col) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_eof = true;
    bool m_owns = true;
};
