/*
 * Shows web pages inside the program and hands the address to an outside opener when the engine
 * may not start or its render process dies before a first load has finished. Navigation records
 * the address, asks the start check, then loads or fails over. The check and the opener are shared
 * by all views, while the failure and load flags belong to one view.
 */
#include "CWebView.h"

#include <CUtil.h>

#include <QCoreApplication>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include <unistd.h>

namespace {

std::function<bool()>& startCheck()
{
    // A function-local static is built on first use, so setting the check doesn't depend on the
    // initialisation order of other files.
    static std::function<bool()> check;
    return check;
}

std::function<void(const QString&)>& urlOpener()
{
    static std::function<void(const QString&)> opener;
    return opener;
}

// A page that shows no script dialogs: alerts vanish, confirmations and
// prompts are answered no.
class SilentPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

}  // namespace

CWebView::CWebView(QWidget* parent) : QWebEngineView(parent)
{
    // The page must be replaced before the lines below, since settings and the termination signal
    // belong to the page in use at that moment.
    setPage(new SilentPage(this));
    page()->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        // Set even when ok is false: any finished load shows that the engine ran, so a later crash
        // no longer opens the address outside.
        m_loadedOnce = true;
        emit pageLoaded(ok);
    });
    connect(page(), &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus && !m_loadedOnce)
                    Fail();
            });
}

// Must run before the application object is created, because Qt requires the context-sharing
// attribute to be set by then.
void CWebView::PrepareEngine()
{
    // Chromium refuses to start as root with its sandbox on.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void CWebView::SetEngineStartCheck(std::function<bool()> check) { startCheck() = std::move(check); }

// With no check set the engine may start; a set check is asked again on each call.
bool CWebView::EngineMayStart() { return !startCheck() || startCheck()(); }

void CWebView::OpenOutside(const QString& url)
{
    if (urlOpener())
        urlOpener()(url);
    else
        CUtil::OpenUrl(url);
}

void CWebView::SetUrlOpener(std::function<void(const QString&)> opener) { urlOpener() = std::move(opener); }

// Returns whether the address was accepted, not whether the page loaded: a refused engine start
// still gives true, because the address was passed to Fail.
bool CWebView::Navigate(const QString& url)
{
    const QUrl target(url);
    if (!isWebAddress(target))
        return false;
    // Stored before the check, since Fail reads the address from here.
    m_requested = target;
    if (!EngineMayStart()) {
        Fail();
        return true;
    }
    load(target);
    return true;
}

void CWebView::Fail()
{
    if (m_failed)
        return;
    // Set before opening and emitting, so a call that comes back in through either is ignored.
    m_failed = true;
    const QString url = m_requested.toString();
    OpenOutside(url);
    emit engineFailed(url);
}

void CWebView::RunJavaScript(const QString& script, const std::function<void(const QVariant&)>& callback)
{
    // The script runs asynchronously; a result reaches the callback after this method has
    // returned.
    if (callback)
        page()->runJavaScript(script, callback);
    else
        page()->runJavaScript(script);
}
