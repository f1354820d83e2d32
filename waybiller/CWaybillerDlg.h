#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class CPrintJobServer;
class CWaybillListDlg;
class QSystemTrayIcon;

// The waybill program's main window "快递单打印": it opens and prepares
// the store, takes print jobs from the local socket, hosts the waybill list
// and keeps a tray icon. Closing it ends the program.
class CWaybillerDlg : public QDialog {
    Q_OBJECT
public:
    // The argument the main program passes when it starts us for a job.
    static constexpr const char* kJobArgument = "QVWaybiller!";

    explicit CWaybillerDlg(QString argument, QWidget* parent = nullptr);
    ~CWaybillerDlg() override;

    // Opens the store and the job socket, puts up the tray icon. false when
    // the store could not be opened (logged "打开数据库异常!").
    bool Start();
    // Shows a text in the message box once the current event is done (in
    // place of the old window message 1102).
    void ShowTextLater(const QString& text);
    void BringForward();

    [[nodiscard]] bool StartedForJob() const { return m_argument == QLatin1String(kJobArgument); }
    [[nodiscard]] QWidget* ListHost() const { return m_listHost; }
    // The waybill list, once Start opened the store.
    [[nodiscard]] CWaybillListDlg* List() const { return m_list; }
    [[nodiscard]] CPrintJobServer* JobServer() const { return m_jobs.get(); }
    [[nodiscard]] QSystemTrayIcon* TrayIcon() const { return m_tray; }
    [[nodiscard]] bool StoreOpen() const;

signals:
    // A job came in: the waybill list reloads with its first row selected.
    void listReloadRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Shutdown();

    QString m_argument;
    QWidget* m_listHost = nullptr;
    CWaybillListDlg* m_list = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    std::unique_ptr<CPrintJobServer> m_jobs;
    bool m_shutDown = false;
};
