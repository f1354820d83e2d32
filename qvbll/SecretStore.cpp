#include "ISecretStore.h"

#include <atomic>

namespace {
// Installed once at start-up; atomic so a worker reads it safely.
std::atomic<ISecretStore*> s_store{nullptr};
std::atomic<int> s_generation{0};
}  // namespace

namespace SecretStore {

ISecretStore* Install(ISecretStore* store)
{
    ISecretStore* old = s_store.exchange(store);
    ++s_generation;
    return old;
}

int Generation() { return s_generation.load(); }

ISecretStore* Current() { return s_store.load(); }

}  // namespace SecretStore
