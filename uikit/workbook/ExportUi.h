#pragma once
#include <QString>

// What an export asks of the person at the computer: where to save, a
// message with OK (or OK and Cancel), where the file was saved, showing the
// saved file, a busy cursor; and, for an import, which file to read. The
// pages use StandardExportUi(); tests put a recorder in.
class ExportUi {
public:
    virtual ~ExportUi() = default;

    // The chosen path, or empty when cancelled. confirmOverwrite: the
    // dialog itself asks before an existing file is chosen. A bare
    // suggested name starts in the user's home folder.
    virtual QString askSavePath(const QString& title, const QString& suggestedName, const QString& filter,
                                bool confirmOverwrite) = 0;
    // The chosen file to read, or empty when cancelled. The dialog starts
    // in the folder of the file chosen last, at first in the home folder.
    virtual QString askOpenPath(const QString& title, const QString& filter) = 0;
    // icon: 0/96 information, 32 question, 48/64 warning, 16 success;
    // buttons 0 OK, 1 OK and Cancel. Returns 1 for OK, 2 for Cancel.
    virtual int message(const QString& caption, const QString& text, int icon, int buttons) = 0;
    // Tells where the file was saved.
    virtual void saved(const QString& path) = 0;
    // Opens the file with the desktop's program for it; false when none could.
    virtual bool openFile(const QString& path) = 0;
    virtual void setBusy(bool busy) = 0;
};

// Qt's file dialog and message box under the program's message title, a
// balloon at the control that asked for the file saying where it went, the
// desktop's file opener and the wait cursor.
[[nodiscard]] ExportUi& StandardExportUi();

// The text that says where an export was saved.
[[nodiscard]] QString ExportSavedText(const QString& path);

// Shows the busy cursor for a scope.
class ExportBusy {
public:
    explicit ExportBusy(ExportUi& ui)
        : m_ui(ui)
    {
        m_ui.setBusy(true);
    }
    ~ExportBusy() { m_ui.setBusy(false); }
    ExportBusy(const ExportBusy&) = delete;
    ExportBusy& operator=(const ExportBusy&) = delete;

private:
    ExportUi& m_ui;
};
