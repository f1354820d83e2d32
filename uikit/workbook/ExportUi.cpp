#include "ExportUi.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace {

class StandardUi final : public ExportUi {
public:
    QString askSavePath(const QString& title, const QString& suggestedName, const QString& filter,
                        bool confirmOverwrite) override
    {
        QFileDialog::Options options;
        if (!confirmOverwrite)
            options |= QFileDialog::DontConfirmOverwrite;
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggestedName, filter, nullptr,
                                            options);
    }

    int message(const QString& caption, const QString& text, int icon, int buttons) override
    {
        Q_UNUSED(caption);  // every message of the program bears the same title
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(QStringLiteral("钧衡簿提示"));
        box.setText(text);
        box.setIcon(icon == 32 ? QMessageBox::Question
                    : (icon == 48 || icon == 64) ? QMessageBox::Warning
                                                 : QMessageBox::Information);
        box.setStandardButtons(buttons == 1 ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
        return box.exec() == QMessageBox::Ok ? 1 : 2;
    }

    bool openFile(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

    void setBusy(bool busy) override
    {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
};

}  // namespace

ExportUi& StandardExportUi()
{
    static StandardUi ui;
    return ui;
}
