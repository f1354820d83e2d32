#pragma once
#include "CBase64.h"
#include "GbkCodec.h"
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"
#include "SchemaFixture.h"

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

// An upgrade script as the installer ships it: UTF-16LE, one Base64 line
// of GBK statements.
inline void WriteUpgradeScript(const QString& path, const QString& sql)
{
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : QString::fromLatin1(CBase64::EncodeBytes(GbkCodec::fromUnicode(sql))) + QStringLiteral("\r\n")) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
