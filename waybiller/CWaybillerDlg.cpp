/*
 * Holds the program's window and its life from opening the store to closing it. The constructor
 * makes only an empty host; Start opens the store, puts the list into the host, then starts the
 * job server and the tray icon. Reloads reach the list through listReloadRequested. Closing and
 * destruction both end in Shutdown, which takes these down in reverse order.
 */
#include "CWaybillerDlg.h"

#include "CDBAdapter.h"
#include "CPrintJobServer.h"
#include "CWaybillListDlg.h"
#include "WaybillMsgBox.h"

#include <CSuperLog.h>
#include <CppSQLite3Exception.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("快递单打印");

}  // namespace

CWaybillerDlg::CWaybillerDlg(QString argument, QWidget* parent)
    : QDialog(parent), m_argument(std::move(argument).trimmed())
{
    setWindowTitle(kTitle);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    resize(900, 600);
    // The list's columns use what room the window is given; the frame
    // resizes it (a size grip would lie over the corner's print button).
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The waybill list comes once the store is open.
    m_listHost = new QWidget(this);
    m_listHost->setObjectName(QStringLiteral("waybillListHost"));
    auto* hostLayout = new QVBoxLayout(m_listHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_listHost);
}

CWaybillerDlg::~CWaybillerDlg() { Shutdown(); }

bool CWaybillerDlg::StoreOpen() const { return CDBAdapter::GetInstance().Db().isOpen(); }

// On false no list and no job server exist. The list is made only after the tables, because its
// constructor already reads the store.
bool CWaybillerDlg::Start()
{
    CDBAdapter& store = CDBAdapter::GetInstance();
    try {
        store.OpenDB();
        if (!store.Db().isOpen())
            return false;
        store.CreatTable();
        store.InitAreaInfo();
    } catch (const CppSQLite3Exception&) {
        CSuperLog::WriteLog(QStringLiteral("打开数据库异常!"), LOG_LEVEL_INFO, true);
        return false;
    } catch (...) {
        CSuperLog::WriteLog(QStringLiteral("打开数据库异常!"), LOG_LEVEL_INFO, true);
        return false;
    }
    m_list = new CWaybillListDlg(m_listHost);
    m_listHost->layout()->addWidget(m_list);
    // Connected before the job server listens, so the first job handled already finds the list.
    // With m_list as the context, the connection ends when the list is deleted.
    connect(this, &CWaybillerDlg::listReloadRequested, m_list, [this] { m_list->RefreshList(true); });
    // Started for a job, the list waits for it.
    if (!StartedForJob())
        m_list->RefreshList(true);
    // The server is told of success as true, while the store reports it as 0.
    m_jobs = std::make_unique<CPrintJobServer>(
        [](const QString& json) { return CDBAdapter::GetInstance().ParseJsonData2DB(json) == 0; });
    connect(m_jobs.get(), &CPrintJobServer::showRequested, this, &CWaybillerDlg::BringForward);
    connect(m_jobs.get(), &CPrintJobServer::jobHandled, this, [this] {
        BringForward();
        emit listReloadRequested();
    });
    m_jobs->Listen();
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(windowIcon(), this);
        m_tray->setToolTip(kTitle);
        m_tray->show();
    }
    return true;
}

void CWaybillerDlg::ShowTextLater(const QString& text)
{
    // Queued, so the caller returns at once and the box appears when the event loop runs.
    QMetaObject::invokeMethod(this, [text] { ShowMsgBox(text, 96, 0); }, Qt::QueuedConnection);
}

void CWaybillerDlg::BringForward()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void CWaybillerDlg::closeEvent(QCloseEvent* event)
{
    Shutdown();
    event->accept();
    QDialog::closeEvent(event);
}

// Runs once: after a close, the destructor's call finds the flag set and returns.
void CWaybillerDlg::Shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    if (m_tray) {
        m_tray->hide();
        delete m_tray;
        m_tray = nullptr;
    }
    m_jobs.reset();
    // The list's commands and its timer use the store, so it goes before the store is closed.
    delete m_list;
    m_list = nullptr;
    CDBAdapter::GetInstance().CloseDB();
    CDBAdapter::ReleaseInstance();
}
