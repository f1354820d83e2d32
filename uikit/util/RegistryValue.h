#pragma once
#include <QString>

// The few registry values of the system live in Registry.ini in the program
// folder: one section per key, named "<root>\<subkey path>" (for example
// "HKEY_CURRENT_USER\Software\QvMainData"), the key's default value under
// the name "@" and named values under their own names.
enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine };

// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE".
[[nodiscard]] QString RegRootName(RegRoot root);
// The section of Registry.ini that holds the key.
[[nodiscard]] QString RegSection(RegRoot root, const QString& subkey);
// The file itself.
[[nodiscard]] QString RegistryFile();
// true and the value when the key has a default value.
bool ReadRegDefaultValue(RegRoot root, const QString& subkey, QString& value);
// Writes the key's default value ("@"); false when Registry.ini cannot be written.
bool WriteRegDefaultValue(RegRoot root, const QString& subkey, const QString& value);
// Writes a named value of the key.
bool WriteRegValue(RegRoot root, const QString& subkey, const QString& name, const QString& value);
