#pragma once
#include "CServiceHttp.h"
#include "SchemaFixture.h"
#include "ServiceHosts.h"
#include "ServiceServer.h"

#include <QString>

// A shop's program folder (data.db and syscfg with the schema) whose
// QVMain.ini points every host of the web service at one local HTTPS
// server and trusts that server's certificate through [NETWORK] CaFile.
class BackgroundFixture : public SchemaFixture {
protected:
    void SetUp() override;

    [[nodiscard]] QString ini() const { return folder.file(QStringLiteral("QVMain.ini")); }
    [[nodiscard]] ServiceHosts hosts() const { return ServiceHosts::Load(folder.path()); }
    [[nodiscard]] CServiceHttp http() const { return CServiceHttp(server.certificate()); }
    // One usage record of syscfg.
    void addUsage(const QString& day, const QString& funNo, int times);
    [[nodiscard]] int usageTimes(const QString& day, const QString& funNo);
    [[nodiscard]] int usageRows();
    // A file of the program folder with the given bytes.
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    [[nodiscard]] QByteArray readFile(const QString& relative) const;

    ServiceServer server;
};

// Hex SHA-256 of bytes.
[[nodiscard]] QString Sha256Of(const std::string& bytes);
