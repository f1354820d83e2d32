#pragma once
#include "BackgroundFixture.h"
#include "EventWait.h"

#include <CUpgradeDlg.h>

#include <QMap>
#include <QStringList>

#include <memory>

// A program folder whose download server is the local stand-in: the
// version description at the main program's address, an archive beside it.
class UpgradeFixture : public BackgroundFixture {
protected:
    void SetUp() override;

    // The main program's file, carrying that version record ("" for none).
    void installVersion(const QString& version) const;
    // A .tgz of these files (relative path to bytes), made with tar.
    [[nodiscard]] QByteArray makeArchive(const QMap<QString, QByteArray>& files, const QStringList& tarArgs = {}) const;
    // The description the server gives, with the archive's checksum.
    void publish(const QString& version, const QByteArray& archive, const QString& link = {},
                 const QString& description = QStringLiteral("修正了若干问题")) ;
    [[nodiscard]] QString versionUrl() const;
    [[nodiscard]] QString archiveUrl() const { return server.base() + QStringLiteral("/dl/setup.tgz"); }
    // The window for an argument, starting nothing; started programs are
    // recorded.
    std::unique_ptr<CUpgradeDlg> dialog(const QString& argument);
    // Runs queued calls and the download until the window is done or ms pass.
    bool waitDone(CUpgradeDlg& dlg, int ms = kEventWaitMs);
    // Runs events until the download has ended.
    bool waitDownload(CUpgradeDlg& dlg, int ms = kEventWaitMs);

    QStringList started;
};
