#pragma once
#include <WorkbookSheet.h>

#include <QString>

class CQVMainServices;

// The sheet an importer walks: the workbook's active sheet and the rows and
// columns of its used range that hold data. Row 1 of a range that starts
// there is the template's header; column k of an import is the range's
// first column + k.
class ImportSheet {
public:
    // Reads the workbook; false with the reader's reason when it cannot.
    bool Open(const QString& path, QString* error = nullptr);

    [[nodiscard]] int FirstDataRow() const { return m_first; }
    [[nodiscard]] int LastDataRow() const { return m_last; }
    [[nodiscard]] int FirstColumn() const { return m_sheet.firstColumn(); }
    [[nodiscard]] int UsedRowCount() const { return m_sheet.rowCount(); }

    // Column k of a row as text, cut to maxLength characters.
    [[nodiscard]] QString Text(int row, int k, int maxLength) const;
    // Column k of a row as a number in "%0.8lf"; an empty cell reads as
    // zero, a value that is no number as the empty text.
    [[nodiscard]] QString Number(int row, int k) const;

    [[nodiscard]] const WorkbookSheet& Sheet() const { return m_sheet; }

private:
    WorkbookSheet m_sheet;
    int m_first = 1;
    int m_last = 0;
};

// A number cell's text in the shop's quantity or price decimals; "0" for a
// text that is no number.
[[nodiscard]] QString NormaliseCount(const CQVMainServices& main, const QString& text);
[[nodiscard]] QString NormalisePrice(const CQVMainServices& main, const QString& text);
