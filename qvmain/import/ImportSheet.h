#pragma once
#include <WorkbookSheet.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

class CQVMainServices;

// The sheet an importer walks: the workbook's active sheet and the rows of
// its used range that hold data. Row 1 of a range that starts there is the
// template's header; column k of an import is the range's first column + k.
// Rows without any value are no records and are not walked: a stray value
// far below the data (say at XFD1048576) adds one row to the walk, not a
// million empty ones.
class ImportSheet {
public:
    // Reads the workbook; false with the reader's reason when it cannot.
    bool Open(const QString& path, QString* error = nullptr);

    // The rows walked, in sheet order.
    [[nodiscard]] const QList<int>& DataRows() const { return m_rows; }
    // The bounds of the data part of the used range.
    [[nodiscard]] int FirstDataRow() const { return m_first; }
    [[nodiscard]] int LastDataRow() const { return m_last; }
    [[nodiscard]] int FirstColumn() const { return m_sheet.firstColumn(); }

    // Column k of a row as text, cut to maxLength characters.
    [[nodiscard]] QString Text(int row, int k, int maxLength) const;
    // Column k of a row as a number in "%0.8lf"; an empty cell reads as
    // zero, a value that is no number as the empty text.
    [[nodiscard]] QString Number(int row, int k) const;

    // The reason a row is refused when one of its cells in the columns k
    // given cannot be read: an error value (#DIV/0!, #N/A) or a formula
    // whose result the workbook does not hold, which would otherwise pass
    // for an empty cell or 0. It names the first such cell ("单元格F3的值
    // 无法读取（#DIV/0!）"); empty when all can be read.
    [[nodiscard]] QString UnreadableCell(int row, std::initializer_list<int> columns) const;
    // The same for the columns 0 to count - 1.
    [[nodiscard]] QString UnreadableCell(int row, int count) const;

    [[nodiscard]] const WorkbookSheet& Sheet() const { return m_sheet; }

    // The titles of the template's header row, one per column k.
    void SetHeader(const QStringList& titles) { m_header = titles; }
    // The row repeats the template's header (a workbook with a title row
    // above it): no data. Every filled cell of the template's columns reads
    // its title, "(必填)" and blanks aside, and at least two do (the one of
    // a one-column template).
    [[nodiscard]] bool RepeatsHeader(int row) const;

private:
    WorkbookSheet m_sheet;
    QStringList m_header;
    QList<int> m_rows;
    int m_first = 1;
    int m_last = 0;
};

// A number cell's text in the shop's quantity or price decimals; "0" for a
// text that is no number.
[[nodiscard]] QString NormaliseCount(const CQVMainServices& main, const QString& text);
[[nodiscard]] QString NormalisePrice(const CQVMainServices& main, const QString& text);
