/*
 * Points the web service's hosts at one local HTTPS server through QVMain.ini, and gives the tests
 * helpers for usage rows and for files of the program folder. SetUp has to write the settings
 * before a test calls hosts(), which loads them from that folder. The usage helpers share statsDb,
 * and the file helpers resolve relative names against the same folder.
 */
#include "BackgroundFixture.h"

#include <IniFile.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

void BackgroundFixture::SetUp()
{
    SchemaFixture::SetUp();
    ASSERT_TRUE(server.ok());
    const QString base = server.base();
    for (const char* key : {"WebHost", "DownloadHost", "OpsHost", "PatchHost", "StatHost", "PortalHost", "ForumHost",
                            "StoreProxyHost"})
        ASSERT_TRUE(IniFile::writeString(ini(), QStringLiteral("Server"), QString::fromLatin1(key), base));
    for (const char* key : {"ApiHost", "SsoHost"})
        ASSERT_TRUE(IniFile::writeString(ini(), QStringLiteral("Server"), QString::fromLatin1(key),
                                         QStringLiteral("127.0.0.1")));
    for (const char* key : {"ApiPort", "SsoPort"})
        ASSERT_TRUE(IniFile::writeString(ini(), QStringLiteral("Server"), QString::fromLatin1(key),
                                         QString::number(server.port())));
    ASSERT_TRUE(IniFile::writeString(ini(), QStringLiteral("NETWORK"), QStringLiteral("CaFile"), server.certificate()));
    // The offline test finds the network through the server even where
    // the machine has no other interface.
    ASSERT_TRUE(IniFile::writeString(ini(), QStringLiteral("NETWORK"), QStringLiteral("ProbeUrl"), base));
}

void BackgroundFixture::addUsage(const QString& day, const QString& funNo, int times)
{
    statsDb.execDML(QStringLiteral("INSERT INTO OperateInfo (UseDate, FunNo, UseTimes) VALUES (?, ?, ?);"),
                    {day, funNo, times});
}

int BackgroundFixture::usageTimes(const QString& day, const QString& funNo)
{
    // SUM over no rows is NULL, which COALESCE turns into 0; usageRows() tells a missing record
    // from one of 0 times.
    return statsDb.execScalar(QStringLiteral("SELECT COALESCE(SUM(UseTimes), 0) FROM OperateInfo WHERE UseDate=? "
                                             "AND FunNo=?;"),
                              {day, funNo});
}

int BackgroundFixture::usageRows() { return statsDb.execScalar(QStringLiteral("SELECT COUNT(*) FROM OperateInfo;")); }

void BackgroundFixture::writeFile(const QString& relative, const QByteArray& bytes) const
{
    const QString path = folder.file(relative);
    // QFile::open creates no directories, so missing parents are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray BackgroundFixture::readFile(const QString& relative) const
{
    QFile f(folder.file(relative));
    // A missing file and an empty one both read as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Sha256Of(const std::string& bytes)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex());
}
