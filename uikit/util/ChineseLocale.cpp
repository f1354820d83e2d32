#include "ChineseLocale.h"

#include "QtTranslations.h"

#include <QLocale>
#include <QtGlobal>

#include <clocale>

ChineseLocale::ChineseLocale()
    : m_lcAll(qgetenv("LC_ALL"))
    , m_hadLcAll(qEnvironmentVariableIsSet("LC_ALL"))
{
    qputenv("LC_ALL", "zh_CN.UTF-8");
}

ChineseLocale::~ChineseLocale() { Restore(); }

void ChineseLocale::Restore()
{
    if (m_restored)
        return;
    m_restored = true;
    if (m_hadLcAll)
        qputenv("LC_ALL", m_lcAll);
    else
        qunsetenv("LC_ALL");
    // The C library took the Chinese locale (or, where it is not
    // installed, none): it follows the environment again.
    std::setlocale(LC_ALL, "");
}

bool ChineseLocale::Install(QCoreApplication& app)
{
    Restore();
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    return QtTranslations::InstallChinese(app);
}
