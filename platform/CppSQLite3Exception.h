#pragma once
#include <QString>
#include <exception>
#include <string>

// The one error type of the database wrapper: the engine's result code (or
// one of the wrapper's own codes below) and a readable message.
class CppSQLite3Exception : public std::exception {
public:
    // Codes above the engine's range, for faults the wrapper finds itself.
    static constexpr int kWrapperError = 1000;  // misuse: no result, bad column, closed connection
    // The engine ended the transaction after a failure; the owner must roll back.
    static constexpr int kTransactionLost = 1001;

    CppSQLite3Exception(int code, const QString& message);

    [[nodiscard]] int errorCode() const noexcept { return m_code; }
    [[nodiscard]] const QString& errorMessage() const noexcept { return m_message; }
    [[nodiscard]] const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    int m_code;
    QString m_message;
    std::string m_utf8;
};
