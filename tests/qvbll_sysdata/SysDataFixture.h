#pragma once
#include "BllNotifier.h"
#include "CSysBLL.h"
#include "MemorySecretStore.h"
#include "QtPrinters.h"
#include "SchemaFixture.h"

#include <QStringList>

// Records the plain messages the library asks the program to show.
class RecordingNotifier : public IBllNotifier {
public:
    void ShowMessage(const QString& text) override { messages.append(text); }
    QStringList messages;
};

// A new data.db as the start-up makes it (seeded operators, rights,
// catalogue, print kinds, industries), with a recording notifier and a
// keyring in memory.
class SysDataTest : public SchemaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // First column of the first row.
    [[nodiscard]] QString Scalar(const QString& sql, const SqlParams& params = {});
    [[nodiscard]] int Count(const QString& sql, const SqlParams& params = {});

    CSysBLL bll;
    RecordingNotifier notifier;
    MemorySecretStore keyring;

private:
    IBllNotifier* m_oldNotifier = nullptr;
    ISecretStore* m_oldStore = nullptr;
};
