/*
 * Passes cells to libxlsxwriter, which builds the workbook in a temporary file beside the target.
 * A text or number the library refuses does not stop the caller: it sets m_failed, and close()
 * reports it. close() finishes the file, has XlsxNumberText::ShortenFile() make a second one from
 * it and renames that to the target. Afterwards the book and sheet pointers are null, so further
 * cell calls do nothing.
 */
#include "WorkbookWriter.h"

#include "Money.h"
#include "XlsxNumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <xlsxwriter.h>

WorkbookWriter::WorkbookWriter(const QString& path, const QString& sheetName)
    : m_path(path)
{
    const QFileInfo target(path);
    // The target's own directory keeps the final rename within one volume, and the random part
    // keeps two exports to one place apart.
    m_tempPath = target.absolutePath() + QStringLiteral("/.~") + QUuid::createUuid().toString(QUuid::Id128)
                 + QStringLiteral(".xlsx");
    // Rows go to the file as they are written, so a workbook of a million
    // lines holds one row in memory, not the sheet (rows in ascending order,
    // strings inline).
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray temp = QFile::encodeName(m_tempPath);
    m_book = workbook_new_opt(temp.constData(), &options);
    if (!m_book)
        return;
    m_sheet = workbook_add_worksheet(m_book, sheetName.toUtf8().constData());
}

WorkbookWriter::~WorkbookWriter()
{
    if (m_book) {
        // Not closed: the workbook is dropped.
        workbook_close(m_book);
        QFile::remove(m_tempPath);
    }
}

void WorkbookWriter::writeText(int row, int col, const QString& text)
{
    if (!m_sheet || row < 0 || col < 0)
        return;
    const QByteArray utf8 = text.toUtf8();
    // A refused empty text loses nothing, so only a text with content marks the export as failed.
    if (worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), utf8.constData(), nullptr)
        != LXW_NO_ERROR)
        m_failed = m_failed || !text.isEmpty();
}

lxw_format* WorkbookWriter::numberFormat(int decimals, bool separator, bool percent)
{
    if (decimals < 0)
        return nullptr;
    // The two flags take the low two bits, so no two combinations share a key: 2 decimals with
    // separator and percent give 8 + 1 + 2 = 11, whose code is "#,##0.00%". The workbook owns the
    // formats; the hash only finds them again, so that cells alike share one.
    const int key = decimals * 4 + (separator ? 1 : 0) + (percent ? 2 : 0);
    if (lxw_format* f = m_numberFormats.value(key))
        return f;
    QString code = separator ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        code += u'.' + QString(decimals, u'0');
    if (percent)
        code += u'%';
    lxw_format* f = workbook_add_format(m_book);
    format_set_num_format(f, code.toUtf8().constData());
    m_numberFormats.insert(key, f);
    return f;
}

void WorkbookWriter::writeNumber(int row, int col, double value, int decimals, bool separator, bool percent)
{
    if (!m_sheet || row < 0 || col < 0)
        return;
    // What the cell shows is what it holds: a sum over the column adds the
    // figures the list showed.
    if (decimals >= 0)
        value = Money::Round(value, percent ? decimals + 2 : decimals);
    if (worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), value,
                               numberFormat(decimals, separator, percent))
        != LXW_NO_ERROR)
        m_failed = true;
}

void WorkbookWriter::mergeRange(int row1, int col1, int row2, int col2, const QString& text)
{
    // A range of a single cell is no merge, and the library would refuse it.
    if (!m_sheet || row1 < 0 || col1 < 0 || (row2 <= row1 && col2 <= col1))
        return;
    worksheet_merge_range(m_sheet, lxw_row_t(row1), lxw_col_t(col1), lxw_row_t(row2), lxw_col_t(col2),
                          text.toUtf8().constData(), nullptr);
}

void WorkbookWriter::setColumnWidth(int col, double characters)
{
    if (m_sheet && col >= 0)
        worksheet_set_column(m_sheet, lxw_col_t(col), lxw_col_t(col), characters, nullptr);
}

QString WorkbookWriter::FailureText(const QString& path)
{
    return QStringLiteral("导出失败，无法写入文件：\r\n%1").arg(QDir::toNativeSeparators(path));
}

bool WorkbookWriter::close(QString* error)
{
    // m_tempPath is read when fail() runs, not here, so it removes whichever temporary file is
    // current at that step.
    auto fail = [&] {
        QFile::remove(m_tempPath);
        if (error)
            *error = FailureText(m_path);
        return false;
    };
    if (!m_book)
        return fail();
    const lxw_error rc = workbook_close(m_book);
    // The workbook is freed whatever the result, so the pointers are cleared before rc is looked
    // at; the destructor would otherwise close it again.
    m_book = nullptr;
    m_sheet = nullptr;
    if (rc != LXW_NO_ERROR || m_failed)
        return fail();
    const QString shortened = m_tempPath + QStringLiteral(".numbers");
    const bool rewritten = XlsxNumberText::ShortenFile(m_tempPath, shortened);
    QFile::remove(m_tempPath);
    if (!rewritten) {
        QFile::remove(shortened);
        return fail();
    }
    m_tempPath = shortened;
    // QFile::rename() does not overwrite, so an old file has to go first. If it cannot be removed,
    // it stays and the export fails.
    if (QFile::exists(m_path) && !QFile::remove(m_path))
        return fail();
    if (!QFile::rename(m_tempPath, m_path))
        return fail();
    return true;
}
