/*
 * Installs the test's notifier and secret store after the base set-up and puts the earlier ones
 * back at the end, because both are members that die with the test.
 */
#include "SysFixture.h"

void SysTest::SetUp()
{
    SchemaFixture::SetUp();
    m_oldNotifier = BllNotifier::Install(&notifier);
    m_oldStore = SecretStore::Install(&secrets);
}

void SysTest::TearDown()
{
    SecretStore::Install(m_oldStore);
    BllNotifier::Install(m_oldNotifier);
}

QString SysTest::Scalar(const QString& sql, const SqlParams& params) { return db.execScalarStr(sql, params); }

int SysTest::Count(const QString& sql, const SqlParams& params) { return db.execScalar(sql, params); }
