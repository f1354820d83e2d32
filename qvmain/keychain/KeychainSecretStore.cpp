/*
 * Keeps secrets in the desktop keyring by turning asynchronous QtKeychain jobs into blocking
 * calls. Each operation builds a job, RunJob waits for it in a local event loop, and Finish
 * settles who deletes it.
 */
#include "KeychainSecretStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace {

enum class JobEnd { Succeeded, Failed, TimedOut };

JobEnd RunJob(QKeychain::Job& job, int timeoutMs)
{
    // The caller's unique_ptr owns the job, and its error and text are read after it has finished.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);  // never a clear-text file
    QEventLoop loop;
    bool finished = false;
    // With loop as the context, the connection ends with this call, so a job finishing after the
    // time limit cannot touch the dead locals.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job.start();
    // A job that finishes inside start has called quit on a loop not yet running; exec would then
    // wait out the whole limit.
    if (!finished)
        loop.exec();
    if (!finished)
        return JobEnd::TimedOut;
    return job.error() == QKeychain::NoError ? JobEnd::Succeeded : JobEnd::Failed;
}

// A job still running after the time limit deletes itself when it ends.
template <class J>
bool Finish(std::unique_ptr<J>& job, JobEnd end)
{
    if (end == JobEnd::TimedOut) {
        job->setAutoDelete(true);
        (void)job.release();
    }
    return end == JobEnd::Succeeded;
}

}  // namespace

KeychainSecretStore::KeychainSecretStore(QString service, int timeoutMs)
    : m_service(std::move(service)), m_timeoutMs(timeoutMs)
{
}

bool KeychainSecretStore::WriteSecret(const QString& key, const QString& secret)
{
    auto job = std::make_unique<QKeychain::WritePasswordJob>(m_service);
    job->setKey(key);
    job->setTextData(secret);
    return Finish(job, RunJob(*job, m_timeoutMs));
}

std::optional<QString> KeychainSecretStore::ReadSecret(const QString& key)
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(m_service);
    job->setKey(key);
    if (!Finish(job, RunJob(*job, m_timeoutMs)))
        return std::nullopt;
    return job->textData();
}

bool KeychainSecretStore::DeleteSecret(const QString& key)
{
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(m_service);
    job->setKey(key);
    return Finish(job, RunJob(*job, m_timeoutMs));
}
