/*
 * Shows one web application in a fixed-size window with its own caption buttons. The constructor
 * creates the controls, reads the application's row from the database and then sizes and centres
 * the window. The first SetAppTitle() starts the page in a view of one pixel while a loading label
 * shows; OnPageLoaded() hides the label and gives the view its full area. Later resizes and
 * maximises are undone through Centre(), which returns to the stored size.
 */
#include "CWebAppDlg.h"

#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <CUtil.h>
#include <CWebView.h>
#include <ProgramFolder.h>
#include <ServiceHosts.h>
#include <SkinPictures.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace {

// The pages that need their own scroll bars.
bool keepsScrollBars(const QString& name)
{
    return name == QStringLiteral("特价机票酒店") || name == QStringLiteral("物流网点查询") ||
           name == QStringLiteral("创业邦杂志");
}

CSkinBtn* frameButton(QWidget* parent, const QString& name, const QString& picture)
{
    auto* b = new CSkinBtn(QString(), parent);
    b->setObjectName(name);
    // An auto-default button would take Enter itself; switched off, the key reaches
    // keyPressEvent() of the dialog.
    b->setAutoDefault(false);
    const QString base = ProgramFolder::path() + QStringLiteral("Skin2/dialog/") + picture;
    b->SetBitmaps(base + QStringLiteral("_normal.bmp"), base + QStringLiteral("_on.bmp"),
                  base + QStringLiteral("_press.bmp"), base + QStringLiteral("_disable.bmp"));
    return b;
}

}  // namespace

