#include "ExportUi.h"

#include "CBalloonTip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

namespace {

constexpr int kSavedTipDelay = 6000;

// The control the export started from: the button under the mouse that
// was just clicked, else the one with the focus (a key started it).
QWidget* AskingControl()
{
    QWidget* window = QApplication::activeWindow();
    if (auto* under = qobject_cast<QAbstractButton*>(QApplication::widgetAt(QCursor::pos()));
        under && under->window() == window)
        return under;
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return window;
}

// Where a file dialog starts: the program's folder, Qt's choice, is no
// place for the user's files, so a bare name goes into the given folder,
// else into the home folder.
QString StartPath(const QString& name, const QString& folder = {})
{
    const QString start = folder.isEmpty() ? QDir::homePath() : folder;
    if (name.isEmpty())
        return start;
    return QFileInfo(name).isRelative() ? QDir(start).filePath(name) : name;
}

class StandardUi final : public ExportUi {
public:
    QString askSavePath(const QString& title, const QString& suggestedName, const QString& filter,
                        bool confirmOverwrite) override
    {
        m_anchor = AskingControl();
        QFileDialog::Options options;
        if (!confirmOverwrite)
            options |= QFileDialog::DontConfirmOverwrite;
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, StartPath(suggestedName), filter,
                                            nullptr, options);
    }

    QString askOpenPath(const QString& title, const QString& filter) override
    {
        const QString path =
            QFileDialog::getOpenFileName(QApplication::activeWindow(), title, StartPath({}, m_openFolder), filter);
        if (!path.isEmpty())
            m_openFolder = QFileInfo(path).absolutePath();
        return path;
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

    void saved(const QString& path) override
    {
        QWidget* at = m_anchor ? m_anchor.data() : AskingControl();
        if (!at)
            return;
        // One balloon per window, replaced by the next export's.
        QWidget* window = at->window();
        if (m_tip && m_tip->parentWidget() != window)
            delete m_tip;
        if (!m_tip) {
            m_tip = new CBalloonTip(window);
            m_tip->SetBorder(CBalloonTip::kBorder, 1);
            m_tip->SetColorBk(CBalloonTip::kBackTop, CBalloonTip::kBackMiddle, CBalloonTip::kBackBottom);
        }
        m_tip->SetAutoPopDelay(kSavedTipDelay);
        m_tip->ShowAtWidget(at, ExportSavedText(path));
    }

    bool openFile(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

    void setBusy(bool busy) override
    {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }

private:
    QPointer<QWidget> m_anchor;
    QString m_openFolder;  // where the last file read was chosen
    QPointer<CBalloonTip> m_tip;
};

}  // namespace

ExportUi& StandardExportUi()
{
    static StandardUi ui;
    return ui;
}

QString ExportSavedText(const QString& path)
{
    return QStringLiteral("文件已导出到：\r\n%1").arg(QDir::toNativeSeparators(path));
}
