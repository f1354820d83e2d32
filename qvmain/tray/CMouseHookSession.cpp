#include "CMouseHookSession.h"

#include <Hookwell.h>

CMouseHookSession::CMouseHookSession(const QString& libraryPath, unsigned long window) : m_library(libraryPath)
{
    if (!m_library.load()) {
        m_failure = m_library.errorString();
        return;
    }
    const auto start = reinterpret_cast<Hookwell::StartFn>(m_library.resolve(Hookwell::kStartSymbol));
    if (!start) {
        m_failure = QStringLiteral("no %1").arg(QLatin1String(Hookwell::kStartSymbol));
        return;
    }
    if (window == 0) {
        m_failure = QStringLiteral("no X window");
        return;
    }
    m_running = start(window) != 0;
    if (!m_running)
        m_failure = QStringLiteral("no X display with the RECORD extension");
}

CMouseHookSession::~CMouseHookSession()
{
    if (!m_library.isLoaded())
        return;
    if (const auto release = reinterpret_cast<Hookwell::ReleaseFn>(m_library.resolve(Hookwell::kReleaseSymbol)))
        release();
    m_library.unload();
}
