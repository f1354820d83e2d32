/*
 * Prepares the database for the order dialog in two steps: the memo column, skipped once TBUpdate
 * holds any text, then the area import, whose failure is only logged so that Run still returns
 * normally.
 */
#include "CTBOrderPrepare.h"

#include <CNetAreaBLL.h>
#include <CQVMainServices.h>
#include <CSuperLog.h>
#include <IniFile.h>

void CTBOrderPrepare::Run(CQVMainServices& main)
{
    QString folder;
    main.GetAppFolder(folder);
    const QString ini = folder + QStringLiteral("QVMain.ini");
    const QString section = QStringLiteral("SYSCONFIG");
    const QString key = QStringLiteral("TBUpdate");
    if (IniFile::readString(ini, section, key, QString()).left(256).isEmpty())
        CNetAreaBLL::AddSellerMemoColumn(main.m_db);
    IniFile::writeString(ini, section, key, QStringLiteral("1"));

    QString err;
    if (CNetAreaBLL::ImportAreas(main.m_db, folder + QStringLiteral("area.db"), err) < 0)
        CSuperLog::WriteLog(QStringLiteral("CTBOrderDlg::InitAreaInfo 异常：%1").arg(err), LOG_LEVEL_INFO, true);
}