// Without a main object the global one is used. That may be null too, so later uses of m_main test
// it.
CWebAppDlg::CWebAppDlg(CQVMainServices* main, const QString& name, QWidget* parent)
    : CCaptionlessDlg(parent), m_main(main ? main : g_pMainDlg), m_strName(name)
{
    setWindowFlag(Qt::Window);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    m_look.captionLeft = 32;
    m_look.captionTop = 7;
    m_look.captionRightInset = 60;
    // The page starts at 24: the caption is centred above it.
    m_look.captionBottom = 24;

    m_view = new CWebView(this);
    m_view->setObjectName(QStringLiteral("ctl_1004"));
    m_btnLoading = new CSkinBtn(QStringLiteral("页面加载中..."), this);
    m_btnLoading->setObjectName(QStringLiteral("ctl_1530"));
    m_btnLoading->SetBitmaps({}, {}, {}, {});
    // The button serves as a label: it takes no focus and lets mouse clicks through.
    m_btnLoading->setFocusPolicy(Qt::NoFocus);
    m_btnLoading->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_btnMin = frameButton(this, QStringLiteral("ctl_1192"), QStringLiteral("btns_min"));
    m_btnClose = frameButton(this, QStringLiteral("ctl_1503"), QStringLiteral("btns_close"));
    connect(m_btnClose, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(m_view, &CWebView::pageLoaded, this, &CWebAppDlg::OnPageLoaded);
    // An engine that cannot start has handed the address to the browser:
    // this window is not shown.
    connect(m_view, &CWebView::engineFailed, this, [this] { QTimer::singleShot(0, this, &QWidget::hide); });

    // Has to come before the icon, the fixed size and the centring, which all use the values it
    // reads.
    LoadFuncInfo();
    if (!m_strSmallIcon.isEmpty()) {
        const QImage icon =
            SkinPictures::Picture(ProgramFolder::path() + QStringLiteral("Skin2/FunIcon/") + m_strSmallIcon);
        if (!icon.isNull())
            m_look.icon = icon.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    setFixedSize(m_nWidth, m_nHeight);
    m_btnLoading->resize(m_btnLoading->sizeHint().width() + 20, 24);
    LayoutControls();
    Centre();
}

CWebAppDlg::~CWebAppDlg() = default;

// Fills the address, size, icon and code from the application's row. Without a main object or a
// matching row they keep their initial values, and the address stays empty.
void CWebAppDlg::LoadFuncInfo()
{
    if (m_main) {
        try {
            CSysBLL sys;
            CppSQLite3Query q = sys.GetFuncByName(m_main->m_db, m_strName);
            if (!q.eof()) {
                m_strUrl = q.getStringField(QStringLiteral("FuncURL"));
                m_nWidth = q.getIntField(QStringLiteral("Width"));
                m_nHeight = q.getIntField(QStringLiteral("Height"));
                m_strSmallIcon = q.getStringField(QStringLiteral("SmallIcon"));
                m_strFuncCode = q.getStringField(QStringLiteral("FuncCode"));
            }
            q.finalize();
            // This application is told who the user is. The text added starts with "&", so the
            // address in the row must already contain a "?" and a first parameter.
            if (m_strFuncCode == QLatin1String("F3110")) {
                QString guid;
                QString code;
                sys.GetUserGuidAndSelType(m_main->m_db, guid, code);
                // Encoded: a GUID's braces or any "&" would change the query.
                m_strUrl += QStringLiteral("&userid=") + QString::fromLatin1(QUrl::toPercentEncoding(guid)) +
                            QStringLiteral("&bianma=") + QString::fromLatin1(QUrl::toPercentEncoding(code));
            }
        } catch (const CppSQLite3Exception&) {
            // The exception ends here, so the window is still built with whatever was read before
            // it.
            CSuperLog::WriteLog(QStringLiteral("CWebAppDlg::LoadFuncInfo 读取应用失败：") + m_strName, LOG_LEVEL_ERROR,
                                true);
        }
    }
    // The row holds the size of the page; the window needs more for caption and borders. A row of
    // 800 by 600 gives a window of 824 by 631. This runs after a failed read as well.
    m_nHeight += 31;
    m_nWidth += 24;
}

void CWebAppDlg::SetAppTitle()
{
    setWindowTitle(QStringLiteral("钧衡簿-") + m_strName);
    showNormal();
    if (!m_navigatePending)
        return;
    // Cleared before navigating, so later calls only restore and show the window, even if the
    // address was refused.
    m_navigatePending = false;
    // Kept at one pixel so the loading label stays visible. LayoutControls() leaves the view alone
    // until m_loaded is set.
    m_view->setGeometry(1, 24, 1, 1);
    if (!m_view->Navigate(m_strUrl))
        CSuperLog::WriteLog(QStringLiteral("CWebAppDlg: 不是网页地址，未打开：") + m_strName, LOG_LEVEL_ERROR, true);
}

// The result of the load is ignored: a page that failed also replaces the loading label, so the
// engine's own error page can be seen.
void CWebAppDlg::OnPageLoaded(bool)
{
    m_btnLoading->hide();
    m_view->setGeometry(FromLTRB(1, 24, width() - 1, height() - 2));
    if (isVisible()) {
        m_view->show();
        m_view->setFocus();
        HideBodyScrollBars();
    }
    // From here on LayoutControls() keeps the view fitted to the window.
    m_loaded = true;
}

void CWebAppDlg::HideBodyScrollBars()
{
    if (keepsScrollBars(m_strName))
        return;
    // Sets both the old scroll attribute and the style, and does nothing in a document without a
    // body.
    m_view->RunJavaScript(QStringLiteral("if (document.body) { document.body.setAttribute('scroll', 'no');"
                                         " document.body.style.overflow = 'hidden'; }"));
}

void CWebAppDlg::Centre()
{
    // setGeometry() below can raise a resize event, and resizeEvent() calls back into this method;
    // the flag ends that loop.
    if (m_centring)
        return;
    m_centring = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The whole screen, task bar included. On 1920 by 1080 a window of 824 by 631 is placed at
        // 548, 224.
        const QRect s = screen->geometry();
        setGeometry(s.x() + (s.width() - m_nWidth) / 2, s.y() + (s.height() - m_nHeight) / 2, m_nWidth, m_nHeight);
    }
    m_centring = false;
    update();
}

void CWebAppDlg::LayoutControls()
{
    const int cr = width();
    m_btnClose->setGeometry(FromLTRB(cr - 36, 0, cr, 24));
    m_btnMin->setGeometry(FromLTRB(cr - 64, 0, cr - 36, 24));
    if (m_loaded)
        m_view->setGeometry(FromLTRB(1, 24, cr - 1, height() - 2));
    const int w = m_btnLoading->width();
    // Centred by the stored window size, not the current one. In a window of 824 by 631 a label
    // 120 wide stands at 352, 303.
    m_btnLoading->setGeometry(m_nWidth / 2 - w / 2, m_nHeight / 2 - 12, w, 24);
}

void CWebAppDlg::paintEvent(QPaintEvent* event)
{
    // Cheap to repeat on every paint, since Qt does nothing for a geometry that hasn't changed.
    LayoutControls();
    CCaptionlessDlg::paintEvent(event);
}

void CWebAppDlg::resizeEvent(QResizeEvent* event)
{
    CCaptionlessDlg::resizeEvent(event);
    // Puts back the stored size and place first, so the controls are then laid out for the final
    // width.
    Centre();
    LayoutControls();
}

void CWebAppDlg::changeEvent(QEvent* event)
{
    CCaptionlessDlg::changeEvent(event);
    // A maximise leaves the window at its own size and place.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
        // Deferred until the current state change has been handled. Clearing the flag raises
        // another such event, but without the maximised bit, so it ends there. As the timer's
        // context, this window cancels the call if it is destroyed first.
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMaximized);
            Centre();
        });
    }
}

bool CWebAppDlg::event(QEvent* event)
{
    // F1 is taken here, ahead of keyPressEvent(), and opens the guide page in place of any
    // handling by the base class.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1) {
            CUtil::OpenUrl(ServiceHosts::Load(m_main ? m_main->m_strAppFolder : ProgramFolder::path()).web +
                           QStringLiteral("/zhinan/"));
            return true;
        }
    }
    return CCaptionlessDlg::event(event);
}

void CWebAppDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Swallowed, so that the base class never sees Escape and can't close the window with it.
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        // Enter hides the window only while the close button has the focus; otherwise it is
        // swallowed like Escape.
        if (focusWidget() == m_btnClose)
            hide();
        return;
    default:
        CCaptionlessDlg::keyPressEvent(event);
    }
}
