#pragma once
#include <QString>
#include <QStringList>

// A CREATE statement as sqlite_master keeps it, read as the engine reads
// it: its tokens without comments and blanks, bare words in capitals and
// quoted ones as written, so two texts the engine takes alike compare
// alike. A CREATE TABLE is also cut at its outer brackets into the head
// ("CREATE TABLE name"), the column declarations and table rules between
// them, and what follows them ("WITHOUT ROWID").
class SchemaStatement {
public:
    explicit SchemaStatement(const QString& sql);

    // The whole statement, normalised.
    [[nodiscard]] const QString& Text() const { return m_text; }
    // What comes before the outer "(" (the whole statement when it has none).
    [[nodiscard]] const QString& Head() const { return m_head; }
    // The declarations and rules between the outer brackets, in order.
    [[nodiscard]] const QStringList& Parts() const { return m_parts; }
    [[nodiscard]] const QString& Tail() const { return m_tail; }
    // false when a quote, comment or bracket is left open: such a
    // statement matches nothing.
    [[nodiscard]] bool IsWhole() const { return m_whole; }

private:
    QString m_text;
    QString m_head;
    QStringList m_parts;
    QString m_tail;
    bool m_whole = true;
};
