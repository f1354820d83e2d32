// CUtil: file versions, the seconds of the web service's time stamps,
// GUID texts, the system's name and the browser.
#include "CUtil.h"

#include <FileVersion.h>
#include <Guid.h>

#include <QDate>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTime>
#include <QUrl>

#include <cstdio>

namespace {
// 2000 is a leap year, 1900 is not.
bool isLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table directly.
int monthLength(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}
}  // namespace

QString CUtil::GetFileVersion(const QString& path)
{
    return path.isEmpty() ? FileVersion::current() : FileVersion::ofFile(path);
}

// Counts seconds since 1970-01-01 from the date and time fields as they stand, without any time
// zone conversion. SecondsToTimeString is the inverse.
qint64 CUtil::TimeToSeconds(const QDateTime& time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    const int year = d.year();
    // 719050 is 1970 * 365, so 1970 starts at 0. For 2000-03-01 this gives 10950 days; 7 leap days
    // and the 60 days of January and February make 11017, or 951868800 seconds.
    qint64 days = static_cast<qint64>(year) * 365 - 719050;
    for (int y = 1970; y < year; ++y)
        days += isLeapYear(y) ? 1 : 0;
    for (int m = 1; m < d.month(); ++m)
        days += monthLength(year, m);
    return (days + d.day() - 1) * 86400 + t.hour() * 3600 + t.minute() * 60 + t.second();
}

// Numbers are written without leading zeros, such as "1971-1-1 0:0:0", a form StringToTime reads
// back.
QString CUtil::SecondsToTimeString(quint32 seconds)
{
    quint32 days = seconds / 86400;
    int year = 1970;
    // Stops at 365 or less, so the unsigned count cannot wrap when 366 is taken off. A remaining
    // 365 is still undecided between two years.
    while (days > 365) {
        days -= isLeapYear(year) ? 366 : 365;
        ++year;
    }
    // Day index 365 is December 31 of a leap year but January 1 after a common one: 31536000
    // seconds are 365 days and become 1971-1-1.
    if (days == 365 && !isLeapYear(year)) {
        days = 0;
        ++year;
    }
    int month = 1;
    while (days >= static_cast<quint32>(monthLength(year, month))) {
        days -= static_cast<quint32>(monthLength(year, month));
        ++month;
    }
    return QString::asprintf("%d-%d-%d %d:%d:%d", year, month, static_cast<int>(days) + 1,
                             static_cast<int>(seconds % 86400 / 3600), static_cast<int>(seconds % 3600 / 60),
                             static_cast<int>(seconds % 60));
}

QDateTime CUtil::StringToTime(const QString& text)
{
    const QByteArray bytes = UnicodeToAnsi(text).left(63);
    // Fields the text lacks stay 0, so "2024-5-6" is midnight of that day, while an empty text
    // gives an invalid QDateTime.
    int f[6] = {0, 0, 0, 0, 0, 0};
    std::sscanf(bytes.constData(), "%d-%d-%d %d:%d:%d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]);
    return QDateTime(QDate(f[0], f[1], f[2]), QTime(f[3], f[4], f[5]), Qt::LocalTime);
}

QString CUtil::CreateGuidString(const QString& suffix)
{
    const Guid g = Guid::create();
    // The first three groups are not padded, so the text's length varies: a data2 of 0x0a prints
    // as "a".
    QString text = QString::asprintf("%x-%x-%x-%02x%02x-%02x%02x%02x%02x%02x%02x", g.data1, g.data2, g.data3,
                                     g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5],
                                     g.data4[6], g.data4[7]);
    if (!suffix.isEmpty())
        text += QLatin1Char('-') + suffix.left(10);
    return text;
}

bool CUtil::GetOSName(QString& name, QString& detail)
{
    const QString pretty = QSysInfo::prettyProductName();
    const QString kernel = QSysInfo::kernelVersion();
    // On false neither output has been touched. With only the kernel known, name keeps the
    // caller's value and detail is still set.
    if (pretty.isEmpty() && kernel.isEmpty())
        return false;
    if (!pretty.isEmpty())
        name = pretty;
    detail = QStringLiteral("%1 %2\n").arg(QSysInfo::kernelType(), kernel);
    return true;
}

namespace {

// One notice for the whole process, created at first use and shared by SetNoBrowserNotice and
// OpenUrl. No lock guards it.
std::function<void(const QString&)>& NoBrowserNotice()
{
    static std::function<void(const QString&)> notice;
    return notice;
}

}  // namespace

void CUtil::SetNoBrowserNotice(std::function<void(const QString&)> notice) { NoBrowserNotice() = std::move(notice); }

// Looks at the environment and the search path first and starts xdg-settings only if those find
// nothing, as that can block for seconds.
bool CUtil::HasDesktopBrowser()
{
    if (!qEnvironmentVariable("BROWSER").trimmed().isEmpty())
        return true;
    for (const char* name : {"x-www-browser", "www-browser"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty())
            return true;
    const QString settings = QStandardPaths::findExecutable(QStringLiteral("xdg-settings"));
    if (settings.isEmpty())
        return false;
    QProcess ask;
    ask.start(settings, {QStringLiteral("get"), QStringLiteral("default-web-browser")});
    // Also false when the process could not start. The kill and second wait end the child before
    // ask is destroyed.
    if (!ask.waitForFinished(3000)) {
        ask.kill();
        ask.waitForFinished();
        return true;  // undecided: let the desktop try
    }
    // A successful exit with blank output means that no default browser is set.
    return ask.exitCode() == 0 && !ask.readAllStandardOutput().trimmed().isEmpty();
}

// 1 means that an opener was started, not that the page appeared.
int CUtil::OpenUrl(const QString& url)
{
    // Only web pages: an address from a notice or a downloaded INI must not
    // make the desktop open or run a local file.
    const QUrl u(url.trimmed(), QUrl::TolerantMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return 0;
    const QString address = u.toString(QUrl::FullyEncoded);
    if (!HasDesktopBrowser()) {
        // xdg-open would start and fail where nobody sees it.
        if (NoBrowserNotice())
            NoBrowserNotice()(address);
        return 0;
    }
    for (const char* opener : {"xdg-open", "x-www-browser", "sensible-browser"}) {
        // The next opener is tried only if this one could not be started; what it does afterwards
        // is not observed.
        if (QProcess::startDetached(QString::fromLatin1(opener), {address}))
            return 1;
    }
    return 0;
}

QByteArray CStringToStdString(const QString& text)
{
    return CUtil::UnicodeToAnsi(text);
}

QString GetTodayString()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}
