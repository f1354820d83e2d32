#pragma once
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <variant>
#include <vector>

// One bound parameter: NULL, an integer, a double or a text. Values from the
// user or from outside always travel this way, never inside the SQL text.
class SqlValue {
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, QString>;

    SqlValue() = default;                       // NULL
    SqlValue(std::nullptr_t) {}                 // NULL
    SqlValue(int v) : m_v(std::int64_t{v}) {}
    SqlValue(long v) : m_v(std::int64_t{v}) {}
    SqlValue(long long v) : m_v(std::int64_t{v}) {}
    SqlValue(unsigned v) : m_v(std::int64_t{v}) {}
    SqlValue(bool v) : m_v(std::int64_t{v ? 1 : 0}) {}
    SqlValue(double v) : m_v(v) {}
    SqlValue(const QString& v) : m_v(v) {}
    SqlValue(const char* v) : m_v(QString::fromUtf8(v)) {}

    [[nodiscard]] const Storage& storage() const noexcept { return m_v; }

private:
    Storage m_v;
};

using SqlParams = std::vector<SqlValue>;
