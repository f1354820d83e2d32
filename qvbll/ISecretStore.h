#pragma once
#include "QvbllExport.h"

#include <QString>
#include <optional>

// Where the library keeps a secret it must not store in the database (the
// web-service password): the desktop keyring in the program, a memory store
// in tests. Without an installed store nothing is remembered and the
// program asks again.
class QVBLL_API ISecretStore {
public:
    virtual ~ISecretStore() = default;
    // False when the store could not keep it.
    virtual bool WriteSecret(const QString& key, const QString& secret) = 0;
    // nullopt when the store holds nothing for the key or does not answer.
    [[nodiscard]] virtual std::optional<QString> ReadSecret(const QString& key) = 0;
    virtual bool DeleteSecret(const QString& key) = 0;
};

namespace SecretStore {
// The store is owned by the caller and must outlive its installation; pass
// nullptr to remove it. Returns the one it replaces.
QVBLL_API ISecretStore* Install(ISecretStore* store);
[[nodiscard]] QVBLL_API ISecretStore* Current();
// Counts the installations, so what was read from a store can be asked
// again once another is installed.
[[nodiscard]] QVBLL_API int Generation();
}  // namespace SecretStore
