// What the waybill list does once at start: the program's path for the
// main program, and the update flags of WBLMain.ini.
#include "CDBAdapter.h"
#include "CWaybillListDlg.h"
#include "WaybillNames.h"

#include <IniFile.h>
#include <ProgramFolder.h>
#include <RegistryValue.h>

namespace WN = WaybillNames;

void CWaybillListDlg::RegisterAppPath()
{
    const QString& key = WN::kAppPathsKey;
    const QString folder = ProgramFolder::path();
    if (folder.isEmpty())
        return;
    // A registry file that cannot be written leaves the key as it was, quietly.
    if (WriteRegDefaultValue(RegRoot::LocalMachine, key, folder + WN::kProgramFile))
        WriteRegValue(RegRoot::LocalMachine, key, QStringLiteral("Path"), folder);
}

void CWaybillListDlg::CheckIniUpdate()
{
    const QString ini = ProgramFolder::file(WN::kIni);
    CDBAdapter& store = CDBAdapter::GetInstance();
    // Each flag acts once: it is emptied after it was read.
    if (IniFile::readString(ini, WN::kSetting, WN::kAreaUpdateKey).left(WN::kIniFlagMaxChars) == QLatin1String("1"))
        store.UpdateAreaInfo();
    IniFile::writeString(ini, WN::kSetting, WN::kAreaUpdateKey, QString());
    if (IniFile::readString(ini, WN::kSetting, WN::kNoteTypeKey).left(WN::kIniFlagMaxChars) == QLatin1String("1")) {
        store.DropNoteTables();
        // The rebuilt couriers have no default: the box shows them as they are.
        m_defaultCourier.clear();
        FillCourierBox();
    }
    IniFile::writeString(ini, WN::kSetting, WN::kNoteTypeKey, QString());
}
