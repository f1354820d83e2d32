#include "CQVMainApp.h"

#include "ShellNames.h"
#include "SkinStyle.h"

#include <IniFile.h>
#include <ProgramFolder.h>

#include <QApplication>
#include <QFile>
#include <QWidget>

namespace {

QString FolderOrProgram(const QString& folder) { return folder.isEmpty() ? ProgramFolder::path() : folder; }

}  // namespace

CQVMainApp::CQVMainApp(QString programFolder, QObject* parent)
    : QObject(parent), m_folder(FolderOrProgram(programFolder)), m_instance(m_folder)
{
    connect(&m_instance, &SingleInstance::comeForwardRequested, this, [this] {
        // A window still being built, or one put away for the exit copy,
        // is not brought back.
        if (m_instance.OwnState() != SingleInstance::State::Running)
            return;
        BringForward();
        emit activationRequested();
    });
    // The updater asks before it replaces the program's files; the main
    // window answers with its exit steps (CQVMainDlg::QuitFromOutside).
    connect(&m_instance, &SingleInstance::quitRequested, this, &CQVMainApp::quitRequested);
}

CQVMainApp::~CQVMainApp() = default;

bool CQVMainApp::InitInstance(SingleInstance::State first)
{
    const QString ini = m_folder + ShellNames::kMainIni;
    const int restart = IniFile::readInt(ini, ShellNames::kSysConfig, ShellNames::kRestart, 0);
    m_refusal.clear();
    m_instance.SetState(first);
    if (!m_instance.TryBecomePrimary()) {
        if (restart != 1) {
            // A copy still starting or copying the books at exit is not
            // raced: this one says so and ends. A running one comes
            // forward; found or not, this copy then ends without a word.
            const SingleInstance::State state = m_instance.PrimaryState();
            m_refusal = BusyText(state);
            if (state == SingleInstance::State::Running)
                m_instance.AskPrimaryToComeForward();
            return false;
        }
        // The old copy is on its way out: take the lock when it is gone.
        m_instance.TakeOverWhenFree();
    }
    IniFile::writeString(ini, ShellNames::kSysConfig, ShellNames::kRestart, QStringLiteral("0"));
    ApplyLook();
    return true;
}

int CQVMainApp::ExitInstance() { return 0; }

QString CQVMainApp::BusyText(SingleInstance::State state)
{
    switch (state) {
    case SingleInstance::State::Starting:
        return QStringLiteral("钧衡簿正在启动，请稍候…");
    case SingleInstance::State::BackingUp:
        return QStringLiteral("钧衡簿正在备份数据，请稍候…");
    case SingleInstance::State::Running:
        break;
    }
    return {};
}

void CQVMainApp::SetMainWindow(QWidget* window) { m_window = window; }

void CQVMainApp::GetAppFolder(QString& out) { out = ProgramFolder::path(); }

bool CQVMainApp::MarkRestart(const QString& programFolder)
{
    return IniFile::writeString(FolderOrProgram(programFolder) + ShellNames::kMainIni, ShellNames::kSysConfig,
                                ShellNames::kRestart, QStringLiteral("1"));
}

void CQVMainApp::ApplyLook()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    SkinStyle::Apply(*app);
    // A style sheet of the program folder refines the built-in look; a
    // missing or unreadable one changes nothing.
    QFile sheet(m_folder + ShellNames::kStyleSheetFile);
    if (sheet.open(QIODevice::ReadOnly))
        app->setStyleSheet(app->styleSheet() + QLatin1Char('\n') + QString::fromUtf8(sheet.readAll()));
}

void CQVMainApp::BringForward()
{
    if (!m_window)
        return;
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
