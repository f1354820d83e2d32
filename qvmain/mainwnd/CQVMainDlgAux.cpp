// The windows the main window keeps beside itself: web applications, the
// SMS window, the cloud backup, the cashier, the memo window and the print
// template dialog.
#include "CQVMainDlg.h"

#include <CBalloonTip.h>
#include <CExcelImportDlg.h>
#include <CPrintTemplateDlg.h>
#include <CSysBLL.h>
#include <KeyboardReturn.h>
#include <MainPrintBinding.h>
#include <MainPrintTemplateHost.h>

#include <QCursor>
#include <QDateTime>
#include <QGuiApplication>

void CQVMainDlg::OpenWebApp(const QString& name)
{
    if (!m_lockGate.Refuses())
        m_webApps.Open(name);
}

bool CQVMainDlg::RunExcelImport(int kind)
{
    if (kind < 1 || kind > 7 || m_lockGate.Refuses())
        return false;
    CExcelImportDlg dlg(this);
    dlg.m_nImportType = kind;
    return dlg.DoModal() == QDialog::Accepted;
}

int CQVMainDlg::RunPrintTemplate(PrintTemplateRequest& request)
{
    if (m_lockGate.Refuses())
        return 0;
    // The page that printed takes the keys again after the dialog, its
    // save dialog, questions and preview.
    const KeyboardReturn back;
    MainPrintBinding binding(*this);
    MainPrintTemplateHost host(*this);
    CPrintTemplateDlg dlg(binding, host);
    dlg.SetRequest(request);
    if (m_printTemplateRunner)
        m_printTemplateRunner(dlg);
    else
        dlg.DoModal();
    return dlg.TakeResult(request);
}

void CQVMainDlg::CloseWebApp(const QString& name) { m_webApps.Close(name); }

void CQVMainDlg::CleanHiddenWindows()
{
    // The windows the lock put away were not closed: they come back.
    if (!m_lockGate.IsLocked())
        m_webApps.CleanHidden();
}

void CQVMainDlg::OpenSendSMSDlg()
{
    if (m_lockGate.Refuses())
        return;
    if (m_pSmsDlg) {
        m_pSmsDlg->showNormal();
        m_pSmsDlg->raise();
        m_pSmsDlg->activateWindow();
        return;
    }
    if (!m_hooks.makeSmsWindow)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget* window = m_hooks.makeSmsWindow();
    QGuiApplication::restoreOverrideCursor();
    if (!window)
        return;
    m_pSmsDlg = window;
    QRect r = window->frameGeometry();
    r.moveCenter(AvailableRect().center());
    window->move(r.topLeft());
    window->show();
}

void CQVMainDlg::OnSmsWindowClose(QWidget* window)
{
    if (!m_pSmsDlg || m_pSmsDlg != window)
        return;
    // A send in progress keeps its window; the exit path closes it anyway.
    if (m_hooks.smsSending && m_hooks.smsSending(window))
        return;
    m_pSmsDlg->deleteLater();
    m_pSmsDlg = nullptr;
}

void CQVMainDlg::OpenCloudBackup()
{
    if (m_lockGate.Refuses())
        return;
    if (m_hooks.cloudComponentLoads && m_hooks.cloudComponentLoads()) {
        if (m_hooks.cloudBackupDialog)
            m_hooks.cloudBackupDialog();
        return;
    }
    if (!m_hooks.startCloudComponentDownload)
        return;
    const QPoint at = QCursor::pos();
    m_tooltip->ShowHelpTooltip(at - QPoint(0, 25), QStringLiteral("首次使用金山快盘需要安装组件，请稍候..."));
    m_hooks.startCloudComponentDownload();
}

int CQVMainDlg::OpenAlipayCashier(double amount)
{
    if (m_lockGate.Refuses())
        return 0;
    return m_hooks.cashier && m_hooks.cashier(amount) == 1 ? 1 : 0;
}

int CQVMainDlg::OnNoteAction(int action, const QVariant& data)
{
    // The reminder stays for after the unlock.
    if (m_lockGate.Refuses())
        return 1;
    delete m_memoNotice.data();
    CSysBLL sys;
    if (action == 1) {
        sys.IgnoreActiveNoteByID(m_db, data.toInt());
        return 1;
    }
    if (action == 3) {
        if (m_bNoteWndOpen)
            showNormal();
        else if (m_hooks.memoWindow)
            m_hooks.memoWindow(3, data.toInt());
        return 1;
    }
    const QDateTime time = CSysBLL::CString2LongCTime(data.toString());
    if (action == 2) {
        sys.IgnoreAllActiveNote(m_db, time, m_strUserName);
        return 1;
    }
    if (m_bNoteWndOpen)
        showNormal();
    else if (m_hooks.memoWindow)
        m_hooks.memoWindow(4, time);
    return 1;
}
