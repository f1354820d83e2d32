// The updater window's look: its controls, their places and colours, and
// the about box.
#include "CUpgradeDlg.h"

#include "CDownloadWorker.h"
#include "UpgradeNames.h"

#include <CSkinBtn.h>
#include <FileVersion.h>
#include <ServiceHosts.h>

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

namespace UN = UpgradeNames;

namespace {

// RGB(42, 60, 100) as the labels show it.
const QString kLabelColour = QStringLiteral("color: rgb(42, 60, 100);");

QLabel* label(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(kLabelColour);
    return l;
}

void pictures(CSkinBtn* b, const QString& stem, const QString& disabled)
{
    b->SetBitmaps(stem + QStringLiteral("normal.bmp"), stem + QStringLiteral("on.bmp"),
                  stem + QStringLiteral("press.bmp"), disabled);
}

void showAbout(QWidget* parent)
{
    QDialog about(parent);
    about.setWindowTitle(QStringLiteral("关于 upgrade"));
    auto* layout = new QVBoxLayout(&about);
    layout->addWidget(new QLabel(QStringLiteral("upgrade 1.0 版"), &about));
    auto* buttons = new QDialogButtonBox(&about);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    layout->addWidget(buttons);
    about.exec();
}

}  // namespace

CUpgradeDlg::CUpgradeDlg(QString folder, UpgradeArgument argument, QWidget* parent)
    : CCaptionlessDlg(parent),
      m_folder(std::move(folder)),
      m_arg(std::move(argument)),
      m_settings(UpgradeSettings::Read(m_folder)),
      m_caFile(ServiceHosts::Load(m_folder).caFile),
      m_installed(FileVersion::ofFile(m_folder + m_settings.program)),
      m_exitWaitMs(UN::kMainExitWaitMs),
      m_start([this](const QString& program) { return QProcess::startDetached(program, {}, m_folder); })
{
    m_look.backMargins = QMargins(1, 10, 1, 1);
    m_look.captionRightInset = 120;
    m_look.captionColor = 0x643728;  // RGB(40, 55, 100)
    setWindowTitle(m_settings.title);
    setFixedSize(kWidth, kHeight);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    BuildControls();
    LayoutControls();
    m_waitTimer.setInterval(200);
    connect(&m_waitTimer, &QTimer::timeout, this, &CUpgradeDlg::PollMain);
}

CUpgradeDlg::~CUpgradeDlg() { StopWorker(); }

void CUpgradeDlg::BuildControls()
{
    m_btnClose = new CSkinBtn(this);
    pictures(m_btnClose, QStringLiteral("\\skin2\\main\\btn_close_"), QStringLiteral("\\skin2\\main\\btn_close_normal.bmp"));
    m_btnMin = new CSkinBtn(this);
    pictures(m_btnMin, QStringLiteral("\\skin2\\main\\btn_min_"), QStringLiteral("\\skin2\\main\\btn_min_disable.bmp"));
    m_picture = new CSkinBtn(this);
    const QString left = QStringLiteral("\\skin2\\upgradeleft.jpg");
    m_picture->SetBitmaps(left, left, left, left);
    m_picture->setEnabled(false);
    m_btnStart = new CSkinBtn(QStringLiteral("开始升级"), this);
    pictures(m_btnStart, QStringLiteral("\\skin2\\dialog\\btn_h_"), QStringLiteral("\\skin2\\dialog\\btn_l_normal.bmp"));
    m_btnCancel = new CSkinBtn(QStringLiteral("取   消"), this);
    pictures(m_btnCancel, QStringLiteral("\\skin2\\dialog\\btn_l_"), QStringLiteral("\\skin2\\dialog\\btn_l_disable.bmp"));
    m_welcome = new CSkinBtn(QStringLiteral("欢迎使用在线升级功能！"), this);
    m_welcome->SetFontStyle(800, false);
    m_welcome->SetFontHeight(16);
    m_welcome->SetTextColors(0x643C2A, 0x643C2A);  // RGB(42, 60, 100)
    m_welcome->SetAlignLeft(true);
    m_welcome->setFocusPolicy(Qt::NoFocus);

    m_status = label(QString(), this);
    m_notes = new QPlainTextEdit(this);
    m_notes->setReadOnly(true);
    m_progressCaption = label(QStringLiteral("下载进度："), this);
    m_heading = label(QStringLiteral("最新升级功能说明："), this);
    m_installedLine = label(UN::kInstalledLine.arg(m_installed), this);
    const QString host = QUrl(m_settings.link).host();
    m_site = label(m_settings.web.isEmpty() ? QStringLiteral("更多内容，请访问钧衡簿官方网站：") + host : m_settings.web,
                   this);
    m_site->setCursor(Qt::PointingHandCursor);
    m_site->setTextInteractionFlags(Qt::NoTextInteraction);
    m_site->installEventFilter(this);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(true);
    m_progress->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid rgb(178, 178, 178); text-align: center; }"
                                             "QProgressBar::chunk { background: rgb(178, 178, 178); }"));
    m_progressCaption->hide();
    m_progress->hide();

    connect(m_btnStart, &QPushButton::clicked, this, &CUpgradeDlg::OnButtonStart);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(this, &QDialog::finished, this, [this] {
        StopWorker();
        emit done();
    });
}

void CUpgradeDlg::LayoutControls()
{
    const int w = width();
    const int h = height();
    m_btnClose->setGeometry(w - 36, 0, 36, 24);
    m_btnMin->setGeometry(w - 36 - 27, 0, 27, 24);
    m_picture->setGeometry(20, 40, 120, 215);
    m_btnCancel->setGeometry(w - 87, h - 35, 77, 25);
    m_btnStart->setGeometry(w - 174, h - 35, 77, 25);
    const int x = 160;
    const int right = w - 20;
    m_welcome->setGeometry(x, 40, right - x, 24);
    m_installedLine->setGeometry(x, 70, right - x, 18);
    m_status->setGeometry(x, 92, right - x, 18);
    m_heading->setGeometry(x, 116, right - x, 18);
    m_notes->setGeometry(x, 136, right - x, 110);
    m_progressCaption->setGeometry(x, 254, 70, 18);
    m_progress->setGeometry(x + 70, 254, right - x - 70, 18);
    m_site->setGeometry(x, 276, right - x, 18);
}

void CUpgradeDlg::resizeEvent(QResizeEvent* event)
{
    CCaptionlessDlg::resizeEvent(event);
    LayoutControls();
}

void CUpgradeDlg::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("关于 upgrade(&A)..."), this, [this] { showAbout(this); });
    menu.exec(event->globalPos());
}

bool CUpgradeDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_site && event->type() == QEvent::MouseButtonRelease)
        QDesktopServices::openUrl(QUrl(m_settings.link));
    return CCaptionlessDlg::eventFilter(watched, event);
}

QString CUpgradeDlg::StatusText() const { return m_status->text(); }
QString CUpgradeDlg::HeadingText() const { return m_heading->text(); }
QString CUpgradeDlg::NotesText() const { return m_notes->toPlainText(); }

void CUpgradeDlg::StopWorker()
{
    if (!m_thread)
        return;
    m_worker->Stop();
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    delete m_worker;
    m_worker = nullptr;
}
