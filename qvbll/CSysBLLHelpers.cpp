// The shared helpers: clock and date texts, the next code, safe texts,
// identifiers and the small statement helpers.
#include "CSysBLL.h"

#include "BllFailure.h"
#include "Guid.h"
#include "ProgramFolder.h"

#include <algorithm>
#include <iterator>

namespace {

// Dates read as times start in 1970; there is no 2038 end here, as our time
// values are 64-bit: a later year stands up to the four-digit end.
constexpr int kCTimeFirstYear = 1970;
// The range a COleDateTime holds.
constexpr int kOleFirstYear = 100;
constexpr int kOleLastYear = 9999;

// _ttoi: optional blanks and sign, then the leading digits; 0 without any.
int LeadingInt(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > 1000000000)
            break;  // far beyond any field; keeps the sum in range
    }
    return int(negative ? -value : value);
}

struct DateFields {
    int year = kCTimeFirstYear;
    int month = 1;
    int day = 1;
};

// Year before the first "-", month after it, day after the second "-"; a
// missing "-" reads from the start of the text as CString::Mid(0) does.
DateFields ReadDate(const QString& text, bool boundYear)
{
    DateFields f;
    const qsizetype first = text.indexOf(u'-');
    const QString yearText = first < 0 ? QString() : text.left(first);
    const QString rest = text.mid(first + 1);
    const qsizetype second = rest.indexOf(u'-');
    f.month = LeadingInt(rest);
    f.day = LeadingInt(QStringView(rest).mid(second + 1));
    QString year = yearText;
    if (boundYear) {
        // Compared as texts, as the stored dates are.
        if (year < QLatin1String("1970"))
            year = QStringLiteral("1970");
    }
    f.year = LeadingInt(year);
    return f;
}

// A day past the month's end rolls over into the next month, as mktime
// does for a typed 2013-02-30; fields no calendar holds are brought into
// range, so a bad text never makes an invalid time.
QDate MakeDate(DateFields f, int firstYear, int lastYear)
{
    const int month = std::clamp(f.month, 1, 12);
    const int day = std::clamp(f.day, 1, 31);
    const int year = std::clamp(f.year, firstYear, lastYear);
    QDate date = QDate(year, month, 1).addDays(day - 1);
    if (date.year() > lastYear)
        date = QDate(lastYear, 12, 31);
    return date;
}

QDateTime LocalMidnight(const QDate& date) { return QDateTime(date, QTime(0, 0), Qt::LocalTime); }

QString DateText(const QDate& d)
{
    return QStringLiteral("%1-%2-%3")
        .arg(d.year())
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

}  // namespace

void CSysBLL::GetCurrentDirectoryW(QString& folder) { folder = ProgramFolder::path(); }

QString CSysBLL::GetTimeNowLong()
{
    // A run of stored rows asks for the time of each; the local time and
    // its text are made once a second.
    thread_local qint64 shownSecond = -1;
    thread_local QString shown;
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    if (second != shownSecond) {
        shown = QDateTime::fromSecsSinceEpoch(second).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        shownSecond = second;
    }
    return shown;
}

QString CSysBLL::GetTimeNowShort() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

QString CSysBLL::GetSysStartDate() { return QStringLiteral("1970-01-01"); }

QString CSysBLL::CTime2CString(const QDateTime& time)
{
    if (!time.isValid() || time.toSecsSinceEpoch() < 0)
        return DateText(QDate::currentDate());
    return DateText(time.toLocalTime().date());
}

QDateTime CSysBLL::CString2CTime(const QString& date)
{
    if (date.size() < 8)
        return LocalMidnight(QDate(kCTimeFirstYear, 1, 1));
    return LocalMidnight(MakeDate(ReadDate(date, true), kCTimeFirstYear, kOleLastYear));
}

QString CSysBLL::COleDateTime2CString(const QDateTime& time) { return DateText(time.date()); }

QDateTime CSysBLL::CString2COleDateTime(const QString& date)
{
    if (date.size() < 8)
        return LocalMidnight(QDate(kCTimeFirstYear, 1, 1));
    return LocalMidnight(MakeDate(ReadDate(date, false), kOleFirstYear, kOleLastYear));
}

