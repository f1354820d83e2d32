/*
 * Builds both sides of an upgrade test: a program folder whose main file carries a version record,
 * and a local server that gives a version description and an archive. makeArchive packs files with
 * the system's tar, publish serves the result with its checksum, and dialog opens the window on
 * the same folder, recording program starts instead of making them. A test prepares folder and
 * server first, then starts the window's work and lets waitDone or waitDownload run the event
 * loop, without which queued calls are not delivered.
 */
#include "UpgradeFixture.h"

#include <UpgradeArgument.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

void UpgradeFixture::SetUp()
{
    BackgroundFixture::SetUp();
    // The installation brings the updater's folder with its settings file.
    QDir().mkpath(folder.file(QStringLiteral("upgrade")));
    started.clear();
}

void UpgradeFixture::installVersion(const QString& version) const
{
    // The literal is split because E is a hex digit: written together, the escape would run on
    // into the letters of ELF.
    QByteArray bytes = QByteArrayLiteral("\x7f" "ELF program");
    if (!version.isEmpty())
        bytes += "\x01QVFILEVERSION:" + version.toLatin1() + "\x01";
    writeFile(QStringLiteral("QVMain"), bytes);
}

QByteArray UpgradeFixture::makeArchive(const QMap<QString, QByteArray>& files, const QStringList& tarArgs) const
{
    QTemporaryDir dir;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = dir.filePath(QStringLiteral("root/") + it.key());
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(it.value());
    }
    // Made even when files is empty, since tar needs the folder it is told to change into.
    QDir().mkpath(dir.filePath(QStringLiteral("root")));
    const QString out = dir.filePath(QStringLiteral("a.tgz"));
    QStringList args = {QStringLiteral("-czf"), out, QStringLiteral("-C"), dir.filePath(QStringLiteral("root"))};
    // Packing "." gives member names that begin with "./"; tests that need other names pass their
    // own arguments.
    args += tarArgs.isEmpty() ? QStringList{QStringLiteral(".")} : tarArgs;
    QProcess tar;
    tar.start(QStringLiteral("tar"), args);
    EXPECT_TRUE(tar.waitForFinished(30000));
    EXPECT_EQ(tar.exitCode(), 0) << tar.readAllStandardError().toStdString();
    QFile f(out);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void UpgradeFixture::publish(const QString& version, const QByteArray& archive, const QString& link,
                             const QString& description)
{
    const QString xml = QStringLiteral("<ver><new>%1</new><old>3.1.8.0</old><link>%2</link><sha256>%3</sha256>"
                                       "<description>%4</description></ver>")
                            .arg(version, link.isEmpty() ? archiveUrl() : link,
                                 Sha256Of(archive.toStdString()), description);
    server.answer("/jhb/version2.0.xml", xml.toStdString());
    server.answer("/dl/setup.tgz", archive.toStdString());
}

QString UpgradeFixture::versionUrl() const { return server.base() + QStringLiteral("/jhb/version2.0.xml"); }

std::unique_ptr<CUpgradeDlg> UpgradeFixture::dialog(const QString& argument)
{
    auto dlg = std::make_unique<CUpgradeDlg>(folder.path(), UpgradeArgument::Parse(argument));
    // The starter holds this, so the window must not outlive the fixture.
    dlg->SetProgramStarter([this](const QString& program) {
        started.append(program);
        return true;
    });
    return dlg;
}

bool UpgradeFixture::waitDone(CUpgradeDlg& dlg, int ms)
{
    // The spy sees only signals sent after this line, so no events may be run between starting the
    // work and calling waitDone.
    QSignalSpy done(&dlg, &CUpgradeDlg::done);
    QElapsedTimer clock;
    clock.start();
    while (done.isEmpty() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return !done.isEmpty();
}

bool UpgradeFixture::waitDownload(CUpgradeDlg& dlg, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (dlg.IsDownloading() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // One more round delivers calls queued as the download ended, such as those that show its
    // result.
    QCoreApplication::processEvents();
    return !dlg.IsDownloading();
}
