#include "TempProgramFolder.h"

#include "CSuperLog.h"
#include "NamedSharedMemory.h"
#include "PasswordHash.h"

#include <QFile>
#include <QUuid>

#include <cstdlib>

TempProgramFolder::TempProgramFolder()
    : m_oldHome(qgetenv("QV_HOME")), m_oldShm(qgetenv("QV_SUPERLOG_SHM"))
{
    CSuperLog::Shutdown();
    qputenv("QV_HOME", m_dir.path().toLocal8Bit());
    qputenv("QV_SUPERLOG_SHM", ("qvtest-" + QUuid::createUuid().toString(QUuid::Id128)).toLatin1());
    CSuperLog::Startup();
    PasswordHash::SetWorkFactorForTests(kPasswordWorkFactor);
}

TempProgramFolder::~TempProgramFolder()
{
    CSuperLog::Shutdown();
    NamedSharedMemory::remove(CSuperLog::ShareMemName());  // the test's own name
    qputenv("QV_HOME", m_oldHome);
    qputenv("QV_SUPERLOG_SHM", m_oldShm);
    // The log goes on where it was, so lines written between two tests of
    // one process never turn up in the next test's folder.
    CSuperLog::Startup();
}

QString TempProgramFolder::path() const { return m_dir.path() + QLatin1Char('/'); }

QString TempProgramFolder::logText() const
{
    QString all;
    for (int i = 1; i <= 3; ++i) {
        QFile f(file(QStringLiteral("log%1.txt").arg(i)));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QByteArray raw = f.readAll();
        if (raw.startsWith("\xFF\xFE"))
            raw.remove(0, 2);
        all += QString(reinterpret_cast<const QChar*>(raw.constData()), raw.size() / 2);
    }
    return all;
}
