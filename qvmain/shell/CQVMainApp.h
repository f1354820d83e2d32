#pragma once
#include "SingleInstance.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// The application object: what the program does before its main window
// exists and after it has closed. One per process, made by main() after the
// QApplication.
//
//   QApplication qt(argc, argv);
//   CQVMainApp app;
//   if (!app.InitInstance())
//       return 0;              // another copy runs and was brought forward
//   CQVMainDlg dlg;            // the main window (a CQVMainServices)
//   app.SetMainWindow(&dlg);
//   dlg.exec();
//   return app.ExitInstance();
class CQVMainApp : public QObject {
    Q_OBJECT
public:
    // programFolder ends in "/".
    explicit CQVMainApp(QString programFolder = {}, QObject* parent = nullptr);
    ~CQVMainApp() override;

    // Reads RESTART of QVMain.ini; unless it is 1, a copy already running
    // for this program folder is asked to come forward and false is
    // returned (the caller ends, showing RefusalText when there is one).
    // Otherwise RESTART is written as 0, the application's look (built-in
    // style plus the program folder's style sheet when present) is set,
    // this copy's state is first (what a later start is told) and true is
    // returned.
    bool InitInstance(SingleInstance::State first = SingleInstance::State::Running);
    // After a false InitInstance: what the running copy is busy with, when
    // it is still starting or taking its exit copy (then it was not asked
    // to come forward); empty when it was.
    [[nodiscard]] const QString& RefusalText() const { return m_refusal; }
    [[nodiscard]] static QString BusyText(SingleInstance::State state);
    // What a later start is told; only a running copy comes forward.
    void SetState(SingleInstance::State state) { m_instance.SetState(state); }
    // 0; the single-instance lock goes with the object.
    int ExitInstance();

    // The window a later start brings to the front.
    void SetMainWindow(QWidget* window);

    [[nodiscard]] const QString& ProgramFolder() const { return m_folder; }
    [[nodiscard]] SingleInstance& Instance() { return m_instance; }

    // The folder of the running program, ending in "/".
    static void GetAppFolder(QString& out);
    // Written just before a restart starts the new copy, so that it passes
    // the single-instance check while this one ends. false when QVMain.ini
    // cannot be written.
    static bool MarkRestart(const QString& programFolder = {});

signals:
    // A later start asked for this copy; the main window has already been
    // shown, restored and raised when one is set.
    void activationRequested();
    // A program of the same user (the updater) asked this copy to end,
    // without the exit question: workers joined, databases closed, the exit
    // backup taken.
    void quitRequested();

private:
    void ApplyLook();
    void BringForward();

    QString m_folder;
    SingleInstance m_instance;
    QPointer<QWidget> m_window;
    QString m_refusal;
};
