// Construction, the global pointer, fonts and the clock.
#include "CQVMainServices.h"

#include "SkinFont.h"

#include <ProgramFolder.h>

// Gives the services object its start state, with the folder in two spellings and a replaceable
// time source, and makes the newest instance the global one.
CQVMainServices* g_pMainDlg = nullptr;

CQVMainServices::CQVMainServices()
    : m_strAppFolder(ProgramFolder::path()),
      m_clock([] { return QDateTime::currentDateTime(); }),
      m_pageFont(SkinFont::Make(QStringLiteral("宋体"), 12, 400)),
      m_searchFont(SkinFont::Make(QStringLiteral("宋体"), 12, 400)),
      m_heavyFont(SkinFont::Make(QStringLiteral("宋体"), 14, 900))
{
    m_strAppPath = m_strAppFolder;
    // "/app/" becomes "/app", but a lone "/" stays, since chopping it would leave no path.
    if (m_strAppPath.endsWith(QLatin1Char('/')) && m_strAppPath.size() > 1)
        m_strAppPath.chop(1);
    m_tLastUseRecord = m_clock();
    g_pMainDlg = this;
}

CQVMainServices::~CQVMainServices()
{
    // No page may reach a main window that is gone.
    if (g_pMainDlg == this)
        g_pMainDlg = nullptr;
}

void CQVMainServices::SetClock(std::function<QDateTime()> clock)
{
    // An empty function falls back to system time, because Now() calls m_clock unchecked and would
    // throw std::bad_function_call.
    m_clock = clock ? std::move(clock) : std::function<QDateTime()>([] { return QDateTime::currentDateTime(); });
}
