#pragma once
#include "QvbllExport.h"

#include <QString>

// Operator passwords at rest: salted PBKDF2-HMAC-SHA256 in a text that names
// its own method, work factor and salt ("pbkdf2-sha256$<iterations>$<salt>$
// <key>", salt and key in Base64), so a later release can raise the work
// factor and still check what older releases stored.
namespace PasswordHash {
inline constexpr int kIterations = 120000;
inline constexpr int kSaltBytes = 16;
inline constexpr int kKeyBytes = 32;

// A new hash of the password with a fresh random salt.
[[nodiscard]] QVBLL_API QString Make(const QString& password);
// True when the stored text has the hash form (anything else is an older
// database's clear password, or empty for "no password").
[[nodiscard]] QVBLL_API bool IsHash(const QString& stored);
// True when the password matches a stored hash; false for any other stored
// form and for a malformed hash. Compares in constant time.
[[nodiscard]] QVBLL_API bool Verify(const QString& password, const QString& stored);

// The "remember password" token of an operator: derived from the stored
// value with HMAC, so it is random per operator (the salt is), carries no
// password and dies with every password change. It begins with a mark that
// no typed password is expected to start with and that the safe-text rules
// leave unchanged.
[[nodiscard]] QVBLL_API QString RememberToken(const QString& stored);
[[nodiscard]] QVBLL_API bool IsRememberToken(const QString& text);
[[nodiscard]] QVBLL_API bool MatchesRememberToken(const QString& token, const QString& stored);

// A random password of letters and digits (no look-alikes such as 0/O, 1/l),
// none of which the safe-text rules change.
[[nodiscard]] QVBLL_API QString RandomPassword(int length = 10);
}  // namespace PasswordHash
