#pragma once
#include <QUrl>
#include <QWebEngineView>

#include <functional>

// The embedded web page of the program's windows, on Qt WebEngine. Script
// dialogs are suppressed (the page stays silent), only http and https
// addresses are navigated, and when the engine cannot start (refused, or
// its render process ends before the first page has loaded) the address
// goes to the desktop's browser instead and engineFailed is signalled, so
// the window showing it can stay hidden.
class CWebView : public QWebEngineView {
    Q_OBJECT
public:
    explicit CWebView(QWidget* parent = nullptr);

    // Call before the application object exists: the engine refuses its
    // sandbox for root (CI and Xvfb runs), so it is turned off then only.
    static void PrepareEngine();

    // Navigates to an http or https address; false (and nothing loaded)
    // for any other.
    bool Navigate(const QString& url);
    // Runs a script in the page; the callback gets its result.
    void RunJavaScript(const QString& script, const std::function<void(const QVariant&)>& callback = {});
    [[nodiscard]] bool EngineFailed() const { return m_failed; }

    // Test and platform seams: whether the engine may start at all, and
    // where an address goes when it cannot (CUtil::OpenUrl by default).
    static void SetEngineStartCheck(std::function<bool()> check);
    [[nodiscard]] static bool EngineMayStart();
    // Hands the address to the desktop's browser.
    static void OpenOutside(const QString& url);
    static void SetUrlOpener(std::function<void(const QString&)> opener);

signals:
    void pageLoaded(bool ok);
    void engineFailed(const QString& url);

private:
    void Fail();

    QUrl m_requested;
    bool m_loadedOnce = false;
    bool m_failed = false;
};
