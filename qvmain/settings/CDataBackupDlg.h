#pragma once
#include <CCaptionlessDlg.h>

#include <QDateTime>
#include <QImage>
#include <functional>

class CBalloonTip;
class CMarluneSkinTab;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class QLabel;

// The local backup and restore of data.db (system menu 1024): tab
// "数据备份" writes a checked copy to a file the owner chooses, tab
// "数据恢复" puts such a file back and has the program restart. The main
// connections stay open throughout (see CDataRestore). 取消 ends with
// Accepted, the close button and a restore with Rejected.
class CDataBackupDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 582;
    static constexpr int kHeight = 334;

    explicit CDataBackupDlg(CQVMainServices* main = nullptr, QWidget* parent = nullptr);
    ~CDataBackupDlg() override;

    // Command 1024: runs the dialog; restart is called after a restore.
    static int RunSystemCommand(CQVMainServices* main, QWidget* parent, const std::function<void()>& restart);

    // What the choosers answer (an empty text: cancelled); the clock of the
    // proposed names and the program version of the restore. Tests set them.
    std::function<QString()> m_chooseFolder;
    std::function<QString()> m_chooseFile;
    std::function<QDateTime()> m_clock;
    QString m_programVersion;

    [[nodiscard]] bool Restored() const { return m_restored; }
    [[nodiscard]] bool BackupTabActive() const { return m_bBackupTab != 0; }
    [[nodiscard]] CBalloonTip* Balloon() const { return m_tooltip; }

    // The path an operator's chosen folder becomes: data_ and a time stamp.
    [[nodiscard]] static QString ProposedName(const QString& folder, const QDateTime& now);
    // The hint of the backup tab: where a copy goes.
    [[nodiscard]] static QString BackupPlaceText(const QString& path, const QString& dailyFolder);
    // The balloon text that refuses a backup target; empty when it is fine.
    [[nodiscard]] static QString CheckBackupTarget(const QString& path);

public slots:
    void OnButtonBackup();
    void OnButtonRestore();
    void OnButtonBrowseFolder();
    void OnButtonBrowseFile();
    void OnTabBackup();
    void OnTabRestore();
    void OnSelectTab(int index);

signals:
    // A restore succeeded: the program must restart (command 1033).
    void restartRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void PaintContent(QPainter& p) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnInitDialog();
    void LayoutControls();
    void Refuse(CSkinEdit* edit, const QString& text, bool select);
    // Backup tab: where the copy goes, the chosen path's folder or, while
    // none is given, the folder of the program's own daily copies.
    void ShowBackupPlace();
    [[nodiscard]] QString IniPath() const;
    [[nodiscard]] QDateTime Now() const;

    CQVMainServices* m_main = nullptr;
    bool m_initialised = false;
    bool m_restored = false;
    int m_bRestoreTab = 0;
    int m_bBackupTab = 1;

    CMarluneSkinTab* m_tab = nullptr;
    QLabel* m_lblHint = nullptr;
    QLabel* m_lblExplain = nullptr;
    CSkinBtn* m_btnTabRestore = nullptr;
    CSkinBtn* m_btnTabBackup = nullptr;
    CSkinBtn* m_btnCancel = nullptr;
    CSkinBtn* m_btnClose = nullptr;
    CSkinEdit* m_edRestorePath = nullptr;
    CSkinEdit* m_edBackupPath = nullptr;
    QLabel* m_lblPrompt = nullptr;
    CSkinBtn* m_btnBrowseFile = nullptr;
    CSkinBtn* m_btnBrowseFolder = nullptr;
    CSkinBtn* m_btnRestore = nullptr;
    CSkinBtn* m_btnBackup = nullptr;
    QImage m_backupPicture;
    QImage m_restorePicture;
    CBalloonTip* m_tooltip = nullptr;
};
