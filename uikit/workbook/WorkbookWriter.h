#pragma once
#include <QHash>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// Writes one .xlsx workbook with one sheet. Cells are addressed from
// (0, 0) and written row by row, rows in ascending order: a row is on its
// way to the file once a later one is written, and a cell of it written
// afterwards is lost (reported by close()). The file is written by close(): first to a temporary file beside
// the target, then moved over it, so a failed export never leaves half a
// workbook (nor destroys the file it was to replace).
class WorkbookWriter {
public:
    explicit WorkbookWriter(const QString& path, const QString& sheetName = QStringLiteral("sheet1"));
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    [[nodiscard]] bool isOpen() const { return m_book != nullptr; }

    // A text cell: it stays text whatever it looks like ("001" stays
    // "001"), which is what a leading apostrophe typed in Excel does.
    void writeText(int row, int col, const QString& text);
    // decimals < 0 writes the number as it is; otherwise the value rounded
    // to the decimals (half away from zero) and shown with them, with a
    // thousands separator when asked. A percent cell holds the fraction and
    // shows it as per cent with the decimals.
    void writeNumber(int row, int col, double value, int decimals = -1, bool separator = false,
                     bool percent = false);
    void mergeRange(int row1, int col1, int row2, int col2, const QString& text);
    void setColumnWidth(int col, double characters);

    // Writes the file; false (with a message) when it could not be written.
    bool close(QString* error = nullptr);
    // The message for a workbook that could not be written.
    [[nodiscard]] static QString FailureText(const QString& path);

private:
    lxw_format* numberFormat(int decimals, bool separator, bool percent);

    QString m_path;
    QString m_tempPath;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QHash<int, lxw_format*> m_numberFormats;
    bool m_failed = false;
};
