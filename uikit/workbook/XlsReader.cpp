#include "XlsReader.h"

#include <QDateTime>
#include <QFile>
#include <cmath>
#include <freexl.h>
#include <memory>

namespace {

// Day 0 of the serial days as the 1900 system counts them past 1900-02-28.
const QDate kEpoch1900(1899, 12, 30);
const QDate kEpoch1904(1904, 1, 1);

}  // namespace

double SerialFromDateText(const QString& text)
{
    const QString t = text.trimmed();
    const QTime time = QTime::fromString(t.right(8), QStringLiteral("hh:mm:ss"));
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    if (t.size() == 8 && time.isValid())
        return fraction;
    const QDate date = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return 0.0;
    double days = double(kEpoch1900.daysTo(date));
    if (date < QDate(1900, 3, 1))
        days -= 1;  // the 1900 system's day 60 is a 29 February that never was
    return days + fraction;
}

QString DateTextFromSerial(double serial, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465.0)
        return QString::number(serial, 'g', 15);
    const double whole = std::floor(serial);
    const qint64 ms = qint64(std::llround((serial - whole) * 86400000.0));
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(std::min<qint64>(ms, 86399999)));
    const QString timeText = time.toString(QStringLiteral("hh:mm:ss"));
    if (whole < 1 && !date1904)
        return timeText;
    QDate date;
    if (date1904)
        date = kEpoch1904.addDays(qint64(whole));
    else
        date = kEpoch1900.addDays(qint64(whole) + (whole < 61 ? 1 : 0));
    const QString dateText = date.toString(QStringLiteral("yyyy-MM-dd"));
    return ms > 0 ? dateText + u' ' + timeText : dateText;
}

bool ReadXls(const QString& path, WorkbookSheet* sheet, QString* error)
{
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK || !handle) {
        if (handle)
            freexl_close(handle);
        return fail(QStringLiteral("%1不是有效的Excel文件！").arg(path));
    }
    // Closed whatever happens below.
    std::unique_ptr<const void, void (*)(const void*)> guard(handle, [](const void* h) { freexl_close(h); });
    unsigned int protectedByPassword = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &protectedByPassword) == FREEXL_OK
        && protectedByPassword == FREEXL_BIFF_OBFUSCATED)
        return fail(QStringLiteral("%1设置了密码，无法读取！").arg(path));
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
        return fail(QStringLiteral("%1不是有效的Excel文件！").arg(path));
    *sheet = WorkbookSheet();
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v{};
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
                continue;
            WorkbookCell cell;
            using T = WorkbookCell::Type;
            switch (v.type) {
            case FREEXL_CELL_INT:
                cell.type = T::Number;
                cell.number = v.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                cell.type = T::Number;
                cell.number = v.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell.type = T::Text;
                cell.text = QString::fromUtf8(v.value.text_value);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell.type = T::Date;
                cell.text = QString::fromUtf8(v.value.text_value);
                cell.number = SerialFromDateText(cell.text);
                break;
            default:
                continue;
            }
            sheet->setCell(int(r) + 1, int(c) + 1, std::move(cell));
        }
    return true;
}
