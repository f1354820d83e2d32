#include "CDownloadWorker.h"

#include "UpgradeHttp.h"

CDownloadWorker::CDownloadWorker(QString url, QString path, QString caFile, QString sha256)
    : m_url(std::move(url)), m_path(std::move(path)), m_caFile(std::move(caFile)), m_sha256(std::move(sha256))
{
}

void CDownloadWorker::Run()
{
    QString error;
    const bool ok = UpgradeHttp::Download(
        m_url, m_path, m_caFile, m_sha256, [this](int percent) { emit progress(percent); }, &m_stop, error);
    emit finished(ok, error);
}
