/*
 * Installs the recording notifier and the in-memory keyring for each test and restores the
 * previous ones afterwards, since both are members that die with the fixture.
 */
#include "SysDataFixture.h"

void SysDataTest::SetUp()
{
    SchemaFixture::SetUp();
    m_oldNotifier = BllNotifier::Install(&notifier);
    m_oldStore = SecretStore::Install(&keyring);
}

void SysDataTest::TearDown()
{
    SecretStore::Install(m_oldStore);
    BllNotifier::Install(m_oldNotifier);
}

QString SysDataTest::Scalar(const QString& sql, const SqlParams& params) { return db.execScalarStr(sql, params); }

int SysDataTest::Count(const QString& sql, const SqlParams& params) { return db.execScalar(sql, params); }
