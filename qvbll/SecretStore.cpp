#include "ISecretStore.h"

#include <atomic>

namespace {
// Installed once at start-up; atomic so a worker reads it safely.
std::atomic<ISecretStore*> s_store{nullptr};
}  // namespace

namespace SecretStore {

ISecretStore* Install(ISecretStore* store) { return s_store.exchange(store); }

ISecretStore* Current() { return s_store.load(); }

}  // namespace SecretStore
