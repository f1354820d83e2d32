#pragma once
#include "QvbllExport.h"

#include <QString>

// Operator passwords at rest: salted PBKDF2-HMAC-SHA256 in a text that names
// its own method, work factor and salt ("pbkdf2-sha256$<iterations>$<salt>$
// <key>", salt and key in Base64), so a later release can raise the work
// factor and still check what older releases stored. The password is hashed
// as typed (ends trimmed), so texts that share a safe form stay apart.
namespace PasswordHash {
inline constexpr int kIterations = 600000;
inline constexpr int kSaltBytes = 16;
inline constexpr int kKeyBytes = 32;
// The work factor of every hash the previous release stored: those hashed
// the password's safe form (CSysBLL::GetSafeString), not the typed text.
inline constexpr int kNormalisedFormIterations = 120000;

// The work factor of new hashes: kIterations, unless a test lowered it.
[[nodiscard]] QVBLL_API int WorkFactor();
// For tests only (600,000 iterations take long under the sanitizers): the
// work factor of new hashes until the next call; 0 restores kIterations.
// The test support's program folder sets a small one for every test.
QVBLL_API void SetWorkFactorForTests(int iterations);

// A new hash of the password with a fresh random salt.
[[nodiscard]] QVBLL_API QString Make(const QString& password);
// True when the stored text has the hash form (anything else is an older
// database's clear password, or empty for "no password").
[[nodiscard]] QVBLL_API bool IsHash(const QString& stored);
// True when the password matches a stored hash; false for any other stored
// form and for a malformed hash. Compares in constant time.
[[nodiscard]] QVBLL_API bool Verify(const QString& password, const QString& stored);
// A hash of the previous release, made of the safe form of the password.
[[nodiscard]] QVBLL_API bool IsOfNormalisedForm(const QString& stored);
// True for a hash that the next good login should replace: below the work
// factor, or of the normalised form.
[[nodiscard]] QVBLL_API bool NeedsRehash(const QString& stored);

// The "remember password" token of an operator: an HMAC keyed with the
// installation secret and the stored value, so it is random per operator
// (the salt is), carries no password, dies with every password change, and
// a copy of the database alone (a backup) does not make one. Empty without
// a secret. It begins with a mark that no typed password is expected to
// start with and that the safe-text rules leave unchanged.
[[nodiscard]] QVBLL_API QString RememberToken(const QString& stored, const QByteArray& secret);
[[nodiscard]] QVBLL_API bool IsRememberToken(const QString& text);
[[nodiscard]] QVBLL_API bool MatchesRememberToken(const QString& token, const QString& stored,
                                                  const QByteArray& secret);
// The per-installation secret of the remember tokens, kept in the installed
// secret store (the desktop keyring) and made there on first use; empty
// when there is no store or it does not keep it: then nothing is
// remembered. Asked of the store once per installed store.
[[nodiscard]] QVBLL_API QByteArray InstallationSecret();

// A random password of letters and digits (no look-alikes such as 0/O, 1/l),
// none of which the safe-text rules change.
[[nodiscard]] QVBLL_API QString RandomPassword(int length = 10);
}  // namespace PasswordHash
