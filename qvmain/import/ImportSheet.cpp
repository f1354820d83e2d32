#include "ImportSheet.h"

#include <CQVMainServices.h>
#include <ExcelCellText.h>
#include <InputChecks.h>
#include <WorkbookReader.h>

#include <algorithm>

bool ImportSheet::Open(const QString& path, QString* error)
{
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
    m_first = m_sheet.firstRow() == 1 ? 2 : m_sheet.firstRow();
    m_last = m_sheet.lastRow();
    m_rows = m_sheet.rowsWithValues();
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

QString NormaliseCount(const CQVMainServices& main, const QString& text)
{
    return IsDecimalNumber(text) ? main.FormatCount(text.toDouble()) : QStringLiteral("0");
}

QString NormalisePrice(const CQVMainServices& main, const QString& text)
{
    return IsDecimalNumber(text) ? main.FormatPrice(text.toDouble()) : QStringLiteral("0");
}
