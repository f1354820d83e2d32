#include "StartupWindow.h"

#include "MainWndNames.h"

#include <CTaskProgressDlg.h>

StartupWindow::StartupWindow(StepWatcher watcher) : m_watcher(std::move(watcher))
{
    // The start cannot be stopped half-way: a check or a copy broken off
    // leaves nothing to go on with.
    m_progress.Uncancellable({});
    m_window = std::make_unique<CTaskProgressDlg>(nullptr, MainWndNames::kProductName, m_progress, false);
    m_window->setObjectName(QStringLiteral("startWindow"));
}

StartupWindow::~StartupWindow() = default;

void StartupWindow::Show()
{
    m_window->show();
    m_window->raise();
    // Painted now, not when the window thread next waits: the first work
    // follows at once.
    m_window->Refresh();
    m_window->repaint();
    m_shown = m_window->isVisible();
}

void StartupWindow::Hide()
{
    m_window->hide();
    m_shown = false;
}

bool StartupWindow::Run(const std::function<bool(StartupWindow&)>& job)
{
    m_running = true;
    const TaskEnd end = RunTaskIn(*m_window, [this, &job](TaskProgress&) { return job(*this); });
    m_running = false;
    return end == TaskEnd::Done;
}

void StartupWindow::Step(const QString& words)
{
    m_progress.Step(words);
    if (m_watcher)
        m_watcher(words, m_shown);
    if (!m_running && m_shown) {
        m_window->Refresh();
        m_window->repaint();
    }
}
