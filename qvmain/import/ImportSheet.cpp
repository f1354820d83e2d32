/*
 * Reads a workbook once in Open and then serves its cells by row and import column k, which is
 * shifted by the first used column. Importers walk the rows Open kept, and can ask UnreadableCell
 * and RepeatsHeader whether a row is to be refused or skipped; the latter needs SetHeader first.
 * The two Normalise functions bring number texts into the shop's formats.
 */
#include "ImportSheet.h"

#include <CQVMainServices.h>
#include <ExcelCellText.h>
#include <InputChecks.h>
#include <WorkbookReader.h>

#include <QRegularExpression>

#include <algorithm>

bool ImportSheet::Open(const QString& path, QString* error)
{
    // Cleared before reading, so a failed or empty workbook leaves no rows of an earlier one and
    // the empty range 1 to 0.
    m_sheet = WorkbookSheet();
    m_rows.clear();
    m_first = 1;
    m_last = 0;
    QString why;
    if (!ReadWorkbook(path, &m_sheet, &why)) {
        if (error)
            *error = why;
        return false;
    }
    if (m_sheet.rowCount() == 0)
        return true;
    // Only a range starting at row 1 loses its first row as header. One that starts at row 3 keeps
    // row 3, and a header there is left for RepeatsHeader to find.
    m_first = m_sheet.firstRow() == 1 ? 2 : m_sheet.firstRow();
    m_last = m_sheet.lastRow();
    m_rows = m_sheet.rowsWithValues();
    // lower_bound needs the rows ascending: with rows 1, 2, 5 and m_first 2, row 1 is dropped.
    m_rows.erase(m_rows.begin(), std::lower_bound(m_rows.begin(), m_rows.end(), m_first));
    return true;
}

QString ImportSheet::Text(int row, int k, int maxLength) const
{
    return GetExcelCellText(m_sheet, row, FirstColumn() + k, maxLength, true);
}

QString ImportSheet::Number(int row, int k) const
{
    return GetExcelCellText(m_sheet, row, FirstColumn() + k, 0, false);
}

namespace {

QString Unreadable(const WorkbookSheet& sheet, int row, int col)
{
    const WorkbookCell& cell = sheet.cell(row, col);
    if (cell.type != WorkbookCell::Type::Error)
        return {};
    const QString name = CellName(row, col);
    return cell.text.isEmpty() ? QStringLiteral("单元格%1的值无法读取").arg(name)
                               : QStringLiteral("单元格%1的值无法读取（%2）").arg(name, cell.text);
}

}  // namespace

QString ImportSheet::UnreadableCell(int row, std::initializer_list<int> columns) const
{
    for (int k : columns)
        if (QString reason = Unreadable(m_sheet, row, FirstColumn() + k); !reason.isEmpty())
            return reason;
    return {};
}

// Mind the braces at the call: 3 checks columns 0 to 2, {3} checks column 3 alone.
QString ImportSheet::UnreadableCell(int row, int count) const
{
    for (int k = 0; k < count; ++k)
        if (QString reason = Unreadable(m_sheet, row, FirstColumn() + k); !reason.isEmpty())
            return reason;
    return {};
}

namespace {

// A title as the header compares it: without the mark of a required column
// and without blanks, letters in one case.
QString HeaderWord(QString text)
{
    text.remove(QStringLiteral("(必填)")).remove(QStringLiteral("（必填）"));
    // Made once: every row of an import is asked.
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    text.remove(blanks);
    return text.toCaseFolded();
}

}  // namespace

// Empty cells are passed over, but a single filled cell that differs from its title makes the row
// data.
bool ImportSheet::RepeatsHeader(int row) const
{
    int same = 0;
    for (int k = 0; k < m_header.size(); ++k) {
        const QString cell = HeaderWord(Text(row, k, 0));
        if (cell.isEmpty())
            continue;
        if (cell != HeaderWord(m_header.at(k)))
            return false;
        ++same;
    }
    // One match among several titles is not enough, since a record may happen to hold such a word.
    // same > 0 is needed for an empty header, where the minimum is 0.
    return same > 0 && same >= std::min<qsizetype>(2, m_header.size());
}

QString NormaliseCount(const CQVMainServices& main, const QString& text)
{
    // The fallback is a plain "0" that does not pass through FormatCount. An empty or unreadable
    // value thus looks the same as a zero, so unreadable cells have to be refused beforehand.
    return IsDecimalNumber(text) ? main.FormatCount(text.toDouble()) : QStringLiteral("0");
}

QString NormalisePrice(const CQVMainServices& main, const QString& text)
{
    return IsDecimalNumber(text) ? main.FormatPrice(text.toDouble()) : QStringLiteral("0");
}
