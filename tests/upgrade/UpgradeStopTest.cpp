// An install killed before any of its steps, and the starts after it killed
// in turn: the start that runs through leaves the program folder wholly old
// or wholly new.
#include "UpgradeFixture.h"

#include <IniFile.h>
#include <InstallRecord.h>
#include <InstallRecovery.h>
#include <UpgradeNames.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace UN = UpgradeNames;

namespace {

struct HelperRun {
    bool killed = false;
    QStringList steps;  // the names printed, the one it was killed before last
};

HelperRun RunHelper(const QStringList& args)
{
    QProcess helper;
    helper.start(QStringLiteral(QV_INSTALL_STOP), args);
    EXPECT_TRUE(helper.waitForFinished(60000));
    EXPECT_TRUE(helper.exitStatus() == QProcess::CrashExit || helper.exitCode() == 0)
        << helper.readAllStandardError().toStdString();
    return {helper.exitStatus() == QProcess::CrashExit,
            QString::fromUtf8(helper.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
}

// The files an update touches: as they were, and as the update leaves them.
// The running updater's own file stays; its successor waits beside it.
const QMap<QString, QByteArray> kOld = {{QStringLiteral("QVMain"), "old program"},
                                        {QStringLiteral("libQVBLL.so"), "old library"},
                                        {UN::kUpdaterFile, "old updater"}};
const QMap<QString, QByteArray> kArchive = {{QStringLiteral("QVMain"), "new program"},
                                            {QStringLiteral("libQVBLL.so"), "new library"},
                                            {UN::kUpdaterFile, "new updater"},
                                            {QStringLiteral("skin2/new.bmp"), "picture"},
                                            {UN::kAreaDb, "cities"}};

class UpgradeStop : public UpgradeFixture {
protected:
    void SetUp() override
    {
        UpgradeFixture::SetUp();
        writeFile(QStringLiteral("update.tgz"), makeArchive(kArchive));
        archive = folder.file(QStringLiteral("update.tgz"));
    }

    // A program folder of the old version, as the updater finds it.
    QString OldFolder(const QString& name) const
    {
        const QString dir = folder.file(name + QLatin1Char('/'));
        for (auto it = kOld.cbegin(); it != kOld.cend(); ++it)
            writeFile(name + QLatin1Char('/') + it.key(), it.value());
        QDir().mkpath(dir + UN::kFolder);
        return dir;
    }

    // "old", "new", or what the folder holds of both.
    static QString State(const QString& dir)
    {
        QMap<QString, QByteArray> now;
        for (const QString& rel : {QStringLiteral("QVMain"), QStringLiteral("libQVBLL.so"), UN::kUpdaterFile,
                                   UN::kUpdaterPending, QStringLiteral("skin2/new.bmp"), UN::kAreaDb}) {
            QFile f(dir + rel);
            if (f.open(QIODevice::ReadOnly))
                now.insert(rel, f.readAll());
        }
        const QString announced =
            IniFile::readString(dir + UN::kWaybillIni, UN::kWaybillSetting, UN::kAreaUpdateKey);
        QMap<QString, QByteArray> updated = kArchive;
        updated[UN::kUpdaterFile] = kOld.value(UN::kUpdaterFile);
        updated[UN::kUpdaterPending] = kArchive.value(UN::kUpdaterFile);
        if (now == kOld && announced.isEmpty())
            return QStringLiteral("old");
        if (now == updated && announced == QLatin1String("1"))
            return QStringLiteral("new");
        QStringList held;
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            held.append(it.key() + QLatin1Char('=') + QString::fromUtf8(it.value()));
        return held.join(QLatin1Char(' ')) + QStringLiteral(" AreaUpdate=") + announced;
    }

    QString archive;
};

}  // namespace

TEST_F(UpgradeStop, KilledBeforeAnyStepTheNextStartFinishesTheInstall)
{
    const HelperRun whole = RunHelper({QStringLiteral("install"), OldFolder(QStringLiteral("whole")), archive,
                                       QStringLiteral("0")});
    ASSERT_FALSE(whole.killed);
    ASSERT_EQ(State(folder.file(QStringLiteral("whole/"))), QStringLiteral("new"));
    ASSERT_GE(whole.steps.size(), 10) << whole.steps.join(QLatin1Char(',')).toStdString();

    for (int stop = 1; stop <= whole.steps.size(); ++stop) {
        const QString dir = OldFolder(QStringLiteral("k%1").arg(stop));
        ASSERT_TRUE(RunHelper({QStringLiteral("install"), dir, archive, QString::number(stop)}).killed);
        // The starts after it, the n-th killed before its n-th step, until
        // one runs through: a start stopped anywhere is completed by the next.
        QStringList startSteps;
        for (int n = 1;; ++n) {
            const HelperRun start = RunHelper({QStringLiteral("recover"), dir, QString::number(n)});
            if (!start.killed)
                break;
            startSteps.append(start.steps.last());
            ASSERT_LT(n, 2 * whole.steps.size()) << startSteps.join(QLatin1Char(',')).toStdString();
        }
        // Before the record nothing has moved; after it every new file is
        // on the disk, and the install is finished.
        EXPECT_EQ(State(dir), stop == 1 ? QStringLiteral("old") : QStringLiteral("new"))
            << "killed before " << whole.steps.at(stop - 1).toStdString() << ", starts killed before "
            << startSteps.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(InstallRecord::Find(dir).isEmpty());
    }
}

TEST_F(UpgradeStop, AStagedFileTheDiskLostSendsTheInstallBackWhole)
{
    for (int stop = 2;; ++stop) {
        const QString dir = OldFolder(QStringLiteral("k%1").arg(stop));
        const HelperRun install = RunHelper({QStringLiteral("install"), dir, archive, QString::number(stop)});
        if (!install.killed)
            break;
        // Empty, as the files of a power cut before their data was written.
        bool spoiled = false;
        const QString staging = dir + UN::kFolder + QStringLiteral("staging-3.1.0.2/");
        for (const QString& rel : kArchive.keys()) {
            QFile staged(staging + rel);
            if (staged.exists() && staged.open(QIODevice::WriteOnly | QIODevice::Truncate))
                spoiled = true;
        }
        InstallRecovery::Run(dir);
        EXPECT_EQ(State(dir), spoiled ? QStringLiteral("old") : QStringLiteral("new"))
            << "killed before " << install.steps.last().toStdString();
        EXPECT_TRUE(InstallRecord::Find(dir).isEmpty());
    }
}
