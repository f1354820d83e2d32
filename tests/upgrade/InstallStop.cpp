// Runs an install, or the recovery at a start, in a program folder and
// kills itself before the given step, as a power cut or a logout would
// stop it. Each step's name is printed before it runs.
//   upgrade_install_stop install <folder> <archive> <step>
//   upgrade_install_stop recover <folder> <step>
// Steps count from 1; 0 stops at none.
#include <InstallRecovery.h>
#include <UpgradeInstaller.h>

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool install = args.value(1) == QLatin1String("install");
    if (args.size() != (install ? 5 : 4)) {
        std::fprintf(stderr, "usage: %s install <folder> <archive> <step> | recover <folder> <step>\n", argv[0]);
        return 2;
    }
    const int stopAt = args.last().toInt();
    int seen = 0;
    const InstallRecovery::StepHook hook = [&seen, stopAt](const QString& step) {
        std::printf("%s\n", qPrintable(step));
        std::fflush(stdout);
        if (++seen == stopAt)
            std::raise(SIGKILL);
    };
    if (!install) {
        InstallRecovery::Run(args.at(2), hook);
        return 0;
    }
    UpgradeInstaller::Options o;
    o.folder = args.at(2);
    o.archive = args.at(3);
    o.newVersion = QStringLiteral("3.1.0.2");
    o.oldVersion = QStringLiteral("3.1.0.1");
    o.beforeStep = hook;
    QString error;
    if (UpgradeInstaller(std::move(o)).Install(error))
        return 0;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
}
