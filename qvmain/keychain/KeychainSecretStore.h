#pragma once
#include "ISecretStore.h"

#include <QString>

// Secrets in the desktop keyring (Secret Service or KWallet, through
// QtKeychain) under one service name. Each call waits for the keyring, at
// most the time limit; a keyring that does not answer in time, is locked
// and refused, or is missing counts as a refusal, and never falls back to a
// clear-text file. Needs a QCoreApplication, used from its thread.
class KeychainSecretStore : public ISecretStore {
public:
    static constexpr int kDefaultTimeoutMs = 15000;

    explicit KeychainSecretStore(QString service = QStringLiteral("JunHengBu"),
                                 int timeoutMs = kDefaultTimeoutMs);

    bool WriteSecret(const QString& key, const QString& secret) override;
    [[nodiscard]] std::optional<QString> ReadSecret(const QString& key) override;
    bool DeleteSecret(const QString& key) override;

private:
    QString m_service;
    int m_timeoutMs;
};
