#pragma once
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"
#include "SchemaFixture.h"
#include "UpgradeScript.h"

#include <IniFile.h>

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

// A seeded shop with the administrator "老板" logged in through headless
// main-window services, its backup root inside the program folder, and the
// message boxes recorded. A dialog of a test goes before the services
// (reset it in TearDown first).
class SettingsFixture : public SchemaFixture {
protected:
    void SetUp() override
    {
        SchemaFixture::SetUp();
        IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("BACKUP"),
                             QStringLiteral("Root"), folder.path());
        main = std::make_unique<HeadlessMainServices>();
        main->OpenDatabases();
        main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    }
    void TearDown() override { main.reset(); }

    std::unique_ptr<HeadlessMainServices> main;
    MsgBoxRecorder boxes;
};
