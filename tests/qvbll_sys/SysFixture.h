#pragma once
#include "BllNotifier.h"
#include "CSysBLL.h"
#include "CppSQLite3DB.h"
#include "MemorySecretStore.h"
#include "SchemaFixture.h"

#include <QStringList>

// Records the plain messages the library asks the program to show.
class MessageRecorder : public IBllNotifier {
public:
    void ShowMessage(const QString& text) override { messages.append(text); }
    QStringList messages;
};

// A new data.db and syscfg as the start-up makes them, with a memory secret
// store and a message recorder installed for the test.
class SysTest : public SchemaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] QString Scalar(const QString& sql, const SqlParams& params = {});
    [[nodiscard]] int Count(const QString& sql, const SqlParams& params = {});

    CSysBLL bll;
    MessageRecorder notifier;
    MemorySecretStore secrets;

private:
    IBllNotifier* m_oldNotifier = nullptr;
    ISecretStore* m_oldStore = nullptr;
};
