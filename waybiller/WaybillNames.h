#pragma once
#include "WaybillFields.h"

#include <QString>

// The waybill program's files, INI keys and the fixed rows of its store
// (the couriers stand in WaybillCouriers.h, the bill's fields in
// WaybillFields.h).
namespace WaybillNames {

// The executable's name in the program folder, and the key (section of
// Registry.ini, default value "@") where its full path is registered for the
// main program to find it.
inline const QString kProgramFile = QStringLiteral("Waybiller");
inline const QString kAppPathsKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\QVWaybiller.exe");
inline const QString kStoreFile = QStringLiteral("printdata.db");
inline const QString kAreaFile = QStringLiteral("area.db");
inline const QString kIni = QStringLiteral("WBLMain.ini");
inline const QString kSetting = QStringLiteral("Setting");
inline const QString kRecreateKey = QStringLiteral("RECREATE");
inline constexpr int kIniValueMaxChars = 260;
// Set from outside (the updater, an installation) to have the list act once.
inline const QString kAreaUpdateKey = QStringLiteral("AreaUpdate");
inline const QString kNoteTypeKey = QStringLiteral("NoteType");
inline constexpr int kIniFlagMaxChars = 256;
inline const QString kProvincesParent = QStringLiteral("1");
inline const QString kKeyWordType = QStringLiteral("varchar");
inline constexpr int kCitationCodes = 20;

// The citations and samples of the templates, as the field table gives them.
using WaybillFields::Citation;
using WaybillFields::kCitations;
using WaybillFields::kSamples;

}  // namespace WaybillNames
