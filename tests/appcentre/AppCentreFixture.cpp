/*
 * Sets up the application centre tests: an empty Func table, headless main services and a
 * logged-in user. A case fills the table with FillFunc(), acts, waits with WaitFor() and reads the
 * result with Flags(). WaitFor() runs the event loop, so results that workers queue for the main
 * thread arrive during the wait.
 */
#include "AppCentreFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>

// Replaces the whole table. A row's position becomes its order number and, where it has no code,
// its code: the third row would get "C2".
void FillFunc(CppSQLite3DB& db, const std::vector<AppRow>& rows)
{
    db.execDML(QStringLiteral("DELETE FROM Func"));
    int order = 0;
    for (const AppRow& r : rows) {
        const QString code = r.code.isEmpty() ? QStringLiteral("C%1").arg(order) : r.code;
        db.execDML(QStringLiteral("INSERT INTO Func(FuncType, FuncName, FuncCode, FuncStyle, FuncURL, IsApply, IsUse, "
                                  "Price, Rating, ResCode, [Desc], OrderNo, IsNormal, ReleaseDate) "
                                  "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,2,'2026-12-01')"),
                   {r.type, r.name, code, QString::number(r.style), r.url, r.isApply, r.isUse, r.price, r.rating,
                    r.resCode, r.desc, order});
        ++order;
    }
}

void AppCentreFixture::SetUp()
{
    // Must come first: the database used on the next line belongs to the base fixture.
    BackgroundFixture::SetUp();
    db.execDML(QStringLiteral("DELETE FROM Func"));
    main = std::make_unique<HeadlessMainServices>();
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
}

void AppCentreFixture::TearDown()
{
    // Workers still running report to the application object; let them end
    // before the services go.
    WaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; });
    // Delivers the workers' last queued reports while the services still exist.
    QCoreApplication::processEvents();
    main.reset();
}

std::pair<int, int> AppCentreFixture::Flags(const QString& code)
{
    CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT IsApply, IsUse FROM Func WHERE FuncCode=?"), {code});
    // No such row gives -1 for both flags, which a test can tell from a flag of 0.
    if (q.eof())
        return {-1, -1};
    return {q.getIntField(0, -1), q.getIntField(1, -1)};
}

bool AppCentreFixture::WaitFor(const std::function<bool()>& condition)
{
    // Bounded only against a hang; the cases never depend on the time.
    QElapsedTimer guard;
    guard.start();
    while (!condition()) {
        if (guard.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // One more round for events queued while the condition was becoming true; it also runs when
    // the condition held from the start.
    QCoreApplication::processEvents();
    return true;
}
