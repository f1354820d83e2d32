/*
 * Reads the first four bytes of a file, picks the .xlsx or .xls reader by them and passes its
 * result on.
 */
#include "WorkbookReader.h"

#include "XlsReader.h"
#include "XlsxReader.h"

#include <QFile>

bool ReadWorkbook(const QString& path, WorkbookSheet* sheet, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("不能打开%1，请确认该文件是否存在？").arg(path);
        return false;
    }
    // A file shorter than four bytes matches neither signature and ends as no Excel file.
    const QByteArray magic = file.read(4);
    file.close();
    if (magic.startsWith("PK\x03\x04"))
        return ReadXlsx(path, sheet, error);
    if (magic == QByteArray("\xD0\xCF\x11\xE0", 4))
        return ReadXls(path, sheet, error);
    if (error)
        *error = QStringLiteral("%1不是Excel文件！").arg(path);
    return false;
}
