#include "ImportSheet.h"

#include <CQVMainServices.h>
#include <ExcelCellText.h>
#include <InputChecks.h>
#include <WorkbookReader.h>

bool ImportSheet::Open(const QString& path, QString* error)
{
    m_sheet = WorkbookSheet();
    QString why;
    if (!ReadWorkbook(path, &m_sheet, &why)) {
        if (error)
            *error = why;
        m_first = 1;
        m_last = 0;
        return false;
    }
    if (m_sheet.rowCount() == 0) {
        m_first = 1;
        m_last = 0;
        return true;
    }
    m_first = m_sheet.firstRow() == 1 ? 2 : m_sheet.firstRow();
    m_last = m_sheet.firstRow() + m_sheet.rowCount() - 1;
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
