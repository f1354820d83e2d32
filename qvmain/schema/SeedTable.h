#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// The seed rows of one table as they ship inside the program: the columns
// of the insert and, per row, one text per column. The files are UTF-8,
// tab-separated, the first line naming the columns. A value in braces is a
// placeholder the creator fills in at seeding time ({StartDate}, {Now},
// {FileVersion}, {WebHost}, {FirstPY:<column>}).
class SeedTable {
public:
    // Loads the embedded file of that name; throws CppSQLite3Exception when
    // it is missing or malformed, so the creator's unit of work rolls back.
    [[nodiscard]] static SeedTable load(const QString& name);
    // Parses the text of one seed file.
    [[nodiscard]] static SeedTable parse(const QString& name, const QString& text);

    [[nodiscard]] const QStringList& columns() const { return m_columns; }
    [[nodiscard]] const std::vector<QStringList>& rows() const { return m_rows; }
    [[nodiscard]] QString insertStatement(const QString& table) const;

private:
    QStringList m_columns;
    std::vector<QStringList> m_rows;
};
