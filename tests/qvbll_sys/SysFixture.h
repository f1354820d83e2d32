#pragma once
#include "BllNotifier.h"
#include "CSysBLL.h"
#include "CppSQLite3DB.h"
#include "MemorySecretStore.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QStringList>

// Records the plain messages the library asks the program to show.
class MessageRecorder : public IBllNotifier {
public:
    void ShowMessage(const QString& text) override { messages.append(text); }
    QStringList messages;
};

// A program folder of its own with data.db (bill numbering, settings, shop
// profile, web-service account, bills, products, industry categories, print
// kinds and print data) and syscfg (usage records), as the schema declares
// them, with the seed rows the rules rely on. A memory secret store and a
// message recorder are installed for the test.
class SysTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] QString Scalar(const QString& sql, const SqlParams& params = {});
    [[nodiscard]] int Count(const QString& sql, const SqlParams& params = {});

    TempProgramFolder folder;
    CppSQLite3DB db;
    CppSQLite3DB statDb;
    CSysBLL bll;
    MessageRecorder notifier;
    MemorySecretStore secrets;

private:
    IBllNotifier* m_oldNotifier = nullptr;
    ISecretStore* m_oldStore = nullptr;
};
