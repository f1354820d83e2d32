#pragma once
#include "ISecretStore.h"

#include <QHash>
#include <mutex>

// A secret store that keeps its secrets in memory only, for tests and for
// runs that must not touch the desktop keyring. A refusing store stands for
// a keyring that does not answer.
class MemorySecretStore : public ISecretStore {
public:
    explicit MemorySecretStore(bool refuse = false) : m_refuse(refuse) {}

    bool WriteSecret(const QString& key, const QString& secret) override
    {
        std::lock_guard lock(m_mutex);
        if (m_refuse)
            return false;
        m_secrets.insert(key, secret);
        return true;
    }
    [[nodiscard]] std::optional<QString> ReadSecret(const QString& key) override
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_secrets.constFind(key);
        return it == m_secrets.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    bool DeleteSecret(const QString& key) override
    {
        std::lock_guard lock(m_mutex);
        return m_secrets.remove(key) > 0;
    }
    [[nodiscard]] int size() const
    {
        std::lock_guard lock(m_mutex);
        return int(m_secrets.size());
    }

private:
    mutable std::mutex m_mutex;
    QHash<QString, QString> m_secrets;
    bool m_refuse;
};
