#pragma once
#include <QString>

#include <optional>

class CppSQLite3DB;

// The cloud-disk account as SystemInfo.Field5 keeps it: five fields joined
// by "\": account, password, automatic login ("1" or "0"), the server
// address, the newest backup's id. The password goes to the installed
// secret store (the desktop keyring) under the server and the account; the
// record's password field is written empty. A record from before, with the
// password in that field, is read as it stands and moved out at the next
// write.
struct CloudAccount {
    QString account;
    QString password;
    QString autoLogin = QStringLiteral("0");
    QString server;
    QString newestBackupId;
};

namespace CloudAccountRecord {

inline constexpr int kFields = 5;

// The record text without the password. Fields are escaped so that none
// holds a "\" and the record store's text clean-up changes none of them.
[[nodiscard]] QString Format(const CloudAccount& account);
// nullopt unless the text splits into exactly five fields. The password is
// the record's own field (empty in records this program wrote).
[[nodiscard]] std::optional<CloudAccount> Parse(const QString& record);
// The secret store's key of the password.
[[nodiscard]] QString SecretKey(const QString& server, const QString& account);

// Reads the record of the database, with the password from the record or
// else from the store. nullopt: no record, or not five fields. Use from the
// thread that installed the store.
[[nodiscard]] std::optional<CloudAccount> Load(CppSQLite3DB& db);
// Writes the record and puts the password in the store (an empty one, or a
// store that refuses, leaves none there). False when the store did not keep
// a password that was given.
bool Save(CppSQLite3DB& db, const CloudAccount& account);

}  // namespace CloudAccountRecord
