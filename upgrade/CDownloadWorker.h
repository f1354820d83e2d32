#pragma once
#include <QObject>
#include <QString>

#include <atomic>

// Fetches the update archive on its own thread and reports by signals:
// progress (the whole percentage; -1 when the length is unknown) while it
// runs, finished once at the end.
class CDownloadWorker : public QObject {
    Q_OBJECT
public:
    CDownloadWorker(QString url, QString path, QString caFile, QString sha256);

    // Runs on the worker thread.
    void Run();
    void Stop() { m_stop = true; }

signals:
    void progress(int percent);
    void finished(bool ok, const QString& error);

private:
    QString m_url;
    QString m_path;
    QString m_caFile;
    QString m_sha256;
    std::atomic_bool m_stop{false};
};
