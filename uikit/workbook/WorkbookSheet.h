#pragma once
#include <QHash>
#include <QList>
#include <QString>

// One cell value as a workbook stores it.
struct WorkbookCell {
    enum class Type { Empty, Number, Text, Boolean, Date, Error };
    Type type = Type::Empty;
    double number = 0.0;  // Number, Boolean (1 or 0), Date (serial day)
    QString text;         // Text; Date as "yyyy-MM-dd[ hh:mm:ss]"
};

// The cells of one worksheet, addressed from (1, 1) like the sheet.
class WorkbookSheet {
public:
    void setCell(int row, int col, WorkbookCell cell);
    [[nodiscard]] const WorkbookCell& cell(int row, int col) const;

    // The used range: the block from the first to the last row and column
    // holding a value; all 0 for a sheet without values.
    [[nodiscard]] int firstRow() const { return m_firstRow; }
    [[nodiscard]] int firstColumn() const { return m_firstCol; }
    [[nodiscard]] int rowCount() const { return m_count ? m_lastRow - m_firstRow + 1 : 0; }
    [[nodiscard]] int columnCount() const { return m_count ? m_lastCol - m_firstCol + 1 : 0; }
    [[nodiscard]] int lastRow() const { return m_lastRow; }
    [[nodiscard]] int lastColumn() const { return m_lastCol; }
    // The cells holding a value.
    [[nodiscard]] int cellCount() const { return m_count; }
    // The rows holding a value, in order: never more than the cells, however
    // far apart they lie.
    [[nodiscard]] QList<int> rowsWithValues() const;

private:
    QHash<qint64, WorkbookCell> m_cells;
    int m_firstRow = 0;
    int m_firstCol = 0;
    int m_lastRow = 0;
    int m_lastCol = 0;
    int m_count = 0;
};

// A cell's name as the sheet shows it, column letters and row: "F3".
[[nodiscard]] QString CellName(int row, int col);