QDateTime CSysBLL::CString2LongCTime(const QString& text)
{
    if (text.size() < 8)
        return LocalMidnight(QDate(kCTimeFirstYear, 1, 1));
    const QDate date = MakeDate(ReadDate(text.left(10), true), kCTimeFirstYear, kOleLastYear);
    const QString time = text.right(5);
    const qsizetype colon = time.indexOf(u':');
    // A text without a time part (a bare date) means midnight.
    int hour = 0;
    int minute = 0;
    if (colon >= 0) {
        hour = std::clamp(LeadingInt(QStringView(time).left(colon)), 0, 23);
        minute = std::clamp(LeadingInt(QStringView(time).mid(colon + 1)), 0, 59);
    }
    return QDateTime(date, QTime(hour, minute), Qt::LocalTime);
}

QString CSysBLL::LongCTime2CString(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

int CSysBLL::GetMonthDays(const QDateTime& time)
{
    const QDate d = time.toLocalTime().date();
    return QDate(d.year(), d.month(), 1).daysInMonth();
}

QString CSysBLL::GetNewCode(const QString& code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return {};
    qsizetype start = trimmed.size();
    while (start > 0 && trimmed[start - 1] >= u'0' && trimmed[start - 1] <= u'9')
        --start;
    const qsizetype width = trimmed.size() - start;
    if (width == 0)
        return {};
    // Decimal addition on the text: a run of any length steps on exactly.
    QString digits = trimmed.mid(start);
    qsizetype i = digits.size() - 1;
    for (; i >= 0 && digits[i] == u'9'; --i)
        digits[i] = u'0';
    if (i < 0)
        digits.prepend(u'1');
    else
        digits[i] = QChar(digits[i].unicode() + 1);
    const QString next = trimmed.left(start) + digits;
    return next == trimmed ? QString() : next;
}

void CSysBLL::GetSafeString(QString& text)
{
    text = text.trimmed();
    // Most texts hold none of the marks: one look instead of a pass for
    // each.
    static constexpr char16_t kMarks[] = {0x3000, u'\'', 0x2018, u'|', u'~', u'%', u'^', 0x2026, 0x2014, u','};
    const auto marked = [](QChar c) {
        return std::find(std::begin(kMarks), std::end(kMarks), c.unicode()) != std::end(kMarks);
    };
    if (std::none_of(text.cbegin(), text.cend(), marked))
        return;
    text.remove(QChar(0x3000));
    text.replace(u'\'', u'*');
    text.replace(QChar(0x2018), u'*');
    text.replace(u'|', QChar(0xFF5C));
    text.replace(u'~', u'*');
    text.replace(u'%', QChar(0xFF05));
    text.replace(u'^', u'*');
    text.replace(QStringLiteral("\u2026\u2026"), QStringLiteral("*"));
    text.replace(QStringLiteral("\u2014\u2014"), QStringLiteral("*"));
    text.replace(u',', QChar(0xFF0C));
}

QString CSysBLL::GetNewSKUID()
{
    const Guid g = Guid::create();
    QString id = QString::number(g.data1, 16) + QString::number(g.data2, 16) + QString::number(g.data3, 16);
    for (const std::uint8_t b : g.data4)
        id += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
    return id;
}

bool CSysBLL::IsExisted(CppSQLite3DB& db, const QString& sql, QString& errText)
{
    return IsExisted(db, sql, {}, errText);
}

bool CSysBLL::IsExisted(CppSQLite3DB& db, const QString& sql, const SqlParams& params, QString& errText)
{
    try {
        return db.execScalar(sql, params) > 0;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Standard(QStringLiteral("SQL执行失败!"), e, sql, &errText);
        return false;
    }
}

int CSysBLL::ExecDML(CppSQLite3DB& db, const QString& sql, QString& errText) { return ExecDML(db, sql, {}, errText); }

int CSysBLL::ExecDML(CppSQLite3DB& db, const QString& sql, const SqlParams& params, QString& errText)
{
    errText.clear();
    try {
        db.execDML(sql, params);
        return 1;
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("执行SQL时出错,sql:\r\n%1\r\nerr:\r\n%2").arg(sql, e.errorMessage());
        return 0;
    }
}
