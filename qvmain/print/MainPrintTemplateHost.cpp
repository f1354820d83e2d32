/*
 * Answers the print template dialog from the main window's folder and clock, the process log and
 * the desktop's viewer.
 */
#include "MainPrintTemplateHost.h"

#include <CQVMainServices.h>
#include <CSuperLog.h>

#include <QDesktopServices>
#include <QUrl>

MainPrintTemplateHost::MainPrintTemplateHost(CQVMainServices& main) : m_main(main)
{
    // QUrl::fromLocalFile makes a file URL, so a plain path is not parsed as a web address.
    opener = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
}

QString MainPrintTemplateHost::ProgramFolder() const { return m_main.m_strAppFolder; }

QDateTime MainPrintTemplateHost::Now() const { return m_main.Now(); }

// An empty opener counts as a failure.
bool MainPrintTemplateHost::OpenDocument(const QString& path) { return opener && opener(path); }

void MainPrintTemplateHost::Log(const QString& line) { CSuperLog::WriteLog(line, LOG_LEVEL_INFO, true); }
