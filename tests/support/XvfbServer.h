#pragma once
#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QString>

// A private X server (Xvfb) for the tests that need a real X display: it
// picks a free display number itself, and points $DISPLAY at it while it
// runs (the old value comes back with the destructor). Not running when
// Xvfb is not installed or does not start: such tests skip.
class XvfbServer {
public:
    explicit XvfbServer(QSize screen = {1280, 900});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    [[nodiscard]] bool isRunning() const { return !m_display.isEmpty(); }
    // ":<n>", empty when not running.
    [[nodiscard]] const QString& display() const { return m_display; }
    [[nodiscard]] const QString& error() const { return m_error; }

private:
    QProcess m_process;
    QString m_display;
    QString m_error;
    QByteArray m_oldDisplay;
    bool m_hadDisplay = false;
};
