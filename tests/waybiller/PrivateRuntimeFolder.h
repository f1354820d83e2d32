#pragma once
#include <QFile>
#include <QTemporaryDir>

// A runtime folder of the test's own, private as the system's is: the job
// socket goes there while it lives.
class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder() : m_old(qgetenv("XDG_RUNTIME_DIR"))
    {
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
    }
    ~PrivateRuntimeFolder() { qputenv("XDG_RUNTIME_DIR", m_old); }
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};
