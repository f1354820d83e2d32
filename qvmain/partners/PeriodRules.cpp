/*
 * Corrects a picked date first and then limits it by the other end of the period, which stays
 * unchanged.
 */
#include "PeriodRules.h"

namespace {

QDate Sane(const QDate& date, const QDate& today)
{
    if (!date.isValid() || date < QDate(1970, 1, 1))
        return today;
    // For example, 1985-05-01 becomes 1999-12-31.
    if (date.year() < 2000)
        return QDate(1999, 12, 31);
    return date;
}

}  // namespace

void PeriodRules::StartChanged(QDate& begin, const QDate& end, const QDate& today)
{
    // Corrected before comparing, because a replacement by today may itself lie after the end.
    begin = Sane(begin, today);
    if (begin > end)
        begin = end;
}

void PeriodRules::EndChanged(const QDate& begin, QDate& end, const QDate& today)
{
    end = Sane(end, today);
    if (end < begin)
        end = begin;
}

QDate PeriodRules::MonthStart(const QDate& today) { return QDate(today.year(), today.month(), 1); }
