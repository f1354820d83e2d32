/*
 * Starts an Xvfb process, learns its display number from its standard output and swaps $DISPLAY
 * for the life of the object. The constructor gives up at the first failed step with m_error set
 * and m_display empty, which is what isRunning reads. The destructor stops the process first and
 * then puts the environment back.
 */
#include "XvfbServer.h"

#include <QStandardPaths>

namespace {

constexpr int kStartMs = 10000;

}  // namespace

XvfbServer::XvfbServer(QSize screen)
    : m_oldDisplay(qgetenv("DISPLAY")), m_hadDisplay(qEnvironmentVariableIsSet("DISPLAY"))
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        m_error = QStringLiteral("Xvfb is not installed");
        return;
    }
    // -displayfd 1: the server takes a free number and writes it to stdout
    // once it accepts clients.
    m_process.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"),
                              QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("+extension"),
                              QStringLiteral("RECORD")});
    if (!m_process.waitForStarted(kStartMs)) {
        m_error = m_process.errorString();
        return;
    }
    QByteArray out;
    // The number may arrive in pieces, so reading goes on to the newline. kStartMs limits each
    // wait, not the whole loop.
    while (!out.contains('\n') && m_process.waitForReadyRead(kStartMs))
        out += m_process.readAllStandardOutput();
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    if (!ok) {
        m_error = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(m_process.readAllStandardError());
        m_process.kill();
        m_process.waitForFinished();
        return;
    }
    m_display = QStringLiteral(":%1").arg(number);
    qputenv("DISPLAY", m_display.toLatin1());
}

XvfbServer::~XvfbServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // qgetenv reads an unset variable and an empty one alike, so the flag decides between
    // restoring and removing.
    if (m_hadDisplay)
        qputenv("DISPLAY", m_oldDisplay);
    else
        qunsetenv("DISPLAY");
}
