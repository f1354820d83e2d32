/*
 * Builds the services on the files SchemaFixture prepared and gives tests a fixed clock and access
 * to settings.
 */
#include "ShellFixture.h"

void ShellFixture::SetUp()
{
    SchemaFixture::SetUp();
    // A fatal assertion leaves only the base SetUp, so its failure has to be checked here.
    if (HasFatalFailure())
        return;
    main = std::make_unique<HeadlessMainServices>();
    main->OpenDatabases();
    SetNow(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0)));
    main->m_tLastUseRecord = now;
}

void ShellFixture::SetNow(const QDateTime& time)
{
    now = time;
    main->SetClock([this] { return now; });
}

void ShellFixture::SetSetting(const QString& key, const QString& value)
{
    CSysBLL().UpdateSysSetting(db, key, value);
}

QString ShellFixture::Setting(const QString& key)
{
    return CSysBLL().GetSysSettingForCString(db, key, QStringLiteral("<none>"));
}
