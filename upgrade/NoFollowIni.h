#pragma once
#include <QList>
#include <QString>

// Keys written into an INI file of the program folder without following a
// link on the way or at the file: it is read only when it is a plain file
// (a link reads as none), IniFile sets the keys on a private copy, and the
// result is renamed over the name. A link planted there is replaced, and
// what it leads to stays as it was.
namespace NoFollowIni {

struct Entry {
    QString section, key, value;
};

// folder ends in "/"; relative is the INI file below it. false when the
// file cannot be written or IniFile refuses a key; nothing is stored then.
bool Write(const QString& folder, const QString& relative, const QList<Entry>& entries);

}  // namespace NoFollowIni
