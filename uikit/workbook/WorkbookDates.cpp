/*
 * Converts between date texts and serial days, whose whole part counts days and whose fraction is
 * the time of day: "2024-01-01 12:00:00" is 45292.5. Texts are read into the 1900 system, while
 * serials are turned into text from either system. Both directions correct dates before March 1900
 * by one day, in opposite senses, so they must change together.
 */
#include "WorkbookDates.h"

#include <QDateTime>
#include <cmath>

namespace {

// Day 0 of the serial days as the 1900 system counts them past 1900-02-28.
const QDate kEpoch1900(1899, 12, 30);
const QDate kEpoch1904(1904, 1, 1);

}  // namespace

double SerialFromDateText(const QString& text)
{
    const QString t = text.trimmed();
    // The last eight characters of a bare date, such as "24-01-01", are no valid time, so its
    // fraction stays 0.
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
    // Rounding can reach the full 86400000 ms of a day; the cap keeps that at 23:59:59 of the same
    // day.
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
